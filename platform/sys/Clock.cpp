/*
 * Gives the computer's local time, or a fixed moment once one is set; the date and the time of day
 * both go through Now() and so follow the same setting.
 */
#include "platform/sys/Clock.h"

#include <optional>

namespace plat {

namespace {
// Empty means that the real clock runs.
std::optional<QDateTime>& frozen() {
  static std::optional<QDateTime> moment;
  return moment;
}
}  // namespace

QDateTime Clock::Now() {
  if (frozen()) return *frozen();
  return QDateTime::currentDateTime();
}

QDate Clock::Date() { return Now().date(); }

QTime Clock::Time() { return Now().time(); }

void Clock::set(const QDateTime& moment) { frozen() = moment; }

void Clock::set(const QDate& day, const QTime& time) { frozen() = QDateTime(day, time); }

void Clock::advance(qint64 seconds) {
  if (frozen()) frozen() = frozen()->addSecs(seconds);
}

void Clock::reset() { frozen().reset(); }

bool Clock::isSet() { return frozen().has_value(); }

}  // namespace plat
