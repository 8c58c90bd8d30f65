/*
 * Turns stored rows into records, with helper threads reading batches of up to 512 rows ahead
 * while the calling thread keeps feeding rows. add() fills a batch, submit() queues it and starts
 * the helpers on first use, and handOnFront() waits for the oldest batch (reading batches itself
 * meanwhile), then passes each row to take_ or refuse_ in row order. Helpers read under limits
 * that admit only known field names; a refused row is re-read in order on the calling thread with
 * the full limits. mutex_ guards waiting_, each batch's taken and done flags, and stopping_. Only
 * finish() hands on the last rows; the destructor just stops the helpers.
 */
#include "core/store/row_reader.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/base/json_simd.h"

namespace vk {
namespace {

constexpr std::size_t kBatchRows = 512;
// One helper fewer than the cores, at most three.
constexpr unsigned kMostHelpers = 3;

// ReadAgain marks a row nobody has read yet, or one a helper gave up on.
enum class Outcome : std::uint8_t { Read, Unreadable, ReadAgain };

constexpr ReadLimits knownNamesOnly(ReadLimits limits) {
  limits.knownNamesOnly = true;
  return limits;
}

// One row; interning may refuse an absurd number of field names.
Outcome readRow(simdjson::dom::parser& parser, std::string_view json, const ReadLimits& limits,
                std::unique_ptr<Rec>& into) {
  simdjson::dom::element element;
  // With realloc set to true, simdjson copies the row into its own padded buffer, since a view
  // into the batch text has no padding.
  if (parser.parse(json.data(), json.size(), true).get(element) != simdjson::SUCCESS)
    return Outcome::Unreadable;
  std::optional<Rec> rec;
  try {
    rec = recFromJson(element, limits);
  } catch (const std::length_error&) {
    return Outcome::Unreadable;
  }
  if (!rec) return Outcome::Unreadable;
  into = std::make_unique<Rec>(std::move(*rec));
  return Outcome::Read;
}

simdjson::dom::parser& threadParser() {
  // Each thread reuses its own parser; a parser is never shared between threads.
  thread_local simdjson::dom::parser parser;
  return parser;
}

}  // namespace

struct RowReader::Batch {
  std::string text;  // the rows' JSON one after another
  struct Row {
    std::int64_t seq;
    std::size_t at, size;
    // A row left as ReadAgain is read in the in-order pass.
    Outcome outcome = Outcome::ReadAgain;
    std::unique_ptr<Rec> rec;
  };
  std::vector<Row> rows;
  bool taken = false;  // by a helper or the reading thread
  bool done = false;

  std::string_view json(const Row& row) const {
    // The view stays valid because a batch's text no longer grows once it is submitted.
    return std::string_view(text).substr(row.at, row.size);
  }
};

RowReader::RowReader(Take take, Refuse refuse)
    : take_(std::move(take)), refuse_(std::move(refuse)), filling_(std::make_unique<Batch>()) {}

// In-flight batches are destroyed only after this body ends, so every helper has been joined
// before the batches go. A helper in the middle of a batch finishes it before it sees stopping_.
RowReader::~RowReader() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& helper : helpers_) helper.join();
}

void RowReader::add(std::int64_t seq, std::string_view json) {
  filling_->rows.push_back({seq, filling_->text.size(), json.size(), Outcome::ReadAgain, nullptr});
  filling_->text.append(json);
  if (filling_->rows.size() >= kBatchRows) submit();
}

void RowReader::submit() {
  if (filling_->rows.empty()) return;
  if (helpers_.empty()) {
    // hardware_concurrency() may return 0. For example, 8 cores give min(3, 7) = 3 helpers, 2
    // cores give 1, and 1 core gives none, in which case handOnFront() reads everything on the
    // calling thread.
    const unsigned cores = std::thread::hardware_concurrency();
    const unsigned helpers = std::min(kMostHelpers, cores > 1 ? cores - 1 : 0);
    for (unsigned i = 0; i < helpers; ++i) helpers_.emplace_back([this] { work(); });
  }
  {
    std::lock_guard lock(mutex_);
    waiting_.push_back(filling_.get());
  }
  changed_.notify_one();
  // The Batch itself stays where it is, so the pointer queued in waiting_ remains valid.
  inFlight_.push_back(std::move(filling_));
  filling_ = std::make_unique<Batch>();
  // A bounded lead, so the rows read ahead never add much to the memory of the load.
  while (inFlight_.size() > 2 * helpers_.size() + 1) handOnFront();
}

void RowReader::finish() {
  submit();
  while (!inFlight_.empty()) handOnFront();
}

void RowReader::work() {
  for (;;) {
    Batch* batch = nullptr;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
      // Stopping wins over queued work.
      if (stopping_) return;
      batch = waiting_.front();
      waiting_.pop_front();
      // Marked under the lock, so handOnFront() will not read the same batch.
      batch->taken = true;
    }
    read(*batch, false);
  }
}

void RowReader::read(Batch& batch, bool inOrder) {
  static constexpr ReadLimits kHelperLimits = knownNamesOnly(kRecordLimits);
  for (Batch::Row& row : batch.rows) {
    try {
      row.outcome = readRow(threadParser(), batch.json(row),
                            inOrder ? kRecordLimits : kHelperLimits, row.rec);
    } catch (...) {
      if (inOrder) throw;
      row.outcome = Outcome::ReadAgain;  // a new name, or a failure met again in its turn
    }
  }
  {
    std::lock_guard lock(mutex_);
    batch.done = true;
  }
  // notify_all, because both the helpers and the handOnFront() waiter use changed_.
  changed_.notify_all();
}

void RowReader::handOnFront() {
  Batch& front = *inFlight_.front();
  // Waiting for the front batch, this thread reads too: the front itself when nobody has
  // started it, else a batch behind it.
  for (;;) {
    Batch* batch = nullptr;
    {
      std::unique_lock lock(mutex_);
      if (front.done) break;
      if (!front.taken) {
        // Every earlier batch has been handed on, so the front is read here in order with the full
        // limits.
        std::erase(waiting_, &front);
        batch = &front;
      } else if (!waiting_.empty()) {
        batch = waiting_.front();
        waiting_.pop_front();
      } else {
        // Wakes on the front finishing or on new work, then checks again.
        changed_.wait(lock, [&] { return front.done || !waiting_.empty(); });
        continue;
      }
      batch->taken = true;
    }
    read(*batch, batch == &front);
  }

  for (Batch::Row& row : front.rows) {
    if (row.outcome == Outcome::ReadAgain)
      row.outcome = readRow(threadParser(), front.json(row), kRecordLimits, row.rec);
    if (row.outcome == Outcome::Read) {
      row.rec->seq = row.seq;
      take_(row.seq, std::move(row.rec));
    } else {
      refuse_(row.seq, front.json(row));
    }
  }
  inFlight_.pop_front();
}

}  // namespace vk
