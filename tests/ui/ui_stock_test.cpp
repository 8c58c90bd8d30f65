// The stock list, the item sheet and the item form over a real Ledger: stock figures as they move,
// low stock, the barcode scanner's way in, the barcode and name rules of the form, rates and units
// that the form's lists do not offer, and what each role may touch.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/base/json.h"
#include "core/store/keys.h"
#include "fixture.h"
#include "ui/frame/notice.h"
#include "ui/frame/overlay.h"
#include "ui/screens/item_form.h"
#include "ui/screens/item_sheet.h"
#include "ui/screens/stock_list.h"
#include "ui/screens/stock_list_model.h"
#include "ui/widgets/chip_group.h"
#include "ui/widgets/empty_state.h"
#include "ui/widgets/form_field.h"
#include "ui/widgets/gst_rate_box.h"
#include "ui/widgets/list_view.h"
#include "ui/widgets/stat_card.h"

using vk::Object;
using vk::test::bookRec;
using vk::test::child;
using vk::ui::ItemSheet;
using vk::ui::StockListModel;

namespace {

// The text that one role gives for a row of the model's only column.
QString rowText(const QAbstractItemModel* model, int row, int role) {
  return model->index(row, 0).data(role).toString();
}

// The display text of each row in model order, used to check both sorting and filtering.
QStringList names(const QAbstractItemModel* model) {
  QStringList shown;
  for (int row = 0; row < model->rowCount(); ++row)
    shown << model->index(row, 0).data(Qt::DisplayRole).toString();
  return shown;
}

}  // namespace

// Tests StockScreen, ItemSheet and the item form over a real Ledger. Data is changed through the
// ledger or by keys and clicks, then read back from the models, from widgets found by object name
// and from the stored records.
class StockTest : public QObject {
  Q_OBJECT

  std::unique_ptr<vk::test::Services> services;
  std::unique_ptr<vk::test::Window> window;
  vk::ui::StockScreen* screen = nullptr;

  vk::Ledger& ledger() { return services->ledger; }

  // A shop's book, the user's own or shared with the role, with the stock list pushed on top.
  void openStock(const std::string& role = "owner") {
    // For the owner no share record is given, so the book is the user's own; any other role gets
    // the book shared with that role.
    ledger().adopt(
        vk::test::documentWith({bookRec("b1", "Sharma General Store", "business", "INR")}, "b1",
                               role == "owner" ? Object{} : vk::test::sharedAs("b1", role)));
    window = std::make_unique<vk::test::Window>(*services);
    // The screen is pushed onto the frame and becomes visible only once the event loop runs.
    screen = new vk::ui::StockScreen(services->ui);
    window->frame->push(screen);
    QTRY_VERIFY(screen->isVisible());
  }
  std::string addItem(Object data) { return ledger().addItem(std::move(data)); }

  vk::ui::Overlay* top() const { return window->frame->topOverlay(); }
  // Null when nothing is on top or the top overlay is not an item sheet, so tests use it to check
  // whether a sheet is open.
  ItemSheet* sheet() const { return dynamic_cast<ItemSheet*>(top()); }
  // The overlay on top, which must be the named one.
  vk::ui::Overlay* overlay(const char* name) const {
    auto* shown = top();
    // Stops the run and names the overlay actually on top, so a wrong overlay is easy to spot.
    if (!shown || shown->objectName() != QLatin1String(name))
      qFatal("%s is not open (top: %s)", name, shown ? qPrintable(shown->objectName()) : "nothing");
    return shown;
  }
  QString noticeText() const { return window->frame->notice()->text(); }

  // Opens the item's sheet by clicking its card in the list.
  ItemSheet* clickItem(const QString& name) {
    auto* list = screen->list();
    // The row is found by its display name. Scrolling first keeps the card's rectangle inside the
    // viewport, so the click lands on it. Returns null if no sheet opened.
    const int row = int(names(list->model()).indexOf(name));
    if (row < 0) qFatal("no card for %s", qPrintable(name));
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    return sheet();
  }
  QString inStock() const { return child<QLabel>(sheet(), "inStock")->text(); }

  // Opens the dialog with the named sheet button and checks that its quantity field has focus. It
  // then types both fields and saves with the button. A failing QVERIFY here returns only from
  // this helper.
  void stockDialog(const char* button, const QString& quantity, const QString& reason) {
    QTest::mouseClick(child<QPushButton>(sheet(), button), Qt::LeftButton);
    auto* dialog = top();
    QVERIFY(dialog->objectName().startsWith("stock"));
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(dialog, "stockQuantity"));
    QTest::keyClicks(child<QLineEdit>(dialog, "stockQuantity"), quantity);
    QTest::keyClicks(child<QLineEdit>(dialog, "stockReason"), reason);
    QTest::mouseClick(child<QPushButton>(dialog, "saveButton"), Qt::LeftButton);
  }

  // The form on top: its fields by name.
  template <typename W = QLineEdit>
  W* formField(const char* name) const {
    // Every field is looked up under the overlay named itemForm, so a form that is not on top
    // stops the run.
    return child<W>(overlay("itemForm"), name);
  }
  void saveForm() { QTest::mouseClick(formField<QPushButton>("saveItemButton"), Qt::LeftButton); }

 private slots:
  void initTestCase() { vk::ui::applyTheme(*qApp); }
  void init() { services = std::make_unique<vk::test::Services>(); }
  void cleanup() {
    screen = nullptr;
    window.reset();
    services.reset();
  }

  void stockOutOfTwoFromFiveLeavesThreeAndListsTheMovement() {
    openStock();
    addItem({{"name", "Toor Dal 1 kg"},
             {"rate", "140"},
             {"buy", "120"},
             {"unit", "pcs"},
             {"gst", "5.0"},
             {"hsn", "0713"},
             {"opening", "5"}});
    // The list shows the on-hand count with its unit. The details line shows the sale price, the
    // GST without its trailing .0, and the HSN.
    auto* model = screen->model();
    QCOMPARE(rowText(model, 0, StockListModel::OnHandRole), QString("5 pcs"));
    QCOMPARE(rowText(model, 0, StockListModel::DetailsRole),
             QString("Sale price ₹140.00 · GST 5% · HSN 0713"));
    auto* summary = child<vk::ui::StatCard>(screen, "stockValueCard");
    QCOMPARE(summary->value(), QString("₹600.00"));  // 5 at the purchase price of 120

    // The returned sheet is non-null only if the click opened it.
    QVERIFY(clickItem("Toor Dal 1 kg"));
    QCOMPARE(child<QLabel>(sheet(), "itemName")->text(), QString("Toor Dal 1 kg"));
    QCOMPARE(inStock(), QString("In stock: 5 pcs"));
    // With no movements yet, the sheet shows its noMovements label.
    QVERIFY(child<QLabel>(sheet(), "noMovements")->isVisible());

    // The reason is typed with blanks around it; it is stored and shown trimmed.
    stockDialog("stockOutButton", "2", "  damage ");
    QVERIFY(sheet());  // the dialog closed, the sheet stays
    QCOMPARE(inStock(), QString("In stock: 3 pcs"));
    const auto* moves = sheet()->movements();
    QCOMPARE(moves->rowCount(), 1);
    QCOMPARE(rowText(moves, 0, Qt::DisplayRole), QString("damage"));
    // The list shows a whole number with the − sign, while the stored record below holds "-2.0".
    QCOMPARE(rowText(moves, 0, vk::ui::MovementsModel::QuantityTextRole), QString("−2"));
    QCOMPARE(rowText(moves, 0, vk::ui::MovementsModel::DayRole), QString("Today"));
    QVERIFY(child<vk::ui::ListView>(sheet(), "movementList")->isVisible());
    // The store holds the movement as the rules write it; the list behind redrew by itself.
    const auto& stored = ledger().stockMoves(
        model->index(0, 0).data(StockListModel::UidRole).toString().toStdString());
    // The uid is taken from the list's UidRole, so the check reads the very item the card shows.
    QCOMPARE(stored.size(), std::size_t(1));
    QCOMPARE(stored.front()->s("qty"), std::string("-2.0"));
    QCOMPARE(stored.front()->s("note"), std::string("damage"));
    QCOMPARE(rowText(model, 0, StockListModel::OnHandRole), QString("3 pcs"));
    // Three left at the buying price of 120 makes 360.
    QCOMPARE(summary->value(), QString("₹360.00"));
  }

  void stockInRecordsOnlyAQuantityAboveZero_data() {
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<int>("moves");
    QTest::addColumn<QString>("after");
    // Only a finite quantity above zero is recorded. Zero, blanks, words, negatives and inf leave
    // the count at 10 and add no movement.
    QTest::newRow("zero") << "0" << 0 << "In stock: 10 kg";
    QTest::newRow("empty") << "" << 0 << "In stock: 10 kg";
    QTest::newRow("blank") << "   " << 0 << "In stock: 10 kg";
    QTest::newRow("not a number") << "ten" << 0 << "In stock: 10 kg";
    QTest::newRow("below zero") << "-4" << 0 << "In stock: 10 kg";
    QTest::newRow("infinite") << "inf" << 0 << "In stock: 10 kg";
    // The blanks are trimmed, and 10 + 2.5 shows as 12.50: a count with a fraction takes two
    // decimals, a whole count none.
    QTest::newRow("a fraction") << " 2.5 " << 1 << "In stock: 12.50 kg";
  }
  void stockInRecordsOnlyAQuantityAboveZero() {
    QFETCH(QString, quantity);
    QFETCH(int, moves);
    QFETCH(QString, after);
    openStock();
    const std::string uid = addItem({{"name", "Sugar"}, {"unit", "kg"}, {"opening", "10"}});
    // The sheet is opened directly, not from the list.
    vk::ui::showItemSheet(screen, services->ui, uid);
    stockDialog("stockInButton", quantity, "count");
    QCOMPARE(int(ledger().stockMoves(uid).size()), moves);
    QCOMPARE(inStock(), after);
  }

  void stockInWithTheKeyboardAlone() {
    openStock();
    addItem({{"name", "Atta 5 kg"}, {"unit", "bag"}, {"opening", "2"}});
    addItem({{"name", "Basmati Rice"}, {"opening", "1"}});
    // Ctrl+F, a search, Down into the list, Enter on the card.
    screen->list()->setFocus();
    // From the list, Ctrl+F moves the focus to the search field.
    QTest::keyClick(screen, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), screen->searchField());
    QTest::keyClicks(screen->searchField(), "atta");
    // The search "atta" matches "Atta 5 kg" regardless of case and leaves the rice out.
    QCOMPARE(names(screen->model()), QStringList{"Atta 5 kg"});
    QTest::keyClick(screen->searchField(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), screen->list());
    QTest::keyClick(screen->list(), Qt::Key_Return);
    QVERIFY(sheet());
    // The sheet starts on "Stock in"; Enter opens the dialog, Enter there saves.
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>(sheet(), "stockInButton"));
    // Return on the focused stockInButton opens the dialog named stockInDialog.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    auto* quantity = child<QLineEdit>(overlay("stockInDialog"), "stockQuantity");
    QTest::keyClicks(quantity, "3");
    // Enter in the quantity field saves, giving 2 + 3 = 5 in the item's own unit.
    QTest::keyClick(quantity, Qt::Key_Return);
    QVERIFY(sheet());
    QCOMPARE(inStock(), QString("In stock: 5 bag"));
    // No reason was typed, so the movement reads "Stock adjusted".
    QCOMPARE(rowText(sheet()->movements(), 0, Qt::DisplayRole), QString("Stock adjusted"));
    // Esc closes the sheet and the focus is back on the list.
    QTest::keyClick(sheet(), Qt::Key_Escape);
    // No overlay is left on top after Esc.
    QVERIFY(!top());
    QCOMPARE(QApplication::focusWidget(), screen->list());
  }

  void movementsListBillLinesOfTheBookNewestFirst() {
    openStock();
    // Bill lines that name the item show as movements, newest first. Purchases and credit notes
    // add, sale lines take away, and each line is its own row.
    const std::string uid = addItem({{"name", "Ghee 500 ml"}, {"opening", "20"}});
    auto line = [&](const char* qty) {
      return vk::Value(Object{
          {"item", uid}, {"name", "Ghee 500 ml"}, {"qty", qty}, {"rate", "300"}, {"gst", "12"}});
    };
    ledger().saveBill(Object{{"type", "purchase"},
                             {"no", "PUR-0001"},
                             {"date", "2024-03-01"},
                             {"lines", vk::Array{line("12")}},
                             {"paid", "0"}});
    // One sale carries two lines of the item, 2 and 1.5, so it shows as two rows with the same
    // bill number, in line order.
    ledger().saveBill(Object{{"type", "sale"},
                             {"no", "INV-0007"},
                             {"date", "2024-03-18"},
                             {"lines", vk::Array{line("2"), line("1.5")}},
                             {"paid", "0"}});
    ledger().saveBill(Object{{"type", "credit_note"},
                             {"no", "CN-0001"},
                             {"date", "2024-03-19"},
                             {"lines", vk::Array{line("1")}},
                             {"paid", "0"}});
    auto* shown = vk::ui::showItemSheet(screen, services->ui, uid);
    QCOMPARE(inStock(), QString("In stock: 29.50 pcs"));  // 20 + 12 − 3.5 + 1
    const auto* moves = shown->movements();
    QStringList rows;
    for (int row = 0; row < moves->rowCount(); ++row)
      rows << rowText(moves, row, Qt::DisplayRole) + " " +
                  rowText(moves, row, vk::ui::MovementsModel::QuantityTextRole) + " " +
                  rowText(moves, row, vk::ui::MovementsModel::DayRole);
    // Whole counts show bare and fractions with two decimals. The day is a relative word or a date
    // in the form 18 Mar 2024.
    QCOMPARE(rows, (QStringList{"CN-0001 +1 Yesterday", "INV-0007 −2 18 Mar 2024",
                                "INV-0007 −1.50 18 Mar 2024", "PUR-0001 +12 1 Mar 2024"}));
  }

  void lowStockAtTheThresholdOnly_data() {
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("low");
    QTest::addColumn<bool>("isLow");
    // An item is low when its on-hand count is at or under its mark. No mark means never low, and
    // a mark of 0 gives no warning even below zero.
    QTest::newRow("3 on hand, warn at 3") << "3"
                                          << "3" << true;
    QTest::newRow("4 on hand, warn at 3") << "4"
                                          << "3" << false;
    QTest::newRow("nothing on hand, no warning set") << "0"
                                                     << "" << false;
    QTest::newRow("below zero, warn at 0 means never") << "-2"
                                                       << "0" << false;
  }
  void lowStockAtTheThresholdOnly() {
    QFETCH(QString, opening);
    QFETCH(QString, low);
    QFETCH(bool, isLow);
    openStock();
    addItem({{"name", "Maggi"}, {"opening", opening.toStdString()}, {"low", low.toStdString()}});
    // Tea, with 1 on hand under a mark of 2, is low in every row, so the filter always keeps it.
    addItem({{"name", "Tea 250 g"}, {"opening", "1"}, {"low", "2"}});
    auto* model = screen->model();
    // Sorted by name, Maggi is row 0, the row the checks below read.
    QCOMPARE(names(model), (QStringList{"Maggi", "Tea 250 g"}));
    QCOMPARE(model->index(0, 0).data(StockListModel::LowRole).toBool(), isLow);
    // The accessible text names the low stock for screen readers.
    QCOMPARE(rowText(model, 0, Qt::AccessibleTextRole).contains("Low stock"), isLow);

    auto* chip = child<vk::ui::GroupChip>(screen, "lowStockChip");
    QTest::mouseClick(chip, Qt::LeftButton);
    const QStringList filtered =
        isLow ? QStringList{"Maggi", "Tea 250 g"} : QStringList{"Tea 250 g"};
    // With the chip on, only the low items remain.
    QCOMPARE(names(model), filtered);
    // Space on the chip turns the filter off again.
    chip->setFocus(Qt::TabFocusReason);
    QTest::keyClick(chip, Qt::Key_Space);
    // With the filter off, both items are back.
    QCOMPARE(model->rowCount(), 2);
  }

  void emptyListSaysSoAndNewItemsAppearByThemselves() {
    openStock();
    // Without items the list gives way to an empty state, and the stock value is zero.
    auto* empty = child<vk::ui::EmptyState>(screen, "stockEmpty");
    QVERIFY(empty->isVisible());
    QCOMPARE(empty->title(), QString("No items yet"));
    QCOMPARE(child<vk::ui::StatCard>(screen, "stockValueCard")->value(), QString("₹0.00"));
    addItem({{"name", "zeera 100 g"}, {"barcode", "8901"}});
    addItem({{"name", "Amul Butter"}});
    // Adding the items needs no reload: the list shows them by itself.
    QVERIFY(screen->list()->isVisible());
    // The two items are sorted regardless of case, and the card's subtitle counts them.
    QCOMPARE(names(screen->model()), (QStringList{"Amul Butter", "zeera 100 g"}));
    QCOMPARE(
        child<QLabel>(child<vk::ui::StatCard>(screen, "stockValueCard"), "statSubtitle")->text(),
        QString("2 items"));
    // A search that finds nothing shows the empty state again; the barcode matches as typed.
    QTest::keyClicks(screen->searchField(), "nothing like it");
    // A search that finds nothing shows the empty state again.
    QVERIFY(empty->isVisible());
    // setText replaces the earlier search. "890" is a prefix of the barcode 8901 and matches only
    // that item.
    screen->searchField()->setText("890");
    QCOMPARE(names(screen->model()), QStringList{"zeera 100 g"});
  }

  void aHiddenListCatchesUpWhenShownAgain() {
    openStock();
    addItem({{"name", "Amul Butter"}});
    // Another page over the list (the bills tab, say): changes meanwhile are read on return.
    window->frame->push(new QWidget);
    // QTRY is needed because the screen hides only once the event loop runs.
    QTRY_VERIFY(!screen->isVisible());
    const std::string uid = addItem({{"name", "Bread"}, {"opening", "6"}});
    // The item is added and adjusted while the list is hidden, and 6 − 2 = 4 must show on return.
    ledger().adjustStock(uid, "", -2);
    window->frame->pop();
    QTRY_VERIFY(screen->isVisible());
    QCOMPARE(names(screen->model()), (QStringList{"Amul Butter", "Bread"}));
    QCOMPARE(rowText(screen->model(), 1, StockListModel::OnHandRole), QString("4 pcs"));
  }

  void barcodeOpening_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("role");
    // Enter in the search field decides the case. An exact barcode, trimmed, opens its item for
    // any role. An unknown code is offered as a new item, but only to a role that may write and
    // only when it is more than three characters long with no inner blank. Anything else stays a
    // search.
    QTest::addColumn<QString>("expected");  // "sheet", "offer" or "search"
    QTest::newRow("a scanned code opens its item") << "8901725133979"
                                                   << "owner"
                                                   << "sheet";
    QTest::newRow("with blanks around it") << "  8901725133979 "
                                           << "staff"
                                           << "sheet";
    QTest::newRow("a viewer may open it too") << "8901725133979"
                                              << "viewer"
                                              << "sheet";
    QTest::newRow("a new code of 8 digits") << "40123455"
                                            << "owner"
                                            << "offer";
    QTest::newRow("a new code with letters and -") << "AB-1234"
                                                   << "staff"
                                                   << "offer";
    QTest::newRow("3 characters only filter") << "123"
                                              << "owner"
                                              << "search";
    QTest::newRow("a word an item's name holds") << "RICE"
                                                 << "owner"
                                                 << "search";
    QTest::newRow("a blank inside is no barcode") << "4012 3455"
                                                  << "owner"
                                                  << "search";
    QTest::newRow("a viewer is offered nothing") << "40123455"
                                                 << "viewer"
                                                 << "search";
  }
  void barcodeOpening() {
    QFETCH(QString, typed);
    QFETCH(QString, role);
    QFETCH(QString, expected);
    openStock(role.toStdString());
    // The item carries the code that the "sheet" rows type.
    const std::string uid = addItem({{"name", "Basmati Rice 5 kg"}, {"barcode", "8901725133979"}});
    screen->searchField()->setFocus();
    QTest::keyClicks(screen->searchField(), typed);
    QTest::keyClick(screen->searchField(), Qt::Key_Return);  // a scanner ends with Enter
    // The code stays in the field, chosen, so the next scan replaces it.
    QCOMPARE(screen->searchField()->text(), typed);
    if (expected == "sheet") {
      // In the "sheet" case, Esc brings the focus back to the field with the code still selected.
      QVERIFY(sheet());
      QCOMPARE(sheet()->itemUid(), uid);
      QTest::keyClick(sheet(), Qt::Key_Escape);
      QCOMPARE(QApplication::focusWidget(), screen->searchField());
      QCOMPARE(screen->searchField()->selectedText(), typed);
      return;
    }
    // Otherwise no overlay opens, and the code is selected in the field.
    QCOMPARE(screen->searchField()->selectedText(), typed);
    QVERIFY(!top());
    if (expected == "search") {
      QVERIFY(noticeText().isEmpty());
      return;
    }
    // The notice quotes the trimmed code and offers to add an item.
    QCOMPARE(noticeText(), "No item has this barcode: " + typed.trimmed());
    auto* action = window->frame->notice()->actionButton();
    QCOMPARE(action->text(), QString("Add item"));
    QTest::mouseClick(action, Qt::LeftButton);
    // The form takes the trimmed code, leaves the name empty and puts the focus there.
    QCOMPARE(formField("barcodeField")->text(), typed.trimmed());
    QCOMPARE(formField("itemNameField")->text(), QString());
    QCOMPARE(QApplication::focusWidget(), formField("itemNameField"));
    QTest::keyClicks(formField("itemNameField"), "surf excel 1 kg");
    saveForm();
    QVERIFY(!top());
    // The item is found by the trimmed code. Its GST and unit take the defaults 0.0 and pcs.
    const vk::Rec* added = ledger().itemByBarcode(typed.trimmed().toStdString());
    QVERIFY(added);
    QCOMPARE(added->s("name"), std::string("Surf Excel 1 kg"));  // words start in capitals
    QCOMPARE(added->s("gst"), std::string("0.0"));
    QCOMPARE(added->s("unit"), std::string("pcs"));
  }

  void theFormRefusesABarcodeOfAnotherItemAndAnEmptyName() {
    openStock();
    // The stored barcode has a blank inside it.
    const std::string rice = addItem({{"name", "Basmati Rice"}, {"barcode", "8901 0001"}});
    QTest::mouseClick(child<QPushButton>(screen, "addItemButton"), Qt::LeftButton);
    QCOMPARE(overlay("itemForm")->accessibleName(), QString("Add item"));
    // The typed code differs from the stored 8901 0001 only by blanks, yet the form treats it as
    // the same code.
    formField("barcodeField")->setText(" 89010001");
    // The name is checked first: its error shows and the focus goes to the name field.
    saveForm();
    auto* nameError = formField<vk::ui::ErrorLine>("itemNameError");
    QVERIFY(nameError->isVisible());
    QCOMPARE(nameError->error(), QString("Enter a name"));
    QCOMPARE(QApplication::focusWidget(), formField("itemNameField"));

    formField("itemNameField")->setText("Sona Masoori");
    // With a name given, the name error goes and the barcode error names the item that holds the
    // code. Nothing is added.
    saveForm();
    QVERIFY(!nameError->isVisible());
    auto* barcodeError = formField<vk::ui::ErrorLine>("barcodeError");
    QCOMPARE(barcodeError->error(), QString("Another item already has this barcode: Basmati Rice"));
    QCOMPARE(ledger().items().size(), std::size_t(1));

    // The item itself may keep its barcode.
    QTest::keyClick(top(), Qt::Key_Escape);
    std::optional<std::string> saved;
    bool closed = false;
    // The callback passed here gets the uid of the saved item.
    vk::ui::showItemForm(screen, services->ui, {rice, {}, {}}, [&](std::optional<std::string> uid) {
      saved = uid;
      closed = true;
    });
    // The form opened with a uid is titled for editing.
    QCOMPARE(overlay("itemForm")->accessibleName(), QString("Edit item"));
    formField("salePriceField")->setText("95");
    QTest::keyClick(formField("salePriceField"), Qt::Key_Return);  // Enter saves
    QVERIFY(closed);
    QCOMPARE(saved, std::optional<std::string>(rice));
    QCOMPARE(ledger().get(rice)->s("rate"), std::string("95"));
    // The stored barcode keeps its blank; saving the edit does not rewrite it.
    QCOMPARE(ledger().get(rice)->s("barcode"), std::string("8901 0001"));
  }

  void editingNeverShowsOrChangesTheOpeningStock() {
    openStock();
    const std::string uid = addItem({{"name", "Soap"},
                                     {"rate", "40"},
                                     {"buy", ""},
                                     {"unit", "box"},
                                     {"opening", "5"},
                                     {"low", "2"}});
    vk::ui::showItemSheet(screen, services->ui, uid);
    QTest::mouseClick(child<QPushButton>(sheet(), "editItemButton"), Qt::LeftButton);
    // The edit form has no opening stock field, and saving keeps the stored value of 5.
    QVERIFY(!overlay("itemForm")->findChild<QLineEdit*>("openingStockField"));
    QCOMPARE(formField("itemNameField")->text(), QString("Soap"));
    QCOMPARE(formField("lowStockField")->text(), QString("2"));
    QCOMPARE(formField<QComboBox>("unitBox")->currentText(), QString("box"));
    // Blanks around the low mark are trimmed on save, and the empty buying price stays empty.
    formField("lowStockField")->setText(" 3 ");
    saveForm();
    const vk::Rec* item = ledger().get(uid);
    QCOMPARE(item->s("opening"), std::string("5"));
    QCOMPARE(item->s("low"), std::string("3"));
    QCOMPARE(item->s("buy"), std::string(""));
    QVERIFY(sheet());  // back on the item's sheet, which followed the edit
    QCOMPARE(inStock(), QString("In stock: 5 box"));

    // A new item has the field and stores it.
    QTest::mouseClick(child<QPushButton>(screen, "addItemButton"), Qt::LeftButton);
    // The form for a new item does have the opening stock field.
    formField("itemNameField")->setText("Candles");
    formField("openingStockField")->setText("12");
    saveForm();
    // The new item is read back as the first entry of items().
    QCOMPARE(ledger().items().front()->s("opening"), std::string("12"));
  }

  // A rate or unit the lists do not offer is shown and kept as it is, never reset.
  void ratesAndUnitsOutsideTheListsAreKept_data() {
    QTest::addColumn<QString>("gst");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("shownRate");
    QTest::addColumn<QString>("shownUnit");
    QTest::addColumn<QString>("savedGst");
    QTest::addColumn<QString>("savedUnit");
    // The box shows a rate without a trailing .0, and saving writes at least one decimal: 18
    // becomes 18.0, while 7.5 and 0.25 stay as they are. An empty GST and unit read as 0% and pcs
    // and are saved that way.
    QTest::newRow("40 %, in the list") << "40.0"
                                       << "pcs"
                                       << "40%"
                                       << "pcs"
                                       << "40.0"
                                       << "pcs";
    QTest::newRow("7.5 %, not in the list") << "7.5"
                                            << "kg"
                                            << "7.5%"
                                            << "kg"
                                            << "7.5"
                                            << "kg";
    QTest::newRow("typed as 18") << "18"
                                 << "dozen"
                                 << "18%"
                                 << "dozen"
                                 << "18.0"
                                 << "dozen";
    QTest::newRow("0.25 %") << "0.25"
                            << "g"
                            << "0.25%"
                            << "g"
                            << "0.25"
                            << "g";
    QTest::newRow("a unit from elsewhere") << "12.0"
                                           << "ltr"
                                           << "12%"
                                           << "ltr"
                                           << "12.0"
                                           << "ltr";
    QTest::newRow("no unit reads as pcs") << ""
                                          << ""
                                          << "0%"
                                          << "pcs"
                                          << "0.0"
                                          << "pcs";
  }
  void ratesAndUnitsOutsideTheListsAreKept() {
    QFETCH(QString, gst);
    QFETCH(QString, unit);
    QFETCH(QString, shownRate);
    QFETCH(QString, shownUnit);
    QFETCH(QString, savedGst);
    QFETCH(QString, savedUnit);
    openStock();
    const std::string uid =
        addItem({{"name", "Cigarettes"}, {"gst", gst.toStdString()}, {"unit", unit.toStdString()}});
    // The form is only opened and saved, with nothing changed in it.
    vk::ui::showItemForm(screen, services->ui, {uid, {}, {}});
    QCOMPARE(formField<vk::ui::GstRateBox>("gstBox")->currentText(), shownRate);
    QCOMPARE(formField<QComboBox>("unitBox")->currentText(), shownUnit);
    saveForm();
    QCOMPARE(ledger().get(uid)->s("gst"), savedGst.toStdString());
    QCOMPARE(ledger().get(uid)->s("unit"), savedUnit.toStdString());
  }

  void theRateListOffersFortyAndTheOddRateGivesWay() {
    vk::ui::GstRateBox box;
    QStringList offered;
    for (int i = 0; i < box.count(); ++i) offered << box.itemText(i);
    // The box offers eight rates in order of size.
    QCOMPARE(offered, (QStringList{"0%", "0.25%", "3%", "5%", "12%", "18%", "28%", "40%"}));
    box.setRate(7.5);
    // setRate on an odd rate such as 7.5 inserts it into the list.
    QCOMPARE(box.itemText(4), QString("7.5%"));  // in its place by size
    QCOMPARE(box.rate(), 7.5);
    box.setRate(40);  // the odd rate leaves the list again
    // The list is back to its eight rates.
    QCOMPARE(box.count(), 8);
    QCOMPARE(box.rate(), 40.0);
  }

  void theBillEditorsNewItemComesBackWithItsUid() {
    openStock();
    std::vector<std::optional<std::string>> answers;
    auto done = [&](std::optional<std::string> uid) { answers.push_back(uid); };
    // The bill editor's way in: a name is given but no uid. The callback answers with the new uid
    // once on save, and with none once on close.
    vk::ui::showItemForm(screen, services->ui, {std::nullopt, "Parle-G 100 g", {}}, done);
    QCOMPARE(formField("itemNameField")->text(), QString("Parle-G 100 g"));
    // With the name filled in, the focus starts on the sale price.
    QCOMPARE(QApplication::focusWidget(), formField("salePriceField"));
    QTest::keyClicks(formField("salePriceField"), "10");
    // Index 7 is 40% in the offered list.
    formField<vk::ui::GstRateBox>("gstBox")->setCurrentIndex(7);
    // Enter in the barcode field (a scanner) goes on to the next field instead of saving.
    QTest::keyClicks(formField("barcodeField"), "8901063010291");
    // A scanner ends its code with Enter, so Enter in the barcode field must not save the form.
    QTest::keyClick(formField("barcodeField"), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), formField("openingStockField"));
    // Moving on to the next field did not save, so the callback has not answered yet.
    QVERIFY(answers.empty());
    saveForm();
    QCOMPARE(answers.size(), std::size_t(1));
    QVERIFY(answers.front());
    const vk::Rec* item = ledger().get(*answers.front());
    QCOMPARE(item->s("name"), std::string("Parle-G 100 g"));
    // The rate picked from the list is stored with one decimal.
    QCOMPARE(item->s("gst"), std::string("40.0"));
    QCOMPARE(item->s("barcode"), std::string("8901063010291"));

    // Closed without saving, it answers none, once.
    vk::ui::showItemForm(screen, services->ui, {std::nullopt, "Bourbon", {}}, done);
    // Escape closes the form; the callback answers once, with no uid.
    QTest::keyClick(top(), Qt::Key_Escape);
    QCOMPARE(answers.size(), std::size_t(2));
    QVERIFY(!answers.back());
  }

  void wordCapitalsCanBeTakenBack() {
    openStock();
    vk::ui::showItemForm(screen, services->ui, {});
    auto* name = formField("itemNameField");
    QTest::keyClicks(name, "basmati rice");
    // Each word start is capitalised while typing.
    QCOMPARE(name->text(), QString("Basmati Rice"));
    name->clear();
    // Backspace right after a capital, and the letter typed again stays small.
    QTest::keyClicks(name, "i");
    // The backspace comes right after the automatic capital I.
    QTest::keyClick(name, Qt::Key_Backspace);
    QTest::keyClicks(name, "iphone cover 2 pack");
    QCOMPARE(name->text(), QString("iphone Cover 2 pack"));  // no capital after a number
  }

  void whatEachRoleMayDo_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("write");
    QTest::addColumn<bool>("remove");
    // Owner and manager may write and delete. Staff may write but not delete, and a viewer may do
    // neither.
    QTest::newRow("owner") << "owner" << true << true;
    QTest::newRow("manager") << "manager" << true << true;
    QTest::newRow("staff: no delete") << "staff" << true << false;
    QTest::newRow("viewer: nothing that writes") << "viewer" << false << false;
  }
  void whatEachRoleMayDo() {
    QFETCH(QString, role);
    QFETCH(bool, write);
    QFETCH(bool, remove);
    openStock(role.toStdString());
    const std::string uid = addItem({{"name", "Dettol"}, {"opening", "4"}});
    // Both the add button and Ctrl+N open a form only for a role that may write.
    QCOMPARE(child<QPushButton>(screen, "addItemButton")->isVisible(), write);
    screen->searchField()->setFocus();
    QTest::keyClick(screen->searchField(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(top() != nullptr, write);
    // Any form that opened is closed before the sheet is opened.
    if (top()) QTest::keyClick(top(), Qt::Key_Escape);

    QVERIFY(clickItem("Dettol"));
    // The three writing buttons follow write, and delete follows remove.
    for (const char* button : {"stockInButton", "stockOutButton", "editItemButton"})
      QCOMPARE(child<QPushButton>(sheet(), button)->isVisible(), write);
    QCOMPARE(child<QPushButton>(sheet(), "deleteItemButton")->isVisible(), remove);
    // The calls behind the buttons hold to the role as well.
    vk::ui::showStockDialog(sheet(), services->ui, uid, vk::ui::StockDirection::In);
    // For a viewer no dialog opens and the sheet stays on top. For the other roles the dialog is
    // left open until cleanup.
    QCOMPARE(top()->objectName() == "stockInDialog", write);
    if (!write) {
      bool answered = false;
      // For a viewer the form answers none straight away.
      vk::ui::showItemForm(screen, services->ui, {uid, {}, {}},
                           [&](std::optional<std::string> saved) { answered = !saved; });
      QVERIFY(answered);
      QVERIFY(sheet());  // no form came up
    }
  }

  void deleteClosesTheSheetAndUndoBringsTheItemBack() {
    // A manager deletes from the sheet: the sheet closes, the item leaves the list, and the
    // notice's action puts it back.
    openStock("manager");
    addItem({{"name", "Old stock"}, {"opening", "1"}});
    addItem({{"name", "Surf"}});
    QVERIFY(clickItem("Old stock"));
    QTest::mouseClick(child<QPushButton>(sheet(), "deleteItemButton"), Qt::LeftButton);
    QVERIFY(!top());
    QCOMPARE(names(screen->model()), QStringList{"Surf"});
    QCOMPARE(noticeText(), QString("Item deleted"));
    QTest::mouseClick(window->frame->notice()->actionButton(), Qt::LeftButton);
    // The restored item is back in its place by name.
    QCOMPARE(names(screen->model()), (QStringList{"Old stock", "Surf"}));
  }

  void aSheetWhoseItemGoesEmptiesItself() {
    openStock();
    const std::string uid = addItem({{"name", "Matches"}});
    auto* shown = vk::ui::showItemSheet(screen, services->ui, uid);
    // The sheet's content shows while the item exists.
    QVERIFY(child<QWidget>(shown, "itemSheetContent")->isVisible());
    ledger().deleteRecord(uid);  // from another device, say
    // Deleting the record through the ledger empties the open sheet without closing it.
    QVERIFY(!child<QWidget>(shown, "itemSheetContent")->isVisible());
    // An unknown uid gives the empty sheet from the start.
    QTest::keyClick(shown, Qt::Key_Escape);
    auto* unknown = vk::ui::showItemSheet(screen, services->ui, "nosuchitem00000");
    // The sheet still opens for an unknown uid, but its content stays hidden.
    QVERIFY(!child<QWidget>(unknown, "itemSheetContent")->isVisible());
  }
};

// QTEST_MAIN makes the QApplication that the widgets need.
QTEST_MAIN(StockTest)
#include "ui_stock_test.moc"
