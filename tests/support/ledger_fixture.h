// A store over a hand-set clock, a manual scheduler and in-memory storage.
#pragma once

#include <gtest/gtest.h>

#include "core/ports/scheduler.h"
#include "core/store/ledger.h"
#include "support/manual_clock.h"
#include "support/memory_storage.h"

namespace vk::test {

class LedgerFixture : public ::testing::Test {
 protected:
  LedgerFixture() { ledger.load(); }

  // A second store reading what this one saved, as the next start would.
  std::unique_ptr<Ledger> reopen() {
    ledger.saveNow();
    auto next = std::make_unique<Ledger>(clock, scheduler, &storage);
    next->load();
    return next;
  }

  ManualClock clock;
  ManualScheduler scheduler;
  MemoryStorage storage;
  Ledger ledger{clock, scheduler, &storage};
};

}  // namespace vk::test
