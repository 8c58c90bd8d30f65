#include "ui/screens/date_picker.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "ui/frame/overlay.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {
namespace {

const QDate kEpoch(1970, 1, 1);
const QDate kFirst(2000, 1, 1);
const QDate kLast(2100, 1, 1);

QString rgba(const QColor& c) {
  return QStringLiteral("rgba(%1, %2, %3, %4)")
      .arg(c.red())
      .arg(c.green())
      .arg(c.blue())
      .arg(c.alpha());
}

// The calendar in the window's colours: the stock look is a light one.
void theme(QCalendarWidget* calendar, const QDate& today) {
  using R = ColorRole;
  calendar->setStyleSheet(
      QStringLiteral(
          "QCalendarWidget QWidget#qt_calendar_navigationbar { background: %2; }"
          "QCalendarWidget QToolButton { color: %1; font-weight: bold; padding: 6px 10px; }"
          "QCalendarWidget QSpinBox { background: %2; color: %1; border: 1px solid %3;"
          " border-radius: 8px; padding: 2px 6px; selection-background-color: %4; }"
          "QCalendarWidget QAbstractItemView { background: %2; color: %1; border: none;"
          " selection-background-color: %5; selection-color: %6; outline: 0; }"
          "QCalendarWidget QAbstractItemView:disabled { color: %7; }")
          .arg(rgba(color(R::Text)), rgba(color(R::Field)), rgba(color(R::Outline)),
               rgba(color(R::Accent, 0.25)), rgba(color(R::Accent)), rgba(color(R::Window)),
               rgba(color(R::Muted))));
  calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
  QTextCharFormat header;
  header.setForeground(color(R::Muted));
  header.setBackground(color(R::Field));
  header.setFontWeight(QFont::Bold);
  calendar->setHeaderTextFormat(header);
  QTextCharFormat weekday;
  weekday.setForeground(color(R::Text));
  for (Qt::DayOfWeek day :
       {Qt::Monday, Qt::Tuesday, Qt::Wednesday, Qt::Thursday, Qt::Friday, Qt::Saturday})
    calendar->setWeekdayTextFormat(day, weekday);
  QTextCharFormat sunday;
  sunday.setForeground(color(R::MoneyOut));
  calendar->setWeekdayTextFormat(Qt::Sunday, sunday);
  QTextCharFormat marked;
  marked.setForeground(color(R::Accent));
  marked.setFontWeight(QFont::ExtraBold);
  marked.setFontUnderline(true);
  calendar->setDateTextFormat(today, marked);
  for (auto [name, icon] : {std::pair{"qt_calendar_prevmonth", Icon::ChevronLeft},
                            std::pair{"qt_calendar_nextmonth", Icon::ChevronRight}}) {
    if (auto* arrow = calendar->findChild<QToolButton*>(QString::fromLatin1(name))) {
      arrow->setIcon(makeIcon(icon, color(R::Text), 20));
      arrow->setIconSize(QSize(20, 20));
    }
  }
}

}  // namespace

QDate toQDate(Date day) {
  return kEpoch.addDays(day.days);
}

Date fromQDate(const QDate& day) {
  return Date{std::int32_t(kEpoch.daysTo(day))};
}

Dialog* pickDate(QWidget* from, const DatePickerSpec& spec,
                 std::function<void(std::optional<Date>)> done, std::function<void()> cleared) {
  auto* dialog = new Dialog(spec.title);
  dialog->setObjectName(QStringLiteral("datePicker"));
  auto* calendar = new QCalendarWidget(dialog->panel());
  calendar->setObjectName(QStringLiteral("calendar"));
  calendar->setAccessibleName(spec.title);
  calendar->setDateRange(kFirst, kLast);
  calendar->setGridVisible(false);
  theme(calendar, toQDate(spec.today));
  calendar->setSelectedDate(std::clamp(toQDate(spec.start), kFirst, kLast));
  calendar->setMinimumHeight(260);
  dialog->body()->addWidget(calendar);

  // How it closed: a day picked, the date taken off, or neither (cancelled).
  struct Outcome {
    std::optional<Date> picked;
    bool cleared = false;
  };
  auto outcome = std::make_shared<Outcome>();
  if (cleared) {
    QPushButton* clear = dialog->addButton(tq("No due date"), "clearDateButton", "flat");
    QObject::connect(clear, &QPushButton::clicked, dialog, [dialog, outcome] {
      if (dialog->isClosing()) return;
      outcome->cleared = true;
      dialog->dismiss();
    });
  }
  QPushButton* cancel = dialog->addButton(tq("Cancel"), "cancelButton", "flat");
  QPushButton* ok = dialog->addButton(tq("OK"), "okButton", "primary");
  dialog->setSubmitButton(ok);
  dialog->setInitialFocus(calendar);

  auto pick = [dialog, calendar, outcome] {
    if (dialog->isClosing()) return;
    outcome->picked = fromQDate(calendar->selectedDate());
    dialog->dismiss();
  };
  QObject::connect(ok, &QPushButton::clicked, dialog, pick);
  QObject::connect(calendar, &QCalendarWidget::activated, dialog, pick);
  QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->dismiss(); });
  dialog->setOnClosed([outcome, done = std::move(done), cleared = std::move(cleared)] {
    if (outcome->cleared) {
      cleared();
    } else if (done) {
      done(outcome->picked);
    }
  });
  dialog->open(from);
  return dialog;
}

}  // namespace vk::ui
