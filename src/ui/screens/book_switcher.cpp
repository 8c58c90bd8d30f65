#include "ui/screens/book_switcher.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "core/store/ledger.h"
#include "ui/screens/book_labels.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/elided_label.h"
#include "ui/widgets/qt_text.h"
#include "ui/widgets/row_button.h"

namespace vk::ui {

BookSwitcher::BookSwitcher(Ledger& ledger, QWidget* parent)
    : QFrame(parent, Qt::Popup), ledger_(ledger) {
  setObjectName(QStringLiteral("bookSwitcher"));
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedWidth(metrics().sheetWidth);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(metrics().gap, metrics().gap + 4, metrics().gap, metrics().gap);
  layout->setSpacing(2);
  QLabel* heading = styledLabel(tq("Your books"), TextStyle::Section, this);
  heading->setObjectName(QStringLiteral("switcherHeading"));
  heading->setContentsMargins(10, 0, 10, metrics().smallGap);
  layout->addWidget(heading);

  const Rec* current = ledger_.book();
  for (const Rec* book : ledger_.books()) layout->addWidget(bookRow(*book, book == current));
}

QWidget* BookSwitcher::bookRow(const Rec& book, bool current) {
  auto* row = new RowButton(this);
  row->setObjectName(QStringLiteral("bookRow"));
  row->setProperty("uid", qs(book.uid));
  row->setAccessibleName(qs(book.s("name")));
  row->row()->setContentsMargins(10, 8, 10, 8);

  const int iconSize = metrics().iconSize + 4;
  auto* icon = new QLabel(row);
  icon->setPixmap(iconPixmap(bookIcon(isPersonalBook(book)),
                             color(current ? ColorRole::Accent : ColorRole::Muted), iconSize,
                             devicePixelRatioF()));
  row->row()->addWidget(icon);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* name = new ElidedLabel(row);
  name->setObjectName(QStringLiteral("bookRowName"));
  setTextStyle(name, TextStyle::Heading);
  name->setFullText(qs(book.s("name")));
  auto* summary = new ElidedLabel(row);
  summary->setObjectName(QStringLiteral("bookRowSummary"));
  setTextStyle(summary, TextStyle::Muted);
  summary->setFullText(qs(bookSummary(ledger_, book)));
  texts->addWidget(name);
  texts->addWidget(summary);
  row->row()->addLayout(texts, 1);

  auto* check = new QLabel(row);
  check->setObjectName(QStringLiteral("bookRowCheck"));
  check->setFixedSize(iconSize, iconSize);
  if (current)
    check->setPixmap(
        iconPixmap(Icon::Check, color(ColorRole::Accent), iconSize, devicePixelRatioF()));
  row->row()->addWidget(check);

  const std::string uid = book.uid;
  connect(row, &QAbstractButton::clicked, this, [this, uid] {
    ledger_.selectBook(uid);
    close();
  });
  return row;
}

void BookSwitcher::popup(const QPoint& globalTopLeft) {
  adjustSize();
  QPoint at = globalTopLeft;
  if (const QScreen* screen = QGuiApplication::screenAt(globalTopLeft)) {
    const QRect room = screen->availableGeometry();
    at.setX(std::min(at.x(), room.right() - width()));
    at.setY(std::min(at.y(), room.bottom() - height()));
  }
  move(at);
  show();
}

void BookSwitcher::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), color(ColorRole::Surface));
  painter.setPen(QPen(color(ColorRole::Outline), 1));
  painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  painter.setPen(QPen(color(ColorRole::Accent, 0.6), 2));
  painter.drawLine(QPointF(1, 1), QPointF(width() - 1, 1));
}

}  // namespace vk::ui
