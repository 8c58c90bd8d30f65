/*
 * Reads the current epoch milliseconds and the local calendar date from Qt, turning the date into
 * the core's Date.
 */
#include "platform/qt_clock.h"

#include <QDate>
#include <QDateTime>

namespace vk {

std::int64_t QtClock::nowMs() const {
  return QDateTime::currentMSecsSinceEpoch();
}

Date QtClock::today() const {
  const QDate date = QDate::currentDate();
  return Date::fromCivil(date.year(), unsigned(date.month()), unsigned(date.day()));
}

}  // namespace vk
