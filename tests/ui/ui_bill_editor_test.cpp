// The bill editor over a real store: the automatic place of supply, the number checks before
// saving, barcode scans, the line sheet (prices on purchases, a 40 % rate kept as it is, a line
// that cannot be confirmed), the type switch, "Full", leaving with unsaved changes, and a bill
// made with the keyboard alone.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "bills_fixture.h"
#include "core/billing/bill_calc.h"
#include "ui/frame/notice.h"
#include "ui/frame/overlay.h"
#include "ui/screens/bill_editor.h"
#include "ui/screens/bill_editor_page.h"
#include "ui/screens/bill_view_page.h"
#include "ui/screens/line_sheet.h"
#include "ui/screens/party_picker.h"
#include "ui/widgets/gst_rate_box.h"
#include "ui/widgets/toggle_switch.h"

using vk::test::child;
using vk::test::Shop;

// Drives the bill editor page through its real widgets over a store that the fixture fills, and
// after each step checks both the widgets and the editor's draft. Each test function gets fresh
// services from init. It calls open to build the shop and the window, then startEditor to push the
// editor; cleanup drops the window before the services it was built on. The helpers find the
// editor as the frame's top page and each sheet as its top overlay, and they stop the run with
// qFatal when either is missing. pickParty and addLine go through the picker and the line sheet
// the way a user would.
class BillEditorTest : public QObject {
  Q_OBJECT

  std::unique_ptr<vk::test::Services> services;
  // Built in open after the shop is filled, so the window sees the fixture's records; reset in
  // cleanup before services.
  std::unique_ptr<vk::test::Window> window;
  Shop shop;

  // Both flags go to the fixture. taxControlsShowForAGstinOrATaxedLine passes false, false to get
  // a shop with no bills and no GSTIN.
  void open(bool withBills = true, bool withGstin = true) {
    shop = vk::test::openShopWithBills(services->ledger, "owner", withBills, withGstin);
    window = std::make_unique<vk::test::Window>(*services);
  }
  vk::Ledger& ledger() { return services->ledger; }
  // A linear search by bill number that returns an empty uid when no bill has that number.
  std::string uidOf(const std::string& no) {
    for (const vk::Rec* bill : ledger().bills())
      if (bill->s("no") == no) return bill->uid;
    return {};
  }
  // An empty request opens a new sale: the tests expect INV-0001 with no bills and INV-0005 with
  // the fixture's bills.
  vk::ui::BillEditorPage* startEditor(vk::ui::BillEditorRequest request = {}) {
    vk::ui::showBillEditor(window->frame, services->ui, std::move(request));
    return editor();
  }
  vk::ui::BillEditorPage* editor() {
    auto* page = dynamic_cast<vk::ui::BillEditorPage*>(window->frame->topPage());
    if (!page) qFatal("the editor is not shown");
    return page;
  }
  template <typename W>
  W* inEditor(const char* name) {
    return child<W>(editor(), name);
  }
  // The dynamic_cast makes a different kind of overlay on top fail the same way as no overlay at
  // all.
  template <typename T>
  T* overlay() {
    auto* found = dynamic_cast<T*>(window->frame->topOverlay());
    if (!found) qFatal("the sheet is not open");
    return found;
  }
  // Chooses the party in the picker by typing its name and Enter; none for the cash choice.
  void pickParty(const QString& name) {
    editor()->openPartyPicker();
    auto* picker = overlay<vk::ui::PartyPicker>();
    // An empty name picks the cash choice row and types nothing.
    if (name.isEmpty()) {
      child<QAbstractButton>(picker, "cashChoiceRow")->click();
      return;
    }
    // Typing filters the picker and Enter takes the match; the keyboard test shows that lower case
    // "ravi" still matches.
    QTest::keyClicks(picker->searchField(), name);
    QTest::keyClick(picker->searchField(), Qt::Key_Return);
  }
  // The state box's item data is the state code, and an item with empty data maps to no place of
  // supply.
  std::optional<std::string> placeOfSupply() {
    const QString code = inEditor<QComboBox>("stateBox")->currentData().toString();
    return code.isEmpty() ? std::nullopt : std::optional<std::string>(code.toStdString());
  }
  // Enter in the item field takes the matching item, so the rate stays as the sheet filled it and
  // only the quantity is set.
  void addLine(const QString& item, const QString& qty) {
    editor()->openLineSheet();
    auto* sheet = overlay<vk::ui::LineSheet>();
    QTest::keyClicks(sheet->itemField(), item);
    QTest::keyClick(sheet->itemField(), Qt::Key_Return);
    sheet->qtyField()->setText(qty);
    sheet->confirm();
  }
  // Key clicks go to the application's focus widget, so shortcuts land where a user's keys would.
  static QWidget* focused() { return QApplication::focusWidget(); }

 private slots:
  void initTestCase() { vk::ui::applyTheme(*qApp); }
  // Fresh services for each test function, so no store state carries over between functions.
  void init() { services = std::make_unique<vk::test::Services>(); }
  void cleanup() {
    window.reset();
    services.reset();
  }

  // Columns: the party picked first (empty means no first pick), the party picked then (empty
  // means the cash choice), and the expected IGST flag and place of supply.
  void thePartyDecidesThePlaceOfSupply_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("then");
    QTest::addColumn<bool>("inter");
    QTest::addColumn<QString>("pos");
    // The own-state party gives "27", the state that aNewBillWithAPartyStartsWithItsState shows to
    // be the seller's, so the bill is not inter-state.
    QTest::newRow("own state") << ""
                               << "Ravi" << false << "27";
    QTest::newRow("other state") << ""
                                 << "Anita" << true << "29";
    // Going from the other-state party back to a cash sale returns to the seller's state and turns
    // IGST off.
    QTest::newRow("back to a cash sale") << "Anita"
                                         << "" << false << "27";
    // A party without a state leaves both as they were.
    QTest::newRow("party without state") << "Anita"
                                         << "Walk-in" << true << "29";
  }
  void thePartyDecidesThePlaceOfSupply() {
    QFETCH(QString, first);
    QFETCH(QString, then);
    QFETCH(bool, inter);
    QFETCH(QString, pos);
    open();
    startEditor();
    // Without a first pick, the second pick acts on the editor's starting state.
    if (!first.isEmpty()) pickParty(first);
    pickParty(then);
    // The draft, the switch and the note must all agree after each pick.
    QCOMPARE(editor()->draft().inter, inter);
    QCOMPARE(inEditor<vk::ui::ToggleSwitch>("igstSwitch")->isChecked(), inter);
    QCOMPARE(placeOfSupply(), std::optional<std::string>(pos.toStdString()));
    QCOMPARE(inEditor<QLabel>("igstNote")->text(),
             inter ? QString("IGST is charged") : QString("CGST + SGST are charged"));
  }

  void aNewBillWithAPartyStartsWithItsState() {
    open();
    vk::ui::BillEditorRequest request;
    // The party is set before the editor opens, so the IGST flag and state come from it with no
    // picker involved.
    request.party = shop.anita;
    startEditor(request);
    QVERIFY(editor()->draft().inter);
    QCOMPARE(placeOfSupply(), std::optional<std::string>("29"));
    // A state chosen by hand decides IGST against the seller's state.
    auto* states = inEditor<QComboBox>("stateBox");
    states->setCurrentIndex(states->findData(QString("27")));
    // setCurrentIndex does not emit activated, so the test emits it itself to stand for the user's
    // choice.
    emit states->activated(states->currentIndex());
    QVERIFY(!editor()->draft().inter);
  }

  void taxControlsShowForAGstinOrATaxedLine() {
    open(false, false);
    startEditor();
    auto* tax = inEditor<vk::ui::ToggleSwitch>("igstSwitch");
    QVERIFY(!tax->isVisible());
    // The Delivery line leaves the controls hidden; only the 18 % line brings them up.
    addLine("Delivery", "1");
    QVERIFY(!tax->isVisible());
    addLine("Sandal", "2");  // 18 %
    QVERIFY(tax->isVisible());
    QVERIFY(inEditor<QComboBox>("stateBox")->isVisible());
  }

  void savingChecksLinesAndNumbers_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("withLine");
    QTest::addColumn<QString>("error");
    QTest::newRow("no lines") << "INV-0005" << false << "Add at least one item";
    // A number made only of blanks counts as no number, so the number is trimmed before it is
    // checked.
    QTest::newRow("no number") << "   " << true << "Enter a bill number";
    // Bill numbers must be unique across types: a sale number clashes with an existing purchase or
    // credit note, and the blanks are trimmed first.
    QTest::newRow("a purchase has it") << "PUR-0001" << true << "That bill number is already used";
    QTest::newRow("a credit note has it, with blanks")
        << " CN-0001 " << true << "That bill number is already used";
  }
  void savingChecksLinesAndNumbers() {
    QFETCH(QString, number);
    QFETCH(bool, withLine);
    QFETCH(QString, error);
    open();
    startEditor();
    if (withLine) addLine("Sandal", "1");
    auto* field = inEditor<QLineEdit>("billNumber");
    // Clears the suggested number before typing the row's number.
    field->clear();
    QTest::keyClicks(field, number);
    // The count taken before saving proves that the failed save wrote nothing.
    const std::size_t before = ledger().bills().size();
    inEditor<QPushButton>("saveButton")->click();
    QCOMPARE(inEditor<QLabel>("saveError")->text(), error);
    QVERIFY(inEditor<QLabel>("saveError")->isVisible());
    QCOMPARE(ledger().bills().size(), before);
  }

  void aBillSavesUnderItsOwnNumber() {
    open();
    vk::ui::BillEditorRequest request;
    request.editUid = uidOf("INV-0002");
    startEditor(request);
    // Ctrl+S sent to the focused widget is the save shortcut; nothing is changed first, so the
    // bill is checked against its own number.
    QTest::keyClick(focused(), Qt::Key_S, Qt::ControlModifier);
    auto* view = dynamic_cast<vk::ui::BillViewPage*>(window->frame->topPage());
    QVERIFY(view);
    QCOMPARE(view->billUid(), uidOf("INV-0002"));
    // A depth of 1 means the view took the editor's place instead of stacking on it.
    QCOMPARE(window->frame->depth(), 1);
    // Still six bills, so the save updated INV-0002 in place.
    QCOMPARE(ledger().bills().size(), std::size_t(6));
    // Keys that other screens wrote stay.
    QVERIFY(ledger().get(uidOf("INV-0002"))->s("inter") == "true");
  }

  void scansAddLinesAndCountUp() {
    open();
    startEditor();
    auto* barcode = inEditor<QLineEdit>("barcodeField");
    QVERIFY(barcode->isVisible());
    // Three scans of one barcode make one line with quantity 3, not three lines.
    for (int i = 0; i < 3; ++i) {
      QTest::keyClicks(barcode, "8901234567890");
      QTest::keyClick(barcode, Qt::Key_Return);
    }
    // The blanks around this barcode are trimmed, so it still finds its item and gives a second
    // line with quantity 1.
    QTest::keyClicks(barcode, " 8906001234567 ");
    QTest::keyClick(barcode, Qt::Key_Return);
    const vk::Array& lines = editor()->draft().lines;
    QCOMPARE(lines.size(), std::size_t(2));
    QCOMPARE(vk::textOf(*lines[0].object(), "qty"), std::string("3"));
    QCOMPARE(vk::textOf(*lines[0].object(), "item"), shop.rice);
    QCOMPARE(vk::textOf(*lines[1].object(), "qty"), std::string("1"));
    // Scans follow one another: the field is empty and keeps the focus.
    QVERIFY(barcode->text().isEmpty());
    QCOMPARE(focused(), barcode);

    // An unknown barcode only raises a notice: no line is added and the field is still cleared.
    QTest::keyClicks(barcode, "999");
    QTest::keyClick(barcode, Qt::Key_Return);
    QCOMPARE(window->frame->notice()->text(), QString("No item has this barcode: 999"));
    QCOMPARE(editor()->draft().lines.size(), std::size_t(2));
    QVERIFY(barcode->text().isEmpty());
  }

  void aScanClearsTheSaveError() {
    open();
    startEditor();
    // Saving an empty bill shows the "no lines" error first.
    inEditor<QPushButton>("saveButton")->click();
    QVERIFY(inEditor<QLabel>("saveError")->isVisible());
    // The same barcode the keyboard test resolves to the speaker item.
    editor()->scanBarcode("40400");
    QVERIFY(!inEditor<QLabel>("saveError")->isVisible());
  }

  void withoutBarcodesThereIsNoScanField() {
    open(false);
    for (const vk::Rec* item : ledger().items())
      ledger().update(item->uid, vk::Object{{"barcode", ""}});
    startEditor();
    QVERIFY(!inEditor<QLineEdit>("barcodeField")->isVisible());
  }

  void theTypeSwitchGivesTheNextNumber() {
    open(false);
    startEditor();
    QCOMPARE(inEditor<QLineEdit>("billNumber")->text(), QString("INV-0001"));
    // Switching the type swaps the number for that type's next one and the party prompt for
    // "Choose supplier".
    inEditor<QAbstractButton>("typePurchase")->click();
    QCOMPARE(inEditor<QLineEdit>("billNumber")->text(), QString("PUR-0001"));
    QCOMPARE(child<QLabel>(editor(), "partyName")->text(), QString("Choose supplier"));
    // A number typed by hand is still replaced when the type changes again.
    inEditor<QLineEdit>("billNumber")->setText("MY-7");
    inEditor<QAbstractButton>("typeReturn")->click();
    QCOMPARE(inEditor<QLineEdit>("billNumber")->text(), QString("CN-0001"));
    // Only the credit note shows the reference field here.
    QVERIFY(inEditor<QLineEdit>("refField")->isVisible());
    QCOMPARE(window->frame->topPage()->findChild<QLabel*>("pageTitle")->text(),
             QString("New credit note"));
  }

  void aPurchaseTakesThePurchasePrice_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("rate");
    QTest::newRow("purchase price") << "Basmati"
                                    << "380";
    // An item without a purchase price falls back to its sale price on a purchase.
    QTest::newRow("no purchase price: the sale price") << "Sunflower"
                                                       << "210";
  }
  void aPurchaseTakesThePurchasePrice() {
    QFETCH(QString, item);
    QFETCH(QString, rate);
    open(false);
    vk::ui::BillEditorRequest request;
    // The type is set in the request, so the editor opens as a purchase.
    request.type = "purchase";
    startEditor(request);
    editor()->openLineSheet();
    auto* sheet = overlay<vk::ui::LineSheet>();
    QTest::keyClicks(sheet->itemField(), item);
    QTest::keyClick(sheet->itemField(), Qt::Key_Return);
    QCOMPARE(sheet->rateField()->text(), rate);
    QVERIFY(sheet->stockNote()->isVisible());
    QVERIFY(sheet->stockNote()->text().startsWith("In stock: "));
  }

  void theLineSheetKeepsARateAsItIs_data() {
    QTest::addColumn<QString>("gst");
    QTest::addColumn<QString>("shown");
    QTest::newRow("40 % (since September 2025)") << "40"
                                                 << "40%";
    QTest::newRow("a rate not offered") << "13"
                                        << "13%";
    QTest::newRow("a fraction") << "0.25"
                                << "0.25%";
  }
  void theLineSheetKeepsARateAsItIs() {
    QFETCH(QString, gst);
    QFETCH(QString, shown);
    open();
    // Stores a bill whose single line carries the row's rate string, then reopens that bill for
    // editing.
    const std::string uid = ledger().saveBill(vk::test::bill(
        "sale", "INV-0050", "2024-03-20", "",
        {vk::test::line(shop.speaker, "Party Speaker", "1", "pcs", "2500", gst.toStdString())},
        false, ""));
    vk::ui::BillEditorRequest request;
    request.editUid = uid;
    startEditor(request);
    // Index 0 opens the sheet on the existing first line instead of a new one.
    editor()->openLineSheet(0);
    auto* sheet = overlay<vk::ui::LineSheet>();
    // The box shows the stored rate even when it is not one of the offered rates.
    QCOMPARE(sheet->gstBox()->currentText(), shown);
    // Enter in the quantity field confirms, and the sheet closes.
    QTest::keyClick(sheet->qtyField(), Qt::Key_Return);  // Enter: "Done"
    QVERIFY(!window->frame->topOverlay());
    // The stored string comes back unchanged: "0.25" is not rounded and "13" is not snapped to an
    // offered rate.
    QCOMPARE(vk::textOf(*editor()->draft().lines[0].object(), "gst"), gst.toStdString());
  }

  void aLineNeedsANameAndAQuantity_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("qty");
    QTest::newRow("quantity 0") << "Sugar"
                                << "0";
    QTest::newRow("quantity not a number") << "Sugar"
                                           << "two";
    // A name made only of blanks counts as no name.
    QTest::newRow("no name") << "   "
                             << "2";
  }
  void aLineNeedsANameAndAQuantity() {
    QFETCH(QString, name);
    QFETCH(QString, qty);
    open();
    startEditor();
    editor()->openLineSheet();
    auto* sheet = overlay<vk::ui::LineSheet>();
    // The name is typed but not picked from the suggestions.
    QTest::keyClicks(sheet->itemField(), name);
    sheet->qtyField()->setText(qty);
    sheet->confirm();
    // On an error the sheet stays the top overlay and nothing reaches the draft.
    QCOMPARE(window->frame->topOverlay(), static_cast<vk::ui::Overlay*>(sheet));
    QVERIFY(sheet->errorText()->isVisible());
    QCOMPARE(sheet->errorText()->text(), QString("Enter the item and quantity"));
    QVERIFY(editor()->draft().lines.empty());
  }

  void theLineSheetWorksTheLineOut() {
    open();
    startEditor();
    editor()->openLineSheet();
    auto* sheet = overlay<vk::ui::LineSheet>();
    QTest::keyClicks(sheet->itemField(), "Tiles");
    sheet->qtyField()->setText("3");
    // 3 × 33.33 = 99.99 taxable; 18 % of that is 17.9982, shown as 18.00; the total is 117.99.
    sheet->rateField()->setText("33.33");
    // 40 % is offered in the box even though the test then picks 18.
    QVERIFY(sheet->gstBox()->findText("40%") >= 0);
    sheet->gstBox()->setRate(18);
    QCOMPARE(sheet->liveLine()->text(), QString("Taxable ₹99.99 + GST ₹18.00 = ₹117.99"));
    // Nothing matched, so the typed name can become a stock item.
    QVERIFY(sheet->saveAsItemButton()->isVisible());
    sheet->confirm();
    const vk::Object& line = *editor()->draft().lines[0].object();
    QCOMPARE(vk::textOf(line, "name"), std::string("Tiles"));
    // No item matched "Tiles", so the line keeps only the typed name and has no item key.
    QVERIFY(!line.contains("item"));
    QCOMPARE(vk::textOf(line, "gst"), std::string("18"));
    // A line with no item gets "pcs" as its unit.
    QCOMPARE(vk::textOf(line, "unit"), std::string("pcs"));
  }

  void removingALine() {
    open();
    startEditor();
    addLine("Sandal", "2");
    addLine("Basmati", "1");
    editor()->openLineSheet(0);
    child<QPushButton>(overlay<vk::ui::LineSheet>(), "removeLineButton")->click();
    QCOMPARE(editor()->draft().lines.size(), std::size_t(1));
    QCOMPARE(vk::textOf(*editor()->draft().lines[0].object(), "name"),
             std::string("Basmati Rice 5 kg"));
  }

  void fullWritesTheTotal() {
    open();
    vk::ui::BillEditorRequest request;
    // A party is chosen, which is why the due button shows and the cash note stays hidden after
    // Full.
    request.party = shop.ravi;
    startEditor(request);
    editor()->openLineSheet();
    auto* sheet = overlay<vk::ui::LineSheet>();
    QTest::keyClicks(sheet->itemField(), "Cooler");
    // No quantity is typed, so the sheet's default gives 1 × 1,000 + 18 % = 1,180.00.
    sheet->rateField()->setText("1000");
    sheet->gstBox()->setRate(18);
    sheet->confirm();
    QCOMPARE(inEditor<QPushButton>("saveButton")->text(), QString("Save · ₹1,180.00"));
    // Full writes the total into paid as a plain decimal with no grouping, both in the field and
    // in the draft.
    inEditor<QPushButton>("fullButton")->click();
    QCOMPARE(inEditor<QLineEdit>("paidField")->text(), QString("1180.00"));
    QCOMPARE(editor()->draft().paid, std::string("1180.00"));
    QVERIFY(inEditor<QPushButton>("dueButton")->isVisible());
    QVERIFY(!inEditor<QLabel>("cashNote")->isVisible());
  }

  void leavingAsksOnlyWhenSomethingWouldBeLost() {
    open();
    startEditor();
    // Nothing has been typed, so Escape leaves without asking.
    QTest::keyClick(focused(), Qt::Key_Escape);
    // QTRY_COMPARE polls until the frame is empty.
    QTRY_COMPARE(window->frame->depth(), 0);

    startEditor();
    // Appending "X" to the number is enough of a change for leaving to ask.
    QTest::keyClicks(inEditor<QLineEdit>("billNumber"), "X");
    QTest::keyClick(focused(), Qt::Key_Escape);
    QCOMPARE(window->frame->depth(), 1);
    auto* question = window->frame->topOverlay();
    QVERIFY(question);
    // Cancel keeps the editor open with its changes.
    child<QAbstractButton>(question, "cancelButton")->click();
    QCOMPARE(window->frame->depth(), 1);
    // The back arrow asks too.
    child<QAbstractButton>(editor(), "backButton")->click();
    // Confirming throws the changes away and closes the editor.
    child<QAbstractButton>(window->frame->topOverlay(), "confirmButton")->click();
    QTRY_COMPARE(window->frame->depth(), 0);
  }

  // Party, three lines (a suggestion, a typed name, a barcode in the item field), quantities
  // and a rate, and the save: all from the keyboard.
  void aBillMadeWithTheKeyboardAlone() {
    open();
    startEditor();
    // A new editor puts the focus on the party card, so Enter opens the picker with focus in its
    // search field.
    QCOMPARE(focused(), inEditor<QWidget>("partyCard"));
    QTest::keyClick(focused(), Qt::Key_Return);
    auto* picker = overlay<vk::ui::PartyPicker>();
    QCOMPARE(focused(), picker->searchField());
    QTest::keyClicks(focused(), "ravi");
    QTest::keyClick(focused(), Qt::Key_Return);
    // Picking a party closes the picker.
    QVERIFY(!window->frame->topOverlay());
    QCOMPARE(editor()->draft().party, std::optional<std::string>(shop.ravi));

    // This local addLine hides the member helper and uses keys only.
    auto addLine = [this](const QString& item, const QString& qty, const QString& rate) {
      QTest::keyClick(focused(), Qt::Key_I, Qt::ControlModifier);
      auto* sheet = overlay<vk::ui::LineSheet>();
      QCOMPARE(focused(), sheet->itemField());
      QTest::keyClicks(focused(), item);
      // Enter takes the first suggestion, or keeps the free text, and moves the focus to the
      // quantity field.
      QTest::keyClick(focused(), Qt::Key_Return);
      QCOMPARE(focused(), sheet->qtyField());
      QTest::keyClicks(focused(), qty);  // the quantity is selected, so typing replaces it
      QTest::keyClick(focused(), Qt::Key_Tab);
      QCOMPARE(focused(), sheet->rateField());
      if (!rate.isEmpty()) {
        // Ctrl+A selects the filled rate so the typed rate replaces it.
        QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(focused(), rate);
      }
      // Enter in the rate field confirms the line and closes the sheet.
      QTest::keyClick(focused(), Qt::Key_Return);
      QVERIFY(!window->frame->topOverlay());
    };
    addLine("bas", "2", "");                // the first suggestion
    addLine("Packing charges", "1", "30");  // a line of free text
    addLine("40400", "1", "");              // a barcode typed into the item field
    QTest::keyClick(focused(), Qt::Key_S, Qt::ControlModifier);

    auto* view = dynamic_cast<vk::ui::BillViewPage*>(window->frame->topPage());
    QVERIFY(view);
    const vk::Rec* bill = ledger().get(view->billUid());
    // Four invoices already exist, so the new sale is INV-0005.
    QCOMPARE(bill->s("no"), std::string("INV-0005"));
    QCOMPARE(bill->s("party"), shop.ravi);
    const vk::Array& lines = *bill->data.find("lines")->array();
    QCOMPARE(lines.size(), std::size_t(3));
    // "bas" matched the rice item first.
    QCOMPARE(vk::textOf(*lines[0].object(), "item"), shop.rice);
    QCOMPARE(vk::textOf(*lines[0].object(), "qty"), std::string("2"));
    QCOMPARE(vk::textOf(*lines[1].object(), "name"), std::string("Packing charges"));
    QCOMPARE(vk::textOf(*lines[1].object(), "rate"), std::string("30"));
    // A barcode typed in the item field resolves to its item, just as a scan does.
    QCOMPARE(vk::textOf(*lines[2].object(), "item"), shop.speaker);
    // 900 + 5 % and 30 and 2,500 + 40 %: 945 + 30 + 3,500.
    QCOMPARE(vk::billTotals(bill->data).total, std::int64_t(447500));
  }
};

QTEST_MAIN(BillEditorTest)
#include "ui_bill_editor_test.moc"
