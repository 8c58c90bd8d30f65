// The Reports tab over a real store: the figures of each period against the core's, the GST
// section, choosing days in the range picker and cancelling it, the keyboard's way through the
// chips, the picker and the list, and the files, saved into a home folder of the test's own
// (links to the saved file never reach a real application) or failing with a notice. Pictures
// of the tab go to <build>/screenshots.
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUrl>

#include "core/billing/period_gst.h"
#include "core/exports/csv_exports.h"
#include "core/exports/tally_xml.h"
#include "core/khata/party_status.h"
#include "core/khata/period_figures.h"
#include "khata_fixture.h"
#include "screenshot.h"
#include "ui/frame/notice.h"
#include "ui/frame/overlay.h"
#include "ui/screens/home_shell.h"
#include "ui/screens/party_screen.h"
#include "ui/screens/reports_debtors.h"
#include "ui/screens/reports_files.h"
#include "ui/screens/reports_screen.h"
#include "ui/screens/store_copy.h"
#include "ui/widgets/chip_group.h"
#include "ui/widgets/progress_row.h"
#include "ui/widgets/section_card.h"
#include "ui/widgets/stat_card.h"

using vk::test::child;
using vk::test::day;
using vk::test::entry;
using vk::test::party;
using vk::test::rowTexts;

// Stands in for the application the desktop would open a saved file with.
class FileCatcher : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> opened;
  FileCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
  ~FileCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

 public slots:
  void open(const QUrl& url) { opened << url; }
};

class ReportsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<vk::test::Services> services;
  std::unique_ptr<vk::test::Window> window;
  vk::ui::ReportsScreen* screen = nullptr;
  FileCatcher files;
  QTemporaryDir home;

  vk::Ledger& ledger() const { return services->ledger; }
  template <typename W = QWidget>
  W* find(const char* name) const {
    return child<W>(screen, name);
  }
  QString figure(const char* name) const { return find<vk::ui::StatCard>(name)->value(); }
  QString text(const char* name) const { return find<QLabel>(name)->text(); }
  QString money(std::int64_t minor) const {
    return QString::fromStdString(vk::money(minor, ledger().currency()));
  }
  QString notice() const {
    auto* shown = window->frame->notice();
    return shown->isVisible() ? shown->text() : QString();
  }
  QString savedPath(const QString& name) const {
    return QDir::toNativeSeparators(home.path() + "/Documents/Vantro Kuvi/" + name);
  }

  // The shop of the tests; the clock stands at Wednesday 20 March 2024.
  void fillShop(bool withBills = true) {
    vk::test::openBook(*services);
    const auto asha =
        party(*services, "Asha Traders", "98765 43210", "customer", {{"due_days", "7"}});
    entry(*services, asha, "gave", 50000, day(2024, 2, 10));
    entry(*services, asha, "gave", 30000, day(2024, 3, 18));
    entry(*services, asha, "got", 20000, day(2024, 3, 20));
    const auto ravi = party(*services, "Ravi Wholesale", "", "supplier");
    entry(*services, ravi, "gave", 10000, day(2024, 3, 5));
    entry(*services, ravi, "got", 80000, day(2024, 3, 12));
    const auto mills = party(*services, "Mills & Co", "", "supplier");
    entry(*services, mills, "gave", 25000, day(2024, 3, 1));
    const auto meena = party(*services, "Meena", "", "personal");
    entry(*services, meena, "gave", 900000, day(2023, 9, 1));
    entry(*services, {}, "in", 120000, day(2024, 3, 20));
    services->ledger.addEntry(35000, "Tea", std::nullopt, "out", {.date = day(2024, 3, 11)});
    services->ledger.addEntry(5000, "", std::nullopt, "in", {.date = day(2024, 2, 20)});
    if (!withBills) return;
    bill("sale", "INV-0001", day(2024, 3, 15), "10");
    bill("credit_note", "CN-0001", day(2024, 3, 16), "2");
    bill("purchase", "PUR-0001", day(2024, 2, 5), "30");
  }
  // One line of qty × ₹100 at 18 % GST, unpaid, without a party.
  void bill(const char* type, const char* no, vk::Date date, const char* qty) {
    vk::Array lines{
        vk::Value(vk::Object{{"name", "Rice"}, {"qty", qty}, {"rate", "100"}, {"gst", "18"}})};
    ledger().saveBill(vk::Object{{"type", type},
                                 {"no", no},
                                 {"date", vk::ymd(date)},
                                 {"lines", lines},
                                 {"inter", false},
                                 {"paid", "0"},
                                 {"mode", "cash"}});
  }
  void openReports(QSize size = {1280, 800}) {
    window = std::make_unique<vk::test::Window>(*services, size);
    auto* shell = dynamic_cast<vk::ui::HomeShell*>(window->gate()->pageWidget());
    QVERIFY(shell);
    shell->selectTab(int(shell->tabKeys().indexOf("reports")));
    screen = dynamic_cast<vk::ui::ReportsScreen*>(shell->currentPage());
    QVERIFY(screen);
  }
  vk::ui::ChipGroup* chips() const { return find<vk::ui::ChipGroup>("periodChips"); }

  // Everything the tab shows against the core's own figures for the period.
  void compareWithCore(vk::DateRange period) {
    const vk::KhataTotals totals = ledger().totals();
    const vk::KhataPeriodFigures flows = vk::khataPeriodFigures(ledger(), period);
    QCOMPARE(figure("willGetFigure"), money(totals.toGet));
    QCOMPARE(figure("willGiveFigure"), money(totals.toGive));
    QCOMPARE(figure("creditGivenFigure"), money(flows.creditGiven));
    QCOMPARE(figure("collectedFigure"), money(flows.collected));
    QCOMPARE(figure("cashInFigure"), money(flows.cashIn));
    QCOMPARE(figure("cashOutFigure"), money(flows.cashOut));
    const auto ages = ledger().ageing();
    for (int i = 0; i < 5; ++i)
      QCOMPARE(text(qPrintable(QString("ageAmount%1").arg(i))), money(ages[std::size_t(i)]));
    const vk::PeriodGst gst = vk::periodGst(ledger(), period);
    QCOMPARE(text("salesTaxable"), money(gst.salesTaxable));
    QCOMPARE(text("outputTax"), money(gst.outputTax));
    QCOMPARE(text("purchasesTaxable"), money(gst.purchasesTaxable));
    QCOMPARE(text("inputTax"), money(gst.inputTax));
  }

  void save(const QString& name) { vk::test::screenshot(window->root.get(), name); }

 private slots:
  void initTestCase() {
    vk::ui::applyTheme(*qApp);
    // Files are saved under a fresh home.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
  }
  void init() {
    services = std::make_unique<vk::test::Services>();
    files.opened.clear();
  }
  void cleanup() {
    window.reset();
    services.reset();
  }

  void eachPeriodShowsTheCoresFigures_data() {
    QTest::addColumn<QString>("chip");
    QTest::addColumn<QString>("days");
    QTest::newRow("today") << "periodToday"
                           << "20-03-2024 – 20-03-2024";
    QTest::newRow("week") << "periodWeek"
                          << "18-03-2024 – 20-03-2024";
    QTest::newRow("month") << "periodMonth"
                           << "01-03-2024 – 20-03-2024";
    QTest::newRow("last month") << "periodLastMonth"
                                << "01-02-2024 – 29-02-2024";
    QTest::newRow("financial year") << "periodYear"
                                    << "01-04-2023 – 20-03-2024";
  }
  void eachPeriodShowsTheCoresFigures() {
    QFETCH(QString, chip);
    QFETCH(QString, days);
    fillShop();
    openReports();
    QCOMPARE(screen->period(), vk::ReportPeriod::Month);  // the tab opens on this month
    QTest::mouseClick(find<QAbstractButton>(qPrintable(chip)), Qt::LeftButton);
    QCOMPARE(text("periodText"), days);
    compareWithCore(screen->range());
  }

  void thisMonthInFull() {
    fillShop();
    openReports();
    QCOMPARE(figure("willGetFigure"), QString("₹9,850.00"));    // Asha, Mills, Meena
    QCOMPARE(figure("willGiveFigure"), QString("₹700.00"));     // Ravi
    QCOMPARE(figure("creditGivenFigure"), QString("₹300.00"));  // not the supplier's
    QCOMPARE(figure("collectedFigure"), QString("₹200.00"));
    // The cash sale and the cash return are in the cashbook.
    QCOMPARE(figure("cashInFigure"), QString("₹2,380.00"));
    QCOMPARE(figure("cashOutFigure"), QString("₹586.00"));
    // Asha's oldest unpaid credit is 39 days old; Meena's 201 days.
    QCOMPARE(text("ageAmount1"), QString("₹600.00"));
    QCOMPARE(text("ageAmount4"), QString("₹9,000.00"));
    QCOMPARE(find<vk::ui::ProgressRow>("ageBar4")->fraction(), 1.0);
    QCOMPARE(find<vk::ui::ProgressRow>("ageBar0")->fraction(), 250.0 / 9000.0);
    // Who owes most: any type with a balance above 0, largest first, with the days overdue.
    auto* list = find<QAbstractItemView>("debtorList");
    QCOMPARE(rowTexts(*list->model()), (QStringList{"Meena", "Asha Traders", "Mills & Co"}));
    QCOMPARE(rowTexts(*list->model(), vk::ui::DebtorsModel::OverdueRole),
             (QStringList{"Overdue 201 days", "Overdue 32 days", "Overdue 19 days"}));
    QVERIFY(!find("nobodyOwes")->isVisible());
    // A sale of ₹1,000 less a return of ₹200 against nothing bought this month.
    QCOMPARE(text("salesTaxable"), QString("₹800.00"));
    QCOMPARE(text("outputTax"), QString("₹144.00"));
    QCOMPARE(text("netCaption"), QString("GST to pay"));
    QCOMPARE(text("netAmount"), QString("₹144.00"));
    QVERIFY(find("gstDeskButton")->isVisible());
    QVERIFY(find("gstRegisterButton")->isVisible());

    // The tab follows the store.
    ledger().addEntry(1000, "", std::nullopt, "out", {.date = day(2024, 3, 20)});
    QCOMPARE(figure("cashOutFigure"), QString("₹596.00"));
  }

  void theGstSectionNeedsBills() {
    fillShop(false);
    openReports();
    QVERIFY(!find("gstCard")->isVisible());
    QVERIFY(!find("gstRegisterButton")->isVisible());
    // A purchase of any date brings the section; with only purchases in the period the net is
    // a credit.
    bill("purchase", "PUR-0009", day(2024, 3, 2), "5");
    QVERIFY(find("gstCard")->isVisible());
    QVERIFY(find("gstRegisterButton")->isVisible());
    QCOMPARE(text("netCaption"), QString("GST credit carried forward"));
    QCOMPARE(text("netAmount"), QString("₹90.00"));
  }

  void nobodyOwesAnything() {
    vk::test::openBook(*services);
    openReports();
    QVERIFY(find("nobodyOwes")->isVisible());
    QVERIFY(!find("debtorList")->isVisible());
    for (int i = 0; i < 5; ++i)
      QCOMPARE(find<vk::ui::ProgressRow>(qPrintable(QString("ageBar%1").arg(i)))->fraction(), 0.0);
  }

  void choosingDaysByKeyboard() {
    fillShop();
    openReports();
    // The arrow keys move along the chips; Space chooses the one reached.
    find<QAbstractButton>("periodMonth")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(screen->period(), vk::ReportPeriod::Month);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(screen->period(), vk::ReportPeriod::LastMonth);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(screen->period(), vk::ReportPeriod::FinancialYear);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // "Choose dates" opens the range picker on this month: Enter takes one end, the arrows walk,
    // Enter takes the other and moves to OK, Enter again takes the days.
    QTRY_VERIFY(window->frame->topOverlay());
    auto* calendar = child<QCalendarWidget>(window->frame->topOverlay(), "calendar");
    QCOMPARE(calendar->selectedDate(), QDate(2024, 3, 1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    for (int i = 0; i < 9; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(child<QLabel>(window->frame->topOverlay(), "chosenRange")->text(),
             QString("21-02-2024 – 01-03-2024"));
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("okButton"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(window->frame->overlayCount(), 0);
    QCOMPARE(screen->period(), vk::ReportPeriod::Custom);
    QCOMPARE(chips()->value(), QString("custom"));
    QCOMPARE(text("periodText"), QString("21-02-2024 – 01-03-2024"));
    compareWithCore({day(2024, 2, 21), day(2024, 3, 1)});

    // Choosing the picked days again starts from them; Esc leaves everything as it was.
    QTest::mouseClick(find<QAbstractButton>("periodCustom"), Qt::LeftButton);
    QTRY_VERIFY(window->frame->topOverlay());
    calendar = child<QCalendarWidget>(window->frame->topOverlay(), "calendar");
    QCOMPARE(calendar->selectedDate(), QDate(2024, 2, 21));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_COMPARE(window->frame->overlayCount(), 0);
    QCOMPARE(text("periodText"), QString("21-02-2024 – 01-03-2024"));

    // Cancelling from another period keeps that chip chosen.
    QTest::mouseClick(find<QAbstractButton>("periodToday"), Qt::LeftButton);
    QTest::mouseClick(find<QAbstractButton>("periodCustom"), Qt::LeftButton);
    QTRY_VERIFY(window->frame->topOverlay());
    QTest::mouseClick(child<QPushButton>(window->frame->topOverlay(), "cancelButton"),
                      Qt::LeftButton);
    QTRY_COMPARE(window->frame->overlayCount(), 0);
    QCOMPARE(screen->period(), vk::ReportPeriod::Today);
    QCOMPARE(chips()->value(), QString("today"));

    // A row of who owes most opens the party's page by Enter.
    auto* list = find<QAbstractItemView>("debtorList");
    list->setFocus(Qt::TabFocusReason);
    list->setCurrentIndex(list->model()->index(1, 0));
    QTest::keyClick(list, Qt::Key_Return);
    auto* page = dynamic_cast<vk::ui::PartyScreen*>(window->frame->topPage());
    QVERIFY(page);
  }

  void theFilesAreSavedAndOpened_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("name");
    QTest::newRow("report") << "reportPdfButton"
                            << "report-Sharma-Stores-2024-03-01.pdf";
    QTest::newRow("balances") << "balancesCsvButton"
                              << "balances-Sharma-Stores.csv";
    QTest::newRow("entries") << "entriesCsvButton"
                             << "entries-Sharma-Stores.csv";
    QTest::newRow("tally") << "tallyButton"
                           << "tally-Sharma-Stores.xml";
    QTest::newRow("gst register") << "gstRegisterButton"
                                  << "gst-register-Sharma-Stores-2024-03-01.csv";
  }
  void theFilesAreSavedAndOpened() {
    QFETCH(QString, button);
    QFETCH(QString, name);
    fillShop();
    openReports();
    const QString path = savedPath(name);
    QFile::remove(path);
    QTest::mouseClick(find<QAbstractButton>(qPrintable(button)), Qt::LeftButton);
    // One file at a time: the buttons wait, a line says what is being made.
    QVERIFY(find("fileProgress")->isVisible());
    QVERIFY(!find<QAbstractButton>("tallyButton")->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!find("fileProgress")->isVisible(), 15000);
    QVERIFY(find<QAbstractButton>("tallyButton")->isEnabled());
    QCOMPARE(notice(), "File saved: " + path);
    QCOMPARE(files.opened.value(0), QUrl::fromLocalFile(path));

    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    std::string expected;
    if (button == "balancesCsvButton") expected = vk::balancesCsv(ledger());
    if (button == "entriesCsvButton") expected = vk::entriesCsv(ledger());
    if (button == "tallyButton") expected = vk::tallyXml(ledger());
    if (button == "gstRegisterButton")
      expected = vk::gstRegisterCsv(ledger(), "2024-03-01", "2024-03-20");
    if (button == "reportPdfButton")
      QVERIFY(bytes.startsWith("%PDF"));
    else
      QCOMPARE(bytes, QByteArray::fromStdString(expected));
  }

  // The files are built on a worker from a copy of the records they read: the copy must hold
  // all of them, also the odd ones, and the file is the store's as it was when copied.
  void eachFileFromItsCopyIsTheStoresFile_data() {
    QTest::addColumn<vk::ui::ReportFile>("file");
    QTest::newRow("balances") << vk::ui::ReportFile::Balances;
    QTest::newRow("entries") << vk::ui::ReportFile::Entries;
    QTest::newRow("tally") << vk::ui::ReportFile::Tally;
    QTest::newRow("gst register") << vk::ui::ReportFile::GstRegister;
  }
  void eachFileFromItsCopyIsTheStoresFile() {
    QFETCH(vk::ui::ReportFile, file);
    fillShop();
    const auto asha = ledger().parties().front()->uid;
    // An entry without a date counts as today's: the copy's "today" is the store's clock.
    const auto gopal = party(*services, "Gopal", "", "customer");
    const auto undated = entry(*services, gopal, "gave", 7000, day(2024, 3, 19));
    ledger().update(undated, vk::Object{{"date", vk::Value()}});
    // An entry of Asha's written in a book of three decimals counts in that book's currency.
    const std::string dinars = ledger().addBook("Gulf", {}, "KWD", "business");
    ledger().selectBook(dinars);
    entry(*services, asha, "gave", 1250, day(2024, 3, 14));
    ledger().selectBook("b1");
    // A bill of the period with a party, whose name and GSTIN the register shows.
    const auto buyer =
        party(*services, "Kiran Foods", "", "customer", {{"gstin", "27AAPFU0939F1ZV"}});
    ledger().saveBill(
        vk::Object{{"type", "sale"},
                   {"no", "INV-0002"},
                   {"date", "2024-03-19"},
                   {"party", buyer},
                   {"lines", vk::Array{vk::Value(vk::Object{
                                 {"name", "Dal"}, {"qty", "3"}, {"rate", "90"}, {"gst", "5"}})}},
                   {"inter", true},
                   {"paid", "0"},
                   {"mode", "cash"}});

    const vk::DateRange period{day(2024, 3, 1), day(2024, 3, 20)};
    std::string expected;
    switch (file) {
      case vk::ui::ReportFile::Balances:
        expected = vk::balancesCsv(ledger());
        break;
      case vk::ui::ReportFile::Entries:
        expected = vk::entriesCsv(ledger());
        break;
      case vk::ui::ReportFile::Tally:
        expected = vk::tallyXml(ledger());
        break;
      default:
        expected = vk::gstRegisterCsv(ledger(), "2024-03-01", "2024-03-20");
    }
    vk::ui::StoreCopy copy = vk::ui::copyExportRecords(ledger(), file, period);
    // The store goes on changing while the worker builds, and the day turns.
    ledger().update(asha, vk::Object{{"name", "Asha & Sons"}});
    entry(*services, asha, "got", 3000, day(2024, 3, 20));
    bill("sale", "INV-0003", day(2024, 3, 20), "1");
    services->clock.advance(24 * 3600 * 1000);
    QCOMPARE(vk::ui::exportBytes(std::move(copy), file, period), expected);
  }

  void aFileThatCannotBeSavedSaysSo_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("report") << "reportPdfButton";
    QTest::newRow("balances") << "balancesCsvButton";
  }
  void aFileThatCannotBeSavedSaysSo() {
    QFETCH(QString, button);
    fillShop();
    openReports();
    // A file where the folder should be: the folder cannot be made.
    const QString folder = home.path() + "/Documents/Vantro Kuvi";
    QDir(folder).removeRecursively();
    QDir().mkpath(home.path() + "/Documents");
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QTest::mouseClick(find<QAbstractButton>(qPrintable(button)), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!find("fileProgress")->isVisible(), 15000);
    QCOMPARE(notice(), QString("The file could not be saved"));
    QVERIFY(files.opened.isEmpty());
    QVERIFY(find<QAbstractButton>(qPrintable(button))->isEnabled());
    QFile::remove(folder);
  }

  void screenshots() {
    fillShop();
    openReports();
    save("reports");
    auto* scroll = find<QScrollArea>("reportsScroll");
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    save("reports-lower");
    QTest::mouseClick(find<QAbstractButton>("periodCustom"), Qt::LeftButton);
    QTRY_VERIFY(window->frame->topOverlay());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    for (int i = 0; i < 11; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    save("reports-date-range");
  }

  void screenshotOfANarrowWindow() {
    fillShop();
    openReports({800, 700});
    save("reports-narrow");
  }

  void screenshotInHindi() {
    services->translator.setLang("hi");
    fillShop();
    openReports();
    save("reports-hi");
  }
};

QTEST_MAIN(ReportsTest)
#include "reports_screen_test.moc"
