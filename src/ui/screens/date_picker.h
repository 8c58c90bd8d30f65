// The date picker of the forms, the cashbook and the reports: a calendar in a dialog over the
// window, from 1 January 2000 to 1 January 2100, with Cancel and OK; today is marked. One day is
// picked by OK, Enter or a double click. A range is picked as its two ends, each by a click or
// Enter (in either order; a double click picks a one-day range), and taken by OK.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "core/base/dates.h"
#include "core/khata/report_period.h"

class QWidget;

namespace vk::ui {

class Dialog;

QDate toQDate(Date day);
Date fromQDate(const QDate& day);
// "01-03-2024 – 20-03-2024".
QString rangeText(const DateRange& range);

struct DatePickerSpec {
  QString title;  // translated
  Date start;     // shown first, held inside the range
  Date today;     // marked
};

// Opens the picker over the frame of `from`; `done` runs once it has closed, with the picked
// day or none when it was cancelled. Given `cleared`, a "No due date" button closes the picker
// and runs it instead, for a date that may be taken off.
Dialog* pickDate(QWidget* from, const DatePickerSpec& spec,
                 std::function<void(std::optional<Date>)> done, std::function<void()> cleared = {});

struct DateRangePickerSpec {
  QString title;    // translated
  DateRange start;  // shown and chosen first, held inside the range
  Date today;       // marked
};

// Opens the picker in its range mode; `done` runs once it has closed, with the picked days
// (first before last) or none when it was cancelled.
Dialog* pickDateRange(QWidget* from, const DateRangePickerSpec& spec,
                      std::function<void(std::optional<DateRange>)> done);

}  // namespace vk::ui
