#include "ui/screens/item_form.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "core/base/json.h"
#include "core/base/text.h"
#include "core/store/keys.h"
#include "core/store/ledger.h"
#include "ui/frame/notice.h"
#include "ui/frame/overlay.h"
#include "ui/frame/page.h"
#include "ui/frame/services.h"
#include "ui/screens/item_texts.h"
#include "ui/theme/theme.h"
#include "ui/widgets/form_field.h"
#include "ui/widgets/gst_rate_box.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {
namespace {

// Capitals at the start of each word of a name, as a phone keyboard gives them: a letter typed
// where a word begins comes in upper case, except after a number (70 g, 5 kg stay as typed).
// Backspace right after such a capital takes it back, and the letter typed in its place stays
// as typed.
class WordCapitals : public QObject {
  // Whether a letter at `at` begins a word that takes a capital: one at the start, or after a
  // blank that does not follow a number.
  static bool startsWord(const QString& text, int at) {
    if (at == 0) return true;
    if (!text.at(at - 1).isSpace()) return false;
    int before = at - 1;
    while (before > 0 && text.at(before - 1).isSpace()) --before;
    return before == 0 || !text.at(before - 1).isDigit();
  }

 public:
  explicit WordCapitals(QLineEdit* field) : QObject(field), field_(field) {
    field->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const int at = field_->hasSelectedText() ? field_->selectionStart() : field_->cursorPosition();
    if (key->key() == Qt::Key_Backspace) {
      keepAt_ =
          (capitalAt_ >= 0 && !field_->hasSelectedText() && at == capitalAt_ + 1) ? capitalAt_ : -1;
      capitalAt_ = -1;
      return false;
    }
    const QString text = key->text();
    const bool letter = text.size() == 1 && text.front().isLower() &&
                        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const bool wordStart = startsWord(field_->text(), at);
    const bool keep = at == keepAt_;
    capitalAt_ = keepAt_ = -1;
    if (!letter || !wordStart || keep) return false;
    field_->insert(text.toUpper());
    capitalAt_ = at;
    return true;
  }

 private:
  QLineEdit* field_;
  int capitalAt_ = -1;  // where the last capital was put
  int keepAt_ = -1;     // where the next letter stays as typed
};

// A scroll area as tall as its content wants, so the sheet sizes itself to the form and scrolls
// only when the window is too low for it.
class FittingScrollArea : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;
  QSize sizeHint() const override {
    const QSize content = widget() ? widget()->sizeHint() : QSize();
    return {content.width(), content.height() + 2 * frameWidth()};
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The content grew or shrank (an error line came or went): the sheet follows.
    if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::eventFilter(watched, event);
  }
};

class ItemForm : public BottomSheet {
 public:
  ItemForm(Services& services, ItemFormRequest request,
           std::function<void(std::optional<std::string>)> done);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* buildFields(QWidget* parent);
  QHBoxLayout* pair(QWidget* left, QWidget* right);
  void fill();
  void save();

  Services& services_;
  ItemFormRequest request_;
  std::optional<std::string> saved_;
  QLineEdit* name_ = nullptr;
  ErrorLine* nameError_ = nullptr;
  QLineEdit* rate_ = nullptr;
  QLineEdit* buy_ = nullptr;
  QComboBox* unit_ = nullptr;
  GstRateBox* gst_ = nullptr;
  QLineEdit* hsn_ = nullptr;
  QLineEdit* barcode_ = nullptr;
  ErrorLine* barcodeError_ = nullptr;
  QLineEdit* opening_ = nullptr;  // only for a new item
  QLineEdit* low_ = nullptr;
  QPushButton* save_ = nullptr;
};

ItemForm::ItemForm(Services& services, ItemFormRequest request,
                   std::function<void(std::optional<std::string>)> done)
    : BottomSheet(tq(request.editUid ? "Edit item" : "Add item")),
      services_(services),
      request_(std::move(request)) {
  setObjectName(QStringLiteral("itemForm"));
  auto* scroll = new FittingScrollArea(panel());
  scroll->setObjectName(QStringLiteral("itemFormScroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("scrollContent"));
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(buildFields(content));
  scroll->setWidget(content);
  body()->addWidget(scroll, 1);

  save_ = named(new QPushButton(tq("Save"), panel()), "saveItemButton", tq("Save"));
  save_->setProperty("variant", QStringLiteral("primary"));
  save_->setCursor(Qt::PointingHandCursor);
  connect(save_, &QPushButton::clicked, this, [this] { save(); });
  body()->addSpacing(metrics().smallGap);
  body()->addWidget(save_);
  setSubmitButton(save_);

  fill();
  // A new item without a name starts at its name; one named already goes on to its price.
  setInitialFocus(!request_.editUid && !request_.name.empty() ? rate_ : name_);
  setOnClosed([this, done = std::move(done)] {
    if (done) done(saved_);
  });
}

QHBoxLayout* ItemForm::pair(QWidget* left, QWidget* right) {
  auto* row = new QHBoxLayout;
  row->setSpacing(metrics().gap);
  row->addWidget(left, 1);
  if (right)
    row->addWidget(right, 1);
  else
    row->addStretch(1);
  return row;
}

QWidget* ItemForm::buildFields(QWidget* parent) {
  auto* fields = new QWidget(parent);
  auto* layout = new QVBoxLayout(fields);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(metrics().gap);
  const QString symbol = qs(services_.ledger().currency().symbol);

  name_ = textField("itemNameField", tq("Item name"), Keyboard::Text, fields);
  new WordCapitals(name_);
  nameError_ = new ErrorLine(fields, "itemNameError");
  auto* nameBox = new FormField(tq("Item name"), name_, fields);
  nameBox->layout()->addWidget(nameError_);
  layout->addWidget(nameBox);

  rate_ = moneyField("salePriceField", tq("Sale price"), symbol, fields);
  buy_ = moneyField("purchasePriceField", tq("Purchase price"), symbol, fields);
  layout->addLayout(pair(new FormField(tq("Sale price"), rate_, fields),
                         new FormField(tq("Purchase price"), buy_, fields)));

  unit_ = named(new QComboBox(fields), "unitBox", tq("Unit"));
  for (const char* unit : kItemUnits) unit_->addItem(tq(unit), QString::fromLatin1(unit));
  gst_ = named(new GstRateBox(fields), "gstBox", tq("GST %"));
  layout->addLayout(
      pair(new FormField(tq("Unit"), unit_, fields), new FormField(tq("GST %"), gst_, fields)));

  hsn_ = textField("hsnField", tq("HSN / SAC code"), Keyboard::Digits, fields);
  barcode_ = textField("barcodeField", tq("Barcode (optional)"), Keyboard::Text, fields);
  barcode_->installEventFilter(this);
  auto* barcodeBox = new FormField(tq("Barcode (optional)"), barcode_, fields);
  auto* note = styledLabel(tq("Scan it, or type it — a USB / Bluetooth scanner types it here too"),
                           TextStyle::Small, barcodeBox);
  note->setObjectName(QStringLiteral("barcodeNote"));
  note->setWordWrap(true);
  barcodeBox->layout()->addWidget(note);
  barcodeError_ = new ErrorLine(barcodeBox, "barcodeError");
  barcodeBox->layout()->addWidget(barcodeError_);
  auto* hsnBox = new FormField(tq("HSN / SAC code"), hsn_, fields);
  auto* codes = pair(hsnBox, barcodeBox);
  codes->setAlignment(hsnBox, Qt::AlignTop);
  codes->setAlignment(barcodeBox, Qt::AlignTop);
  layout->addLayout(codes);

  low_ = textField("lowStockField", tq("Warn when stock falls to"), Keyboard::Decimal, fields);
  QWidget* lowBox = new FormField(tq("Warn when stock falls to"), low_, fields);
  if (!request_.editUid) {
    // The opening stock is set once, when the item is made; an edit never shows or changes it.
    opening_ = textField("openingStockField", tq("Opening stock"), Keyboard::Decimal, fields);
    layout->addLayout(pair(new FormField(tq("Opening stock"), opening_, fields), lowBox));
  } else {
    layout->addLayout(pair(lowBox, nullptr));
  }
  return fields;
}

void ItemForm::fill() {
  const Rec* item = request_.editUid ? services_.ledger().get(*request_.editUid) : nullptr;
  if (!item) {
    name_->setText(qs(request_.name));
    barcode_->setText(qs(request_.barcode));
    return;
  }
  name_->setText(qs(item->s(keys::name)));
  rate_->setText(qs(item->s(keys::rate)));
  buy_->setText(qs(item->s(keys::buy)));
  // A unit that is not offered (typed on another device) is shown and kept as it is.
  const QString unit = qs(unitOf(*item));
  if (unit_->findData(unit) < 0) unit_->addItem(unit, unit);
  unit_->setCurrentIndex(unit_->findData(unit));
  gst_->setRate(numberOf(item->data, "gst"));
  hsn_->setText(qs(item->s("hsn")));
  barcode_->setText(qs(item->s(keys::barcode)));
  low_->setText(qs(item->s(keys::low)));
}

bool ItemForm::eventFilter(QObject* watched, QEvent* event) {
  // A scanner ends the code with Enter: that moves on to the next field instead of saving.
  if (watched == barcode_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      (opening_ ? opening_ : low_)->setFocus(Qt::TabFocusReason);
      return true;
    }
  }
  return BottomSheet::eventFilter(watched, event);
}

void ItemForm::save() {
  Ledger& ledger = services_.ledger();
  if (!ledger.canWrite()) return;
  nameError_->setError({});
  barcodeError_->setError({});
  const std::string name = trim(toStd(name_->text()));
  if (name.empty()) {
    nameError_->setError(tq("Enter a name"));
    name_->setFocus(Qt::OtherFocusReason);
    return;
  }
  const std::string barcode = trim(toStd(barcode_->text()));
  const Rec* holder = ledger.itemByBarcode(barcode);
  if (holder && (!request_.editUid || holder->uid != *request_.editUid)) {
    barcodeError_->setError(tq("Another item already has this barcode") + QStringLiteral(": ") +
                            qs(holder->s(keys::name)));
    barcode_->setFocus(Qt::OtherFocusReason);
    return;
  }
  Object data{{keys::name, name},
              {keys::rate, trim(toStd(rate_->text()))},
              {keys::buy, trim(toStd(buy_->text()))},
              {keys::unit, toStd(unit_->currentData().toString())},
              {"gst", formatDouble(gst_->rate())},
              {"hsn", trim(toStd(hsn_->text()))},
              {keys::low, trim(toStd(low_->text()))},
              {keys::barcode, barcode}};
  if (request_.editUid) {
    const Rec* item = ledger.get(*request_.editUid);
    if (!item || item->del) {
      // Deleted meanwhile (here or on another device): saving would write into nothing.
      showNotice(this, tq("This item was deleted."));
      dismiss();
      return;
    }
    ledger.update(*request_.editUid, data);
    saved_ = *request_.editUid;
  } else {
    data.set(keys::opening, trim(toStd(opening_->text())));
    saved_ = ledger.addItem(std::move(data));
  }
  dismiss();
}

}  // namespace

void showItemForm(QWidget* from, Services& services, ItemFormRequest request,
                  std::function<void(std::optional<std::string> savedUid)> done) {
  const Ledger& ledger = services.ledger();
  const bool editable =
      !request.editUid || (ledger.get(*request.editUid) && !ledger.get(*request.editUid)->del);
  // Only those who may write get the form; a viewer's screens never offer it.
  if (!ledger.canWrite() || !editable) {
    if (done) done(std::nullopt);
    return;
  }
  auto* form = new ItemForm(services, std::move(request), std::move(done));
  form->open(from);
}

}  // namespace vk::ui
