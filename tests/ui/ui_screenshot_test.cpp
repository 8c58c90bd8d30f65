// Pictures of the frame's screens, written to <build>/screenshots for people to look at.
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/money/currency.h"
#include "fixture.h"
#include "screenshot.h"
#include "ui/frame/overlay.h"
#include "ui/screens/home_shell.h"
#include "ui/screens/lock_screen.h"
#include "ui/widgets/balance_label.h"
#include "ui/widgets/empty_state.h"
#include "ui/widgets/name_avatar.h"
#include "ui/widgets/pin_pad.h"
#include "ui/widgets/progress_row.h"
#include "ui/widgets/responsive_grid.h"
#include "ui/widgets/section_card.h"
#include "ui/widgets/stat_card.h"
#include "ui/widgets/sync_button.h"
#include "ui/widgets/totals_bar.h"

using vk::test::bookRec;

// Each slot builds a screen in fresh services and a fresh window, then saves a picture of it named
// after the slot or after the data row's tag.
class ScreenshotTest : public QObject {
  Q_OBJECT

  std::unique_ptr<vk::test::Services> services;
  std::unique_ptr<vk::test::Window> window;

  // The shop has three books: b1 is current, and b3 is shared as staff under a named person. The
  // language is set before the window is made.
  void openShop(QSize size = {1280, 800}, const char* lang = "en") {
    services->translator.setLang(lang);
    vk::StoredDocument doc =
        vk::test::documentWith({bookRec("b1", "Sharma General Store", "business", "INR"),
                                bookRec("b2", "Family loans", "personal", "INR"),
                                bookRec("b3", "Asha Traders, Hubli branch", "business", "INR")},
                               "b1", vk::test::sharedAs("b3", "staff", "Asha Kulkarni"));
    services->ledger.adopt(std::move(doc));
    // The window is made after the document is adopted, so it opens on that document's current
    // book.
    window = std::make_unique<vk::test::Window>(*services, size);
  }
  vk::ui::HomeShell* shell() const {
    // Returns null if the gate is showing a page other than the home shell.
    return dynamic_cast<vk::ui::HomeShell*>(window->gate()->pageWidget());
  }

 private slots:
  void initTestCase() { vk::ui::applyTheme(*qApp); }
  void init() { services = std::make_unique<vk::test::Services>(); }
  void cleanup() {
    // The window is built over a reference to the services, so it is reset before them.
    window.reset();
    services.reset();
  }

  void onboarding_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QSize>("size");
    // The row tag is also the picture's name, and the narrow row is 420 pixels wide.
    QTest::newRow("onboarding") << "en" << QSize(1280, 800);
    QTest::newRow("onboarding-hi") << "hi" << QSize(1280, 800);
    QTest::newRow("onboarding-narrow") << "en" << QSize(420, 800);
  }
  void onboarding() {
    QFETCH(QString, lang);
    QFETCH(QSize, size);
    services->translator.setLang(lang.toStdString());
    // An empty document is adopted before the window is made, which gives the onboarding pictures.
    services->ledger.adopt({});
    window = std::make_unique<vk::test::Window>(*services, size);
    vk::test::screenshot(window->root.get(), QTest::currentDataTag());
  }

  void loading() {
    // No document is adopted before this window is made; that is the state this picture captures.
    window = std::make_unique<vk::test::Window>(*services, QSize(800, 500));
    vk::test::screenshot(window->root.get(), "loading");
  }

  void homeShell_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QSize>("size");
    QTest::newRow("home") << "en" << QSize(1280, 800);
    // At 800 pixels wide the nav bar sits at the bottom, since the rail only appears from 900.
    QTest::newRow("home-bottom-bar") << "en" << QSize(800, 700);
    QTest::newRow("home-hi") << "hi" << QSize(1280, 800);
  }
  void homeShell() {
    QFETCH(QString, lang);
    QFETCH(QSize, size);
    openShop(size, qPrintable(lang));
    // The undo notice is shown with a do-nothing action, so that it appears in the picture over
    // the home shell.
    vk::ui::showUndoNotice(shell(), QString::fromStdString(vk::t("Entry deleted")), [] {});
    vk::test::screenshot(window->root.get(), QTest::currentDataTag());
  }

  void bookSwitcher() {
    openShop();
    shell()->openBookSwitcher();
    vk::test::screenshot(window->root.get(), "book-switcher");
  }

  void lockScreen() {
    openShop();
    // Setting the PIN and then loading the lock brings up the lock screen whose pad is read below.
    services->lock.setPin("1234");
    services->lock.load();
    auto* pad = window->root->lockScreen()->pad();
    // Two of the four digits are typed for the first picture. Two more make 9876, which does not
    // match 1234, and QTRY waits for the message to appear.
    QTest::keyClicks(pad, "98");
    vk::test::screenshot(window->root.get(), "lock-screen");
    QTest::keyClicks(pad, "76");
    QTRY_COMPARE(pad->message(), QString("Wrong PIN"));
    vk::test::screenshot(window->root.get(), "lock-screen-wrong");
  }

  void pinDialog() {
    openShop();
    // The callback is empty, so nothing follows the dialog's answer.
    vk::ui::showPinSetup(window->frame, services->lock, {});
    vk::test::screenshot(window->root.get(), "pin-dialog");
  }

  void confirmDialog() {
    openShop();
    // The callback is again empty, so the dialog only shows its three strings.
    vk::ui::confirm(window->frame,
                    {"Delete this entry?", "You can undo it for a few seconds after.", "Delete"},
                    {});
    vk::test::screenshot(window->root.get(), "confirm-dialog");
  }

  // Every shared component on one page, as the later screens will use them.
  void components() {
    services->ledger.adopt({});
    // The components go on a standalone HudBackground page rather than in the window, and the
    // ledger is given an empty document first.
    auto page = std::make_unique<vk::ui::HudBackground>();
    page->resize(1280, 800);
    auto* layout = new QVBoxLayout(page.get());
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);
    const vk::Currency& inr = vk::currencyOf("INR");
    layout->addWidget(new vk::ui::TotalsBar(12345600, 450075, inr, "Across 128 customers"));

    auto* grid = new vk::ui::ResponsiveGrid(220);
    using vk::ui::color;
    using vk::ui::ColorRole;
    // The four tiles pass between three and six fields. An empty subtitle and std::nullopt fill
    // the places before a later field that is wanted.
    grid->addTile(new vk::ui::StatCard({"Collected", "₹84,250.00", vk::ui::Icon::Wallet,
                                        "This month", color(ColorRole::MoneyIn)}));
    grid->addTile(
        new vk::ui::StatCard({"Overdue", "₹12,400.00", vk::ui::Icon::Reports, "7 customers",
                              color(ColorRole::MoneyOut), color(ColorRole::MoneyOut)}));
    grid->addTile(new vk::ui::StatCard({"Cash in hand", "₹9,800.00", vk::ui::Icon::Cashbook}));
    grid->addTile(new vk::ui::StatCard({"Stock value", "₹2,10,000.00", vk::ui::Icon::Bills, "",
                                        std::nullopt, color(ColorRole::Secondary)}));
    layout->addWidget(grid);

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* ageing = new QWidget;
    auto* ageingLayout = new QVBoxLayout(ageing);
    // Only 1.7 is over 1, so that row alone takes the MoneyOut colour; the other three use Accent.
    for (double f : {0.8, 0.45, 0.2, 1.7})
      ageingLayout->addWidget(
          new vk::ui::ProgressRow(f, color(f > 1 ? ColorRole::MoneyOut : ColorRole::Accent)));
    row->addWidget(new vk::ui::SectionCard("Receivables by age", ageing, vk::ui::Icon::Reports), 1);

    auto* people = new QWidget;
    auto* peopleLayout = new QVBoxLayout(people);
    // The names cover lower-case Latin, Devanagari and an empty name. The label shows the empty
    // name as "(no name)", while the avatar still gets the empty string. The balances are
    // positive, negative, zero and positive.
    const std::vector<std::pair<QString, qint64>> parties{
        {"asha", 125000}, {"Ravi Kumar", -45050}, {"किरण", 0}, {"", 990}};
    for (const auto& [name, balance] : parties) {
      auto* line = new QHBoxLayout;
      line->addWidget(new vk::ui::NameAvatar(name, 40));
      line->addWidget(vk::ui::styledLabel(name.isEmpty() ? "(no name)" : name,
                                          vk::ui::TextStyle::Heading, people),
                      1);
      line->addWidget(new vk::ui::BalanceLabel(balance, inr));
      peopleLayout->addLayout(line);
    }
    auto* sync = new vk::ui::SyncButton({});
    // The button is given a state before it is passed as the card's fourth argument.
    sync->setState({true, false, "", 3});
    row->addWidget(new vk::ui::SectionCard("Customers", people, vk::ui::Icon::People, sync), 1);
    row->addWidget(new vk::ui::EmptyState(vk::ui::Icon::Inbox, "Add your first customer to start.",
                                          "No customers yet"),
                   1);
    layout->addLayout(row);
    layout->addStretch();
    page->show();
    // The wait lasts until the page is on screen, so the picture is of a painted window.
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    vk::test::screenshot(page.get(), "components");
  }
};

// QTEST_MAIN makes a QApplication, which the widgets need.
QTEST_MAIN(ScreenshotTest)
#include "ui_screenshot_test.moc"
