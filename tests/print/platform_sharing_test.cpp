// Handing links, texts and files to the desktop, and sending to printers over the link: only
// the links this program builds are opened, saved files are whole or untouched, and a send
// reports success only when every byte went to the printer the user chose.
#include <sys/resource.h>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <csignal>

#include "core/base/files.h"
#include "fake_printer_link.h"
#include "platform/bluetooth_printing.h"
#include "platform/links.h"
#include "platform/qt_bluetooth_link.h"
#include "platform/saved_files.h"

using namespace vk;

// Stands in for the applications the desktop would start: records what it was asked to open.
class Opener : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> opened;

 public slots:
  void open(const QUrl& url) { opened << url; }
};

namespace {

template <typename T>
T resultOf(QFuture<T> future) {
  if (!QTest::qWaitFor([&] { return future.isFinished(); }, 5000)) qFatal("no answer in time");
  return future.result();
}

QByteArray contentOf(const QString& path) {
  return QByteArray::fromStdString(readFile(path.toStdString()).value_or("<missing>"));
}

// Writes larger than the limit fail part-way through, as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved_); }

 private:
  rlimit saved_{};
};

}  // namespace

class SharingTest : public QObject {
  Q_OBJECT

 private:
  Opener opener;
  QTemporaryDir home;
  const QStringList schemes{"https",      "http", "upi",         "sms", "tel",   "file",
                            "javascript", "c",    "ms-settings", "smb", "mailto"};

 private slots:
  void initTestCase() {
    for (const QString& scheme : schemes) QDesktopServices::setUrlHandler(scheme, &opener, "open");
    // The documents folder of a user whose home is a fresh folder.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
  }
  void cleanupTestCase() {
    for (const QString& scheme : schemes) QDesktopServices::unsetUrlHandler(scheme);
  }
  void init() { opener.opened.clear(); }

  void linksThisProgramBuildsAreOpenedAsTheyAre_data() {
    QTest::addColumn<QString>("link");
    QTest::newRow("whatsapp") << "https://wa.me/919876543210?text=Namaste%20Ravi%2C%0A%E2%82%B9500";
    QTest::newRow("web") << "http://example.com/help";
    QTest::newRow("upi") << "upi://pay?pa=shop%40upi&pn&am=12.50&cu=INR&tn=Vantro";
    QTest::newRow("sms") << "sms:9876543210?body=Pay+%E2%82%B95+now%21";
    QTest::newRow("tel alone") << "tel:";
  }
  void linksThisProgramBuildsAreOpenedAsTheyAre() {
    QFETCH(QString, link);
    QVERIFY(openUrl(link));
    QCOMPARE(opener.opened.size(), 1);
    QCOMPARE(opener.opened[0].toString(QUrl::FullyEncoded), link);
  }

  void anythingElseIsRefusedUnopened_data() {
    QTest::addColumn<QString>("link");
    QTest::newRow("file url") << "file:///etc/passwd";
    QTest::newRow("unix program") << "/usr/bin/xcalc";
    QTest::newRow("windows program") << "C:\\Windows\\System32\\calc.exe";
    QTest::newRow("windows share") << "\\\\server\\share\\run.exe";
    QTest::newRow("script") << "javascript:alert(1)";
    QTest::newRow("settings") << "ms-settings:windowsupdate";
    QTest::newRow("smb") << "smb://server/share";
    QTest::newRow("mail") << "mailto:a@b.c";
    QTest::newRow("web link without a site") << "http:/etc/passwd";
    QTest::newRow("empty") << "";
    QTest::newRow("not a uri") << "hello there";
  }
  void anythingElseIsRefusedUnopened() {
    QFETCH(QString, link);
    QVERIFY(!openUrl(link));
    QCOMPARE(opener.opened.size(), 0);
  }

  void whatsappSmsAndCallOpenTheirLinks() {
    QVERIFY(whatsapp("+91 98765 43210", "Hi Ravi,\nPay ₹5", "INR"));
    QVERIFY(sms("98765 43210", "Pay ₹5 to a@b"));
    QVERIFY(call(""));
    QCOMPARE(opener.opened.size(), 3);
    QCOMPARE(opener.opened[0].toString(QUrl::FullyEncoded),
             "https://wa.me/919876543210?text=Hi%20Ravi%2C%0APay%20%E2%82%B95");
    QCOMPARE(opener.opened[1].toString(QUrl::FullyEncoded),
             "sms:9876543210?body=Pay+%E2%82%B95+to+a%40b");
    QCOMPARE(opener.opened[2].toString(QUrl::FullyEncoded), "tel:");
  }

  void sharedTextGoesToTheClipboardWithANotice() {
    const auto notice = shareText("Namaste Ravi, ₹500.00 is due.");
    QVERIFY(notice && !notice->isEmpty());
    QCOMPARE(QGuiApplication::clipboard()->text(), "Namaste Ravi, ₹500.00 is due.");
  }

  void writeFileMakesTheFoldersAndReplacesTheFile() {
    QTemporaryDir dir;
    const QString path = dir.path() + "/a/b/INV-1.pdf";
    SavedFile saved = resultOf(writeFile(path, "first"));
    QVERIFY2(saved.ok(), qPrintable(saved.error));
    QCOMPARE(saved.path, path);
    saved = resultOf(writeFile(path, "second, longer"));
    QVERIFY(saved.ok());
    QCOMPARE(contentOf(path), "second, longer");
  }

  // A write that fails half-way (here: the disk is full after 4 KB) leaves the old file as it
  // was and no half-written file beside it.
  void aFailedWriteLeavesTheOldFileWhole() {
    QTemporaryDir dir;
    const QString path = dir.path() + "/statement.pdf";
    QVERIFY(resultOf(writeFile(path, "the old statement")).ok());
    SavedFile saved;
    {
      FileSizeLimit full(4096);
      saved = resultOf(writeFile(path, QByteArray(64 * 1024, 'x')));
    }
    QVERIFY(!saved.ok());
    QCOMPARE(contentOf(path), "the old statement");
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"statement.pdf"});
  }

  void sharedFilesLandInTheDocumentsFolderAndAreOpened() {
    const QString folder = QDir::toNativeSeparators(home.path() + "/Documents/Vantro Kuvi");
    QCOMPARE(documentsFolder(), std::optional<QString>(folder));

    const auto path = resultOf(shareFile("%PDF-1.4 invoice", "INV-0007.pdf"));
    QCOMPARE(path, std::optional<QString>(folder + QDir::separator() + "INV-0007.pdf"));
    QCOMPARE(contentOf(*path), "%PDF-1.4 invoice");
    QCOMPARE(opener.opened, QList<QUrl>{QUrl::fromLocalFile(*path)});
  }

  // Bill numbers come typed by people and through sync: they name a file in the folder,
  // never a place elsewhere.
  void fileNamesStayInsideTheFolder_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("saved");
    QTest::newRow("financial year") << "INV/24-25/7.pdf"
                                    << "INV-24-25-7.pdf";
    QTest::newRow("climbing out") << "../../.bashrc"
                                  << "..-..-.bashrc";
    QTest::newRow("windows path") << "C:\\x\\bill?.pdf"
                                  << "C--x-bill-.pdf";
    QTest::newRow("dots only") << ".."
                               << "file";
    QTest::newRow("control characters") << QString("a\nb.csv") << "a-b.csv";
  }
  void fileNamesStayInsideTheFolder() {
    QFETCH(QString, name);
    QFETCH(QString, saved);
    QCOMPARE(safeFileName(name), saved);
    const auto path = resultOf(shareFile("x", name));
    QVERIFY(path);
    QCOMPARE(QFileInfo(*path).dir().dirName(), "Vantro Kuvi");
    QCOMPARE(QFileInfo(*path).fileName(), saved);
  }

  void aFileThatCannotBeSavedIsNotOpened() {
    // A file stands where the folder should be made.
    QTemporaryDir other;
    qputenv("HOME", other.path().toUtf8());
    QVERIFY(QDir(other.path()).mkpath("Documents"));
    QFile blocker(other.path() + "/Documents/Vantro Kuvi");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const auto path = resultOf(shareFile("x", "INV-1.pdf"));
    qputenv("HOME", home.path().toUtf8());
    QCOMPARE(path, std::optional<QString>());
    QCOMPARE(opener.opened.size(), 0);
  }

  // --- Sending to printers over the link ---------------------------------------------------

  void aSendConnectsThenWritesEveryByte() {
    test::FakePrinterLink link;
    link.reachable = {"AA:BB:CC:00:00:01"};
    QVERIFY(resultOf(btSend(link, "AA:BB:CC:00:00:01", "receipt")));
    QCOMPARE(link.connects, QStringList{"AA:BB:CC:00:00:01"});
    QCOMPARE(link.received, QList<QByteArray>{"receipt"});

    // The connection stays open for the next receipt, whatever the address's letter case.
    QVERIFY(resultOf(btSend(link, "aa:bb:cc:00:00:01", "second")));
    QCOMPARE(link.connects.size(), 1);
    QCOMPARE(link.received.size(), 2);
  }

  void aPrinterThatDoesNotAnswerGetsNothing() {
    test::FakePrinterLink link;
    QVERIFY(!resultOf(btSend(link, "AA:BB:CC:00:00:01", "receipt")));
    QCOMPARE(link.received.size(), 0);
  }

  void aWriteThatStopsHalfWayIsAFailure() {
    test::FakePrinterLink link;
    link.reachable = {"AA:BB:CC:00:00:01"};
    link.stopAfterBytes = 3;
    QVERIFY(!resultOf(btSend(link, "AA:BB:CC:00:00:01", "receipt")));
    QCOMPARE(link.received, QList<QByteArray>{"rec"});
  }

  // A connection left open to the old printer is closed when the user has chosen another:
  // the receipt comes out of the printer they chose.
  void aChangedPrinterGetsTheNextReceipt() {
    test::FakePrinterLink link;
    link.reachable = {"AA:AA:AA:AA:AA:AA", "BB:BB:BB:BB:BB:BB"};
    link.leaveOpen("AA:AA:AA:AA:AA:AA");
    QVERIFY(resultOf(btSend(link, "BB:BB:BB:BB:BB:BB", "receipt")));
    QCOMPARE(link.closes, 1);
    QCOMPARE(link.receivedBy, QStringList{"BB:BB:BB:BB:BB:BB"});
  }

  void printersAreListedByNameOrAddress() {
    test::FakePrinterLink link;
    link.listed = QList<BtPrinter>{{"MPT-II", "AA:AA:AA:AA:AA:AA"}, {"  ", "BB:BB:BB:BB:BB:BB"}};
    const QList<BtPrinter> expected{{"MPT-II", "AA:AA:AA:AA:AA:AA"},
                                    {"BB:BB:BB:BB:BB:BB", "BB:BB:BB:BB:BB:BB"}};
    QCOMPARE(resultOf(btPaired(link)), std::optional(expected));
    QCOMPARE(resultOf(pairedPrinters(link)), expected);

    link.listed.reset();  // the search failed
    QCOMPARE(resultOf(btPaired(link)), std::optional<QList<BtPrinter>>());
    QCOMPARE(resultOf(pairedPrinters(link)), QList<BtPrinter>());

    link.powered = false;
    QCOMPARE(resultOf(bluetoothOn(link)), false);
  }

  // The real link on a machine without a Bluetooth adapter: every question is answered, and
  // answered with no.
  void theSystemLinkWithoutAnAdapterSaysNo() {
    QtBluetoothLink link;
    if (resultOf(link.poweredOn())) QSKIP("this machine has Bluetooth switched on");
    QCOMPARE(resultOf(bluetoothOn(link)), false);
    QCOMPARE(resultOf(pairedPrinters(link)), QList<BtPrinter>());
    QCOMPARE(resultOf(btSend(link, "not an address", "x")), false);
    QCOMPARE(link.openAddress(), QString());
  }
};

QTEST_MAIN(SharingTest)
#include "platform_sharing_test.moc"
