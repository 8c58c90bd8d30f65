// What the screen tests share: one application's worth of services over a real Ledger (storage
// and preferences in memory, a clock and timers that move only when told, the real translation
// catalogue), and the window's content as the program builds it: the lock gate over the frame
// over the start gate. Sheets open without sliding, so a test sees them at once.
#pragma once

#include <QApplication>
#include <QTest>
#include <memory>

#include "core/base/files.h"
#include "core/i18n/i18n.h"
#include "core/lock/app_lock.h"
#include "core/ports/scheduler.h"
#include "core/store/ledger.h"
#include "core/store/stored_document.h"
#include "support/manual_clock.h"
#include "support/memory_prefs.h"
#include "support/memory_storage.h"
#include "ui/frame/frame.h"
#include "ui/frame/services.h"
#include "ui/screens/gate.h"
#include "ui/theme/theme.h"

namespace vk::test {

struct Services {
  Services() {
    translator.init(readFile(VANTRO_SOURCE_DIR "/assets/i18n.json").value_or(""), &prefs);
    setActiveTranslator(&translator);
    ui::setReducedMotion(true);
  }
  ~Services() { setActiveTranslator(nullptr); }

  ManualClock clock;
  ManualScheduler scheduler;
  MemoryStorage storage;
  MemoryPrefs prefs;
  Translator translator;
  Ledger ledger{clock, scheduler, &storage};
  AppLock lock{clock, &prefs};
  ui::Services ui{ledger, lock, translator, clock};
};

// The window's content, as the application builds it.
struct Window {
  explicit Window(Services& services, QSize size = {1280, 800})
      : frame(new ui::Frame(new ui::Gate(services.ui))),
        root(std::make_unique<ui::LockGate>(services.lock, frame)) {
    root->resize(size);
    root->show();
    QApplication::setActiveWindow(root.get());
    if (!QTest::qWaitForWindowExposed(root.get())) qWarning("window not exposed");
  }
  ui::Gate* gate() const { return static_cast<ui::Gate*>(frame->root()); }
  // Looks inside the page on show: a page just replaced may not be deleted yet.
  template <typename W>
  W* onPage(const char* name) const;

  ui::Frame* frame;
  std::unique_ptr<ui::LockGate> root;
};

// A book record as the sync would bring it.
inline Rec bookRec(std::string uid, std::string name, std::string kind, std::string currency) {
  Rec rec;
  rec.k = "book";
  rec.uid = uid;
  rec.book = std::move(uid);
  rec.ts = 1;
  rec.data = Object{
      {"name", std::move(name)}, {"kind", std::move(kind)}, {"currency", std::move(currency)}};
  return rec;
}

inline StoredDocument documentWith(std::vector<Rec> books, std::string current,
                                   Object shared = {}) {
  StoredDocument doc;
  for (Rec& book : books) doc.recs.push_back(std::make_unique<Rec>(std::move(book)));
  doc.cur = std::move(current);
  doc.shared = std::move(shared);
  return doc;
}

// Shared with the named role, as the server would list it.
inline Object sharedAs(const std::string& bookUid, const std::string& role,
                       const std::string& ownerName = "Asha Traders") {
  Object shared;
  shared.set(Key(bookUid), Object{{"owner", "u9"}, {"owner_name", ownerName}, {"role", role}});
  return shared;
}

template <typename W>
W* child(const QWidget* root, const char* name) {
  W* found = root->findChild<W*>(QString::fromLatin1(name));
  if (!found) qFatal("no widget named %s", name);
  return found;
}

template <typename W>
W* Window::onPage(const char* name) const {
  return child<W>(gate()->pageWidget(), name);
}

}  // namespace vk::test
