#include "app/vantro_app.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <filesystem>

#include "app/app_account.h"
#include "app/store_notices.h"
#include "core/store/stored_document.h"
#include "documents/document_fonts.h"
#include "platform/assets.h"
#include "platform/qt_bluetooth_link.h"
#include "ui/frame/cloud_status.h"
#include "ui/frame/frame.h"
#include "ui/printing/print_dialog.h"
#include "ui/printing/print_service.h"
#include "ui/screens/gate.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

namespace vk {
namespace {
constexpr QSize kStartSize(1100, 720);
constexpr QSize kSmallestSize(380, 560);
}  // namespace

VantroApp::VantroApp(std::unique_ptr<SqliteStore> store, const Clock* clock)
    : store_(std::move(store)),
      clock_(clock ? *clock : systemClock_),
      ledger_(clock_, scheduler_, store_.get()),
      lock_(clock_, store_.get()),
      services_(ledger_, lock_, translator_, clock_),
      printerSettings_(store_.get()) {
  setActiveTranslator(&translator_);
  initI18n(assetPath("i18n.json"), store_.get());
  buildWindow();
  notices_ = new StoreNotices(ledger_, translator_, window_.get());

  providePrinting();
  provideAccount();
  watchLifecycle();
}

VantroApp::~VantroApp() {
  // The reader must finish before the store it reads goes away; what it posts back after this
  // object is gone is dropped by Qt.
  if (reader_.joinable()) reader_.join();
  cloudStatus_.reset();
  services_.provide<Cloud>(nullptr);
  services_.provide<Session>(nullptr);
  services_.provide<Api>(nullptr);
  services_.provide<PrintService>(nullptr);
  services_.provide<PrinterSettings>(nullptr);
  window_.reset();
  setActiveTranslator(nullptr);
}

void VantroApp::buildWindow() {
  window_ = std::make_unique<QMainWindow>();
  // The product name is never translated.
  window_->setWindowTitle(QStringLiteral("Vantro Kuvi"));
  window_->setWindowIcon(ui::makeIcon(ui::Icon::Wallet, ui::color(ui::ColorRole::Accent), 64));
  // The lock covers the frame, and with it every page, sheet and dialog.
  frame_ = new ui::Frame(new ui::Gate(services_));
  window_->setCentralWidget(new ui::LockGate(lock_, frame_));
  window_->resize(kStartSize);
  window_->setMinimumSize(kSmallestSize);
}

void VantroApp::providePrinting() {
  printerLink_ = std::make_unique<QtBluetoothLink>();
  printDialog_ = std::make_unique<SystemPrintDialog>(window_.get());
  printing_ = std::make_unique<PrintService>(printerSettings_, *printerLink_, *printDialog_);
  services_.provide(&printerSettings_);
  services_.provide(printing_.get());
  // Documents render on worker threads; their fonts are registered here, on the GUI thread.
  pdf::documentFonts();
}

void VantroApp::provideAccount() {
  const std::string dataFolder = std::filesystem::path(store_->path()).parent_path().string();
  account_ = std::make_unique<AppAccount>(ledger_, *store_, dataFolder, scheduler_, clock_);
  services_.provide(&account_->api());
  services_.provide(&account_->session());
  services_.provide(&account_->cloud());
  cloudStatus_ = std::make_unique<ui::CloudStatusFeed>(account_->cloud(), account_->session(),
                                                       ledger_, services_.syncStatus());
}

void VantroApp::start() {
  lock_.load();
  // The saved sign-in's preferences are read here, before the stored document is read on the
  // worker thread; the server is asked later, beside that read.
  account_->start();
  window_->show();
  reader_ = std::thread([this] {
    auto document = std::make_shared<StoredDocument>(readStoredDocument(*store_));
    QMetaObject::invokeMethod(
        this,
        [this, document] {
          if (document->damage) notices_->showDamage(*document->damage);
          ledger_.adopt(std::move(*document));
          // Entries of recurring rules that came due while the program was closed.
          ledger_.runRecurring();
        },
        Qt::QueuedConnection);
  });
}

void VantroApp::watchLifecycle() {
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
    if (s == Qt::ApplicationHidden || s == Qt::ApplicationSuspended) paused();
    if (s == Qt::ApplicationActive) resumed();
  });
  connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
    ledger_.saveNow();
    store_->flush();
  });
  window_->installEventFilter(this);
}

bool VantroApp::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_.get()) {
    if (event->type() == QEvent::Close && !mayClose()) {
      event->ignore();
      return true;
    }
    const bool stateChange = event->type() == QEvent::WindowStateChange;
    if (event->type() == QEvent::Hide || (stateChange && window_->isMinimized())) paused();
    if (event->type() == QEvent::Show || (stateChange && !window_->isMinimized())) resumed();
  }
  return QObject::eventFilter(watched, event);
}

void VantroApp::paused() {
  // Hidden and minimised may both arrive; the time away starts at the first.
  if (away_) return;
  away_ = true;
  lock_.paused();
  ledger_.saveNow();
}

bool VantroApp::mayClose() {
  ledger_.saveNow();
  const SaveStatus saved = store_->flush();
  return saved.saved() || confirmQuitUnsaved(window_.get(), saved.problem);
}

void VantroApp::resumed() {
  if (!away_) return;
  away_ = false;
  lock_.resumed();
  // A day may have turned while the window was away.
  const int written = ledger_.ready() ? ledger_.runRecurring() : 0;
  if (written == 0) syncAfterResume();
}

void VantroApp::syncAfterResume() {
  account_->syncAfterResume();
}

}  // namespace vk
