// The bill view's e-documents card over a real store: which parts a bill gets, the IRN dialog
// typed and filled from a pasted IRP response, the e-way bill dialog, the transport sheet, the
// one-bill file held back by its problems, and a viewer without any writing control.
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include "bills_fixture.h"
#include "screenshot.h"
#include "ui/frame/overlay.h"
#include "ui/screens/bill_view.h"
#include "ui/screens/bill_view_page.h"
#include "ui/screens/edocs_card.h"
#include "ui/screens/irn_dialog.h"
#include "ui/widgets/chip_group.h"
#include "ui/widgets/form_field.h"

using vk::test::child;

namespace {

const std::string kIrn = "3f1d2c4b5a69788796a5b4c3d2e1f0a1b2c3d4e5f60718293a4b5c6d7e8f9a0b";

}  // namespace

// init gives every test slot fresh Services, and open() then fills the shop and builds the window.
// Each check re-reads the ledger, so it sees what the dialogs saved.
class EDocumentsCardTest : public QObject {
  Q_OBJECT

  std::unique_ptr<vk::test::Services> services;
  // cleanup resets this before services, because the Window's gates were built from services->ui
  // and services->lock.
  std::unique_ptr<vk::test::Window> window;
  vk::test::Shop shop;

  vk::Ledger& ledger() { return services->ledger; }
  void open(const std::string& role = "owner") {
    // The window is built only after the shop's records are in the ledger.
    shop = vk::test::openShopWithBills(ledger(), role);
    window = std::make_unique<vk::test::Window>(*services);
  }
  // Finds a bill by its "no" field with a linear scan over ledger().bills(). An unknown number
  // ends the run through qFatal, so nothing is returned after the loop.
  std::string uidOf(const std::string& no) {
    for (const vk::Rec* bill : ledger().bills())
      if (bill->s("no") == no) return bill->uid;
    qFatal("no bill %s", no.c_str());
  }
  // Looks the record up anew on each call, so a check made after a save sees the stored values. It
  // dereferences without a check and relies on uidOf having found the bill.
  const vk::Rec& bill(const std::string& no) { return *ledger().get(uidOf(no)); }
  QWidget* openBill(const std::string& no) {
    vk::ui::showBillView(window->frame, services->ui, uidOf(no));
    QWidget* page = window->frame->topPage();
    // Fails the run unless the page on top of the frame is the bill view that was just asked for.
    if (!dynamic_cast<vk::ui::BillViewPage*>(page)) qFatal("the bill view is not shown");
    return page;
  }
  // Null when no sheet or dialog is open. The tests use !overlay() to show that a valid save
  // closed its dialog.
  QWidget* overlay() { return window->frame->topOverlay(); }
  template <typename W>
  W* inOverlay(const char* name) {
    // Guards the dereference inside child(), which would otherwise run on a null overlay.
    if (!overlay()) qFatal("no dialog is open");
    return child<W>(overlay(), name);
  }
  QString text(QWidget* page, const char* name) { return child<QLabel>(page, name)->text(); }

 private slots:
  void initTestCase() { vk::ui::applyTheme(*qApp); }
  void init() { services = std::make_unique<vk::test::Services>(); }
  void cleanup() {
    window.reset();
    services.reset();
  }

  // A B2B sale has both parts, a sale to an unregistered customer only the e-way bill, a
  // purchase no card at all.
  void partsFollowWhatTheBillCanHave() {
    open();
    QWidget* b2b = openBill("INV-0002");
    QVERIFY(child<QWidget>(b2b, "einvoicePart")->isVisible());
    QVERIFY(child<QWidget>(b2b, "ewayPart")->isVisible());
    QCOMPARE(text(b2b, "einvoicePartTitle"), QString("E-invoice (IRN)"));
    QCOMPARE(text(b2b, "einvoicePartText"), QString("Not e-invoiced yet"));
    // A sale to a registered customer still shows the e-way part, here with the hint for an amount
    // under ₹50,000.
    QCOMPARE(text(b2b, "ewayPartText"), QString("Usually not needed below ₹50,000"));

    QWidget* local = openBill("INV-0004");
    QVERIFY(!child<QWidget>(local, "einvoicePart")->isVisible());
    QVERIFY(child<QWidget>(local, "ewayPart")->isVisible());
    // With only the e-way part shown, the eDocumentsRule widget is expected hidden too.
    QVERIFY(!child<QWidget>(local, "eDocumentsRule")->isVisible());

    // For a purchase the factory returns null, and the bill page then holds no widget named
    // eDocumentsCard.
    QVERIFY(!vk::ui::createEDocumentsCard(services->ui, uidOf("PUR-0001")));
    QWidget* purchase = openBill("PUR-0001");
    QVERIFY(!purchase->findChild<QWidget*>("eDocumentsCard"));
  }

  void irnDialogTypedAndPasted() {
    open();
    QWidget* page = openBill("INV-0002");
    child<QPushButton>(page, "irnButton")->click();
    QCOMPARE(inOverlay<QLabel>("dialogTitle")->text(), QString("E-invoice · INV-0002"));
    // Remove is offered only when the bill already has an IRN.
    QVERIFY(!overlay()->findChild<QPushButton*>("removeButton"));

    // 63 characters: the dialog stays open and says why.
    inOverlay<QLineEdit>("irnField")->setText(QString::fromStdString(kIrn.substr(1)));
    inOverlay<QPushButton>("saveButton")->click();
    // A rejected save keeps the dialog open and leaves the bill's irn empty.
    QCOMPARE(inOverlay<vk::ui::ErrorLine>("irnError")->error(),
             QString("An IRN is 64 letters and digits"));
    QVERIFY(bill("INV-0002").s("irn").empty());

    // The IRP's whole response pasted into the IRN box fills the four boxes at once.
    const QString response =
        QStringLiteral(
            "  {\"AckNo\": 112410012345678, \"AckDt\": \"2024-03-05 12:30:00\", "
            "\"Irn\": \"%1\", \"SignedQRCode\": \"eyJhbGciOi.signed\", "
            "\"Status\": \"ACT\"}")
            .arg(QString::fromStdString(kIrn).toUpper());
    // Setting the text runs the paste handling. The box is left with just the IRN, upper-cased as
    // pasted, and the other three boxes are filled from the same JSON.
    inOverlay<QLineEdit>("irnField")->setText(response);
    QCOMPARE(inOverlay<QLineEdit>("irnField")->text(), QString::fromStdString(kIrn).toUpper());
    QCOMPARE(inOverlay<QLineEdit>("ackNoField")->text(), QString("112410012345678"));
    QCOMPARE(inOverlay<QLineEdit>("ackDateField")->text(), QString("2024-03-05 12:30:00"));
    QCOMPARE(inOverlay<QPlainTextEdit>("signedQrField")->toPlainText(),
             QString("eyJhbGciOi.signed"));
    inOverlay<QPushButton>("saveButton")->click();
    QVERIFY(!overlay());
    // The pasted IRN was upper-case but the stored one equals the lower-case kIrn.
    QCOMPARE(bill("INV-0002").s("irn"), kIrn);
    QCOMPARE(bill("INV-0002").s("ack_no"), std::string("112410012345678"));
    QCOMPARE(bill("INV-0002").s("signed_qr"), std::string("eyJhbGciOi.signed"));

    // The card follows: the IRN's start, the acknowledgement, no more file button.
    QCOMPARE(text(page, "einvoicePartTitle"), QString("E-invoice · IRN 3f1d2c4b5a69…"));
    QCOMPARE(text(page, "einvoicePartText"), QString("Ack 112410012345678 · 2024-03-05 12:30:00"));
    // Once an IRN is stored, the JSON file button is hidden.
    QVERIFY(!child<QPushButton>(page, "einvoiceJsonButton")->isVisible());
    QCOMPARE(child<QPushButton>(page, "irnButton")->text(), QString("Change IRN"));

    child<QPushButton>(page, "irnButton")->click();
    // Removing clears all four keys at once, and the card returns to its first title.
    inOverlay<QPushButton>("removeButton")->click();
    for (const char* key : {"irn", "ack_no", "ack_dt", "signed_qr"})
      QCOMPARE(bill("INV-0002").s(key), std::string());
    QCOMPARE(text(page, "einvoicePartTitle"), QString("E-invoice (IRN)"));
  }

  void ewayBillNumberAndTransport() {
    open();
    QWidget* page = openBill("INV-0004");
    child<QPushButton>(page, "ewbButton")->click();
    inOverlay<QLineEdit>("ewbNoField")->setText("1234 5678 901");
    inOverlay<QPushButton>("saveButton")->click();
    // "1234 5678 901" has 11 digits once the spaces are ignored, so it is refused.
    QCOMPARE(inOverlay<vk::ui::ErrorLine>("ewbError")->error(),
             QString("An e-way bill number is 12 digits"));
    inOverlay<QLineEdit>("ewbNoField")->setText("1234 5678 9012");
    inOverlay<QLineEdit>("ewbDateField")->setText(" 20/03/2024 ");
    inOverlay<QLineEdit>("ewbValidField")->setText("21/03/2024");
    inOverlay<QPushButton>("saveButton")->click();
    QVERIFY(!overlay());
    // Spaces are dropped from the number, and the surrounding spaces typed in the date field do
    // not appear in the card's text.
    QCOMPARE(bill("INV-0004").s("ewb_no"), std::string("123456789012"));
    QCOMPARE(text(page, "ewayPartTitle"), QString("E-way bill 123456789012"));
    QCOMPARE(text(page, "ewayPartText"), QString("20/03/2024 · valid till 21/03/2024"));
    // The transport button is hidden while an e-way bill number is stored. Clearing the number
    // below brings it back.
    QVERIFY(!child<QPushButton>(page, "transportButton")->isVisible());

    // An empty number clears the stored one.
    child<QPushButton>(page, "ewbButton")->click();
    inOverlay<QLineEdit>("ewbNoField")->clear();
    inOverlay<QPushButton>("saveButton")->click();
    QCOMPARE(bill("INV-0004").s("ewb_no"), std::string());

    // Transport by road with a vehicle, then by rail: the vehicle goes.
    child<QPushButton>(page, "transportButton")->click();
    // A new transport sheet starts on mode "1".
    QCOMPARE(inOverlay<vk::ui::ChipGroup>("transportMode")->value(), QString("1"));
    // The text is typed key by key rather than set, so the field must upper-case it as it is
    // entered.
    QTest::keyClicks(inOverlay<QLineEdit>("vehicleField"), "hr26ab1234");
    QCOMPARE(inOverlay<QLineEdit>("vehicleField")->text(), QString("HR26AB1234"));
    inOverlay<QLineEdit>("transportDocField")->setText(" LR-77 ");
    inOverlay<QPushButton>("saveButton")->click();
    // The find() result is used without a check; the save above is expected to have written
    // "trans".
    const vk::Object* trans = bill("INV-0004").data.find("trans")->object();
    QCOMPARE(vk::textOf(*trans, "mode"), std::string("1"));
    // The distance is stored as "0" even though none was entered, and the document date is filled
    // in ISO form although none was typed.
    QCOMPARE(vk::textOf(*trans, "distance"), std::string("0"));
    QCOMPARE(vk::textOf(*trans, "vehicle"), std::string("HR26AB1234"));
    QCOMPARE(vk::textOf(*trans, "doc_no"), std::string("LR-77"));
    QCOMPARE(vk::textOf(*trans, "doc_date"), std::string("2024-03-20"));
    // The vehicle number is added to the e-way part's text.
    QCOMPARE(text(page, "ewayPartText"), QString("Usually not needed below ₹50,000 · HR26AB1234"));

    child<QPushButton>(page, "transportButton")->click();
    QCOMPARE(inOverlay<QLineEdit>("vehicleField")->text(), QString("HR26AB1234"));
    inOverlay<vk::ui::ChipGroup>("transportMode")->chip("2")->click();
    // Choosing mode "2" hides the vehicle field. The save then drops the stored vehicle, and
    // clearing the document number also clears its date.
    QVERIFY(!inOverlay<QLineEdit>("vehicleField")->isVisible());
    inOverlay<QLineEdit>("transportDocField")->clear();
    inOverlay<QPushButton>("saveButton")->click();
    trans = bill("INV-0004").data.find("trans")->object();
    QCOMPARE(vk::textOf(*trans, "mode"), std::string("2"));
    QCOMPARE(vk::textOf(*trans, "vehicle"), std::string());
    QCOMPARE(vk::textOf(*trans, "doc_date"), std::string());
  }

  // The shop's profile has no address or PIN: the bill's file is held back and the dialog says
  // what to fix.
  void oneBillFileWaitsForItsProblems() {
    open();
    QWidget* page = openBill("INV-0002");
    child<QPushButton>(page, "einvoiceJsonButton")->click();
    // With the profile incomplete, the file button opens a list of problems instead of saving.
    QCOMPARE(inOverlay<QLabel>("dialogTitle")->text(), QString("Fix these first"));
    const QString listed = inOverlay<QLabel>("fixFirstText")->text();
    QVERIFY(listed.startsWith("• "));
    QVERIFY(listed.contains("PIN"));
  }

  void aViewerSeesNoWriteControls() {
    open("viewer");
    QWidget* page = openBill("INV-0002");
    for (const char* control : {"irnButton", "ewbButton", "transportButton"})
      QVERIFY2(!child<QPushButton>(page, control)->isVisible(), control);
    // A viewer may still take both JSON files.
    QVERIFY(child<QPushButton>(page, "einvoiceJsonButton")->isVisible());
    QVERIFY(child<QPushButton>(page, "ewayJsonButton")->isVisible());
    // Asked directly, the dialog refuses a viewer and opens nothing.
    QVERIFY(!vk::ui::showIrnDialog(page, services->ui, uidOf("INV-0002")));
    QVERIFY(!overlay());
  }

  void picture() {
    open();
    // Writes the IRN straight into the store before the page opens, so the picture shows a filled
    // e-invoice part.
    ledger().update(uidOf("INV-0002"), vk::Object{{"irn", kIrn},
                                                  {"ack_no", "112410012345678"},
                                                  {"ack_dt", "2024-03-05 12:30:00"}});
    QWidget* page = openBill("INV-0002");
    auto* scroll = child<QScrollArea>(page, "billScroll");
    // Lets the pending layout run so that the scroll bar's maximum covers the whole page before
    // the view scrolls to the bottom.
    QApplication::processEvents();
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    vk::test::screenshot(window->root.get(), "edocs_card");
  }
};

QTEST_MAIN(EDocumentsCardTest)
#include "edocs_card_test.moc"
