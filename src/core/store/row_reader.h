// Turns the stored rows into records on helper threads while the rows are still being read,
// and hands them on in the order of the rows. The outcome is that of reading them one by one on
// the calling thread: a helper takes only field names the process knows already, and a record
// bringing a new name is read again in its turn, so new names enter the pool in row order.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "core/store/rec.h"

namespace vk {

class RowReader {
 public:
  // Told in row order: each record read, and each row that could not be read.
  using Take = std::function<void(std::int64_t seq, std::unique_ptr<Rec>)>;
  using Refuse = std::function<void(std::int64_t seq, std::string_view json)>;

  RowReader(Take take, Refuse refuse);
  ~RowReader();
  RowReader(const RowReader&) = delete;
  RowReader& operator=(const RowReader&) = delete;

  void add(std::int64_t seq, std::string_view json);
  // Hands on every row added so far.
  void finish();

 private:
  struct Batch;
  void submit();
  void handOnFront();
  void work();
  // Reads a batch on this thread; inOrder when every row before it has been handed on.
  void read(Batch& batch, bool inOrder);

  Take take_;
  Refuse refuse_;
  std::unique_ptr<Batch> filling_;
  std::deque<std::unique_ptr<Batch>> inFlight_;  // row order; the helpers' work among them

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Batch*> waiting_;  // submitted, not taken by anyone yet
  bool stopping_ = false;
  std::vector<std::thread> helpers_;
};

}  // namespace vk
