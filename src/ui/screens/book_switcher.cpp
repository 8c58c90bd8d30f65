/*
 * Shows the user's books in a bottom sheet, the current one checked, followed by an "Add a book"
 * row. BooksModel copies each book into a Row and rebuilds the whole list with a model reset
 * whenever the ledger changes. BookRowDelegate paints each row's icon, texts and check from the
 * model's roles. Choosing a row dismisses the sheet, then selects that book in the ledger. The add
 * row hands onAddBook to setOnClosed before dismissing the sheet.
 */
#include "ui/screens/book_switcher.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "core/store/ledger.h"
#include "ui/frame/services.h"
#include "ui/frame/subscription.h"
#include "ui/screens/book_labels.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/qt_text.h"
#include "ui/widgets/row_button.h"

namespace vk::ui {
namespace {
// Row height for RowDelegate; kVisibleRows sets how many rows fitRows sizes the list for.
constexpr int kRowHeight = 62;
constexpr int kVisibleRows = 6;
// Both the book icon and the check are drawn this size.
constexpr int kIconSize = 24;
}  // namespace

// --- BooksModel ----------------------------------------------------------------------------------

BooksModel::BooksModel(Ledger& ledger, QObject* parent)
    : QAbstractListModel(parent), ledger_(ledger) {
  // No view is attached yet, so the first load needs no reset.
  reload();
  observe(this, ledger_.observers(), [this] {
    // The reset brackets the reload, so attached views drop the old rows before rows_ is rebuilt.
    beginResetModel();
    reload();
    endResetModel();
  });
}

void BooksModel::reload() {
  rows_.clear();
  const Rec* current = ledger_.book();
  // A row is current when its record pointer is the one ledger_.book() returns.
  for (const Rec* book : ledger_.books())
    rows_.push_back({qs(book->uid), qs(book->s("name")), qs(bookSummary(ledger_, *book)),
                     book == current, isPersonalBook(*book)});
}

int BooksModel::rowCount(const QModelIndex& parent) const {
  // A flat list: a valid parent has no children.
  return parent.isValid() ? 0 : int(rows_.size());
}

QVariant BooksModel::data(const QModelIndex& index, int role) const {
  // An index past rows_, such as one kept from before a reset, gives an empty QVariant instead of
  // reading out of range.
  if (!index.isValid() || index.row() >= int(rows_.size())) return {};
  const Row& row = rows_.at(std::size_t(index.row()));
  switch (role) {
    case Qt::DisplayRole:
      return row.name;
    case Qt::AccessibleTextRole:
      // Read out as one line; the current book says so.
      return row.current ? row.name + QStringLiteral(", ") + row.summary + QStringLiteral(", ") +
                               tq("current book")
                         : row.name + QStringLiteral(", ") + row.summary;
    case UidRole:
      return row.uid;
    case SummaryRole:
      return row.summary;
    case CurrentRole:
      return row.current;
    case PersonalRole:
      return row.personal;
    default:
      return {};
  }
}

// Gives the first row flagged current, or -1 when none is.
int BooksModel::currentRow() const {
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].current) return int(i);
  return -1;
}

// --- BookRowDelegate -----------------------------------------------------------------------------

BookRowDelegate::BookRowDelegate(QObject* parent) : RowDelegate(kRowHeight, parent) {}

void BookRowDelegate::paintRow(QPainter& painter, const Row& row, const QModelIndex& index) const {
  const bool current = index.data(BooksModel::CurrentRole).toBool();
  const Icon icon = bookIcon(index.data(BooksModel::PersonalRole).toBool());
  const QRectF box = row.content;
  const double middle = box.center().y();
  painter.save();
  painter.translate(box.left(), middle - kIconSize / 2.0);
  paintIcon(painter, icon, current ? color(ColorRole::Accent) : color(ColorRole::Muted), kIconSize);
  painter.restore();
  // The check's slot is kept even when no check is drawn, so every row's text is the same width.
  // Content 300 wide at x = 16 puts the text at 54, the check at 292, and gives a text width of
  // 292 − 54 − 8 = 230.
  const double textLeft = box.left() + kIconSize + 14;
  const double checkLeft = box.right() - kIconSize;
  paintRowTexts(painter, QRectF(textLeft, box.top(), checkLeft - textLeft - 8, box.height()),
                index.data(Qt::DisplayRole).toString(),
                index.data(BooksModel::SummaryRole).toString());
  if (current) {
    painter.save();
    painter.translate(checkLeft, middle - kIconSize / 2.0);
    paintIcon(painter, Icon::Check, color(ColorRole::Accent), kIconSize);
    painter.restore();
  }
}

// --- BookSwitcher --------------------------------------------------------------------------------

BookSwitcher::BookSwitcher(Services& services, std::function<void()> onAddBook)
    : BottomSheet(tq("Your books")), ledger_(services.ledger()) {
  setObjectName(QStringLiteral("bookSwitcher"));
  model_ = new BooksModel(ledger_, this);
  list_ = new ListView(panel());
  list_->setObjectName(QStringLiteral("bookList"));
  list_->setAccessibleName(tq("Your books"));
  list_->setModel(model_);
  list_->setItemDelegate(new BookRowDelegate(list_));
  list_->fitRows(kVisibleRows);
  // With no current book, currentRow's -1 becomes row 0.
  list_->setCurrentIndex(model_->index(std::max(model_->currentRow(), 0), 0));
  list_->setOnChoose([this](const QModelIndex& index) { choose(index); });
  body()->addWidget(list_);

  auto* divider = new QFrame(panel());
  divider->setFrameShape(QFrame::HLine);
  divider->setFixedHeight(1);
  divider->setStyleSheet(
      QStringLiteral("background: %1; border: none;").arg(color(ColorRole::Outline).name()));
  body()->addSpacing(4);
  body()->addWidget(divider);
  body()->addSpacing(4);

  addBook_ = new RowButton(panel());
  addBook_->setObjectName(QStringLiteral("addBookRow"));
  addBook_->setAccessibleName(tq("Add a book"));
  addBook_->row()->setContentsMargins(10, 10, 10, 10);
  auto* plus = new QLabel(addBook_);
  plus->setPixmap(iconPixmap(Icon::Plus, color(ColorRole::Accent), kIconSize, devicePixelRatioF()));
  addBook_->row()->addWidget(plus);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* title = styledLabel(tq("Add a book"), TextStyle::Heading, addBook_);
  setTextColor(title, ColorRole::Accent);
  texts->addWidget(title);
  texts->addWidget(
      styledLabel(tq("Another business, branch or a personal khata"), TextStyle::Muted, addBook_));
  addBook_->row()->addLayout(texts, 1);
  // The callback is moved into the lambda and only set as the close handler when the row is
  // clicked.
  connect(addBook_, &QAbstractButton::clicked, this, [this, onAddBook = std::move(onAddBook)] {
    setOnClosed(onAddBook);
    dismiss();
  });
  body()->addWidget(addBook_);
  setInitialFocus(list_);
}

void BookSwitcher::choose(const QModelIndex& index) {
  const std::string uid = toStd(index.data(BooksModel::UidRole).toString());
  // The sheet is dismissed before selectBook, whose ledger change makes BooksModel reset and
  // reload.
  dismiss();
  ledger_.selectBook(uid);
}

}  // namespace vk::ui
