#include "ui/screens/date_picker.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>
#include <memory>
#include <utility>

#include "ui/frame/overlay.h"
#include "ui/theme/theme.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {
namespace {

QDate toQDate(Date day) {
  return QDate(day.year(), int(day.month()), int(day.day()));
}

Date fromQDate(const QDate& day) {
  return Date::fromCivil(day.year(), unsigned(day.month()), unsigned(day.day()));
}

QCalendarWidget* calendar(const DatePickerSpec& spec, QWidget* parent) {
  auto* calendar = new QCalendarWidget(parent);
  calendar->setObjectName(QStringLiteral("calendar"));
  calendar->setAccessibleName(spec.title);
  calendar->setMinimumDate(toQDate(spec.first));
  calendar->setMaximumDate(toQDate(spec.last));
  calendar->setSelectedDate(toQDate(spec.shown));
  calendar->setGridVisible(false);
  calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
  QTextCharFormat weekend;
  weekend.setForeground(color(ColorRole::Warning));
  calendar->setWeekdayTextFormat(Qt::Saturday, weekend);
  calendar->setWeekdayTextFormat(Qt::Sunday, weekend);
  QTextCharFormat header;
  header.setForeground(color(ColorRole::Muted));
  calendar->setHeaderTextFormat(header);
  calendar->setStyleSheet(
      QStringLiteral("QCalendarWidget QWidget#qt_calendar_navigationbar { background: %1;"
                     " border-radius: %2px; }"
                     "QCalendarWidget QAbstractItemView { selection-background-color: %3;"
                     " selection-color: %4; }"
                     "QCalendarWidget QAbstractItemView:disabled { color: %5; }")
          .arg(color(ColorRole::Field).name())
          .arg(metrics().radiusButton)
          .arg(color(ColorRole::Accent).name(), color(ColorRole::Window).name(),
               color(ColorRole::Outline).name()));
  return calendar;
}

}  // namespace

Date firstBillDay() {
  return Date::fromCivil(2000, 1, 1);
}

Date lastBillDay() {
  return Date::fromCivil(2100, 1, 1);
}

void pickDate(QWidget* from, const DatePickerSpec& spec,
              std::function<void(std::optional<Date>)> chosen) {
  auto* dialog = new Dialog(spec.title);
  dialog->setObjectName(QStringLiteral("datePicker"));
  QCalendarWidget* days = calendar(spec, dialog->panel());
  dialog->body()->addWidget(days);
  auto done = std::make_shared<std::function<void(std::optional<Date>)>>(std::move(chosen));
  // A day's Enter may reach both the calendar and the dialog: the first choice counts.
  auto choose = [dialog, done](std::optional<Date> day) {
    dialog->dismiss();
    if (auto run = std::exchange(*done, nullptr)) run(day);
  };
  if (spec.clearable) {
    QPushButton* clear = dialog->addButton(tq("No due date"), "clearDateButton", "flat");
    QObject::connect(clear, &QPushButton::clicked, dialog, [choose] { choose(std::nullopt); });
  }
  QPushButton* cancel = dialog->addButton(tq("Cancel"), "cancelButton", "flat");
  QPushButton* ok = dialog->addButton(tq("OK"), "okButton", "primary");
  QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->dismiss(); });
  QObject::connect(ok, &QPushButton::clicked, dialog,
                   [choose, days] { choose(fromQDate(days->selectedDate())); });
  QObject::connect(days, &QCalendarWidget::activated, dialog,
                   [choose](const QDate& day) { choose(fromQDate(day)); });
  dialog->setSubmitButton(ok);
  dialog->setInitialFocus(days);
  dialog->open(from);
}

}  // namespace vk::ui
