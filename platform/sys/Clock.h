#pragma once
// The program's clock. Every business date and time comes from here, so that tests can pin the
// day ("today is 14/12/2026 09:05") and the documents, backups and once-a-day tasks follow it.
#include <QDate>
#include <QDateTime>
#include <QTime>

namespace plat {

class Clock {
 public:
  // The current date, date and time, and time of day (local time), or the set moment.
  static QDate Date();
  static QDateTime Now();
  static QTime Time();

  // Freezes the clock at `moment` until reset(); every call returns it (tests only).
  static void set(const QDateTime& moment);
  static void set(const QDate& day, const QTime& time = QTime(12, 0));
  // Moves a frozen clock forward (or back with a negative value); no effect on the real clock.
  static void advance(qint64 seconds);
  // Back to the real clock.
  static void reset();
  static bool isSet();
};

}  // namespace plat
