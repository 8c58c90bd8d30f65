/*
 * Turns the ledger's parties into PartyFigures once per reload and serves a filtered, searched and
 * sorted view of them to a list. reload() reads every party again and reruns selectParties;
 * setQuery only reruns the selection over all_. shown_ holds indexes into all_, so each row maps
 * through shown_ to one figures entry, and both are replaced inside a model reset. names_ caches
 * each record's display texts by record pointer, checks them against the record's timestamp, and
 * ages them out with a generation counter. PartyRowDelegate paints each row from the model's
 * roles: avatar, elided name with badges, subtitle and balance.
 */
#include "ui/screens/parties_model.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <unordered_set>

#include "core/khata/party_status.h"
#include "core/money/money.h"
#include "core/store/keys.h"
#include "core/store/ledger.h"
#include "ui/screens/khata_labels.h"
#include "ui/theme/theme.h"
#include "ui/widgets/balance_label.h"
#include "ui/widgets/name_avatar.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {
namespace {

// Due keeps only strictly positive balances, and Overdue only parties with at least one overdue
// day.
bool passesFilter(const PartyFigures& party, PartyFilter filter) {
  switch (filter) {
    case PartyFilter::All:
      return true;
    case PartyFilter::Customer:
      return party.customer;
    case PartyFilter::Supplier:
      return party.supplier;
    case PartyFilter::Due:
      return party.balance > 0;
    case PartyFilter::Overdue:
      return party.overdueDays > 0;
  }
  // Reached only for a value outside the enum, which then passes every party.
  return true;
}

// lowerSearch has already been lowered by the caller; the phone is matched against it as stored.
bool matchesSearch(const PartyFigures& party, const QString& lowerSearch) {
  return lowerSearch.isEmpty() || party.lowerName.contains(lowerSearch) ||
         party.phone.contains(lowerSearch);
}

std::int64_t magnitude(std::int64_t v) {
  return v < 0 ? -v : v;
}

// Newest latest entry first; parties without entries after them; then the newest record.
bool moreRecent(const PartyFigures& a, const PartyFigures& b) {
  // A party with a latest date sorts before one without.
  if (a.lastDate.has_value() != b.lastDate.has_value()) return a.lastDate.has_value();
  if (a.lastDate && *a.lastDate != *b.lastDate) return *a.lastDate > *b.lastDate;
  // Equal dates, or no dates on either side, fall back to the record timestamp, newest first.
  return a.rec->ts > b.rec->ts;
}

}  // namespace

// Returns positions into all, not copies; reserve covers the case where every party passes.
std::vector<int> selectParties(const std::vector<PartyFigures>& all, const PartyQuery& query) {
  const QString lowerSearch = query.search.toLower();
  std::vector<int> shown;
  shown.reserve(all.size());
  for (std::size_t i = 0; i < all.size(); ++i)
    if (passesFilter(all[i], query.filter) && matchesSearch(all[i], lowerSearch))
      shown.push_back(int(i));
  // by adapts a comparator on figures into one on positions, looking both up in all.
  auto by = [&all](auto less) {
    return [&all, less](int a, int b) { return less(all[std::size_t(a)], all[std::size_t(b)]); };
  };
  switch (query.sort) {
    case PartySort::Recent:
      // stable_sort keeps the ledger's order among ties, for example two parties whose entries are
      // both dated the same day and whose records share a timestamp.
      std::stable_sort(shown.begin(), shown.end(), by(moreRecent));
      break;
    case PartySort::Amount:
      std::stable_sort(shown.begin(), shown.end(), by([](const auto& a, const auto& b) {
                         // Ranked by absolute value, so a balance of -500 comes before one of 300.
                         return magnitude(a.balance) > magnitude(b.balance);
                       }));
      break;
    case PartySort::Overdue:
      std::stable_sort(shown.begin(), shown.end(), by([](const auto& a, const auto& b) {
                         return a.overdueDays > b.overdueDays;
                       }));
      break;
    case PartySort::Name:
      std::stable_sort(shown.begin(), shown.end(),
                       by([](const auto& a, const auto& b) { return a.lowerName < b.lowerName; }));
      break;
  }
  return shown;
}

// --- PartiesModel ------------------------------------------------------------------------------

PartiesModel::PartiesModel(Ledger& ledger, QObject* parent)
    : QAbstractListModel(parent), ledger_(ledger) {}

// The reset begins before all_ is cleared, so attached views do not read rows while they are being
// rebuilt.
void PartiesModel::reload() {
  beginResetModel();
  const Date today = ledger_.today();
  const Currency& currency = ledger_.currency();
  // Each linked-business summary names its party by uid.
  std::unordered_set<std::string_view> linked;
  // The names of linked members are collected once and then looked up for each party by its uid.
  for (const Member& m : ledger_.business()) linked.insert(m.key.name());

  const std::vector<const Rec*> parties = ledger_.parties();
  // Each party seen in this pass is stamped with the new generation; entries left with an older
  // stamp are removed below.
  ++generation_;
  all_.clear();
  all_.reserve(parties.size());
  for (const Rec* rec : parties) {
    // operator[] creates an empty entry for a record seen for the first time; its null name
    // triggers the fill below.
    Names& text = names_[rec];
    text.generation = generation_;
    // The texts are rebuilt only for new entries or when the record's timestamp has changed.
    if (text.name.isNull() || text.ts != rec->ts) {
      text.ts = rec->ts;
      text.name = qs(rec->s(keys::name));
      text.lowerName = text.name.toLower();
      text.phone = qs(rec->s(keys::phone));
    }
    const PartyStatus status = ledger_.status(rec->uid);
    const std::string type = rec->s(keys::type);
    PartyFigures party;
    party.rec = rec;
    party.name = text.name;
    party.lowerName = text.lowerName;
    party.phone = text.phone;
    party.supplier = type == "supplier";
    // A party whose type is neither empty, "customer" nor "supplier" counts as neither, so only
    // the All, Due and Overdue filters can show it.
    party.customer = type.empty() || type == "customer";
    party.balance = status.balance;
    party.overdueDays = status.overdueDays(today);
    party.lastDate = status.lastDate;
    party.overLimit = isOverLimit(status.balance, creditLimitOf(*rec, currency));
    party.linked = linked.contains(rec->uid);
    all_.push_back(std::move(party));
  }
  // Texts of parties gone from the book (deleted, or another book chosen) are let go.
  if (names_.size() > all_.size())
    std::erase_if(names_,
                  [this](const auto& kept) { return kept.second.generation != generation_; });
  // The stored query is applied again to the fresh figures.
  shown_ = selectParties(all_, query_);
  endResetModel();
}

void PartiesModel::setQuery(const PartyQuery& query) {
  beginResetModel();
  query_ = query;
  shown_ = selectParties(all_, query_);
  endResetModel();
}

// A linear search over the shown rows; it returns an invalid index when the party is filtered out
// or gone.
QModelIndex PartiesModel::indexOf(const QString& uid) const {
  const std::string wanted = toStd(uid);
  for (std::size_t row = 0; row < shown_.size(); ++row)
    if (all_[std::size_t(shown_[row])].rec->uid == wanted) return index(int(row), 0);
  return {};
}

int PartiesModel::rowCount(const QModelIndex& parent) const {
  // A flat list: only the root has rows.
  return parent.isValid() ? 0 : int(shown_.size());
}

QVariant PartiesModel::data(const QModelIndex& index, int role) const {
  // Rows past the end of shown_ and invalid indexes yield an empty variant.
  if (!index.isValid() || index.row() >= int(shown_.size())) return {};
  const PartyFigures& party = figuresAt(index.row());
  switch (role) {
    case Qt::DisplayRole:
      return party.name;
    case UidRole:
      return qs(party.rec->uid);
    case SubtitleRole: {
      const std::string last =
          party.lastDate ? dayLabel(ymd(*party.lastDate), ledger_.today()) : t("No entries yet");
      // For parties that are not suppliers, the first part is an empty string.
      return qs(joinDots({party.supplier ? t("Supplier") : std::string(), last}));
    }
    case OverdueRole:
      return party.overdueDays > 0 ? qs(overdueLabel(party.overdueDays)) : QString();
    case OverLimitRole:
      return party.overLimit;
    case LinkedRole:
      return party.linked;
    case BalanceRole:
      return qint64(party.balance);
    case BalanceAmountRole:
      // balanceLook is computed again for each of these roles.
      return balanceLook(party.balance, ledger_.currency()).amount;
    case BalanceCaptionRole:
      return balanceLook(party.balance, ledger_.currency()).caption;
    case BalanceToneRole:
      return int(balanceLook(party.balance, ledger_.currency()).role);
    case Qt::AccessibleTextRole: {
      const BalanceLook look = balanceLook(party.balance, ledger_.currency());
      // Reuses the subtitle and overdue roles, so the spoken text matches what is painted.
      QStringList parts{party.name, data(index, SubtitleRole).toString()};
      if (party.overdueDays > 0) parts << data(index, OverdueRole).toString();
      if (party.overLimit) parts << tq("Over limit");
      parts << look.amount + QLatin1Char(' ') + look.caption;
      return parts.join(QStringLiteral(", "));
    }
    default:
      return {};
  }
}

// --- PartyRowDelegate -----------------------------------------------------------------------

namespace {

// Pixel sizes: the balance column's width, each badge's side padding and each badge's height.
constexpr int kBalanceWidth = 150;
constexpr int kBadgePadX = 7;
constexpr int kBadgeHeight = 18;

// A small rounded badge in the colour at the left edge; returns its width.
double paintBadge(QPainter& painter, QPointF leftMiddle, const QString& text, ColorRole tone) {
  const QFont badgeFont = themeFont(11, QFont::Bold);
  // The width is the text advance plus padding on both sides; for example, 40 px of text gives 54.
  const double width = QFontMetricsF(badgeFont).horizontalAdvance(text) + 2 * kBadgePadX;
  const QRectF box(leftMiddle.x(), leftMiddle.y() - kBadgeHeight / 2.0, width, kBadgeHeight);
  painter.save();
  painter.setPen(QPen(color(tone, 0.55), 1));
  painter.setBrush(color(tone, 0.14));
  // A corner radius of half the height gives rounded pill ends.
  painter.drawRoundedRect(box, kBadgeHeight / 2.0, kBadgeHeight / 2.0);
  painter.setFont(badgeFont);
  painter.setPen(color(tone));
  painter.drawText(box, Qt::AlignCenter, text);
  painter.restore();
  return width;
}

struct Badge {
  QString text;
  ColorRole tone;
};

// Badges are painted left to right in this order (overdue, over limit, linked), so when space runs
// out the later ones are dropped first.
std::vector<Badge> badgesOf(const QModelIndex& index) {
  std::vector<Badge> badges;
  if (const QString overdue = index.data(PartiesModel::OverdueRole).toString(); !overdue.isEmpty())
    badges.push_back({overdue, ColorRole::MoneyOut});
  if (index.data(PartiesModel::OverLimitRole).toBool())
    badges.push_back({tq("Over limit"), ColorRole::Warning});
  // The family's brand, the same in every language.
  if (index.data(PartiesModel::LinkedRole).toBool())
    badges.push_back({QStringLiteral("ZURO"), ColorRole::Secondary});
  return badges;
}

}  // namespace

// Rows are 4 px taller than the theme's list row.
PartyRowDelegate::PartyRowDelegate(QObject* parent)
    : PartyRowDelegate(metrics().listRowHeight + 4, parent) {}

PartyRowDelegate::PartyRowDelegate(int rowHeight, QObject* parent)
    : RowDelegate(rowHeight, parent) {}

void PartyRowDelegate::paintRow(QPainter& painter, const Row& row, const QModelIndex& index) const {
  const QRectF box = row.content;
  const int avatar = metrics().avatarSize;
  const QString name = index.data(Qt::DisplayRole).toString();
  paintNameAvatar(painter, QRectF(box.left(), box.center().y() - avatar / 2.0, avatar, avatar),
                  name);

  // 14 px of space separates the avatar from the text.
  const double textLeft = box.left() + avatar + 14;
  double textRight = box.right();
  // With an empty amount there is no balance column, and the text reaches the right edge.
  if (const QString amount = index.data(PartiesModel::BalanceAmountRole).toString();
      !amount.isEmpty()) {
    const QRectF balanceRect(box.right() - kBalanceWidth, box.top(), kBalanceWidth, box.height());
    paintBalance(painter, balanceRect,
                 {amount, index.data(PartiesModel::BalanceCaptionRole).toString(),
                  ColorRole(index.data(PartiesModel::BalanceToneRole).toInt())});
    textRight = balanceRect.left() - metrics().gap;
  }

  // Badges follow the name on its line; the name gives way to them.
  const std::vector<Badge> badges = badgesOf(index);
  const QFont badgeFont = themeFont(11, QFont::Bold);
  double badgesWidth = 0;
  for (const Badge& badge : badges)
    badgesWidth += QFontMetricsF(badgeFont).horizontalAdvance(badge.text) + 2 * kBadgePadX + 6;
  const QFont titleFont = ui::font(TextStyle::Heading);
  // The name keeps at least 40 px even when the badges need more; with 200 px of room and 180 px
  // of badges, it gets 40.
  const double nameRoom = std::max(40.0, textRight - textLeft - badgesWidth);
  const QString shownName = QFontMetricsF(titleFont).elidedText(name, Qt::ElideRight, nameRoom);
  paintRowTexts(painter, QRectF(textLeft, box.top(), textRight - textLeft, box.height()), shownName,
                index.data(PartiesModel::SubtitleRole).toString());
  if (badges.empty()) return;
  const QFontMetricsF titleMetrics(titleFont);
  const QFontMetricsF subtitleMetrics(ui::font(TextStyle::Muted));
  // The title's middle line is worked out as if the title and subtitle were stacked 2 px apart and
  // centred in the box.
  const double textHeight = titleMetrics.height() + 2 + subtitleMetrics.height();
  const double titleMiddle =
      box.top() + (box.height() - textHeight) / 2 + titleMetrics.height() / 2;
  // The first badge starts 8 px after the name as it is actually shown, elided or not.
  double x = textLeft + titleMetrics.horizontalAdvance(shownName) + 8;
  for (const Badge& badge : badges) {
    // Once x passes textRight, that badge and all the ones after it are skipped; a badge that
    // starts just before the edge is still painted in full.
    if (x > textRight) break;
    x += paintBadge(painter, QPointF(x, titleMiddle), badge.text, badge.tone) + 6;
  }
}

}  // namespace vk::ui
