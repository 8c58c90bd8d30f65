// Pictures of the main pages, written to <build>/screenshots for people to look at.
#include <QAbstractButton>
#include <QDir>
#include <QMenu>
#include <QPixmap>
#include <QToolButton>

#include "fixture.h"
#include "ui/screens/book_switcher.h"
#include "ui/screens/gate.h"

class ScreenshotTest : public QObject {
  Q_OBJECT

  static void save(QWidget* widget, const QString& name) {
    QDir().mkpath(VK_SCREENSHOT_DIR);
    const QString path = QDir(VK_SCREENSHOT_DIR).filePath(name + ".png");
    const QPixmap picture = widget->grab();
    QVERIFY(!picture.isNull());
    QVERIFY2(picture.save(path), qPrintable(path));
  }

  static void showAt(QWidget& widget, QSize size) {
    widget.resize(size);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
  }

 private slots:
  void initTestCase() { vk::ui::applyTheme(*qApp); }

  void onboarding_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QSize>("size");
    QTest::newRow("onboarding") << "en" << QSize(1100, 900);
    QTest::newRow("onboarding-hi") << "hi" << QSize(1100, 900);
    QTest::newRow("onboarding-narrow") << "en" << QSize(420, 900);
  }
  void onboarding() {
    QFETCH(QString, lang);
    QFETCH(QSize, size);
    vk::test::Services services;
    services.translator.setLang(lang.toStdString());
    services.ledger.adopt({});
    vk::ui::Gate gate(services.ledger, services.translator);
    showAt(gate, size);
    save(&gate, QTest::currentDataTag());
  }

  void loading() {
    vk::test::Services services;
    vk::ui::Gate gate(services.ledger, services.translator);
    showAt(gate, QSize(800, 500));
    save(&gate, "loading");
  }

  void homeAndBookSwitcher() {
    vk::test::Services services;
    vk::StoredDocument doc;
    for (auto book : {vk::test::bookRec("b1", "Sharma General Store and Wholesale Suppliers",
                                        "business", "INR"),
                      vk::test::bookRec("b2", "Family loans", "personal", "INR"),
                      vk::test::bookRec("b3", "Asha Traders", "business", "AED")})
      doc.recs.push_back(std::make_unique<vk::Rec>(std::move(book)));
    doc.cur = "b3";
    doc.shared.set("b3", vk::Object{{"owner", "u9"}, {"owner_name", "Asha"}, {"role", "staff"}});
    services.ledger.adopt(std::move(doc));
    vk::ui::Gate gate(services.ledger, services.translator);
    showAt(gate, QSize(1100, 720));
    save(&gate, "home");

    QTest::mouseClick(gate.findChild<QAbstractButton*>("bookButton"), Qt::LeftButton);
    auto* switcher = gate.findChild<vk::ui::BookSwitcher*>("bookSwitcher");
    QVERIFY(switcher);
    QVERIFY(QTest::qWaitForWindowExposed(switcher));
    save(switcher, "book-switcher");
    switcher->close();

    QMenu* languages = gate.findChild<QToolButton*>("languageButton")->menu();
    languages->popup(gate.mapToGlobal(QPoint(900, 60)));
    QVERIFY(QTest::qWaitForWindowExposed(languages));
    save(languages, "language-menu");
    languages->close();
  }
};

QTEST_MAIN(ScreenshotTest)
#include "ui_screenshot_test.moc"
