/*
 * Supplies the bills list: the month's sums for the cards, a list model, and a row painter. reload
 * takes the book's listing. takeListing keeps the bills of the chosen type as candidates and drops
 * the search keys. filter narrows the candidates by the query into the shown rows and empties the
 * per-row text cache. Search keys are built only when a query first needs them. Each row's texts
 * are built only when faceOf is first asked for that row. The delegate paints a row from the
 * model's roles alone.
 */
#include "ui/screens/bills_model.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "core/base/text.h"
#include "core/billing/bill_calc.h"
#include "core/money/money.h"
#include "core/store/keys.h"
#include "core/store/ledger.h"
#include "ui/screens/bill_display.h"
#include "ui/theme/hud.h"
#include "ui/theme/theme.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {
namespace {

constexpr int kRowHeight = 66;
constexpr int kBadgeSide = 40;
constexpr int kIconSize = 20;
constexpr int kGap = 14;

// A field of the record's data as a view of its stored text; empty when it is not a text.
std::string_view textView(const Rec& rec, Key key) {
  // The view points into the record's stored text and lasts only as long as that record.
  const Value* value = rec.data.find(key);
  return value && value->isString() ? std::string_view(*value->string()) : std::string_view();
}

bool isAscii(std::string_view text) {
  // Each byte must have its high bit clear; an empty text counts as ASCII.
  return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

// Lower case as the search compares: every script's capitals, not only A to Z.
std::string lowered(std::string_view text) {
  // ASCII text skips the round trip through QString.
  if (isAscii(text)) return lowerAscii(text);
  return toStd(qs(text).toLower());
}

}  // namespace

MonthSums monthSums(const Ledger& ledger, const std::vector<const Rec*>& listing) {
  // The year-and-month prefix of today's date text; a bill is in the month when its date text
  // starts with it.
  const std::string month = ymd(ledger.today()).substr(0, 7);
  const int decimals = ledger.currency().decimals;
  MonthSums sums;
  // The listing runs by date text, newest first, so the month's bills stand together.
  bool inMonth = false;
  for (const Rec* bill : listing) {
    const std::string date = bill->s(keys::date);
    // Newer bills before the month are skipped. The first bill past the month's run, or any dated
    // before the month, ends the scan, so older bills are never read.
    if (!date.starts_with(month)) {
      if (inMonth || date < month) break;
      continue;
    }
    inMonth = true;
    // Each bill's total in minor units, worked out at the current book's decimals.
    const std::int64_t total = billTotals(bill->data, decimals).total;
    const std::string_view type = textView(*bill, keys::type);
    // Any type other than sale or purchase adds to returns.
    if (type == "sale")
      sums.sales += total;
    else if (type == "purchase")
      sums.purchases += total;
    else
      sums.returns += total;
  }
  return sums;
}

BillsModel::BillsModel(Ledger& ledger, QObject* parent)
    : QAbstractListModel(parent), ledger_(ledger) {}

void BillsModel::setType(const QString& type) {
  // An unchanged type costs nothing; otherwise candidates and rows are rebuilt inside a model
  // reset.
  if (type == type_) return;
  type_ = type;
  beginResetModel();
  takeListing();
  filter();
  endResetModel();
}

void BillsModel::setQuery(const QString& query) {
  // Compared after trimming and lower-casing, so adding a trailing space does not filter again.
  std::string wanted = toStd(query.trimmed().toLower());
  if (wanted == query_) return;
  query_ = std::move(wanted);
  beginResetModel();
  filter();
  endResetModel();
}

void BillsModel::reload(const std::vector<const Rec*>& listing) {
  beginResetModel();
  listing_ = listing;
  takeListing();
  filter();
  endResetModel();
}

void BillsModel::clear() {
  // rowCount becomes 0 until the next reload.
  beginResetModel();
  listing_.clear();
  candidates_.clear();
  keys_.clear();
  shown_.clear();
  faces_.clear();
  endResetModel();
}

void BillsModel::takeListing() {
  // Dropping the keys makes the next search gather them again for the new candidates.
  keys_.clear();
  numbers_.clear();
  partyNames_.clear();
  if (type_ == QLatin1String("all")) {
    candidates_ = listing_;
    return;
  }
  const std::string type = toStd(type_);
  candidates_.clear();
  for (const Rec* bill : listing_)
    if (bill->s(keys::type) == type) candidates_.push_back(bill);
}

void BillsModel::gatherSearchKeys() {
  // A gathered key list has one entry per candidate, so equal sizes mean it is current.
  if (keys_.size() == candidates_.size()) return;
  keys_.clear();
  keys_.reserve(candidates_.size());
  numbers_.clear();
  partyNames_.clear();
  // Keyed by views into the records' uid texts: each party is looked up and lower-cased once,
  // however many bills it has.
  std::unordered_map<std::string_view, int> partyIndex;
  for (const Rec* bill : candidates_) {
    int party = -1;
    if (const std::string_view uid = textView(*bill, keys::party); !uid.empty()) {
      auto [found, added] = partyIndex.try_emplace(uid, int(partyNames_.size()));
      if (added) {
        const Rec* record = ledger_.get(uid);
        // An unknown party gets an empty name, which no non-empty query matches.
        partyNames_.push_back(record ? lowered(record->s(keys::name)) : std::string());
      }
      party = found->second;
    }
    const std::string number = lowered(textView(*bill, keys::no));
    // Numbers "inv-1" then "inv-22" give keys {0,5} and {5,6} over "inv-1inv-22". Searching only
    // each key's slice keeps a match from running across two numbers.
    keys_.push_back({std::uint32_t(numbers_.size()), std::uint32_t(number.size()), party});
    numbers_ += number;
  }
}

void BillsModel::filter() {
  shown_.clear();
  faces_.clear();
  if (query_.empty()) {
    shown_ = candidates_;
  } else {
    gatherSearchKeys();
    // Each party's name is looked at once, not once per bill.
    std::vector<char> partyMatches(partyNames_.size());
    for (std::size_t i = 0; i < partyNames_.size(); ++i)
      partyMatches[i] = partyNames_[i].find(query_) != std::string::npos;
    const std::string_view numbers(numbers_);
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
      const SearchKey& key = keys_[i];
      const bool match =
          numbers.substr(key.numberAt, key.numberSize).find(query_) != std::string_view::npos ||
          (key.party >= 0 && partyMatches[std::size_t(key.party)]);
      if (match) shown_.push_back(candidates_[i]);
    }
  }
  // Every row starts with no cached texts, so faceOf builds them again.
  faces_.resize(shown_.size());
}

int BillsModel::rowOf(const std::string& uid) const {
  for (std::size_t i = 0; i < shown_.size(); ++i)
    if (shown_[i]->uid == uid) return int(i);
  return -1;
}

int BillsModel::rowCount(const QModelIndex& parent) const {
  // A flat list: child indexes have no rows.
  return parent.isValid() ? 0 : int(shown_.size());
}

const BillsModel::Face& BillsModel::faceOf(int row) const {
  // This const method fills the mutable cache the first time a row is drawn. Later calls return
  // the stored texts until filter runs again.
  std::optional<Face>& face = faces_[std::size_t(row)];
  if (!face) {
    const Rec& bill = *shown_[std::size_t(row)];
    const Payment payment = paymentOf(ledger_, bill);
    // Title "number · party", subtitle "day · payment status", amount in the bill's own book
    // currency.
    face = Face{qs(bill.s(keys::no)) + QStringLiteral(" · ") + billPartyName(ledger_, bill),
                qs(dayLabel(bill.s(keys::date), ledger_.today())) + QStringLiteral(" · ") +
                    paymentStatus(payment),
                qs(money(payment.total, ledger_.currencyFor(bill.book)))};
  }
  return *face;
}

QVariant BillsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= int(shown_.size())) return {};
  const Rec& bill = *shown_[std::size_t(index.row())];
  switch (role) {
    case Qt::DisplayRole:
      return faceOf(index.row()).title;
    case Qt::AccessibleTextRole: {
      const Face& face = faceOf(index.row());
      return face.title + QStringLiteral(", ") + face.subtitle + QStringLiteral(", ") + face.amount;
    }
    case SubtitleRole:
      return faceOf(index.row()).subtitle;
    case AmountRole:
      return faceOf(index.row()).amount;
    case UidRole:
      return qs(bill.uid);
    case AccentRole:
      // Accent and icon are worked out on each call, not cached.
      return int(billLook(textView(bill, keys::type)).role);
    case IconRole:
      return int(billLook(textView(bill, keys::type)).icon);
    default:
      return {};
  }
}

BillRowDelegate::BillRowDelegate(QObject* parent) : RowDelegate(kRowHeight, parent) {}

void BillRowDelegate::paintRow(QPainter& painter, const Row& row, const QModelIndex& index) const {
  const QColor accent = color(ColorRole(index.data(BillsModel::AccentRole).toInt()));
  const QRectF box = row.content;
  // A 40 px square badge at the row's left, centred on the row's height.
  const QRectF badge(box.left(), box.center().y() - kBadgeSide / 2.0, kBadgeSide, kBadgeSide);
  QColor fill = accent;
  fill.setAlphaF(0.13f);
  QColor ring = accent;
  ring.setAlphaF(0.45f);
  painter.setPen(QPen(ring, 1));
  painter.setBrush(fill);
  // Shrinking by half a pixel puts the 1 px outline on whole pixels.
  painter.drawRoundedRect(badge.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
  painter.save();
  // The icon is drawn at the origin, so the translation centres it in the badge; save and restore
  // undo the shift.
  painter.translate(badge.center() - QPointF(kIconSize / 2.0, kIconSize / 2.0));
  paintIcon(painter, Icon(index.data(BillsModel::IconRole).toInt()), accent, kIconSize);
  painter.restore();

  const QString amount = index.data(BillsModel::AmountRole).toString();
  const QFont amountFont = font(TextStyle::Amount);
  // The amount is measured so the texts end kGap before it.
  const int amountWidth = QFontMetrics(amountFont).horizontalAdvance(amount);
  painter.setFont(amountFont);
  painter.setPen(accent);
  painter.drawText(QRectF(box.right() - amountWidth, box.top(), amountWidth, box.height()),
                   Qt::AlignRight | Qt::AlignVCenter, amount);
  const double textLeft = badge.right() + kGap;
  paintRowTexts(
      painter,
      QRectF(textLeft, box.top(), box.right() - amountWidth - kGap - textLeft, box.height()),
      index.data(Qt::DisplayRole).toString(), index.data(BillsModel::SubtitleRole).toString());
}

}  // namespace vk::ui
