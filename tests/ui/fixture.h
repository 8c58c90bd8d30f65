// What the screen tests share: a store in memory over a real Ledger, a fixed clock, timers that
// move only when told, and a translator with a small Hindi catalogue.
#pragma once

#include <QApplication>
#include <QTest>
#include <map>
#include <memory>

#include "core/i18n/i18n.h"
#include "core/ports/clock.h"
#include "core/ports/scheduler.h"
#include "core/store/ledger.h"
#include "core/store/stored_document.h"
#include "support/memory_storage.h"
#include "ui/theme/theme.h"

namespace vk::test {

class FixedClock : public Clock {
 public:
  std::int64_t nowMs() const override {
    return 1717200000000;  // 2024-06-01 05:30 IST
  }
};

inline constexpr const char* kHindiCatalog = R"({"hi": {
  "Business": "व्यापार", "Personal": "निजी", "Start": "शुरू करें", "Language": "भाषा",
  "My shop": "मेरी दुकान", "Personal khata": "निजी खाता", "Business name": "व्यापार का नाम",
  "Currency": "मुद्रा", "Your books": "आपकी किताबें", "Staff": "स्टाफ",
  "Owner name": "मालिक का नाम", "Business phone": "व्यापार फ़ोन",
  "Name of this khata": "इस खाते का नाम", "Indian Rupee": "भारतीय रुपया",
  "Your khata — who owes you, whom you owe — safe, in your language, on every device.":
    "आपका खाता — किसे आपको देना है, आपको किसे देना है — सुरक्षित, आपकी भाषा में, हर डिवाइस पर।",
  "Shop, service or trade — customers and suppliers": "दुकान, सेवा या व्यापार — ग्राहक और सप्लायर",
  "Money lent to or borrowed from people": "लोगों को दिया या उनसे लिया पैसा",
  "Works without internet. Sign in any time to back up and use it on your other devices.":
    "इंटरनेट के बिना चलता है। बैकअप और दूसरे डिवाइस के लिए कभी भी साइन इन करें।"
}})";

// One application's worth of services for a screen under test. Starts in English, not loaded.
struct Services {
  Services() {
    translator.init(kHindiCatalog, nullptr);
    setActiveTranslator(&translator);
  }
  ~Services() { setActiveTranslator(nullptr); }

  FixedClock clock;
  ManualScheduler scheduler;
  MemoryStorage storage;
  Translator translator;
  Ledger ledger{clock, scheduler, &storage};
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

template <typename W>
W* child(QWidget* root, const char* name) {
  W* found = root->findChild<W*>(QString::fromLatin1(name));
  if (!found) qFatal("no widget named %s", name);
  return found;
}

}  // namespace vk::test
