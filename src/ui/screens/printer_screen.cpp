// The receipt printer page: the paper width, where receipts go (the system print dialog or one
// Bluetooth printer the link finds), and a test receipt through the same route as every receipt.
// The page follows the printer settings; searches and prints never hold up the window.
#include "ui/screens/printer_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <optional>

#include "core/print/printer_settings.h"
#include "core/store/ledger.h"
#include "documents/document_fonts.h"
#include "documents/receipt_pdf.h"
#include "platform/bluetooth_printing.h"
#include "ui/frame/frame.h"
#include "ui/frame/notice.h"
#include "ui/frame/page.h"
#include "ui/frame/services.h"
#include "ui/frame/subscription.h"
#include "ui/printing/print_service.h"
#include "ui/screens/printer_choices.h"
#include "ui/theme/theme.h"
#include "ui/widgets/busy_ring.h"
#include "ui/widgets/chip_group.h"
#include "ui/widgets/hud_panel.h"
#include "ui/widgets/qt_text.h"
#include "ui/widgets/scrolling_column.h"

namespace vk::ui {
namespace {

// The chips carry the width as text. Any saved width of 80 or more shows the wide chip and
// anything smaller shows the narrow one, so 72, for example, shows 58 mm.
const QString kNarrow = QStringLiteral("58");
const QString kWide = QStringLiteral("80");
constexpr int kWidePaper = 80;

// The page draws everything in refresh() from the printer settings and its own search state. The
// paper chips and the list write only to the settings, and the settings' change signal brings the
// new values back through refresh().
class PrinterScreen : public QWidget {
 public:
  PrinterScreen(Services& services, PrintService& printing);
  void findPrinters();
  // The keyboard starts on the choices, at the one saved.
  void focusChoices() { list_->setFocus(Qt::OtherFocusReason); }

 private:
  QWidget* buildColumn(QWidget* parent);
  QLabel* wrappedLabel(const char* objectName, TextStyle style, QWidget* parent);
  void refresh();
  void choose(const QModelIndex& index);
  void printTestReceipt();
  void setBusy(bool busy);

  Services& services_;
  PrintService& printing_;
  PrinterSettings& settings_;
  // None until the first search has finished.
  std::optional<QList<BtPrinter>> found_;
  // Covers both a search and a test print: while it is set, both buttons are disabled and both
  // actions return at once.
  bool busy_ = false;
  // Set only when a search finds Bluetooth off, and cleared when the next search starts.
  QString message_;

  ChipGroup* paper_ = nullptr;
  PrinterChoicesModel* choices_ = nullptr;
  ListView* list_ = nullptr;
  QPushButton* find_ = nullptr;
  BusyRing* ring_ = nullptr;
  QLabel* messageLabel_ = nullptr;
  QLabel* noPrinters_ = nullptr;
  QPushButton* test_ = nullptr;
};

PrinterScreen::PrinterScreen(Services& services, PrintService& printing)
    : services_(services), printing_(printing), settings_(printing.settings()) {
  setObjectName(QStringLiteral("printerScreen"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(new PageHeader(tq("Receipt printer"), this));

  layout->addWidget(scrollingForm("printerScroll", buildColumn(nullptr), metrics().formWidth, this),
                    1);

  // The observer is attached before load(), so a change signalled by loading redraws with the
  // loaded values; the refresh in between gives the widgets their first content.
  observe(this, settings_.changed(), [this] { refresh(); });
  refresh();
  settings_.load();
}

QLabel* PrinterScreen::wrappedLabel(const char* objectName, TextStyle style, QWidget* parent) {
  QLabel* label = styledLabel(QString(), style, parent);
  label->setObjectName(QString::fromLatin1(objectName));
  label->setWordWrap(true);
  return label;
}

QWidget* PrinterScreen::buildColumn(QWidget* parent) {
  auto* column = new QWidget(parent);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(metrics().gap);

  layout->addWidget(styledLabel(tq("Paper width"), TextStyle::Caption, column));
  paper_ = named(new ChipGroup(GroupChip::Look::Segment, column), "paperChoice", tq("Paper width"));
  // The sizes are the same in every language.
  paper_->add(kNarrow, QStringLiteral("58 mm (2\")"), "paper58");
  paper_->add(kWide, QStringLiteral("80 mm (3\")"), "paper80");
  paper_->setOnChange(
      [this](const QString& value) { settings_.set(std::nullopt, std::nullopt, value.toInt()); });
  layout->addWidget(paper_);

  auto* card = new HudPanel(column, 0.35);
  card->setObjectName(QStringLiteral("destinationCard"));
  auto* cardLayout = new QVBoxLayout(card);
  choices_ = new PrinterChoicesModel(this);
  list_ = named(new ListView(card), "printerList", tq("Receipt printer"));
  list_->setModel(choices_);
  list_->setItemDelegate(new PrinterChoiceDelegate(list_));
  // Choosing only saves; the ring moves to the row when the settings' change comes back through
  // refresh().
  list_->setOnChoose([this](const QModelIndex& index) { choose(index); });
  cardLayout->addWidget(list_);
  layout->addWidget(card);

  auto* searchRow = new QHBoxLayout;
  searchRow->setSpacing(metrics().gap);
  find_ = named(new QPushButton(tq("Find printers"), column), "findPrinters");
  find_->setCursor(Qt::PointingHandCursor);
  connect(find_, &QPushButton::clicked, this, [this] { findPrinters(); });
  ring_ = new BusyRing(column);
  ring_->setObjectName(QStringLiteral("searchRing"));
  ring_->hide();
  searchRow->addWidget(find_);
  searchRow->addWidget(ring_);
  searchRow->addStretch();
  layout->addLayout(searchRow);

  messageLabel_ = wrappedLabel("printerMessage", TextStyle::Body, column);
  setTextColor(messageLabel_, ColorRole::Warning);
  layout->addWidget(messageLabel_);
  noPrinters_ = wrappedLabel("noPrinters", TextStyle::Muted, column);
  noPrinters_->setText(
      tq("No paired printers. Pair the printer in your Bluetooth settings first (the PIN is "
         "usually 2846 or 9371), then tap Find printers."));
  layout->addWidget(noPrinters_);

  test_ = named(new QPushButton(tq("Print a test receipt"), column), "testReceipt");
  test_->setProperty("variant", QStringLiteral("primary"));
  test_->setCursor(Qt::PointingHandCursor);
  connect(test_, &QPushButton::clicked, this, [this] { printTestReceipt(); });
  layout->addWidget(test_);

  QLabel* note = wrappedLabel("printerNote", TextStyle::Small, column);
  note->setText(
      tq("Receipts print as a picture, so names in every language and the UPI QR come out right "
         "on any ESC/POS thermal printer."));
  layout->addWidget(note);
  layout->addStretch();
  return column;
}

void PrinterScreen::refresh() {
  paper_->setValue(settings_.paper() >= kWidePaper ? kWide : kNarrow);
  // Focus is noted before the model reset and handed back after it, so a keyboard user stays in
  // the list when the settings change.
  const bool listFocused = list_->hasFocus();
  // Before the first search there are no found printers, so the list holds the system printer and,
  // if one is saved, the saved printer.
  choices_->show(found_.value_or(QList<BtPrinter>()), qs(settings_.mac()), qs(settings_.name()));
  list_->fitRows(choices_->rowCount());
  const int chosen = choices_->rowOf(qs(settings_.mac()));
  // show() has just listed the saved address, so rowOf finds it; the max keeps row 0 as the
  // fallback.
  list_->setCurrentIndex(choices_->index(std::max(chosen, 0)));
  if (listFocused) list_->setFocus(Qt::OtherFocusReason);

  find_->setEnabled(!busy_);
  test_->setEnabled(!busy_);
  ring_->setVisible(busy_);
  messageLabel_->setText(message_);
  messageLabel_->setVisible(!message_.isEmpty());
  // The pairing hint shows only after a search has finished empty without the Bluetooth-off
  // message. Before the first search found_ holds nothing, so the hint stays hidden.
  noPrinters_->setVisible(found_ && found_->isEmpty() && message_.isEmpty());
}

void PrinterScreen::setBusy(bool busy) {
  busy_ = busy;
  refresh();
}

void PrinterScreen::findPrinters() {
  if (busy_) return;
  message_.clear();
  setBusy(true);
  PrinterLink& link = printing_.link();
  // link is captured by reference; it names the print service's link, not a local object.
  bluetoothOn(link).then(this, [this, &link](bool on) {
    if (!on) {
      // Bluetooth off counts as a finished search with no printers, so earlier results leave the
      // list and the message takes the pairing hint's place.
      found_ = QList<BtPrinter>();
      message_ = tq("Bluetooth is off — switch it on, then tap Find printers.");
      setBusy(false);
      return;
    }
    pairedPrinters(link).then(this, [this](const QList<BtPrinter>& printers) {
      found_ = printers;
      setBusy(false);
    });
  });
}

void PrinterScreen::choose(const QModelIndex& index) {
  const QString address = index.data(PrinterChoicesModel::AddressRole).toString();
  const QString name = index.data(PrinterChoicesModel::NameRole).toString();
  // Address and name are saved together: the system printer row saves both empty, and the
  // saved-but-missing row saves an empty name.
  settings_.set(toStd(address), toStd(name));
}

void PrinterScreen::printTestReceipt() {
  if (busy_) return;
  setBusy(true);
  const Rec* book = services_.ledger().book();
  // The product name is never translated.
  const std::string heading = book ? book->s("name") : std::string("Vantro Kuvi");
  pdf::documentFonts();  // registered here, before the worker draws with them
  // The document is built here, with the current paper width, and moved into the task. Only the
  // PDF rendering runs on the thread pool, and the continuation runs on this page's thread.
  QtConcurrent::run([document = testReceiptDocument(heading, settings_.paper())] {
    return pdf::renderPdf(document);
  }).then(this, [this](const pdf::PdfResult& result) {
    // A failed render clears busy and shows the error; nothing is sent to the printer.
    if (!result.ok()) {
      setBusy(false);
      showNotice(this, qs(result.error));
      return;
    }
    printing_.printReceipt(QByteArray::fromStdString(result.bytes), QStringLiteral("Test"))
        .then(this, [this](const PrintOutcome& outcome) {
          setBusy(false);
          // Busy stays set until the print service answers. An outcome holding text shows that
          // text, and an empty one shows the sent notice.
          showNotice(this, outcome.value_or(tq("Sent to the printer")));
        });
  });
}

}  // namespace

void showPrinterScreen(QWidget* from, Services& services) {
  Frame* frame = Frame::of(from);
  // Without a frame nothing happens; without a print service only a notice is shown and no page is
  // built.
  if (!frame) return;
  PrintService* printing = services.find<PrintService>();
  if (!printing) {
    showNotice(from, tq("Printing is not available on this device — share the PDF instead."));
    return;
  }
  auto* page = new PrinterScreen(services, *printing);
  frame->push(page);
  // The search starts as soon as the page is pushed, with the keyboard already on the list.
  page->focusChoices();
  page->findPrinters();
}

}  // namespace vk::ui
