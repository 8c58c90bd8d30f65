// A day chosen from a calendar in a dialog over the window. Enter or a click on a day chooses
// it; Esc or "Cancel" closes without a choice. Only days from `first` to `last` can be chosen.
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "core/base/dates.h"

class QWidget;

namespace vk::ui {

struct DatePickerSpec {
  QString title;
  Date shown;  // the day the calendar opens on
  Date first;
  Date last;
  // When set, a "No due date" button hands back none.
  bool clearable = false;
};

// Opens the dialog over the frame of `from`; `chosen` runs with the day, or with none when the
// date was cleared. Closing otherwise runs nothing.
void pickDate(QWidget* from, const DatePickerSpec& spec,
              std::function<void(std::optional<Date>)> chosen);

// The range every bill date picker offers: 1 January 2000 to 1 January 2100.
Date firstBillDay();
Date lastBillDay();

}  // namespace vk::ui
