// The GST desk over a real store: the month it opens on, the GSTR-1 counts against the file it
// saves (byte for byte what the command line writes), the IRN option, the bills waiting for
// e-documents, the import of a portal's result file, and what a viewer may not do.
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include "bills_fixture.h"
#include "core/base/files.h"
#include "core/gst/einvoice.h"
#include "core/gst/portal_json.h"
#include "screenshot.h"
#include "ui/frame/notice.h"
#include "ui/screens/file_picker.h"
#include "ui/screens/gst_bills_model.h"
#include "ui/screens/gst_desk_page.h"
#include "ui/screens/gst_files.h"
#include "ui/screens/gst_screen.h"
#include "ui/widgets/list_view.h"
#include "ui/widgets/switch_tile.h"

using vk::test::child;
using vk::ui::GstDeskPage;
using vk::ui::GstMonthKey;

namespace {

const char* const kBook = "book0000000gstr1";

QByteArray fixture(const char* name) {
  QFile file(QStringLiteral(VANTRO_SOURCE_DIR "/tests/fixtures/") + QLatin1String(name));
  if (!file.open(QIODevice::ReadOnly)) qFatal("no fixture %s", name);
  return file.readAll();
}

// Stands in for the user's choice in the file dialog.
class ChosenFile : public vk::ui::FilePicker {
 public:
  std::optional<QString> path;
  QStringList extensionsAsked;
  void pickFile(QWidget*, const QString&, const QStringList& extensions,
                std::function<void(std::optional<QString>)> chosen) override {
    extensionsAsked = extensions;
    chosen(path);
  }
};

// Keeps the saved files from being opened by the desktop.
class FileOpener : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public slots:
  void open(const QUrl& url) { opened << url; }
};

// The number of entries in each section of a GSTR-1 document, counted from the file itself.
QStringList sectionCounts(const QJsonObject& file) {
  auto nested = [&file](const char* section, const char* inner) {
    int count = 0;
    for (const QJsonValue& group : file.value(QLatin1String(section)).toArray())
      count += int(group.toObject().value(QLatin1String(inner)).toArray().size());
    return count;
  };
  auto flat = [&file](const char* section) {
    return int(file.value(QLatin1String(section)).toArray().size());
  };
  const QJsonObject hsn = file.value(QStringLiteral("hsn")).toObject();
  int hsnRows = 0;
  for (const QJsonValue& list : hsn) hsnRows += int(list.toArray().size());
  return {QStringLiteral("B2B: %1").arg(nested("b2b", "inv")),
          QStringLiteral("B2C large: %1").arg(nested("b2cl", "inv")),
          QStringLiteral("B2C small: %1").arg(flat("b2cs")),
          QStringLiteral("Credit notes (registered): %1").arg(nested("cdnr", "nt")),
          QStringLiteral("Credit notes (unregistered): %1").arg(flat("cdnur")),
          QStringLiteral("HSN rows: %1").arg(hsnRows)};
}

}  // namespace

class GstScreenTest : public QObject {
  Q_OBJECT

  std::unique_ptr<vk::test::Services> services;
  std::unique_ptr<vk::test::Window> window;
  QTemporaryDir home;
  FileOpener opener;
  ChosenFile picker;

  vk::Ledger& ledger() { return services->ledger; }

  // The golden GSTR-1 shop (March 2024), in the role given.
  void openGoldenShop(const std::string& role = "owner") {
    ledger().adopt(vk::test::documentWith(
        {}, "", role == "owner" ? vk::Object{} : vk::test::sharedAs(kBook, role)));
    ledger().importBackup(fixture("gstr1/backup.json").toStdString());
    ledger().selectBook(kBook);
    window = std::make_unique<vk::test::Window>(*services);
  }
  GstDeskPage* openDesk() {
    vk::ui::showGstScreen(window->frame, services->ui);
    auto* desk = dynamic_cast<GstDeskPage*>(window->frame->topPage());
    if (!desk) qFatal("the GST desk is not shown");
    if (!QTest::qWaitFor([desk] { return !desk->busy() && desk->shown().has_value(); }))
      qFatal("the desk never showed its month");
    return desk;
  }
  static QStringList chipTexts(GstDeskPage* desk) {
    QStringList texts;
    for (QLabel* chip : child<QWidget>(desk, "gstr1Counts")->findChildren<QLabel*>())
      if (chip->objectName() == QLatin1String("countChip")) texts << chip->text();
    return texts;
  }
  // Presses the download button and gives back the file it saved.
  QByteArray download(GstDeskPage* desk, const char* button, const QString& fileName) {
    opener.opened.clear();
    child<QPushButton>(desk, button)->click();
    if (!QTest::qWaitFor([this] { return opener.opened.size() == 1; })) qFatal("nothing was saved");
    const QString path = opener.opened.front().toLocalFile();
    if (QFileInfo(path).fileName() != fileName) qFatal("saved as %s", qPrintable(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
  }
  std::string uidOf(const std::string& no) {
    for (const vk::Rec* bill : ledger().bills())
      if (bill->s("no") == no) return bill->uid;
    qFatal("no bill %s", no.c_str());
  }

 private slots:
  void initTestCase() {
    vk::ui::applyTheme(*qApp);
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");
  }
  void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
  void init() {
    services = std::make_unique<vk::test::Services>();
    services->ui.provide<vk::ui::FilePicker>(&picker);
    picker.path.reset();
  }
  void cleanup() {
    window.reset();
    services.reset();
  }

  void opensOnTheMonthBeingFiled_data() {
    QTest::addColumn<QString>("today");
    QTest::addColumn<QString>("month");
    QTest::newRow("11th: the month before") << "2024-03-11"
                                            << "2024-02";
    QTest::newRow("12th: this month") << "2024-03-12"
                                      << "2024-03";
    QTest::newRow("January: December before") << "2025-01-05"
                                              << "2024-12";
  }
  void opensOnTheMonthBeingFiled() {
    QFETCH(QString, today);
    QFETCH(QString, month);
    const vk::Date day = *vk::parseYmd(today.toStdString());
    QCOMPARE(QString::fromStdString(vk::ui::monthText(vk::ui::deskStartMonth(day))), month);
  }

  // The chips count the sections of the very file the button saves, and that file is what
  // `vantro-cli gstr1` writes for the month, with and without the IRN option.
  void countsAreThoseOfTheSavedReturn() {
    openGoldenShop();
    GstDeskPage* desk = openDesk();
    QCOMPARE(desk->month(), (GstMonthKey{2024, 3}));
    QCOMPARE(child<QLabel>(desk, "monthName")->text(), QString("March 2024"));

    struct Case {
      bool leaveOutIrn;
      const char* golden;
      QStringList chips;
    };
    const QStringList all{"B2B: 3",
                          "B2C large: 1",
                          "B2C small: 4",
                          "Credit notes (registered): 1",
                          "Credit notes (unregistered): 1",
                          "HSN rows: 9"};
    QStringList withoutIrn = all;
    withoutIrn[0] = "B2B: 2";
    for (const Case& c : {Case{true, "gstr1/march_leave_out_irn.json", withoutIrn},
                          Case{false, "gstr1/march.json", all}}) {
      auto* option = child<vk::ui::SwitchTile>(desk, "leaveOutIrn");
      QVERIFY(option->isVisible());
      QCOMPARE(option->accessibleName(), QString("Leave out bills that already have an IRN (1)"));
      if (option->isChecked() != c.leaveOutIrn) {
        option->click();
        QTRY_VERIFY(!desk->busy() && desk->shown()->leaveOutIrn == c.leaveOutIrn);
      }
      QCOMPARE(chipTexts(desk), c.chips);
      const QByteArray saved = download(desk, "downloadGstr1", "GSTR1_27AAAAA1111B1ZU_032024.json");
      QCOMPARE(saved.trimmed(), fixture(c.golden).trimmed());
      QCOMPARE(sectionCounts(QJsonDocument::fromJson(saved).object()), c.chips);
    }

    // The problems of the return, two of them, open on demand.
    auto* toggle = child<QAbstractButton>(desk, "problemsToggle");
    QCOMPARE(toggle->text(), QString("2 to fix first"));
    QVERIFY(!child<QLabel>(desk, "gstr1Problems")->isVisible());
    toggle->click();
    QCOMPARE(child<QLabel>(desk, "gstr1Problems")->text(),
             QString("• SHOP-10 · Loose item: HSN code is missing\n"
                     "• SHOP-10: The customer's GSTIN is not valid (27ABCDE1234F1Z9)"));
    QVERIFY(!child<QWidget>(desk, "gstr1Ready")->isVisible());
  }

  // A month with only a purchase still saves its (empty) return; a month without any bill
  // offers nothing to save. The arrows walk the calendar across the year.
  void monthsWithoutSalesAndTheArrows() {
    openGoldenShop();
    GstDeskPage* desk = openDesk();
    auto* previous = child<QAbstractButton>(desk, "previousMonth");
    previous->click();
    previous->click();
    QTRY_VERIFY(!desk->busy() && desk->shown()->month == (GstMonthKey{2024, 1}));
    QCOMPARE(child<QLabel>(desk, "monthName")->text(), QString("January 2024"));
    QVERIFY(child<QPushButton>(desk, "downloadGstr1")->isEnabled());
    QVERIFY(child<QWidget>(desk, "gstr1Ready")->isVisible());
    QVERIFY(!child<vk::ui::SwitchTile>(desk, "leaveOutIrn")->isVisible());
    QCOMPARE(download(desk, "downloadGstr1", "GSTR1_27AAAAA1111B1ZU_012024.json").trimmed(),
             fixture("gstr1/january.json").trimmed());

    previous->click();
    QTRY_VERIFY(!desk->busy() && desk->shown()->month == (GstMonthKey{2023, 12}));
    QCOMPARE(child<QLabel>(desk, "monthName")->text(), QString("December 2023"));
    QVERIFY(!child<QPushButton>(desk, "downloadGstr1")->isEnabled());
  }

  // The e-invoice list: a bill with problems shows its first one and stays out of the file; once
  // the profile and the customer are complete it is ready, shows its total and is in the file,
  // which is the one the command line writes for the month.
  void waitingBillsAndTheirFile() {
    const vk::test::Shop shop = vk::test::openShopWithBills(ledger());
    window = std::make_unique<vk::test::Window>(*services);
    GstDeskPage* desk = openDesk();
    QVERIFY(!child<QWidget>(desk, "profileCard")->isVisible());
    auto* list = child<vk::ui::ListView>(desk, "einvoicesList");
    QCOMPARE(list->model()->rowCount(), 2);
    QCOMPARE(child<QLabel>(desk, "einvoicesSummary")->text(),
             QString("2 B2B bills without an IRN · 0 ready"));
    QVERIFY(!child<QPushButton>(desk, "download_einvoices")->isEnabled());
    const QModelIndex first = list->model()->index(0, 0);
    QCOMPARE(first.data(Qt::DisplayRole).toString(), QString("INV-0002 · Anita Traders"));
    QVERIFY(!first.data(vk::ui::GstBillsModel::ReadyRole).toBool());
    const vk::Rec* invoice = ledger().get(uidOf("INV-0002"));
    QCOMPARE(first.data(vk::ui::GstBillsModel::SubtitleRole).toString(),
             QString::fromStdString(vk::einvoiceProblems(ledger(), *invoice).front()));

    vk::Object biz = *ledger().get("shop")->data.find("biz")->object();
    biz.set("address", "14 Laxmi Road");
    biz.set("pin", "411002");
    ledger().update("shop", vk::Object{{"biz", biz}});
    ledger().update(shop.anita, vk::Object{{"gstin", "29AABCA1234C1ZB"},
                                           {"address", "7 MG Road"},
                                           {"city", "Bengaluru"},
                                           {"pin", "560001"},
                                           {"state", "29"}});
    QTRY_VERIFY(!desk->busy() && desk->shown()->einvoices.ready > 0);
    std::vector<const vk::Rec*> ready;
    for (const vk::Rec* bill : {ledger().get(uidOf("INV-0002")), ledger().get(uidOf("CN-0001"))})
      if (vk::einvoiceProblems(ledger(), *bill).empty()) ready.push_back(bill);
    QVERIFY(!ready.empty());
    QCOMPARE(desk->shown()->einvoices.ready, std::int64_t(ready.size()));
    QCOMPARE(first.data(vk::ui::GstBillsModel::ReadyRole).toBool(),
             vk::einvoiceProblems(ledger(), *invoice).empty());
    QCOMPARE(child<QPushButton>(desk, "download_einvoices")->text(),
             QStringLiteral("Download e-invoice JSON (%1)").arg(ready.size()));
    const QByteArray saved =
        download(desk, "download_einvoices", "einvoice_27AAPFU0939F1ZV_032024.json");
    QCOMPARE(saved.toStdString(), vk::portalJson(vk::einvoiceJson(ledger(), ready)) + "\n");
  }

  // Without a GSTIN no file can go: the card leads to the business profile.
  void aMissingGstinLeadsToTheProfile() {
    vk::test::openShopWithBills(ledger(), "owner", true, false);
    window = std::make_unique<vk::test::Window>(*services);
    GstDeskPage* desk = openDesk();
    QVERIFY(child<QWidget>(desk, "profileCard")->isVisible());
    QCOMPARE(desk->shown()->gstr1.problems.front(),
             std::string("Your GSTIN is missing or not valid (Business profile)"));
    child<QAbstractButton>(desk, "addProfileCard")->click();
    QVERIFY(window->frame->topPage() != desk);
  }

  // The portal's result file chosen on the desk: the IRNs land on the bills by number, and the
  // numbers of no bill are named.
  void importedResultsPutTheIrnsOnTheBills() {
    openGoldenShop();
    GstDeskPage* desk = openDesk();
    const std::string irn(64, 'a');
    QTemporaryDir dir;
    const QString path = dir.filePath("results.json");
    {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(QStringLiteral("[{\"DocNo\": \"SHOP-10\", \"Irn\": \"%1\", \"AckNo\": "
                                "\"112410000000001\", \"AckDt\": \"2024-03-25 11:00:00\"},"
                                " {\"DocNo\": \"INV-0099\", \"Irn\": \"%2\"},"
                                " {\"DocNo\": \"INV-0100\", \"Irn\": \"%2\"}]")
                     .arg(QString::fromStdString(irn), QString(64, 'b'))
                     .toUtf8());
    }
    const std::string bill = uidOf("SHOP-10");
    QVERIFY(ledger().get(bill)->s("irn").empty());

    picker.path.reset();  // cancelled: nothing happens
    child<QPushButton>(desk, "importResults")->click();
    QCOMPARE(picker.extensionsAsked, (QStringList{"json", "csv", "txt"}));
    QVERIFY(ledger().get(bill)->s("irn").empty());

    picker.path = path;
    child<QPushButton>(desk, "importResults")->click();
    QTRY_COMPARE(ledger().get(bill)->s("irn"), irn);
    QCOMPARE(ledger().get(bill)->s("ack_no"), std::string("112410000000001"));
    QCOMPARE(window->frame->notice()->text(),
             QString("IRN: 1 · E-way bills: 0 · Not found: INV-0099, INV-0100"));
    // The desk follows: the bill now counts among those with an IRN.
    QTRY_VERIFY(!desk->busy() && desk->shown()->gstr1.skippedIrn == 2);

    desk->importText("nothing here");
    QCOMPARE(window->frame->notice()->text(),
             QString("Nothing to import in that file — it needs a bill number column with IRN "
                     "or e-way bill numbers."));
  }

  void aViewerCannotImport() {
    openGoldenShop("viewer");
    GstDeskPage* desk = openDesk();
    QVERIFY(!child<QPushButton>(desk, "importResults")->isVisible());
    // Reading the portal's numbers changes bills: not in a viewer's hands, even if asked.
    desk->importText("DocNo,IRN\nSHOP-10," + std::string(64, 'c') + "\n");
    QVERIFY(ledger().get(uidOf("SHOP-10"))->s("irn").empty());
    QVERIFY(child<QPushButton>(desk, "downloadGstr1")->isEnabled());
  }

  // The desk with problems, at the top and further down.
  void pictures() {
    openGoldenShop();
    GstDeskPage* desk = openDesk();
    child<QAbstractButton>(desk, "problemsToggle")->click();
    vk::test::screenshot(window->root.get(), "gst_desk");
    auto* scroll = child<QScrollArea>(desk, "gstScroll");
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    vk::test::screenshot(window->root.get(), "gst_desk_lower");
  }
};

QTEST_MAIN(GstScreenTest)
#include "gst_screen_test.moc"
