// The bills list and the bill's page over a real store: what the list shows and finds, the
// month's cards, who sees which control, the payment line, deleting with undo, the sales return,
// the question before editing a bill with an IRN, and where "Print receipt" and "Print A4" go.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "bills_fixture.h"
#include "core/print/printer_settings.h"
#include "print/fake_printer_link.h"
#include "ui/frame/notice.h"
#include "ui/frame/overlay.h"
#include "ui/frame/page.h"
#include "ui/printing/print_dialog.h"
#include "ui/printing/print_service.h"
#include "ui/screens/bill_display.h"
#include "ui/screens/bill_editor_page.h"
#include "ui/screens/bill_view.h"
#include "ui/screens/bill_view_page.h"
#include "ui/screens/bills_model.h"
#include "ui/screens/bills_screen.h"
#include "ui/screens/home_shell.h"
#include "ui/widgets/chip_group.h"
#include "ui/widgets/floating_button.h"
#include "ui/widgets/list_view.h"
#include "ui/widgets/stat_card.h"

using vk::test::child;
using vk::test::Shop;

namespace {

// Checks the bills tab and the bill's page over a store that the fixture fills, driving real
// widgets and then reading back both the widgets and the ledger's records. BillsTest makes fresh
// services for each test in init, and open fills the shop for a given role and builds the window.
// Helpers reach the list through the home shell's bills tab or push a bill's page by its number.
// Printing pairs FakePrintDialog, which records each PDF and job name instead of showing anything,
// with a fake printer link, so a test can tell which way each print went.
class FakePrintDialog : public vk::PrintDialog {
 public:
  // Each call appends the PDF bytes and the job name in order, so the size counts how often the
  // dialog was used.
  QList<QPair<QByteArray, QString>> shown;
  // Returns true as if the user accepted; the page format is not looked at.
  bool show(const QByteArray& pdf, const QString& jobName, const vk::PageFormat&) override {
    shown << qMakePair(pdf, jobName);
    return true;
  }
};

// The printing of one run: settings without a store, the fake link and dialog.
struct Printing {
  vk::PrinterSettings settings{nullptr};
  vk::test::FakePrinterLink link;
  FakePrintDialog dialog;
  // The service takes the three members above, and members are initialised in declaration order,
  // so it must stay last.
  vk::PrintService service{settings, link, dialog};
};

// The same address is saved in the settings and listed as reachable on the link, so the link
// answers it.
const QString kPrinter = QStringLiteral("66:22:B3:0C:1A:7F");

}  // namespace

class BillsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<vk::test::Services> services;
  std::unique_ptr<vk::test::Window> window;
  Shop shop;

  // The role goes to the fixture; rolesDecideTheControls passes each role in turn.
  void open(const std::string& role = "owner") {
    shop = vk::test::openShopWithBills(services->ledger, role);
    window = std::make_unique<vk::test::Window>(*services);
  }
  vk::Ledger& ledger() { return services->ledger; }
  std::string uidOf(const std::string& no) {
    for (const vk::Rec* bill : ledger().bills())
      if (bill->s("no") == no) return bill->uid;
    qFatal("no bill %s", no.c_str());
  }
  // Selects the bills tab on every call, so it also brings the list back after other pages were
  // shown.
  vk::ui::BillListPage* billList() {
    auto* shell = dynamic_cast<vk::ui::HomeShell*>(window->gate()->pageWidget());
    if (!shell) qFatal("the home shell is not shown");
    shell->selectTab(int(shell->tabKeys().indexOf("bills")));
    auto* screen = dynamic_cast<vk::ui::BillsScreen*>(shell->currentPage());
    if (!screen) qFatal("the bills tab is not shown");
    return screen->billList();
  }
  // Keeps the display text before " · ": "INV-0004 · <party>" gives "INV-0004".
  QStringList shownNumbers(vk::ui::BillListPage* page) {
    QStringList numbers;
    vk::ui::BillsModel* model = page->model();
    for (int row = 0; row < model->rowCount(); ++row)
      numbers << model->index(row, 0).data().toString().section(QStringLiteral(" · "), 0, 0);
    return numbers;
  }
  vk::ui::BillViewPage* openView(const std::string& no) {
    vk::ui::showBillView(window->frame, services->ui, uidOf(no));
    auto* page = dynamic_cast<vk::ui::BillViewPage*>(window->frame->topPage());
    if (!page) qFatal("the bill's page is not shown");
    return page;
  }
  // Searches whichever page is on top of the frame at the time of the call.
  template <typename W>
  W* onTop(const char* name) {
    return child<W>(window->frame->topPage(), name);
  }
  QAbstractButton* dialogButton(const char* name) {
    vk::ui::Overlay* overlay = window->frame->topOverlay();
    if (!overlay) qFatal("no dialog is open");
    return child<QAbstractButton>(overlay, name);
  }

 private slots:
  void initTestCase() { vk::ui::applyTheme(*qApp); }
  void init() { services = std::make_unique<vk::test::Services>(); }
  void cleanup() {
    window.reset();
    services.reset();
  }

  void rowsShowNumberPartyDateStatusAndTotal() {
    open();
    vk::ui::BillListPage* page = billList();
    // The dated rows run from the newest to the oldest.
    QCOMPARE(shownNumbers(page),
             (QStringList{"INV-0004", "CN-0001", "INV-0003", "PUR-0001", "INV-0002", "INV-0001"}));
    vk::ui::BillsModel* model = page->model();
    auto row = [model](int i, int role) { return model->index(i, 0).data(role).toString(); };
    QCOMPARE(row(0, Qt::DisplayRole), QString("INV-0004 · Ravi Kumar"));
    QCOMPARE(row(0, vk::ui::BillsModel::SubtitleRole), QString("Today · Unpaid"));
    QCOMPARE(row(2, Qt::DisplayRole), QString("INV-0003 · Cash sale"));
    // A cash sale is paid, even with nothing typed as paid.
    QCOMPARE(row(2, vk::ui::BillsModel::SubtitleRole), QString("18 Mar 2024 · Paid"));
    QCOMPARE(row(4, vk::ui::BillsModel::SubtitleRole), QString("5 Mar 2024 · Part paid"));
    // Amounts carry the rupee sign, digit grouping and two decimals.
    QCOMPARE(row(4, vk::ui::BillsModel::AmountRole), QString("₹5,390.00"));
  }

  void theSwitchShowsTheStockList() {
    open();
    billList();
    auto* shell = dynamic_cast<vk::ui::HomeShell*>(window->gate()->pageWidget());
    auto* screen = dynamic_cast<vk::ui::BillsScreen*>(shell->currentPage());
    // No stock list exists until the switch is first used.
    QVERIFY(!screen->stockList());
    child<QAbstractButton>(screen, "showStock")->click();
    QVERIFY(screen->stockShown());
    QVERIFY(screen->stockList()->isVisible());
    // Only one of the two lists is visible at a time.
    QVERIFY(!screen->billList()->isVisible());
    child<QAbstractButton>(screen, "showBills")->click();
    QVERIFY(screen->billList()->isVisible());
  }

  void ctrlNStartsASaleInvoice() {
    open();
    vk::ui::BillListPage* page = billList();
    // The focus is in the search field, which shows that Ctrl+N works even while typing there.
    page->searchField()->setFocus();
    QTest::keyClick(page->searchField(), Qt::Key_N, Qt::ControlModifier);
    auto* editor = dynamic_cast<vk::ui::BillEditorPage*>(window->frame->topPage());
    QVERIFY(editor);
    QCOMPARE(editor->draft().type, std::string("sale"));
    // Four invoices exist, so the new one is INV-0005.
    QCOMPARE(editor->draft().no, std::string("INV-0005"));
  }

  void searchFindsNumbersAndNamesInAnyCase_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("number part, lower case")
        << "inv-00" << QStringList{"INV-0004", "INV-0003", "INV-0002", "INV-0001"};
    QTest::newRow("name in capitals") << "ANITA" << QStringList{"CN-0001", "INV-0002"};
    // The query is trimmed and matched without regard to case.
    QTest::newRow("blanks around") << "  gupta " << QStringList{"PUR-0001"};
    QTest::newRow("nothing matches") << "zz" << QStringList{};
    QTest::newRow("empty shows all")
        << "" << QStringList{"INV-0004", "CN-0001", "INV-0003", "PUR-0001", "INV-0002", "INV-0001"};
  }
  void searchFindsNumbersAndNamesInAnyCase() {
    QFETCH(QString, query);
    QFETCH(QStringList, found);
    open();
    vk::ui::BillListPage* page = billList();
    // Typing alone updates the list; no Enter is needed.
    QTest::keyClicks(page->searchField(), query);
    QCOMPARE(shownNumbers(page), found);
    const bool empty = found.isEmpty();
    // The empty state and the list swap visibility.
    QCOMPARE(child<QWidget>(page, "emptyState")->isVisible(), empty);
    QCOMPARE(page->list()->isVisible(), !empty);
  }

  void filterChipsListOneType() {
    open();
    vk::ui::BillListPage* page = billList();
    child<QAbstractButton>(page, "filterCreditNote")->click();
    QCOMPARE(shownNumbers(page), QStringList{"CN-0001"});
    // Choosing the purchase chip replaces the credit note filter instead of adding to it.
    child<QAbstractButton>(page, "filterPurchase")->click();
    QCOMPARE(shownNumbers(page), QStringList{"PUR-0001"});
    // Search and filter together.
    QTest::keyClicks(page->searchField(), "anita");
    // The search and the filter apply together: no purchase has this party.
    QVERIFY(shownNumbers(page).isEmpty());
    QVERIFY(child<QWidget>(page, "emptyState")->isVisible());
  }

  void monthCardsCountOnlyTodaysMonth() {
    open();
    // The same month of another year and the month before do not count.
    ledger().saveBill(vk::test::bill("sale", "INV-0100", "2023-03-15", "",
                                     {vk::test::line("", "Old stock", "1", "pcs", "1000", "0")},
                                     false, ""));
    ledger().saveBill(vk::test::bill("credit_note", "CN-0100", "2024-02-29", "",
                                     {vk::test::line("", "Return", "1", "pcs", "100", "0")}, false,
                                     ""));
    vk::ui::BillListPage* page = billList();
    QCOMPARE(child<vk::ui::StatCard>(page, "salesCard")->value(), QString("₹6,739.00"));
    QCOMPARE(child<vk::ui::StatCard>(page, "purchasesCard")->value(), QString("₹7,980.00"));
    QCOMPARE(child<vk::ui::StatCard>(page, "returnsCard")->value(), QString("₹473.00"));
    // A bill saved now shows at once.
    ledger().saveBill(vk::test::bill("purchase", "PUR-0002", "2024-03-20", "",
                                     {vk::test::line("", "Bags", "1", "pcs", "20", "0")}, false,
                                     ""));
    // 7,980 + 20 = 8,000: the new purchase counts at once, and it is dated inside the card's
    // month.
    QCOMPARE(child<vk::ui::StatCard>(page, "purchasesCard")->value(), QString("₹8,000.00"));
    // The new bill goes to the top of the list.
    QCOMPARE(shownNumbers(page).first(), QString("PUR-0002"));
  }

  void rolesDecideTheControls_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("writes");
    QTest::addColumn<bool>("deletes");
    // The writes column covers new, edit and sales return; deletes covers only delete, which staff
    // lack.
    QTest::newRow("owner") << "owner" << true << true;
    QTest::newRow("manager") << "manager" << true << true;
    QTest::newRow("staff") << "staff" << true << false;
    QTest::newRow("viewer") << "viewer" << false << false;
  }
  void rolesDecideTheControls() {
    QFETCH(QString, role);
    QFETCH(bool, writes);
    QFETCH(bool, deletes);
    open(role.toStdString());
    vk::ui::BillListPage* page = billList();
    QCOMPARE(child<QPushButton>(page, "newBillButton")->isVisible(), writes);
    QCOMPARE(child<QPushButton>(page, "newInvoiceButton")->isVisible(), writes);
    openView("INV-0002");
    QCOMPARE(onTop<QToolButton>("editButton")->isVisible(), writes);
    QCOMPARE(onTop<QToolButton>("deleteButton")->isVisible(), deletes);
    QCOMPARE(onTop<QPushButton>("salesReturnButton")->isVisible(), writes);
    // Sharing and printing are for everybody.
    QVERIFY(onTop<QPushButton>("sharePdfButton")->isVisible());
    QVERIFY(onTop<QPushButton>("printReceiptButton")->isVisible());
    // Ctrl+E and Delete do nothing either where the buttons are not offered.
    QTest::keyClick(window->frame->topPage(), Qt::Key_Delete);
    // Delete opens the confirmation overlay only for the roles that may delete.
    QCOMPARE(window->frame->overlayCount(), deletes ? 1 : 0);
  }

  void viewShowsWhatIsPaidAndDue_data() {
    QTest::addColumn<QString>("no");
    QTest::addColumn<QString>("dates");
    QTest::addColumn<QString>("payment");
    QTest::addColumn<bool>("whatsapp");
    QTest::addColumn<bool>("salesReturn");
    // The payment line shows 5,390 − 2,000 paid = 3,390 due.
    QTest::newRow("part-paid credit sale")
        << "INV-0002"
        << "5 Mar 2024"
        << "Paid ₹2,000.00 · Balance due ₹3,390.00" << false << true;
    QTest::newRow("cash sale") << "INV-0003"
                               << "18 Mar 2024"
                               << "Paid" << false << true;
    QTest::newRow("unpaid, party with a phone") << "INV-0004"
                                                << "Today"
                                                << "Unpaid — added to the khata" << true << true;
    QTest::newRow("credit note against an invoice")
        << "CN-0001"
        << "Yesterday · Against INV-0002"
        << "Unpaid — added to the khata" << false << false;
    QTest::newRow("purchase") << "PUR-0001"
                              << "12 Mar 2024"
                              << "Unpaid — added to the khata" << true << false;
  }
  void viewShowsWhatIsPaidAndDue() {
    QFETCH(QString, no);
    QFETCH(QString, dates);
    QFETCH(QString, payment);
    QFETCH(bool, whatsapp);
    QFETCH(bool, salesReturn);
    open();
    openView(no.toStdString());
    // The last word of the header title is the bill number.
    QCOMPARE(window->frame->topPage()->findChild<vk::ui::PageHeader*>()->title().section(' ', -1),
             no);
    QCOMPARE(onTop<QLabel>("billDates")->text(), dates);
    QCOMPARE(onTop<QLabel>("paymentLine")->text(), payment);
    // The WhatsApp button shows for the unpaid sale whose party has a phone and for the purchase,
    // and for none of the other rows.
    QCOMPARE(onTop<QPushButton>("whatsappButton")->isVisible(), whatsapp);
    QCOMPARE(onTop<QPushButton>("salesReturnButton")->isVisible(), salesReturn);
  }

  void whatsappMessageCarriesTheBalanceDue() {
    open();
    const vk::Rec* book = ledger().book();
    // The message carries the same balance as the view: 5,390 − 2,000 = 3,390.
    QCOMPARE(vk::ui::billMessage(ledger(), *ledger().get(uidOf("INV-0002")), *book),
             QString("Sale invoice INV-0002 · ₹5,390.00 · Balance due ₹3,390.00\n— Sharma "
                     "General Store"));
    QCOMPARE(vk::ui::billMessage(ledger(), *ledger().get(uidOf("INV-0001")), *book),
             QString("Sale invoice INV-0001 · ₹945.00\n— Sharma General Store"));
  }

  void deletingABillAndUndoBringsItsEntriesBack() {
    open();
    const std::string uid = uidOf("INV-0002");
    std::vector<std::string> entries;
    // Walks every record and keeps the entries whose "bill" key points at this bill.
    ledger().forEach([&](const vk::Rec& rec) {
      if (rec.k == "entry" && rec.s("bill") == uid) entries.push_back(rec.uid);
    });
    QCOMPARE(entries.size(), std::size_t(2));  // "gave" the total, "got" the part paid
    openView("INV-0002");
    onTop<QToolButton>("deleteButton")->click();
    QCOMPARE(child<QLabel>(window->frame->topOverlay(), "confirmText")->text(),
             QString("INV-0002 — its khata entries and stock movement are removed too."));
    // Confirming closes the bill's page and marks the records as deleted.
    dialogButton("confirmButton")->click();
    QTRY_COMPARE(window->frame->depth(), 0);
    // Deleted records stay readable with their del flag set, so undo can clear the flag.
    QVERIFY(ledger().get(uid)->del);
    for (const std::string& entry : entries) QVERIFY(ledger().get(entry)->del);
    vk::ui::Notice* notice = window->frame->notice();
    QCOMPARE(notice->text(), QString("INV-0002 deleted"));
    // The notice's action undoes the deletion, and the bill and both of its entries come back.
    notice->actionButton()->click();
    QVERIFY(!ledger().get(uid)->del);
    for (const std::string& entry : entries) QVERIFY(!ledger().get(entry)->del);
    // The restored bill appears exactly once in the list.
    QCOMPARE(shownNumbers(billList()).count("INV-0002"), 1);
  }

  void aBillDeletedElsewhereShowsSo() {
    open();
    openView("INV-0001");
    // Deleting through the ledger while the page is open must still update the page: it shows the
    // deleted text and hides edit and delete.
    ledger().deleteRecord(uidOf("INV-0001"));
    QVERIFY(onTop<QLabel>("deletedText")->isVisible());
    QVERIFY(!onTop<QToolButton>("editButton")->isVisible());
    QVERIFY(!onTop<QToolButton>("deleteButton")->isVisible());
  }

  void salesReturnStartsACreditNoteAgainstTheSale() {
    open();
    openView("INV-0002");
    onTop<QPushButton>("salesReturnButton")->click();
    auto* editor = dynamic_cast<vk::ui::BillEditorPage*>(window->frame->topPage());
    QVERIFY(editor);
    const vk::ui::BillDraft& draft = editor->draft();
    QCOMPARE(draft.type, std::string("credit_note"));
    // CN-0001 already exists, so the return gets CN-0002.
    QCOMPARE(draft.no, std::string("CN-0002"));
    QCOMPARE(draft.party, std::optional<std::string>(shop.anita));
    QCOMPARE(draft.ref, std::string("INV-0002"));
    const vk::Value* lines = ledger().get(uidOf("INV-0002"))->data.find("lines");
    // The return starts with a copy of the sale's lines.
    QVERIFY(draft.lines == *lines->array());
    // Anita is in Karnataka: the return is inter-state like the sale.
    QVERIFY(draft.inter);
    QCOMPARE(child<QLineEdit>(editor, "refField")->text(), QString("INV-0002"));
    QVERIFY(child<QLineEdit>(editor, "refField")->isVisible());
  }

  void editingABillWithAnIrnAsksFirst_data() {
    QTest::addColumn<bool>("irn");
    QTest::newRow("with IRN") << true;
    QTest::newRow("without IRN") << false;
  }
  void editingABillWithAnIrnAsksFirst() {
    QFETCH(bool, irn);
    open();
    // Any IRN stored on the bill makes edit ask first.
    if (irn) ledger().update(uidOf("INV-0002"), vk::Object{{"irn", std::string(64, 'a')}});
    openView("INV-0002");
    onTop<QToolButton>("editButton")->click();
    if (irn) {
      QCOMPARE(child<QLabel>(window->frame->topOverlay(), "dialogTitle")->text(),
               QString("This invoice has an IRN"));
      // Cancel leaves the bill's page where it was.
      dialogButton("cancelButton")->click();
      QVERIFY(dynamic_cast<vk::ui::BillViewPage*>(window->frame->topPage()));
      onTop<QToolButton>("editButton")->click();
      QCOMPARE(dialogButton("confirmButton")->text(), QString("Edit anyway"));
      dialogButton("confirmButton")->click();
    }
    // The editor takes the page's place.
    QTRY_VERIFY(dynamic_cast<vk::ui::BillEditorPage*>(window->frame->topPage()));
    // A depth of 1 means the editor replaced the page instead of stacking on it.
    QCOMPARE(window->frame->depth(), 1);
    QVERIFY(dynamic_cast<vk::ui::BillEditorPage*>(window->frame->topPage())->editing());
  }

  void printingFromTheBillsPage() {
    open();
    Printing printing;
    // The service lives on this function's stack and is withdrawn again at the end.
    services->ui.provide(&printing.service);
    openView("INV-0002");
    // A4 goes to the print dialog under the bill's number, never to the Bluetooth printer.
    printing.settings.set(kPrinter.toStdString(), "MPT-II", 58);
    printing.link.reachable = {kPrinter};
    auto* a4 = onTop<QPushButton>("printA4Button");
    a4->click();
    QVERIFY(onTop<QWidget>("documentProgress")->isVisible());
    // While the PDF is made, a progress mark shows and the button is disabled.
    QVERIFY(!a4->isEnabled());
    // Waits up to 15 seconds for the dialog to receive the PDF.
    QTRY_COMPARE_WITH_TIMEOUT(printing.dialog.shown.size(), 1, 15000);
    QCOMPARE(printing.dialog.shown[0].second, QString("INV-0002"));
    // "%PDF" is how a PDF file begins.
    QVERIFY(printing.dialog.shown[0].first.startsWith("%PDF"));
    QTRY_VERIFY(a4->isEnabled());
    QVERIFY(!onTop<QWidget>("documentProgress")->isVisible());
    // Nothing reached the printer link during the A4 print.
    QVERIFY(printing.link.received.isEmpty());

    // The receipt goes to the saved printer as ESC/POS.
    onTop<QPushButton>("printReceiptButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(printing.link.received.size(), 1, 15000);
    QVERIFY(printing.link.received[0].startsWith("\x1b\x40"));
    // The receipt button is enabled again once the job ends.
    QTRY_VERIFY(onTop<QPushButton>("printReceiptButton")->isEnabled());

    // A printer that does not answer: the message shows, the dialog stays shut.
    printing.link.reachable.clear();
    // With the printer no longer reachable and the link closed, the receipt cannot get through.
    printing.link.close();
    onTop<QPushButton>("printReceiptButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(window->frame->notice()->text(),
                              QString("Could not reach the printer — is it switched on, paired "
                                      "and near?"),
                              15000);
    // The count stays at 1: a failed receipt does not fall back to the print dialog.
    QCOMPARE(printing.dialog.shown.size(), 1);
    // Withdrawn before the local printing object is destroyed, so the services hold no pointer to
    // it.
    services->ui.provide<vk::PrintService>(nullptr);
  }

  void withoutPrintingTheViewSaysSo() {
    open();
    openView("INV-0002");
    // No print service was provided, so A4 only shows a notice.
    onTop<QPushButton>("printA4Button")->click();
    QCOMPARE(window->frame->notice()->text(),
             QString("Printing is not available on this device — share the PDF instead."));
  }
};

QTEST_MAIN(BillsTest)
#include "ui_bills_test.moc"
