// Pictures of the khata screens over a small, lived-in shop, written to <build>/screenshots for
// people to look at: the parties list (wide, narrow with the bottom bar, in Hindi), a party's
// page, the reminder sheet, the payment QR and "Collect dues".
#include <QPixmap>

#include "khata_fixture.h"
#include "screenshot.h"
#include "ui/frame/frame.h"
#include "ui/screens/home_shell.h"
#include "ui/screens/parties_screen.h"
#include "ui/screens/party_actions.h"
#include "ui/screens/party_business_view.h"
#include "ui/screens/party_entries_model.h"
#include "ui/screens/party_screen.h"
#include "ui/screens/reminders_screen.h"
#include "ui/widgets/row_button.h"

using vk::test::day;
using vk::test::entry;
using vk::test::party;

// Each test builds its own services and shop and writes one picture, named after the data tag or a
// fixed name, from the window's root.
class KhataScreenshotTest : public QObject {
  Q_OBJECT

  std::unique_ptr<vk::test::Services> services;
  std::unique_ptr<vk::test::Window> window;
  // Holds the uid of the hand-built party, so the party, reminder and QR tests can open that
  // party's screens.
  std::string ravi;

  // A general store three weeks into March: regulars on credit, a supplier, a few settled.
  void openShop(QSize size = {1280, 800}, const char* lang = "en") {
    // The language is set before any record or window exists, so every screen is built in it.
    services->translator.setLang(lang);
    vk::Rec book = vk::test::bookRec("b1", "Sharma General Store", "business", "INR");
    // The book's biz object carries a upi entry. It is set before the document is adopted, so
    // every screen built later reads it.
    book.data.set("biz", vk::Object{{"upi", "sharmastore@okicici"}});
    // This party is built by hand with a fixed uid, so the business data keyed by the same uid
    // below attaches to it.
    vk::Rec linked;
    linked.k = "party";
    linked.uid = "ravikumar0000001";
    linked.book = "b1";
    linked.ts = 1;
    linked.data = vk::Object{{"name", "Ravi Kumar"}, {"phone", "98450 12345"}, {"type", "customer"},
                             {"limit", "15000"},     {"due_days", "15"},       {"by", "sharma"}};
    vk::StoredDocument doc = vk::test::documentWith({std::move(book), std::move(linked)}, "b1");
    // The business map is keyed by the party's uid and holds its dues and bill and payment items,
    // with amounts as text. The businessToggle in partyPage shows this data.
    doc.business.set(vk::Key("ravikumar0000001"),
                     vk::Object{{"due_shop", "2340"},
                                {"due_all", "4580.50"},
                                {"items", vk::Array{vk::Object{{"type", "bill"},
                                                               {"ref", "INV-0412"},
                                                               {"date", "2024-03-18"},
                                                               {"due", "2340"},
                                                               {"amount", "2340"}},
                                                    vk::Object{{"type", "payment"},
                                                               {"ref", "upi"},
                                                               {"date", "2024-03-12"},
                                                               {"amount", "1500"}}}}});
    // The document is adopted before any entries are added, because entries and rules are written
    // against party uids that must already be in the ledger.
    services->ledger.adopt(std::move(doc));
    ravi = "ravikumar0000001";
    auto& s = *services;
    entry(s, ravi, "gave", 1245000, day(2024, 1, 28), "Rice 50 kg, dal, oil — monthly ration");
    entry(s, ravi, "got", 500000, day(2024, 2, 10), "", std::nullopt);
    entry(s, ravi, "gave", 386050, day(2024, 2, 24), "Wheat flour 25 kg, sugar 10 kg");
    entry(s, ravi, "got", 300000, day(2024, 3, 5));
    entry(s, ravi, "gave", 125000, day(2024, 3, 18), "Cooking gas refill");
    entry(s, ravi, "gave", 48000, day(2024, 3, 20), "Milk and bread");
    // Two recurring rules for the same party, one monthly and one weekly, give the party page
    // upcoming items to show.
    s.ledger.addRule(250000, "month", day(2024, 4, 1), "Monthly ration advance", ravi, "gave");
    s.ledger.addRule(35000, "week", day(2024, 3, 25), "", ravi, "got");

    const auto asha = party(s, "Asha Traders", "98765 43210", "customer", {{"limit", "10000"}});
    entry(s, asha, "gave", 842000, day(2024, 3, 2), "Detergent cartons ×6");
    entry(s, asha, "gave", 235000, day(2024, 3, 14));
    const auto bharat = party(s, "Bharat Wholesale", "080 2345 6789", "supplier");
    entry(s, bharat, "got", 2560000, day(2024, 3, 11), "Stock: rice, pulses");
    entry(s, bharat, "gave", 1500000, day(2024, 3, 16));
    const auto meena = party(s, "Meena Iyer", "99001 22334", "customer");
    entry(s, meena, "gave", 64000, day(2024, 3, 19));
    const auto gopal = party(s, "Gopal Dairy", "", "supplier");
    entry(s, gopal, "got", 180000, day(2024, 3, 1));
    entry(s, gopal, "gave", 180000, day(2024, 3, 15));
    const auto farida = party(s, "Farida Begum", "90080 70605", "customer", {{"due_days", "30"}});
    entry(s, farida, "gave", 215050, day(2024, 3, 8), "School uniform cloth");
    const auto suresh = party(s, "Suresh Patil", "94480 11223", "customer");
    entry(s, suresh, "gave", 1200000, day(2023, 12, 20), "Wedding order — sweets boxes");
    entry(s, suresh, "got", 700000, day(2024, 1, 15));
    const auto lakshmi = party(s, "Lakshmi Textiles", "", "customer", {{"limit", "5000"}});
    entry(s, lakshmi, "gave", 612500, day(2024, 3, 12));
    const auto kiran = party(s, "किरण वर्मा", "98111 22233", "customer");
    entry(s, kiran, "got", 25000, day(2024, 3, 17), "Advance");
    // A party with no entries at all, to show how a new party looks in the list.
    party(s, "Naveen (new)", "", "customer");
    entry(s, meena, "got", 20000, day(2024, 3, 20), "", std::nullopt);
    // The window is built last, so its first paint already shows all the entries and rules.
    window = std::make_unique<vk::test::Window>(*services, size);
  }

 private slots:
  void initTestCase() { vk::ui::applyTheme(*qApp); }
  void init() { services = std::make_unique<vk::test::Services>(); }
  void cleanup() {
    window.reset();
    services.reset();
  }

  void partiesList_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QSize>("size");
    QTest::newRow("parties") << "en" << QSize(1280, 800);
    // The narrower size is used for the picture with the bottom bar, while the other rows keep the
    // wide size.
    QTest::newRow("parties-bottom-bar") << "en" << QSize(800, 700);
    QTest::newRow("parties-hi") << "hi" << QSize(1280, 800);
  }
  void partiesList() {
    QFETCH(QString, lang);
    QFETCH(QSize, size);
    openShop(size, qPrintable(lang));
    // The data tag names the picture file, so each row writes its own screenshot.
    vk::test::screenshot(window->root.get(), QTest::currentDataTag());
  }

  void partiesEmpty() {
    // An empty book with no parties, shown in a default-sized window.
    vk::test::openBook(*services);
    window = std::make_unique<vk::test::Window>(*services);
    vk::test::screenshot(window->root.get(), "parties-empty");
  }

  void partyPage_data() {
    QTest::addColumn<QString>("lang");
    QTest::newRow("party") << "en";
    QTest::newRow("party-hi") << "hi";
  }
  void partyPage() {
    QFETCH(QString, lang);
    openShop({1280, 800}, qPrintable(lang));
    vk::ui::showPartyScreen(window->frame, services->ui, ravi);
    auto* page = dynamic_cast<vk::ui::PartyScreen*>(window->frame->topPage());
    QVERIFY(page);
    // The business section is toggled open before the picture, so it shows the business data set
    // up in openShop.
    vk::test::child<vk::ui::RowButton>(page, "businessToggle")->click();
    vk::test::screenshot(window->root.get(), QTest::currentDataTag());
  }

  void partyPageScrolled() {
    openShop();
    vk::ui::showPartyScreen(window->frame, services->ui, ravi);
    auto* page = dynamic_cast<vk::ui::PartyScreen*>(window->frame->topPage());
    // The short wait lets the entry list lay out its rows before it scrolls to the bottom.
    QTest::qWait(20);
    page->entryList()->scrollToBottom();
    vk::test::screenshot(window->root.get(), "party-entries");
  }

  void remindSheet() {
    openShop();
    vk::ui::showPartyScreen(window->frame, services->ui, ravi);
    // The reminder sheet is opened over the party screen, so the picture shows both the page and
    // the sheet.
    vk::ui::showRemindSheet(window->frame, services->ui, ravi);
    vk::test::screenshot(window->root.get(), "remind-sheet");
  }

  void paymentQr() {
    openShop();
    vk::ui::showPartyScreen(window->frame, services->ui, ravi);
    vk::ui::showPaymentQr(window->frame, services->ui, ravi);
    vk::test::screenshot(window->root.get(), "payment-qr");
  }

  void reminders() {
    openShop();
    vk::ui::showRemindersScreen(window->frame, services->ui);
    vk::test::screenshot(window->root.get(), "reminders");
  }
};

QTEST_MAIN(KhataScreenshotTest)
#include "ui_khata_screenshot_test.moc"
