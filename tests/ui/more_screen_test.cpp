// The More tab over a real store: which tiles each book and role shows (a viewer gets none that
// writes), the business profile reached from its tile with the GSTIN checked as it is typed,
// the import of backups and customer lists (a backup that breaks off keeps and reports what it
// took), the PIN set and removed from its tile, and deleting a book with its undo.
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>

#include "fixture.h"
#include "screenshot.h"
#include "ui/frame/notice.h"
#include "ui/frame/overlay.h"
#include "ui/frame/page.h"
#include "ui/screens/file_picker.h"
#include "ui/screens/home_shell.h"
#include "ui/screens/more_screen.h"
#include "ui/widgets/form_field.h"
#include "ui/widgets/pin_pad.h"

using vk::test::child;
using vk::ui::MoreTile;

namespace {

// Hands the screen the file a test chose, a moment later as the system dialog would.
class FakePicker : public vk::ui::FilePicker {
 public:
  // The file the next pick hands back; std::nullopt plays a cancelled dialog. init() resets it
  // with a fresh FakePicker, so one test's choice never reaches the next.
  std::optional<QString> next;
  // The extensions of the most recent request, so a test can check which kinds of file a tile asks
  // for.
  QStringList askedFor;
  void pickFile(QWidget*, const QString&, const QStringList& extensions,
                std::function<void(std::optional<QString>)> done) override {
    askedFor = extensions;
    // `next` is copied into the lambda when pickFile is called, so changing it afterwards does not
    // change this pick. The zero-delay timer answers only once the event loop runs, which is why
    // the tests wait with QTRY_COMPARE or qWait after the click.
    QTimer::singleShot(0, [done = std::move(done), file = next] { done(file); });
  }
};

// Stands in for the application the desktop would open a saved file with.
class FileCatcher : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> opened;
  // With a handler set for the "file" scheme, QDesktopServices::openUrl on a local file calls
  // open() here instead of starting a desktop program. The destructor unsets it, so the handler
  // does not outlive the catcher.
  FileCatcher() { QDesktopServices::setUrlHandler("file", this, "open"); }
  ~FileCatcher() override { QDesktopServices::unsetUrlHandler("file"); }

 public slots:
  // It must be a slot, because setUrlHandler calls it by its name "open".
  void open(const QUrl& url) { opened << url; }
};

// The uids of the shop and of the personal book that open() adds when `twoBooks` is set.
const char* const kShop = "shop";
const char* const kHome = "home";

// A party record as a backup file carries it.
QByteArray partyJson(const char* uid, const char* name) {
  // The book is "shop", the same as kShop, so imported parties land in the open book; "del" false
  // makes a live record.
  return QStringLiteral(R"({"k":"party","uid":"%1","book":"shop","ts":5,"del":false,)"
                        R"("data":{"name":"%2","type":"customer"}})")
      .arg(QLatin1String(uid), QLatin1String(name))
      .toUtf8();
}

}  // namespace

// init() gives each test function new Services, and open() builds the window over them, so no
// store or screen state carries from one test to the next.
class MoreScreenTest : public QObject {
  Q_OBJECT

  std::unique_ptr<vk::test::Services> services;
  // Built from `services`, so cleanup() resets it first.
  std::unique_ptr<vk::test::Window> window;
  FakePicker picker;
  // One temporary folder for the whole run. It holds the files handed to the picker and is set as
  // HOME, so saved backups appear under it.
  QTemporaryDir folder;

  vk::Ledger& ledger() const { return services->ledger; }

  // The shop (and with `twoBooks` a personal khata), shared in `role` unless it is "owner".
  void open(const QString& role = "owner", bool twoBooks = false, const char* kind = "business",
            const char* currency = "INR") {
    // The shop comes first and is made current by documentWith's second argument; the personal
    // book only joins it.
    std::vector<vk::Rec> books{vk::test::bookRec(kShop, "Sharma General Store", kind, currency)};
    if (twoBooks) books.push_back(vk::test::bookRec(kHome, "Family loans", "personal", "INR"));
    ledger().adopt(vk::test::documentWith(
        std::move(books), kShop,
        role == "owner" ? vk::Object{} : vk::test::sharedAs(kShop, role.toStdString())));
    // The two parties every test starts with. Only Asha's call passes the extra 400000, and the
    // Collect dues subtitle checked below counts exactly one party.
    ledger().addParty("Asha Kulkarni", "9876543210", "customer", {}, 400000);
    ledger().addParty("Ravi Wholesale", "9123456780", "supplier");
    // The fake picker is provided before the window is built over these services.
    services->ui.provide<vk::ui::FilePicker>(&picker);
    window = std::make_unique<vk::test::Window>(*services);
    showMore();
  }
  // The last tab, whichever place it has in this book.
  void showMore() {
    // A failed QVERIFY returns only from this helper, so the caller goes on and fails at its own
    // checks.
    auto* shell = dynamic_cast<vk::ui::HomeShell*>(window->gate()->pageWidget());
    QVERIFY(shell);
    // Tries tab 4 and then each lower tab, stopping as soon as the current page is the More
    // screen. A book with fewer tabs has More in an earlier place; the personal book has no fifth
    // place.
    for (int tab = 4; tab >= 0 && !more(); --tab) shell->selectTab(tab);
    QVERIFY(more());
  }
  vk::ui::MoreScreen* more() const {
    auto* shell = dynamic_cast<vk::ui::HomeShell*>(window->gate()->pageWidget());
    // Null when the gate shows no HomeShell or the current tab holds another page.
    return shell ? dynamic_cast<vk::ui::MoreScreen*>(shell->currentPage()) : nullptr;
  }
  QStringList titles() const {
    QStringList shown;
    // This model takes index(row) with no column.
    for (int row = 0; row < more()->model()->rowCount(); ++row)
      shown << more()->model()->index(row).data().toString();
    return shown;
  }
  QModelIndex tile(MoreTile tile) const {
    // rowOf gives -1 for a tile this book and role do not show; the index is then invalid, which
    // click() checks.
    return more()->model()->index(more()->model()->rowOf(tile));
  }
  // A click on the tile, where the user would click.
  void click(MoreTile which) {
    // An invalid index means the tile is not shown, and the click is not tried.
    const QModelIndex index = tile(which);
    QVERIFY(index.isValid());
    // Lower tiles can lie outside the viewport; scrolling first puts visualRect's centre inside
    // it.
    more()->list()->scrollTo(index);
    QCoreApplication::processEvents();  // the view lays its rows out again before it scrolls
    QTest::mouseClick(more()->list()->viewport(), Qt::LeftButton, {},
                      more()->list()->visualRect(index).center());
  }
  QString notice() const { return window->frame->notice()->text(); }
  void savePicture(const QString& name) const { vk::test::screenshot(window->root.get(), name); }
  QString fileWith(const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    // A short write would hand the import a different file than the test meant, so any failure
    // ends the run.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qFatal("no file");
    return path;
  }

 private slots:
  void initTestCase() {
    vk::ui::applyTheme(*qApp);
    // Files are saved under a fresh home.
    qputenv("HOME", folder.path().toUtf8());
    // The config folder is moved under the temporary folder as well, so settings written during
    // the run stay out of the real user's config.
    qputenv("XDG_CONFIG_HOME", (folder.path() + "/.config").toUtf8());
  }
  void init() {
    services = std::make_unique<vk::test::Services>();
    // `picker` is a member that outlives each test, so assigning a fresh one clears `next` and
    // `askedFor`.
    picker = FakePicker();
  }
  void cleanup() {
    // The window goes before the services it was built from.
    window.reset();
    services.reset();
  }

  void tilesFollowTheBookAndTheRole_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<bool>("twoBooks");
    QTest::addColumn<QStringList>("tiles");
    // The titles as the screen shows them; each row below lists its expected tiles in list order.
    const QString dues = "Collect dues", profile = "Business profile",
                  gst = "GST returns & e-invoices", portal = "Portal results",
                  printer = "Receipt printer", pin = "App lock (PIN)", backup = "Full backup file",
                  import = "Import", add = "Add a book", remove = "Delete this book";
    // With only one book there is no Delete this book tile, even for the owner.
    QTest::newRow("owner of one book: nothing to delete")
        << "owner"
        << "business"
        << "INR" << false
        << QStringList{dues, profile, gst, portal, printer, pin, backup, import, add};
    QTest::newRow("owner of two books")
        << "owner"
        << "business"
        << "INR" << true
        << QStringList{dues, profile, gst, portal, printer, pin, backup, import, add, remove};
    // With two books a manager sees the same tiles as an owner with one book: the deletion is
    // missing.
    QTest::newRow("manager: the profile, not the deletion")
        << "manager"
        << "business"
        << "INR" << true
        << QStringList{dues, profile, gst, portal, printer, pin, backup, import, add};
    QTest::newRow("staff: neither the profile nor GST")
        << "staff"
        << "business"
        << "INR" << true << QStringList{dues, printer, pin, backup, import, add};
    // Against the manager, a viewer loses the profile and Import but keeps GST.
    QTest::newRow("viewer: nothing that writes into the book")
        << "viewer"
        << "business"
        << "INR" << true << QStringList{dues, gst, printer, pin, backup, add};
    // A personal book shows "Khata details" where a business shows its profile.
    QTest::newRow("personal khata: no GST, no printer")
        << "owner"
        << "personal"
        << "INR" << false << QStringList{dues, "Khata details", pin, backup, import, add};
    // A currency other than INR drops both GST and Portal results.
    QTest::newRow("business in dollars: no GST")
        << "owner"
        << "business"
        << "USD" << false << QStringList{dues, profile, printer, pin, backup, import, add};
  }
  void tilesFollowTheBookAndTheRole() {
    QFETCH(QString, role);
    QFETCH(QString, kind);
    QFETCH(QString, currency);
    QFETCH(bool, twoBooks);
    QFETCH(QStringList, tiles);
    open(role, twoBooks, qPrintable(kind), qPrintable(currency));
    QCOMPARE(titles(), tiles);
    // The same subtitle is expected for every row, whatever the role.
    QCOMPARE(tile(MoreTile::CollectDues).data(vk::ui::MoreTilesModel::SubtitleRole).toString(),
             QString("1 owe you · remind them one by one"));
    QCOMPARE(child<QLabel>(more(), "productMark")->text(), QString("Vantro Kuvi · ZURO"));
    // The delete tile exists only for the owner with two books, and its subtitle names the current
    // book.
    if (twoBooks && role == "owner")
      QCOMPARE(tile(MoreTile::DeleteBook).data(vk::ui::MoreTilesModel::SubtitleRole).toString(),
               QString("Sharma General Store"));
  }

  void theProfileChecksTheGstinAsTypedAndSavesItsState() {
    open();
    click(MoreTile::Profile);
    QWidget* page = window->frame->topPage();
    QCOMPARE(page->objectName(), QString("bookScreen"));
    auto* gstin = child<QLineEdit>(page, "gstinField");
    auto* check = child<vk::ui::ErrorLine>(page, "gstinCheck");
    const QString wrongCheck = "That GSTIN does not look right — 15 characters, check each one";

    // Nothing is said while the number is still being typed; at 15 characters the check
    // character is wrong, and saving is refused without writing.
    QTest::keyClicks(gstin, "07aaaaa1111b2z");
    // Fourteen characters typed: no error yet.
    QCOMPARE(check->error(), QString());
    QTest::keyClicks(gstin, "3");
    // The fifteenth character starts the check; "3" is the wrong last character.
    QCOMPARE(check->error(), wrongCheck);
    // The book record's ts before saving; if it is unchanged afterwards, nothing was written.
    const std::int64_t ts = ledger().get(kShop)->ts;
    QTest::mouseClick(child<QAbstractButton>(page, "saveButton"), Qt::LeftButton);
    // The profile page still on top shows that the save was refused.
    QCOMPARE(window->frame->topPage(), page);
    QCOMPARE(child<vk::ui::ErrorLine>(page, "errorText")->error(), wrongCheck);
    QCOMPARE(ledger().get(kShop)->ts, ts);

    // The right check character clears the line; the GSTIN is saved with the state it names.
    gstin->backspace();
    // "v" typed in lower case; the saved value below is upper case.
    QTest::keyClicks(gstin, "v");
    QCOMPARE(check->error(), QString());
    QTest::mouseClick(child<QAbstractButton>(page, "saveButton"), Qt::LeftButton);
    QVERIFY(window->frame->topPage() != page);
    const vk::Value* biz = ledger().get(kShop)->data.find("biz");
    QVERIFY(biz && biz->object());
    // The GSTIN is stored under "biz" in upper case, whatever case was typed.
    QCOMPARE(vk::textOf(*biz->object(), "gstin"), std::string("07AAAAA1111B2ZV"));
    // "07" is the GSTIN's first two characters, stored as the state.
    QCOMPARE(vk::textOf(*biz->object(), "state"), std::string("07"));
  }

  void importsReadBackupsAndCustomerLists_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("taken");  // uids or party names now in the book
    // Two complete party records joined by a comma, reused by the backup rows.
    const QByteArray good = partyJson("impaaaaaaaaaaaa1", "Gita Stores") + "," +
                            partyJson("impaaaaaaaaaaaa2", "Hari Traders");
    // The extension is recognised in capitals, and the "app" field may be present.
    QTest::newRow("backup, the name in capitals")
        << "BACKUP.JSON" << QByteArray(R"({"app":"vantro-kuvi","recs":[)" + good + "]}")
        << "Imported: 2" << QStringList{"impaaaaaaaaaaaa1", "impaaaaaaaaaaaa2"};
    // A third record with only "k" follows the two good ones; the two are kept and the notice adds
    // a sentence about the rest.
    QTest::newRow("backup that breaks off: what came before stays, and is reported")
        << "backup.json" << QByteArray(R"({"recs":[)" + good + R"(,{"k":"party"}]})")
        << "Imported: 2 — the rest of that file could not be read."
        << QStringList{"impaaaaaaaaaaaa1", "impaaaaaaaaaaaa2"};
    // The first record cannot be read, so nothing is taken.
    QTest::newRow("backup that breaks at once")
        << "backup.json" << QByteArray(R"({"recs":[{"uid":"x"}]})")
        << "That file could not be read." << QStringList{};
    // A .json name is read as a backup, so CSV text inside it fails.
    QTest::newRow("not JSON at all") << "backup.json" << QByteArray("name,phone\nGita,1\n")
                                     << "That file could not be read." << QStringList{};
    // A header line and two rows; "Hari" with empty phone, type and balance is still taken.
    QTest::newRow("customers, whatever the file is called")
        << "customers.txt"
        << QByteArray("Name,Phone,Type,Balance\nGita Stores,98450,customer,250\nHari,,,\n")
        << "Imported: 2" << QStringList{"Gita Stores", "Hari"};
    // 11 is the length with the NUL byte in the middle, which a plain const char* constructor
    // would stop at.
    QTest::newRow("customers in a binary file") << "customers.csv" << QByteArray("Gita\0Stores", 11)
                                                << "That file could not be read." << QStringList{};
  }
  void importsReadBackupsAndCustomerLists() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QFETCH(QStringList, taken);
    open();
    // Counted after open(), which has already added two parties.
    const std::size_t partiesBefore = ledger().parties().size();
    picker.next = fileWith(name, bytes);
    click(MoreTile::Import);
    QTRY_COMPARE(notice(), shown);
    // The Import tile asks for json and csv, in that order.
    QCOMPARE(picker.askedFor, QStringList({"json", "csv"}));
    // Failed files add no party; a broken-off backup adds exactly its good records.
    QCOMPARE(ledger().parties().size(), partiesBefore + std::size_t(taken.size()));
    for (const QString& uidOrName : taken) {
      bool found = false;
      for (const vk::Rec* party : ledger().parties())
        found |=
            party->uid == uidOrName.toStdString() || party->s("name") == uidOrName.toStdString();
      QVERIFY2(found, qPrintable(uidOrName));
    }
  }

  void aCancelledPickImportsNothing() {
    open();
    const std::size_t records = ledger().size();
    picker.next = std::nullopt;
    click(MoreTile::Import);
    // The fake answers on a zero timer; waiting 50 ms lets the empty answer arrive before the
    // store is checked.
    QTest::qWait(50);
    QCOMPARE(ledger().size(), records);
    // A cancelled pick shows no notice at all.
    QCOMPARE(notice(), QString());
  }

  void theBackupFileHoldsEveryBookUnderTodaysDate() {
    open("owner", true);
    // Installed before the click, so the saved file's URL comes here.
    FileCatcher catcher;
    click(MoreTile::BackupFile);
    // HOME is the temporary folder; the date in the name is the test clock's day.
    const QString path =
        folder.path() + "/Documents/Vantro Kuvi/vantro-kuvi-backup-2024-03-20.json";
    QTRY_COMPARE(notice(), "Backup saved: " + path);
    QCOMPARE(catcher.opened, QList<QUrl>({QUrl::fromLocalFile(path)}));
    // Read back into an empty store, it gives every record of both books.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A second, empty store on the same clock and scheduler.
    vk::Ledger other(services->clock, services->scheduler, nullptr);
    const vk::ImportResult result = other.importBackup(file.readAll().toStdString());
    QVERIFY(!result.failed);
    // Every record of the first store is taken: both books, their parties and anything else it
    // holds.
    QCOMPARE(std::size_t(result.taken), ledger().size());
    QCOMPARE(other.books().size(), std::size_t(2));
  }

  void thePinIsSetAndRemovedFromItsTile() {
    open();
    // Both lambdas read the tile again each time, so they see the model after each change.
    const auto subtitle = [this] {
      return tile(MoreTile::AppLock).data(vk::ui::MoreTilesModel::SubtitleRole).toString();
    };
    const auto switched = [this] {
      return tile(MoreTile::AppLock).data(vk::ui::MoreTilesModel::SwitchRole).toBool();
    };
    QCOMPARE(subtitle(), QString("Off"));
    QVERIFY(!switched());

    click(MoreTile::AppLock);
    vk::ui::Overlay* dialog = window->frame->topOverlay();
    QVERIFY(dialog);
    QCOMPARE(dialog->objectName(), QString("pinDialog"));
    auto* pad = child<vk::ui::PinPad>(dialog, "pinPad");
    QTest::keyClicks(pad, "2580");
    // The pad asks for the same four digits a second time before the PIN is set.
    QTRY_COMPARE(pad->title(), QString("Enter the PIN again"));
    QTest::keyClicks(pad, "2580");
    QTRY_COMPARE(notice(), QString("App lock is on"));
    // The PIN is set: 2580 opens the lock and any other PIN does not.
    QVERIFY(services->lock.check("2580") && !services->lock.check("0000"));
    QCOMPARE(subtitle(), QString("On"));
    QVERIFY(switched());
    // Setting a PIN does not lock the program that is running.
    QVERIFY(!services->lock.locked());

    // Off at once, without asking for the PIN: the user is inside the unlocked program.
    click(MoreTile::AppLock);
    // The second click opens no dialog.
    QCOMPARE(window->frame->overlayCount(), 0);
    QVERIFY(!services->lock.hasPin());
    // Removing the PIN also removes its stored pref.
    QVERIFY(!services->prefs.texts.count(vk::AppLock::kPrefsKey));
    QCOMPARE(notice(), QString("App lock is off"));
    QCOMPARE(subtitle(), QString("Off"));
  }

  void aCancelledPinDialogLeavesTheLockOff() {
    open();
    click(MoreTile::AppLock);
    QVERIFY(window->frame->topOverlay());
    QTest::mouseClick(child<QAbstractButton>(window->frame->topOverlay(), "cancelButton"),
                      Qt::LeftButton);
    // The dialog closes by way of the event loop, hence the wait.
    QTRY_COMPARE(window->frame->overlayCount(), 0);
    QVERIFY(!services->lock.hasPin());
    QCOMPARE(notice(), QString());
  }

  void deletingTheBookAsksFirstAndCanBeUndone() {
    open("owner", true);
    // Asha Kulkarni, the first party open() adds.
    const std::string asha = ledger().parties().front()->uid;
    click(MoreTile::DeleteBook);
    vk::ui::Overlay* dialog = window->frame->topOverlay();
    QVERIFY(dialog);
    QVERIFY(
        child<QLabel>(dialog, "confirmText")
            ->text()
            .contains("Sharma General Store — every customer and entry in it will be deleted."));
    // Cancel keeps everything.
    QTest::mouseClick(child<QAbstractButton>(dialog, "cancelButton"), Qt::LeftButton);
    // Cancelling closes the dialog once the event loop runs.
    QTRY_COMPARE(window->frame->overlayCount(), 0);
    QVERIFY(!ledger().get(kShop)->del);

    click(MoreTile::DeleteBook);
    // The tabs of the personal book that becomes current have no fifth place: the shell goes
    // to the first tab, and the More screen stays behind it.
    QPointer<vk::ui::MoreScreen> screen = more();
    QTest::mouseClick(child<QAbstractButton>(window->frame->topOverlay(), "confirmButton"),
                      Qt::LeftButton);
    // The book and its party are marked deleted, not removed, so get() still finds them.
    QVERIFY(ledger().get(kShop)->del);
    QVERIFY(ledger().get(asha)->del);
    // The other book becomes current.
    QCOMPARE(ledger().cur(), std::optional<std::string>(kHome));
    QCOMPARE(notice(), QString("Sharma General Store deleted"));
    // The last book cannot be deleted: back on the More tab, its tile is gone.
    QVERIFY(screen && !screen->isVisible());
    // Looks for the More screen again from tab 4 down.
    showMore();
    // The same screen object is reused for the new book.
    QCOMPARE(more(), screen.data());
    QCOMPARE(more()->model()->rowOf(MoreTile::DeleteBook), -1);

    // The notice's action button undoes the deletion: book, party and current book all come back.
    QTest::mouseClick(window->frame->notice()->actionButton(), Qt::LeftButton);
    QVERIFY(!ledger().get(kShop)->del);
    QVERIFY(!ledger().get(asha)->del);
    QCOMPARE(ledger().cur(), std::optional<std::string>(kShop));
  }

  void portalResultsGoOntoTheBills() {
    open();
    // One row whose document number matches no bill in the book.
    picker.next = fileWith("results.csv", "Doc No,IRN\nINV-0099,abc\n");
    click(MoreTile::PortalResults);
    // Nothing matched: both counts are zero and the unmatched number is listed.
    QTRY_COMPARE(notice(), QString("IRN: 0 · E-way bills: 0 · Not found: INV-0099"));
    // Unlike Import, this tile also accepts txt files.
    QCOMPARE(picker.askedFor, QStringList({"json", "csv", "txt"}));
  }

  // Pictures at 1280 × 800 for looking at, in English and Hindi.
  void pictures() {
    open("owner", true);
    savePicture("more-screen");
    click(MoreTile::Profile);
    auto* gstin = child<QLineEdit>(window->frame->topPage(), "gstinField");
    QTest::keyClicks(gstin, "07aaaaa1111b2z3");
    // The 200 px vertical margin keeps the field and what lies below it in the picture.
    child<QScrollArea>(window->frame->topPage(), "bookScroll")->ensureWidgetVisible(gstin, 0, 200);
    savePicture("business-profile");
    // Everything is rebuilt so that the language, set before open(), applies from the first
    // screen.
    cleanup();
    init();
    services->translator.setLang("hi");
    open("owner", true);
    savePicture("more-screen-hi");
  }
};

QTEST_MAIN(MoreScreenTest)
#include "more_screen_test.moc"
