#include "app/store_access.h"

#include <QApplication>
#include <QMessageBox>

#include "core/i18n/i18n.h"
#include "core/store/store_messages.h"
#include "platform/assets.h"
#include "ui/widgets/qt_text.h"

namespace vk {
namespace {

// A command of vantro-cli holds the khata for moments; the application waits for it.
constexpr int kWaitForCommandMs = 5000;

// The language saved in the khata, read without disturbing the program that holds it.
void useSavedLanguage(const std::string& folder, Translator& translator) {
  setActiveTranslator(&translator);
  StoreOptions reading;
  reading.access = StoreAccess::ReadOnly;
  const auto store = SqliteStore::open(folder, reading, nullptr);
  initI18n(assetPath("i18n.json"), store.get());
}

void explain(const QString& text, QMessageBox::Icon icon, const char* objectName) {
  QMessageBox box(icon, QStringLiteral("Vantro Kuvi"), text, QMessageBox::Ok);
  box.setObjectName(QLatin1String(objectName));
  box.exec();
}

}  // namespace

std::unique_ptr<SqliteStore> openStoreForApp(const std::string& folder) {
  StoreOptions options;
  options.user = StoreUser::App;
  options.waitForCommandMs = kWaitForCommandMs;
  OpenProblem problem;
  auto store = SqliteStore::open(folder, options, &problem);
  if (store) return store;

  Translator translator;
  useSavedLanguage(folder, translator);
  if (problem.inUse) {
    explain(ui::qs(storeInUseMessage(problem.holder)), QMessageBox::Information, "storeInUse");
  } else {
    explain(ui::tq("Could not open the data folder.") + QStringLiteral("\n\n") + ui::qs(folder) +
                QStringLiteral("\n") + ui::qs(problem.detail),
            QMessageBox::Critical, "storeUnusable");
  }
  setActiveTranslator(nullptr);
  return nullptr;
}

}  // namespace vk
