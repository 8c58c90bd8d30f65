/*
 * Turns the printer search results and the saved printer into the rows of the printer page, and
 * draws each row as a radio button. show() rebuilds everything in one model reset: the system
 * printer first with an empty address, then one row per Bluetooth printer found, then the saved
 * address when no found printer has it. data() marks as chosen every row whose address equals the
 * saved one, and PrinterChoiceDelegate reads the roles back to draw the rule, the ring and the two
 * text lines.
 */
#include "ui/screens/printer_choices.h"

#include <QPainter>

#include "ui/theme/theme.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {
namespace {
// Rows are 58 px tall; the ring beside each title is 18 px across.
constexpr int kRowHeight = 58;
constexpr double kRadio = 18;
}  // namespace

PrinterChoicesModel::PrinterChoicesModel(QObject* parent) : QAbstractListModel(parent) {}

void PrinterChoicesModel::show(const QList<BtPrinter>& found, const QString& savedAddress,
                               const QString& savedName) {
  std::vector<Choice> choices;
  choices.push_back({QString(), QString(), tq("System printer"),
                     tq("The print dialog — USB, Wi-Fi or shared printers, or Save as PDF")});
  // An empty saved address means the system printer, always row 0, so no extra row is needed;
  // otherwise the flag stays false until a found printer has the same address. Example: found A
  // and B with B saved gives three rows; with C saved, a fourth row for C follows.
  bool savedFound = savedAddress.isEmpty();
  for (const BtPrinter& printer : found) {
    choices.push_back({printer.address, printer.name, printer.name,
                       tq("Bluetooth") + QStringLiteral(" · ") + printer.address});
    savedFound |= printer.address == savedAddress;
  }
  // Choosing it again saves no name: the name is known only from a search that found it.
  if (!savedFound)
    choices.push_back({savedAddress, QString(), savedName.isEmpty() ? savedAddress : savedName,
                       tq("Saved printer (not found just now)")});
  // The rows and the saved address change inside one reset, so a view never sees the new rows
  // paired with the old chosen address.
  beginResetModel();
  choices_ = std::move(choices);
  saved_ = savedAddress;
  endResetModel();
}

int PrinterChoicesModel::rowOf(const QString& address) const {
  // The first match wins, so an empty address gives row 0, the system printer.
  for (std::size_t i = 0; i < choices_.size(); ++i)
    if (choices_[i].address == address) return int(i);
  return -1;
}

int PrinterChoicesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(choices_.size());
}

QVariant PrinterChoicesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= int(choices_.size())) return {};
  const Choice& choice = choices_.at(std::size_t(index.row()));
  const bool chosen = choice.address == saved_;
  switch (role) {
    case Qt::DisplayRole:
      return choice.title;
    case Qt::AccessibleTextRole:
      return choice.title + QStringLiteral(", ") + choice.line +
             (chosen ? QStringLiteral(", ") + tq("chosen") : QString());
    case AddressRole:
      return choice.address;
    case NameRole:
      return choice.name;
    case LineRole:
      return choice.line;
    case ChosenRole:
      return chosen;
    case RuleAboveRole:
      // Row 1 is the first row after the system printer, whether it is a found printer or the
      // saved one that was not found.
      return index.row() == 1;
    default:
      return {};
  }
}

PrinterChoiceDelegate::PrinterChoiceDelegate(QObject* parent) : RowDelegate(kRowHeight, parent) {}

void PrinterChoiceDelegate::paintRow(QPainter& painter, const Row& row,
                                     const QModelIndex& index) const {
  const QRectF box = row.content;
  if (index.data(PrinterChoicesModel::RuleAboveRole).toBool()) {
    painter.setPen(QPen(color(ColorRole::Outline), 1));
    // Drawn one pixel above the content box, so the rule falls between the system printer and the
    // rows below it.
    painter.drawLine(QPointF(box.left(), box.top() - 1), QPointF(box.right(), box.top() - 1));
  }
  const bool chosen = index.data(PrinterChoicesModel::ChosenRole).toBool();
  const QRectF ring(box.left(), box.center().y() - kRadio / 2, kRadio, kRadio);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(chosen ? color(ColorRole::Accent) : color(ColorRole::Muted), 2));
  // Inset by one so the 2 px pen stays inside the 18 px box; the filled dot, inset by five, is 8
  // px across.
  painter.drawEllipse(ring.adjusted(1, 1, -1, -1));
  if (chosen) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(color(ColorRole::Accent));
    painter.drawEllipse(ring.adjusted(5, 5, -5, -5));
  }
  const double textLeft = ring.right() + 14;
  paintRowTexts(painter, QRectF(textLeft, box.top(), box.right() - textLeft, box.height()),
                index.data(Qt::DisplayRole).toString(),
                index.data(PrinterChoicesModel::LineRole).toString());
}

}  // namespace vk::ui
