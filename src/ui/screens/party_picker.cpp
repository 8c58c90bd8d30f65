/*
 * Shows a bottom sheet for picking a customer or supplier, with the list model behind it.
 * PickerPartiesModel builds its rows once from the ledger, sorts them with the wanted type first
 * and then by lower-cased name, and keeps a filtered list of pointers into those rows that
 * setQuery rebuilds. PartyPicker sends the search field's text to setQuery and puts an add row and
 * a cash row above the list. Every choice goes through choose, which moves the callback out before
 * dismissing, so the callback runs at most once. Adding a party opens the party form, and a saved
 * party is chosen at once.
 */
#include "ui/screens/party_picker.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/store/keys.h"
#include "core/store/ledger.h"
#include "ui/frame/page.h"
#include "ui/frame/services.h"
#include "ui/screens/party_form.h"
#include "ui/theme/theme.h"
#include "ui/widgets/qt_text.h"
#include "ui/widgets/row_button.h"

namespace vk::ui {
namespace {
// Handed to PartyRowDelegate as the height of each party row.
constexpr int kRowHeight = 60;
// place multiplies the window height by this to get the panel height.
constexpr double kSheetHeight = 0.75;  // of the window
constexpr int kIconSize = 22;

// A party with an empty type counts as a customer, both for the sort order and for the "Supplier"
// subtitle.
std::string typeOf(const Rec& party) {
  const std::string type = party.s(keys::type);
  return type.empty() ? "customer" : type;
}

}  // namespace

// --- PickerPartiesModel --------------------------------------------------------------------------

PickerPartiesModel::PickerPartiesModel(Ledger& ledger, std::string wantedType, QObject* parent)
    : QAbstractListModel(parent), ledger_(ledger), wantedType_(std::move(wantedType)) {
  // The rows are built once here from the ledger's parties at the time the picker opens.
  reload();
}

void PickerPartiesModel::reload() {
  struct Sorted {
    bool otherType;
    Row row;
  };
  // Each row is paired with a flag that is false for the wanted type. Sorting on that flag puts
  // those parties first.
  std::vector<Sorted> sorted;
  for (const Rec* party : ledger_.parties()) {
    const QString name = qs(party->s(keys::name));
    const QString phone = qs(party->s(keys::phone));
    // The subtitle marks suppliers whatever type is wanted. For example, a supplier with a phone
    // gets "Supplier · <phone>", a customer with a phone gets just the phone, and one without a
    // phone gets an empty subtitle.
    const bool supplier = typeOf(*party) == "supplier";
    QStringList parts;
    if (supplier) parts << tq("Supplier");
    if (!phone.isEmpty()) parts << phone;
    sorted.push_back(
        {typeOf(*party) != wantedType_,
         {qs(party->uid), name, name.toLower(), phone, parts.join(QStringLiteral(" · "))}});
  }
  // Wanted type first, then by lower-cased name. For example, with "supplier" wanted, supplier
  // "Zed" sorts before customer "Anil". The stable sort keeps equal names in ledger order.
  std::stable_sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) {
    if (a.otherType != b.otherType) return !a.otherType;
    return a.row.lowerName < b.row.lowerName;
  });
  all_.clear();
  // Clearing all_ leaves shown_ pointing at freed rows until the setQuery call below rebuilds it
  // with the same query.
  for (Sorted& s : sorted) all_.push_back(std::move(s.row));
  setQuery(query_);
}

// The reset wraps the rebuild of shown_, so views drop their old indexes before the pointers
// change.
void PickerPartiesModel::setQuery(const QString& query) {
  beginResetModel();
  query_ = query;
  const QString lower = query.toLower();
  shown_.clear();
  for (const Row& row : all_)
    if (row.lowerName.contains(lower) || row.phone.contains(query)) shown_.push_back(&row);
  endResetModel();
}

int PickerPartiesModel::rowCount(const QModelIndex& parent) const {
  // The list is flat: a valid parent has no children.
  return parent.isValid() ? 0 : int(shown_.size());
}

QVariant PickerPartiesModel::data(const QModelIndex& index, int role) const {
  // An index past the filtered rows gives an empty value, as does any role not listed below.
  if (!index.isValid() || index.row() >= int(shown_.size())) return {};
  const Row& row = *shown_[std::size_t(index.row())];
  switch (role) {
    case Qt::DisplayRole:
      return row.name;
    case Qt::AccessibleTextRole:
      // For example, "Ravi, Supplier · 98200 12345" for a row with a subtitle, or just the name
      // when the subtitle is empty.
      return row.subtitle.isEmpty() ? row.name : row.name + QStringLiteral(", ") + row.subtitle;
    case UidRole:
      return row.uid;
    case SubtitleRole:
      return row.subtitle;
    default:
      return {};
  }
}

// --- PartyPicker ---------------------------------------------------------------------------------

PartyPicker::PartyPicker(Services& services, bool supplier, Chosen chosen)
    : BottomSheet(supplier ? tq("Choose supplier") : tq("Choose customer")),
      services_(services),
      supplier_(supplier),
      chosen_(std::move(chosen)),
      search_(named(new QLineEdit(panel()), "partySearch", tq("Search name or phone"))),
      model_(new PickerPartiesModel(services.ledger(), supplier ? "supplier" : "customer", this)),
      list_(named(new ListView(panel()), "partyList", tq("Parties"))) {
  setObjectName(QStringLiteral("partyPicker"));
  search_->setPlaceholderText(tq("Search name or phone"));
  search_->setClearButtonEnabled(true);
  search_->addAction(makeIcon(Icon::Search, color(ColorRole::Muted), metrics().iconSize),
                     QLineEdit::LeadingPosition);
  // Lets eventFilter see the field's keys for Down and Enter.
  search_->installEventFilter(this);
  connect(search_, &QLineEdit::textChanged, this,
          [this](const QString& text) { model_->setQuery(text); });
  body()->addWidget(search_);

  RowButton* add =
      actionRow(Icon::Plus, supplier ? tq("Add supplier") : tq("Add customer"), "addPartyRow");
  connect(add, &QAbstractButton::clicked, this, [this] { addParty(); });
  RowButton* cash =
      actionRow(supplier ? Icon::Truck : Icon::Cashbook,
                supplier ? tq("No supplier (cash purchase)") : tq("Cash sale (no customer)"),
                "cashChoiceRow");
  connect(cash, &QAbstractButton::clicked, this, [this] { choose(std::nullopt); });
  // The add row is hidden in a book that can't be written. The cash row always shows.
  add->setVisible(services.ledger().canWrite());

  list_->setModel(model_);
  list_->setItemDelegate(new PartyRowDelegate(kRowHeight, list_));
  list_->setOnChoose([this](const QModelIndex& index) {
    // Activating a row hands back its uid from UidRole.
    choose(toStd(index.data(PickerPartiesModel::UidRole).toString()));
  });
  body()->addWidget(list_, 1);
  setInitialFocus(search_);
}

RowButton* PartyPicker::actionRow(Icon icon, const QString& title, const char* objectName) {
  auto* row = named(new RowButton(panel()), objectName, title);
  row->row()->setContentsMargins(10, 8, 10, 8);
  auto* symbol = new QLabel(row);
  symbol->setPixmap(iconPixmap(icon, color(ColorRole::Accent), kIconSize, devicePixelRatioF()));
  auto* text = styledLabel(title, TextStyle::Heading, row);
  setTextColor(text, ColorRole::Accent);
  row->row()->addWidget(symbol);
  row->row()->addWidget(text, 1);
  body()->addWidget(row);
  return row;
}

// The callback is moved out before dismiss, so a later call, for example from the party form's
// callback, finds it empty and hands back nothing twice.
void PartyPicker::choose(std::optional<std::string> partyUid) {
  Chosen chosen = std::move(chosen_);
  dismiss();
  if (chosen) chosen(std::move(partyUid));
}

void PartyPicker::addParty() {
  PartyFormRequest request;
  request.type = supplier_ ? "supplier" : "customer";
  // The form closes later, by which time the picker may have been destroyed. The guard turns null
  // in that case.
  QPointer<PartyPicker> self(this);
  showPartyForm(this, services_, std::move(request), [self](std::optional<std::string> saved) {
    // A form closed without saving leaves the picker open.
    if (self && saved) self->choose(std::move(saved));
  });
}

// progress runs from 0, fully below the window, to 1, fully shown. For example, in an 800 px high
// window, h is 600 and the panel top moves from 800 to 200. The width is capped at sheetMaxWidth
// and centred.
void PartyPicker::place(double progress) {
  const int w = std::min(width(), metrics().sheetMaxWidth);
  const int h = int(height() * kSheetHeight);
  panel()->setGeometry((width() - w) / 2, height() - int(h * progress), w, h);
}

bool PartyPicker::eventFilter(QObject* watched, QEvent* event) {
  // From the search field, Down goes into the list and Enter takes the party in focus there
  // (the first one found when none is).
  if (watched == search_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // When no party matches, Enter and Down go on to the base class.
    if ((enter || key == Qt::Key_Down) && model_->rowCount() > 0) {
      const QModelIndex current =
          list_->currentIndex().isValid() ? list_->currentIndex() : model_->index(0, 0);
      if (enter) {
        choose(toStd(current.data(PickerPartiesModel::UidRole).toString()));
      } else {
        list_->setCurrentIndex(current);
        list_->setFocus(Qt::TabFocusReason);
      }
      // The key is consumed, so the line edit does not also act on it.
      return true;
    }
  }
  return BottomSheet::eventFilter(watched, event);
}

}  // namespace vk::ui
