/*
 * Builds the rows of a party's page from the ledger and paints them. PartyEntriesModel::reload
 * takes the party's entries in the order entriesOf gives them and sums a running balance forward,
 * where a "gave" entry adds and any other entry subtracts. It then emits the rows in reverse of
 * that order, with a Heading row wherever the date changes, always behind a fixed row 0 for the
 * top. data() turns a row into text or flags through the Role values. EntryRowDelegate reads
 * KindRole first to size and paint each row, and uses the shared SwipeState for the delete
 * background; EntriesView passes swipes to the delete callbacks.
 */
#include "ui/screens/party_entries_model.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

#include "core/money/money.h"
#include "core/store/keys.h"
#include "core/store/ledger.h"
#include "ui/screens/khata_labels.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {

// --- PartyEntriesModel ----------------------------------------------------------------------

namespace {

// A text field read in place when it is text, as nearly every one is; otherwise through its
// text form.
bool fieldIs(const Rec& rec, Key key, std::string_view wanted) {
  // A missing key gives a null value, so it also falls through to the text form from rec.s.
  const Value* value = rec.data.find(key);
  if (const std::string* text = value ? value->string() : nullptr) return *text == wanted;
  return rec.s(key) == wanted;
}

// Two dates stored as text are compared in place; if either is missing or not text, both are
// compared through s().
bool sameDate(const Rec& a, const Rec& b) {
  const Value* left = a.data.find(keys::date);
  const Value* right = b.data.find(keys::date);
  const std::string* l = left ? left->string() : nullptr;
  const std::string* r = right ? right->string() : nullptr;
  if (l && r) return *l == *r;
  return a.s(keys::date) == b.s(keys::date);
}

}  // namespace

PartyEntriesModel::PartyEntriesModel(Ledger& ledger, std::string partyUid, QObject* parent)
    : QAbstractListModel(parent), ledger_(ledger), partyUid_(std::move(partyUid)) {}

// Any change in count, order or a single entry's ts forces a full rebuild. Pointers are compared,
// not contents, so an entry edited in place only counts as changed through its ts. A change of the
// currency's decimals also rebuilds, because the balance strings depend on it.
bool PartyEntriesModel::unchanged(const std::vector<const Rec*>& entries, int decimals) const {
  if (!loaded_ || decimals != decimals_ || entries.size() != shown_.size()) return false;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i] != shown_[i].first || entries[i]->ts != shown_[i].second) return false;
  return true;
}

void PartyEntriesModel::reload() {
  const std::vector<const Rec*>& entries = ledger_.entriesOf(partyUid_);
  const Rec* party = ledger_.get(partyUid_);
  // Without a party record the currency is looked up for an empty book name.
  const int decimals = ledger_.currencyFor(party ? std::string_view(party->book) : "").decimals;
  // Most changes of the store are not this party's: its rows stay as they are.
  if (unchanged(entries, decimals)) return;
  // shown_ is rebuilt alongside, so the next call to unchanged compares against exactly these
  // entries and their ts.
  loaded_ = true;
  decimals_ = decimals;
  shown_.clear();
  shown_.reserve(entries.size());
  // The running balance goes forward through time; the list shows it backwards.
  std::vector<std::int64_t> running(entries.size());
  std::int64_t balance = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::int64_t amount = ledger_.amountOf(*entries[i]);
    // Example: gave 500, got 200, gave 100 in that order gives balances 500, 300, 400. Listed
    // backwards, the rows show 400, 300, 500.
    balance += fieldIs(*entries[i], keys::type, "gave") ? amount : -amount;
    running[i] = balance;
    shown_.emplace_back(entries[i], entries[i]->ts);
  }
  std::vector<Row> rows;
  // The capacity is only a guess of one heading per four entries, plus one; the vector grows if
  // there are more days.
  rows.reserve(entries.size() + entries.size() / 4 + 1);
  // Counting down with i-- > 0 visits i = size-1 down to 0 without the unsigned index wrapping
  // below zero.
  for (std::size_t i = entries.size(); i-- > 0;) {
    // A heading goes before the first listed entry and before any entry whose date differs from
    // the entry listed just above it. Example: dates A, A, B give Heading B, entry 2, Heading A,
    // entry 1, entry 0. So a heading points at the first listed entry of its day.
    if (i + 1 == entries.size() || !sameDate(*entries[i], *entries[i + 1]))
      rows.push_back({Kind::Heading, entries[i], 0});
    rows.push_back({Kind::Entry, entries[i], running[i]});
  }
  // Only the rows after the top change, so the widget the view holds in the top row stays.
  if (!rows_.empty()) {
    // Model rows are offset by one for the top, so rows_ index k is row k+1. Row 0 is never
    // removed or inserted, and the view keeps its widget.
    beginRemoveRows({}, 1, int(rows_.size()));
    rows_.clear();
    endRemoveRows();
  }
  // entries_ is set between the remove and the insert, before the new rows are announced, so
  // entryCount already matches when listeners react to the insert.
  entries_ = int(entries.size());
  if (!rows.empty()) {
    beginInsertRows({}, 1, int(rows.size()));
    rows_ = std::move(rows);
    endInsertRows();
  }
}

// A linear search over entry rows only; the +1 maps a rows_ position to its model row past the
// top. An empty uid or no match gives an invalid index.
QModelIndex PartyEntriesModel::indexOfEntry(const QString& uid) const {
  if (uid.isEmpty()) return {};
  const std::string wanted = toStd(uid);
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].kind == Kind::Entry && rows_[i].entry->uid == wanted) return index(int(i) + 1, 0);
  return {};
}

int PartyEntriesModel::rowCount(const QModelIndex& parent) const {
  // The extra row is the top, which is present even before the first reload; the list has no child
  // rows.
  return parent.isValid() ? 0 : int(rows_.size()) + 1;
}

Qt::ItemFlags PartyEntriesModel::flags(const QModelIndex& index) const {
  // Only entries can be chosen; the arrow keys pass over the top and the date headings.
  if (index.isValid() && index.row() > 0 && rows_[std::size_t(index.row() - 1)].kind == Kind::Entry)
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  return Qt::NoItemFlags;
}

// The due part appears only for a "gave" entry that has a due date, labelled relative to the
// ledger's today. The recurring marker appears only when a rule is set. The balance is always
// last, formatted in the entry's book currency.
QString PartyEntriesModel::subtitleOf(const Row& row) const {
  const Rec& entry = *row.entry;
  const Currency& currency = ledger_.currencyFor(entry.book);
  std::string due;
  if (entry.s(keys::type) == "gave")
    if (const std::string dueDate = entry.s(keys::due); !dueDate.empty())
      due = t("due") + " " + dayLabel(dueDate, ledger_.today());
  return qs(joinDots({entry.s(keys::by), paymentModeLabel(entry.s(keys::mode)), due,
                      entry.s(keys::rule).empty() ? std::string() : t("Recurring"),
                      t("Balance") + " " + money(row.running, currency)}));
}

QVariant PartyEntriesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  // The top row answers only KindRole, so a delegate knows to paint nothing there.
  if (index.row() == 0) return role == KindRole ? QVariant(int(Kind::Top)) : QVariant();
  const Row& row = rows_[std::size_t(index.row() - 1)];
  if (role == KindRole) return int(row.kind);
  if (row.kind == Kind::Heading) {
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
      return qs(dayLabel(row.entry->s(keys::date), ledger_.today())).toUpper();
    return {};
  }
  const Rec& entry = *row.entry;
  const bool gave = entry.s(keys::type) == "gave";
  switch (role) {
    case Qt::DisplayRole: {
      const std::string note = entry.s(keys::note);
      // Without a note, the title falls back to the direction of the entry.
      return note.empty() ? (gave ? tq("You gave") : tq("You got")) : qs(note);
    }
    case Qt::AccessibleTextRole:
      // Built from the other roles of the same index, so the spoken text matches what is painted.
      return data(index, Qt::DisplayRole).toString() + QStringLiteral(", ") +
             data(index, AmountRole).toString() + QStringLiteral(", ") + subtitleOf(row);
    case UidRole:
      return qs(entry.uid);
    case GaveRole:
      return gave;
    case SubtitleRole:
      return subtitleOf(row);
    case AmountRole:
      // The amount is read through the ledger each time, not from the row, in the entry's own book
      // currency.
      return qs(money(ledger_.amountOf(entry), ledger_.currencyFor(entry.book)));
    case FromBillRole:
      return !entry.s(keys::bill).empty();
    case BillRole:
      return qs(entry.s(keys::bill));
    case RunningRole:
      return qint64(row.running);
    default:
      return {};
  }
}

// --- EntryRowDelegate -----------------------------------------------------------------------

namespace {

// Fixed heights for entry and heading rows; only the top row's height comes from the callback.
constexpr int kEntryHeight = 78;
constexpr int kHeadingHeight = 38;
constexpr int kBadgeSize = 38;
constexpr int kAmountWidth = 140;

// The text in at most two lines of the width, the second cut with an ellipsis; the lines.
QStringList twoLines(const QString& text, const QFont& font, double width) {
  // Lays out one line at the given width and takes as much text as fits. The rest, trimmed,
  // becomes a second line elided at the width. If no line can be made, the whole text is returned
  // as one line. Text that fits gives a one-element list.
  QTextLayout layout(text, font);
  layout.beginLayout();
  QTextLine first = layout.createLine();
  if (!first.isValid()) {
    layout.endLayout();
    return {text};
  }
  first.setLineWidth(width);
  layout.endLayout();
  const QString line = text.left(first.textLength());
  const QString rest = text.mid(first.textLength()).trimmed();
  if (rest.isEmpty()) return {line.trimmed()};
  return {line.trimmed(), QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width)};
}

}  // namespace

EntryRowDelegate::EntryRowDelegate(const SwipeState& swipe, std::function<int(int width)> topHeight,
                                   QObject* parent)
    : RowDelegate(kEntryHeight, parent), swipe_(swipe), topHeight_(std::move(topHeight)) {}

QSize EntryRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  const int width = option.rect.width();
  switch (PartyEntriesModel::Kind(index.data(PartyEntriesModel::KindRole).toInt())) {
    case PartyEntriesModel::Kind::Top:
      // Without a callback the top row has zero height.
      return {width, topHeight_ ? topHeight_(width) : 0};
    case PartyEntriesModel::Kind::Heading:
      return {width, kHeadingHeight};
    case PartyEntriesModel::Kind::Entry:
      break;
  }
  return {width, kEntryHeight};
}

void EntryRowDelegate::paintRow(QPainter& painter, const Row& row, const QModelIndex& index) const {
  switch (PartyEntriesModel::Kind(index.data(PartyEntriesModel::KindRole).toInt())) {
    case PartyEntriesModel::Kind::Top:
      return;
    case PartyEntriesModel::Kind::Heading:
      return paintHeading(painter, row.content, index.data(Qt::DisplayRole).toString());
    case PartyEntriesModel::Kind::Entry:
      break;
  }
  // The swipe look applies only to the row being swiped, and only while it is pulled towards the
  // start (negative offset). The drawing order matters: red background with the bin, then a
  // surface tile shifted by the offset, then the entry shifted the same way. Each layer covers the
  // one before, so only the uncovered strip shows red.
  if (swipe_.index == index && swipe_.offset < 0) {
    // Under the swiped tile: red, with the bin at the end.
    const QRectF under = row.content.adjusted(-8, 0, 8, 0);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color(ColorRole::MoneyOut, 0.85));
    painter.drawRoundedRect(under, metrics().radiusButton, metrics().radiusButton);
    painter.translate(under.right() - 16 - metrics().iconSize,
                      under.center().y() - metrics().iconSize / 2.0);
    paintIcon(painter, Icon::Trash, color(ColorRole::Text), metrics().iconSize);
    painter.restore();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color(ColorRole::Surface));
    painter.drawRoundedRect(under.translated(swipe_.offset, 0), metrics().radiusButton,
                            metrics().radiusButton);
    painter.restore();
    painter.save();
    painter.translate(swipe_.offset, 0);
    paintEntry(painter, row.content, index);
    painter.restore();
    return;
  }
  paintEntry(painter, row.content, index);
}

void EntryRowDelegate::paintHeading(QPainter& painter, const QRectF& box,
                                    const QString& text) const {
  painter.save();
  QFont headingFont = themeFont(11, QFont::Bold);
  headingFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.1);
  painter.setFont(headingFont);
  painter.setPen(color(ColorRole::Muted));
  const QFontMetricsF fm(headingFont);
  const double textWidth = fm.horizontalAdvance(text);
  // The label sits 6 above the bottom of the row. The rule runs from 10 past the text's end to the
  // right edge, at the text's middle height.
  const QRectF textRect(box.left(), box.bottom() - fm.height() - 6, textWidth + 2, fm.height());
  painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
  painter.setPen(QPen(color(ColorRole::Outline), 1));
  const double y = textRect.center().y();
  painter.drawLine(QPointF(textRect.right() + 10, y), QPointF(box.right(), y));
  painter.restore();
}

void EntryRowDelegate::paintEntry(QPainter& painter, const QRectF& box,
                                  const QModelIndex& index) const {
  const bool gave = index.data(PartyEntriesModel::GaveRole).toBool();
  const ColorRole tone = gave ? ColorRole::MoneyOut : ColorRole::MoneyIn;
  painter.save();
  // A 38-wide circle, centred vertically, tinted red for "gave" and green otherwise, holding a
  // direction arrow.
  const QRectF badge(box.left(), box.center().y() - kBadgeSize / 2.0, kBadgeSize, kBadgeSize);
  painter.setPen(QPen(color(tone, 0.45), 1));
  painter.setBrush(color(tone, 0.12));
  painter.drawEllipse(badge);
  const double iconSize = metrics().iconSize;
  painter.translate(badge.center() - QPointF(iconSize / 2, iconSize / 2));
  paintIcon(painter, gave ? Icon::ArrowUpRight : Icon::ArrowDownLeft, color(tone), iconSize);
  painter.restore();

  const QRectF amountRect(box.right() - kAmountWidth, box.top(), kAmountWidth, box.height());
  painter.save();
  painter.setFont(ui::font(TextStyle::Amount));
  painter.setPen(color(tone));
  painter.drawText(amountRect, Qt::AlignRight | Qt::AlignVCenter,
                   index.data(PartyEntriesModel::AmountRole).toString());
  painter.restore();

  const double left = badge.right() + 14;
  // The title column spans from 14 right of the badge to one gap before the 140-wide amount
  // column.
  const double width = amountRect.left() - metrics().gap - left;
  const QFont titleFont = ui::font(TextStyle::Heading);
  const QFont subtitleFont = ui::font(TextStyle::Muted);
  const QFontMetricsF titleMetrics(titleFont);
  const QFontMetricsF subtitleMetrics(subtitleFont);
  const QStringList title = twoLines(index.data(Qt::DisplayRole).toString(), titleFont, width);
  // The block is one or two title lines, plus 3, plus one subtitle line. It is centred vertically
  // in the row, so a one-line title sits lower than a two-line one.
  const double height = title.size() * titleMetrics.height() + 3 + subtitleMetrics.height();
  double y = box.top() + (box.height() - height) / 2;
  painter.save();
  painter.setFont(titleFont);
  painter.setPen(color(ColorRole::Text));
  for (const QString& line : title) {
    painter.drawText(QRectF(left, y, width, titleMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, line);
    y += titleMetrics.height();
  }
  painter.setFont(subtitleFont);
  painter.setPen(color(ColorRole::Muted));
  painter.drawText(
      QRectF(left, y + 3, width, subtitleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
      subtitleMetrics.elidedText(index.data(PartyEntriesModel::SubtitleRole).toString(),
                                 Qt::ElideRight, width));
  painter.restore();
}

// --- EntriesView -----------------------------------------------------------------------------

EntriesView::EntriesView(QWidget* parent) : SwipeListView(parent) {
  // Rows differ in height (top, heading, entry), so sizes cannot be uniform, and Adjust re-lays
  // them out on resize so the top's width-dependent height follows.
  setUniformItemSizes(false);
  setResizeMode(QListView::Adjust);
  setPaintsBand(false);
}

// The swipe action is labelled "Delete"; canDelete decides which rows respond and remove carries
// out the deletion.
void EntriesView::setDeletion(std::function<bool(const QModelIndex&)> canDelete,
                              std::function<void(const QModelIndex&)> remove) {
  setOnSwipe(tq("Delete"), std::move(canDelete), std::move(remove));
}

}  // namespace vk::ui
