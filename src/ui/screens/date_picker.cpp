/*
 * Provides a single-day picker and a range picker as dialogs around a themed QCalendarWidget, plus
 * conversion between Date, counted in days from kEpoch, and QDate. Each picker keeps its result in
 * a shared state object captured both by its button and calendar handlers and by the dialog's
 * onClosed callback. Handlers only record into that state and call dismiss, and the callback
 * reports the outcome to `done` (or `cleared`) once the dialog has closed. isClosing checks keep a
 * second click during closing from changing the result. Days are clamped into kFirst..kLast before
 * the calendar shows them.
 */
#include "ui/screens/date_picker.h"

#include <QCalendarWidget>
#include <QLabel>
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

// kEpoch is day zero of Date::days; kFirst and kLast bound both calendars.
const QDate kEpoch(1970, 1, 1);
const QDate kFirst(2000, 1, 1);
const QDate kLast(2100, 1, 1);

// Writes a QColor as a style-sheet rgba() with QColor's integer channels, alpha included.
QString rgba(const QColor& c) {
  return QStringLiteral("rgba(%1, %2, %3, %4)")
      .arg(c.red())
      .arg(c.green())
      .arg(c.blue())
      .arg(c.alpha());
}

// setDateTextFormat replaces the day's whole format, so this must run after any other format set
// for today.
void markToday(QCalendarWidget* calendar, const QDate& today) {
  QTextCharFormat marked;
  marked.setForeground(color(ColorRole::Accent));
  marked.setFontWeight(QFont::ExtraBold);
  marked.setFontUnderline(true);
  calendar->setDateTextFormat(today, marked);
}

// The calendar in the window's colours: the stock look is a light one.
void theme(QCalendarWidget* calendar, const QDate& today) {
  using R = ColorRole;
  // The placeholders take, in order: text, field, outline, faint accent, accent, window and muted
  // colours.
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
  // Monday to Saturday in the text colour; Sunday stands out in the money-out colour.
  for (Qt::DayOfWeek day :
       {Qt::Monday, Qt::Tuesday, Qt::Wednesday, Qt::Thursday, Qt::Friday, Qt::Saturday})
    calendar->setWeekdayTextFormat(day, weekday);
  QTextCharFormat sunday;
  sunday.setForeground(color(R::MoneyOut));
  calendar->setWeekdayTextFormat(Qt::Sunday, sunday);
  markToday(calendar, today);
  // These object names are the ones Qt gives its own month arrows; if a lookup finds nothing, that
  // stock arrow is kept.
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
  // The inverse of toQDate; the day count is narrowed to 32 bits.
  return Date{std::int32_t(kEpoch.daysTo(day))};
}

QString rangeText(const DateRange& range) {
  // Both ends are written day-month-year, joined by an en dash.
  const QString form = QStringLiteral("dd-MM-yyyy");
  return toQDate(range.first).toString(form) + QStringLiteral(" – ") +
         toQDate(range.last).toString(form);
}

namespace {

// The calendar accepts only kFirst..kLast, so any Date is clamped into it before being shown.
QDate heldInRange(Date day) {
  return std::clamp(toQDate(day), kFirst, kLast);
}

// The calendar of both modes, themed, in the dialog's body, showing `shown`.
QCalendarWidget* addCalendar(Dialog* dialog, const QString& title, const QDate& shown, Date today) {
  auto* calendar = new QCalendarWidget(dialog->panel());
  calendar->setObjectName(QStringLiteral("calendar"));
  calendar->setAccessibleName(title);
  calendar->setDateRange(kFirst, kLast);
  calendar->setGridVisible(false);
  theme(calendar, toQDate(today));
  calendar->setSelectedDate(shown);
  calendar->setMinimumHeight(260);
  dialog->body()->addWidget(calendar);
  return calendar;
}

// The range's days on the month in view lit up (only those: a range may span a century), today
// marked on top.
void lightRange(QCalendarWidget* calendar, const QDate& first, const QDate& last,
                const QDate& today) {
  calendar->setDateTextFormat(QDate(), QTextCharFormat());  // clears every day's format
  QTextCharFormat lit;
  lit.setBackground(color(ColorRole::Accent, 0.28));
  lit.setForeground(color(ColorRole::Text));
  // Formatting runs from 7 days before the 1st to 42 days after, covering the spill-over days the
  // grid shows, so a range of many years costs only about fifty formats per page.
  const QDate month(calendar->yearShown(), calendar->monthShown(), 1);
  // The grid shows up to six weeks around the month.
  for (QDate day = month.addDays(-7); day <= month.addDays(42); day = day.addDays(1))
    if (day >= first && day <= last) calendar->setDateTextFormat(day, lit);
  // Today's mark goes on last so it overrides the range colour.
  markToday(calendar, today);
}

}  // namespace

// Opens a modal single-day picker; `done` gets the chosen day or nullopt on cancel, and when
// `cleared` is given a "No due date" button calls it instead.
Dialog* pickDate(QWidget* from, const DatePickerSpec& spec,
                 std::function<void(std::optional<Date>)> done, std::function<void()> cleared) {
  auto* dialog = new Dialog(spec.title);
  dialog->setObjectName(QStringLiteral("datePicker"));
  QCalendarWidget* calendar = addCalendar(dialog, spec.title, heldInRange(spec.start), spec.today);

  // How it closed: a day picked, the date taken off, or neither (cancelled).
  struct Outcome {
    std::optional<Date> picked;
    bool cleared = false;
  };
  auto outcome = std::make_shared<Outcome>();
  if (cleared) {
    // The clear button exists only when a `cleared` callback was given.
    QPushButton* clear = dialog->addButton(tq("No due date"), "clearDateButton", "flat");
    QObject::connect(clear, &QPushButton::clicked, dialog, [dialog, outcome] {
      // A click while the dialog is already closing is ignored, so it cannot change an outcome
      // already recorded.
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
  // Activating a day with a double click or Enter takes it as OK does.
  QObject::connect(calendar, &QCalendarWidget::activated, dialog, pick);
  // Cancel records nothing, so `done` receives nullopt.
  QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->dismiss(); });
  dialog->setOnClosed([outcome, done = std::move(done), cleared = std::move(cleared)] {
    // Clearing wins over a pick; `done` may be empty, and then nothing is reported.
    if (outcome->cleared) {
      cleared();
    } else if (done) {
      done(outcome->picked);
    }
  });
  dialog->open(from);
  return dialog;
}

// Opens a range picker; `done` gets the range only after OK, or nullopt on cancel.
Dialog* pickDateRange(QWidget* from, const DateRangePickerSpec& spec,
                      std::function<void(std::optional<DateRange>)> done) {
  auto* dialog = new Dialog(spec.title);
  dialog->setObjectName(QStringLiteral("dateRangePicker"));
  auto* chosen = styledLabel(QString(), TextStyle::Heading, dialog->panel());
  chosen->setObjectName(QStringLiteral("chosenRange"));
  chosen->setAlignment(Qt::AlignCenter);
  dialog->body()->addWidget(chosen);
  auto* hint =
      styledLabel(tq("Pick the first day, then the last day."), TextStyle::Small, dialog->panel());
  hint->setAlignment(Qt::AlignCenter);
  dialog->body()->addWidget(hint);

  // The two ends so far; `anchor` is the first end while the second is awaited.
  struct Range {
    QDate first, last;
    std::optional<QDate> anchor;
    bool taken = false;
  };
  auto range = std::make_shared<Range>(
      Range{heldInRange(spec.start.first), heldInRange(spec.start.last), std::nullopt});
  // The starting ends are clamped and then put in order.
  if (range->last < range->first) std::swap(range->first, range->last);
  QCalendarWidget* calendar = addCalendar(dialog, spec.title, range->first, spec.today);
  QPushButton* cancel = dialog->addButton(tq("Cancel"), "cancelButton", "flat");
  QPushButton* ok = dialog->addButton(tq("OK"), "okButton", "primary");
  dialog->setSubmitButton(ok);
  dialog->setInitialFocus(calendar);

  const QDate today = toQDate(spec.today);
  auto show = [calendar, chosen, range, today] {
    chosen->setText(rangeText({fromQDate(range->first), fromQDate(range->last)}));
    chosen->setAccessibleName(chosen->text());
    lightRange(calendar, range->first, range->last, today);
  };
  // A day picked by a click or Enter is one end: the first starts a new range, the second
  // closes it (either may be the earlier) and hands the focus to OK.
  auto end = [range, show, ok](const QDate& day) {
    if (!range->anchor) {
      range->anchor = day;
      range->first = range->last = day;
    } else {
      range->first = std::min(*range->anchor, day);
      range->last = std::max(*range->anchor, day);
      range->anchor.reset();
      ok->setFocus(Qt::OtherFocusReason);
    }
    show();
  };
  QObject::connect(calendar, &QCalendarWidget::clicked, dialog, end);
  QObject::connect(calendar, &QCalendarWidget::activated, dialog, end);
  // lightRange formats only the page in view, so turning the page must light it again.
  QObject::connect(calendar, &QCalendarWidget::currentPageChanged, dialog, show);
  QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, range] {
    if (dialog->isClosing()) return;
    range->taken = true;
    dialog->dismiss();
  });
  QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->dismiss(); });
  dialog->setOnClosed([range, done = std::move(done)] {
    if (!done) return;
    // OK taken while the second end is still awaited reports the one-day range around the anchor.
    if (!range->taken) return done(std::nullopt);
    done(DateRange{fromQDate(range->first), fromQDate(range->last)});
  });
  // The label and highlight are filled before the dialog first appears.
  show();
  dialog->open(from);
  return dialog;
}

}  // namespace vk::ui
