// The shared components' rules: avatar colours and letters, balance lines, grid columns,
// progress clamping and the backup states.
#include <QLabel>
#include <cmath>
#include <limits>

#include "core/money/currency.h"
#include "fixture.h"
#include "ui/widgets/balance_label.h"
#include "ui/widgets/name_avatar.h"
#include "ui/widgets/progress_row.h"
#include "ui/widgets/responsive_grid.h"
#include "ui/widgets/sync_button.h"
#include "ui/widgets/totals_bar.h"

using vk::ui::ColorRole;

// Each widget is built on its own, with no window or store. Services is made per test, and cleanup
// drops it, so a language set by one test does not carry over.
class ComponentsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<vk::test::Services> services;

 private slots:
  void initTestCase() { vk::ui::applyTheme(*qApp); }
  void init() { services = std::make_unique<vk::test::Services>(); }
  void cleanup() { services.reset(); }

  // The index comes from the name's first code unit after leading blanks, modulo seven, and
  // avatarColor maps it to a palette colour. The letter is shown in capitals.
  void nameAvatarPicksItsColourByTheFirstCodeUnit_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("colour");
    QTest::newRow("leading spaces, lower case") << "  asha"
                                                << "A"
                                                << "#f97316";  // 97 % 7 = 6
    QTest::newRow("capital A") << "Asha"
                               << "A"
                               << "#fbbf24";  // 65 % 7 = 2
    // An empty name and an all-blank name both show "?" and get the same colour.
    QTest::newRow("empty") << ""
                           << "?"
                           << "#34d399";
    QTest::newRow("only blanks") << "   "
                                 << "?"
                                 << "#34d399";
    // A consonant with its vowel sign is one letter; U+0915 is 2325, 2325 % 7 = 1.
    QTest::newRow("devanagari") << "किरण"
                                << "कि"
                                << "#22d3ee";
  }
  void nameAvatarPicksItsColourByTheFirstCodeUnit() {
    QFETCH(QString, name);
    QFETCH(QString, letter);
    QFETCH(QString, colour);
    QCOMPARE(vk::ui::avatarLetter(name), letter);
    QCOMPARE(vk::ui::avatarColor(vk::ui::avatarColorIndex(name)).name(), colour);
  }

  void balanceLabelShowsAmountWithoutSignAndWhoOwesWhom_data() {
    QTest::addColumn<qint64>("minor");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("role");
    // Amounts are minor units and shown without a sign; the sign picks the caption and colour. One
    // paisa shows as ₹0.01.
    QTest::newRow("owed to the user") << qint64(1) << "₹0.01"
                                      << "You'll get" << int(ColorRole::MoneyIn);
    QTest::newRow("owed by the user") << qint64(-1250) << "₹12.50"
                                      << "You'll give" << int(ColorRole::MoneyOut);
    // −12345678 paise is ₹1,23,456.78 in lakh grouping: the last three digits form one group, then
    // the rest go in pairs.
    QTest::newRow("lakh grouping") << qint64(-12345678) << "₹1,23,456.78"
                                   << "You'll give" << int(ColorRole::MoneyOut);
    // Zero shows a dash, not ₹0.00.
    QTest::newRow("settled") << qint64(0) << "—"
                             << "Settled" << int(ColorRole::Muted);
  }
  void balanceLabelShowsAmountWithoutSignAndWhoOwesWhom() {
    QFETCH(qint64, minor);
    QFETCH(QString, amount);
    QFETCH(QString, caption);
    QFETCH(int, role);
    vk::ui::BalanceLabel label(minor, vk::currencyOf("INR"));
    QCOMPARE(label.look().amount, amount);
    QCOMPARE(label.look().caption, caption);
    QCOMPARE(int(label.look().role), role);
    // The accessible name reads the amount followed by the caption.
    QCOMPARE(label.accessibleName(), amount + " " + caption);
  }

  void balanceCaptionFollowsTheLanguage() {
    // The language changes the caption but not the amount's format: −500 cents in USD shows as
    // $5.00.
    services->translator.setLang("hi");
    const auto look = vk::ui::balanceLook(-500, vk::currencyOf("USD"));
    QCOMPARE(look.amount, QString("$5.00"));
    QCOMPARE(look.caption, QString("आपको देने हैं"));
  }

  void responsiveGridColumns_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    // With six tiles, four columns give two rows, two columns three rows and one column six.
    QTest::newRow("700 wide: four columns, two rows") << 700 << 4 << 2;
    QTest::newRow("150 wide: one column") << 150 << 1 << 6;
    QTest::newRow("320 wide: two columns") << 320 << 2 << 3;
    QTest::newRow("2000 wide: at most four") << 2000 << 4 << 2;
  }
  void responsiveGridColumns() {
    QFETCH(int, width);
    QFETCH(int, columns);
    QFETCH(int, rows);
    // 160 is the tile width passed to both gridColumns and the grid.
    QCOMPARE(vk::ui::gridColumns(width, 160), columns);

    vk::ui::ResponsiveGrid grid(160);
    std::vector<QWidget*> tiles;
    for (int i = 0; i < 6; ++i) {
      auto* tile = new QLabel(QString::number(i));
      // The third tile is taller: its whole row takes its height.
      tile->setMinimumHeight(i == 2 ? 90 : 40);
      // Ignored horizontally, so the tiles take the width the grid gives them instead of their
      // text's width.
      tile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
      grid.addTile(tile);
      tiles.push_back(tile);
    }
    // heightForWidth gives the height the grid needs at that width. activate lays the tiles out at
    // once so their geometry can be read.
    grid.resize(width, grid.heightForWidth(width));
    grid.layout()->activate();
    QCOMPARE(grid.columns(), columns);
    std::set<int> tops;
    for (QWidget* tile : tiles) tops.insert(tile->y());
    QCOMPARE(int(tops.size()), rows);
    // Tiles of a row are equally wide, 12 apart, in order.
    QCOMPARE(tiles[0]->width(), tiles[columns - 1]->width());
    // The gap between neighbours. QRect::right() is one less than x + width, hence the extra −1.
    if (columns > 1) QCOMPARE(tiles[1]->x() - tiles[0]->geometry().right() - 1, 12);
    // Tile 2, 90 high, shares the first row with tile 0 only with three or more columns, and then
    // tile 0 is stretched to 90.
    if (columns >= 3) QCOMPARE(tiles[0]->height(), 90);
    // The last row is left short: its tiles keep the column width.
    QCOMPARE(tiles.back()->width(), tiles.front()->width());
  }

  void progressRowClampsItsFraction_data() {
    QTest::addColumn<double>("fraction");
    QTest::addColumn<double>("shown");
    QTest::newRow("more than full") << 1.7 << 1.0;
    // NaN is shown as 0, like a negative fraction.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0.0;
    QTest::newRow("negative") << -0.2 << 0.0;
    QTest::newRow("inside") << 0.25 << 0.25;
  }
  void progressRowClampsItsFraction() {
    QFETCH(double, fraction);
    QFETCH(double, shown);
    vk::ui::ProgressRow row(fraction, vk::ui::color(ColorRole::MoneyIn));
    QCOMPARE(row.fraction(), shown);
  }

  void syncButtonShowsTheBackupState_data() {
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<bool>("syncing");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("dirty");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<int>("role");
    using R = ColorRole;
    // Not signed in wins over syncing, errors and waiting changes.
    QTest::newRow("not signed in, whatever else")
        << false << true << "offline" << 3 << "Not backed up — tap to turn on backup"
        << int(R::Warning);
    QTest::newRow("syncing comes before errors")
        << true << true << "offline" << 2 << "Syncing…" << int(R::Secondary);
    // With no error, even one waiting record shows as waiting to sync.
    QTest::newRow("one dirty record")
        << true << false << "" << 1 << "Changes waiting to sync" << int(R::Warning);
    QTest::newRow("offline") << true << false << "offline" << 0
                             << "Offline — changes are kept and sent later" << int(R::Warning);
    // An error other than "offline" also reads as waiting to sync, even with no records waiting.
    QTest::newRow("another error")
        << true << false << "refused" << 0 << "Changes waiting to sync" << int(R::Warning);
    QTest::newRow("backed up") << true << false << "" << 0 << "Backed up" << int(R::MoneyIn);
  }
  void syncButtonShowsTheBackupState() {
    QFETCH(bool, signedIn);
    QFETCH(bool, syncing);
    QFETCH(QString, error);
    QFETCH(int, dirty);
    QFETCH(QString, tooltip);
    QFETCH(int, role);
    int taps = 0;
    // The callback counts taps, so the test can check that a click reaches it in every state.
    vk::ui::SyncButton button([&taps] { ++taps; });
    // Not signed in until told otherwise.
    QCOMPARE(button.toolTip(), QString("Not backed up — tap to turn on backup"));
    // The four fields, in order, are signed in, syncing, the error text and the count of waiting
    // records.
    button.setState({signedIn, syncing, error.toStdString(), std::size_t(dirty)});
    QCOMPARE(button.toolTip(), tooltip);
    QCOMPARE(button.accessibleName(), tooltip);
    QCOMPARE(int(vk::ui::syncLook(button.state()).role), role);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(taps, 1);
  }

  void totalsBarShowsBothTotalsInTheBooksCurrency() {
    // 1234500 paise is ₹12,345.00, and 99 is ₹0.99.
    vk::ui::TotalsBar bar(1234500, 99, vk::currencyOf("INR"), "3 customers");
    QCOMPARE(bar.getText(), QString("₹12,345.00"));
    QCOMPARE(bar.giveText(), QString("₹0.99"));
    // KWD has three minor digits and shows its code as its symbol, so 1000 minor units is
    // KWD1.000.
    bar.setTotals(0, 1000, vk::currencyOf("KWD"), "");
    QCOMPARE(bar.giveText(), QString("KWD1.000"));
  }
};

QTEST_MAIN(ComponentsTest)
#include "ui_components_test.moc"
