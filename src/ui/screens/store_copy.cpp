#include "ui/screens/store_copy.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace vk::ui {

StoreCopy::StoreCopy(const Ledger& source)
    : nowMs_(source.clock().nowMs()), today_(source.clock().today()) {
  document_.cur = source.cur();
}

void StoreCopy::add(const Rec* rec) {
  if (!rec) return;
  auto copy = std::make_unique<Rec>(*rec);
  // The copy's store files it anew and keeps it in memory: where this store filed it, or that
  // it waits to be saved here, means nothing there. Its seq stays, so it lists as it does here.
  copy->unsaved = false;
  copy->filedKindBook = 0;
  copy->filedGroup = 0;
  copy->filedBill = 0;
  document_.recs.push_back(std::move(copy));
}

void StoreCopy::addOnce(const Rec* rec) {
  if (!rec || !sharedCopied_.insert(rec->uid).second) return;
  add(rec);
}

CopiedStore::CopiedStore(StoreCopy copy)
    : clock_(copy.nowMs_, copy.today_), ledger_(clock_, scheduler_, nullptr) {
  // In the source's order, whatever order they were copied in: records alike in what they are
  // listed by then list as they do there.
  std::vector<std::unique_ptr<Rec>>& recs = copy.document_.recs;
  std::sort(recs.begin(), recs.end(), [](const auto& a, const auto& b) { return a->seq < b->seq; });
  ledger_.adopt(std::move(copy.document_));
}

}  // namespace vk::ui
