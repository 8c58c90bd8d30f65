// The date picker of the forms and the cashbook: a calendar in a dialog over the window, from
// 1 January 2000 to 1 January 2100, with Cancel and OK. A day is picked by OK, Enter or a double
// click; today is marked.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "core/base/dates.h"

class QWidget;

namespace vk::ui {

class Dialog;

QDate toQDate(Date day);
Date fromQDate(const QDate& day);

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

}  // namespace vk::ui
