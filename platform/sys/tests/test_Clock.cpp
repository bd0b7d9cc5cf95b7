/*
 * Checks a clock that can be frozen at a chosen moment, moved forward and released again. The
 * setting is static and outlives a test, so each test that freezes the clock ends with a reset.
 */
#include <gtest/gtest.h>

#include "platform/sys/Clock.h"

using plat::Clock;

TEST(Clock, SetFreezesDateNowAndTimeUntilReset) {
  Clock::set(QDateTime(QDate(2026, 12, 14), QTime(9, 5)));
  EXPECT_TRUE(Clock::isSet());
  EXPECT_EQ(Clock::Date(), QDate(2026, 12, 14));
  EXPECT_EQ(Clock::Time(), QTime(9, 5));
  EXPECT_EQ(Clock::Now(), QDateTime(QDate(2026, 12, 14), QTime(9, 5)));
  // 9:05 plus 15 hours rolls the date to the 15th and leaves 00:05.
  Clock::advance(3600 * 15);  // past midnight
  EXPECT_EQ(Clock::Date(), QDate(2026, 12, 15));
  EXPECT_EQ(Clock::Time(), QTime(0, 5));
  Clock::reset();
  EXPECT_FALSE(Clock::isSet());
  EXPECT_LE(qAbs(Clock::Now().secsTo(QDateTime::currentDateTime())), 2);
}

TEST(Clock, AdvanceDoesNothingOnTheRealClock) {
  Clock::reset();
  Clock::advance(86400 * 400);
  EXPECT_FALSE(Clock::isSet());
  EXPECT_EQ(Clock::Date(), QDate::currentDate());
}

TEST(Clock, SetWithADayOnlyTakesNoon) {
  Clock::set(QDate(2027, 1, 31));
  EXPECT_EQ(Clock::Now(), QDateTime(QDate(2027, 1, 31), QTime(12, 0)));
  Clock::reset();
}
