// Long work over the store runs on a worker thread while the store goes on changing: the window
// thread copies the records the work reads into a StoreCopy, and the worker adopts the copy
// into a CopiedStore, a store of its own that the core builders read as they read the program's.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

#include "core/base/dates.h"
#include "core/ports/clock.h"
#include "core/ports/scheduler.h"
#include "core/store/ledger.h"
#include "core/store/stored_document.h"

namespace vk::ui {

class StoreCopy {
 public:
  // An empty copy with the store's current book, and the store's "now" of this moment.
  explicit StoreCopy(const Ledger& source);
  // Moved to the worker, never shared.
  StoreCopy(StoreCopy&&) = default;
  StoreCopy& operator=(StoreCopy&&) = default;
  StoreCopy(const StoreCopy&) = delete;
  StoreCopy& operator=(const StoreCopy&) = delete;

  // Copies the record; null is passed over. Each record is added once, by add or by addOnce: a
  // store of many thousand records is copied without a look-up per record.
  void add(const Rec* rec);
  template <typename Records>
  void addAll(const Records& records) {
    for (const Rec* rec : records) add(rec);
  }
  // For a record that several copied ones point at (their book, a bill's party): copied the
  // first time only.
  void addOnce(const Rec* rec);

 private:
  friend class CopiedStore;

  StoredDocument document_;
  std::unordered_set<std::string> sharedCopied_;  // the uids given to addOnce
  std::int64_t nowMs_ = 0;
  Date today_;
};

// The copy as a store of its own; made and used on one worker thread.
class CopiedStore {
 public:
  explicit CopiedStore(StoreCopy copy);
  Ledger& ledger() { return ledger_; }

 private:
  // The source's clock as it was when the copy was made, so that "today" means the same day.
  class CopyClock : public Clock {
   public:
    CopyClock(std::int64_t nowMs, Date today) : nowMs_(nowMs), today_(today) {}
    std::int64_t nowMs() const override { return nowMs_; }
    Date today() const override { return today_; }

   private:
    std::int64_t nowMs_;
    Date today_;
  };

  CopyClock clock_;
  ManualScheduler scheduler_;
  Ledger ledger_;
};

}  // namespace vk::ui
