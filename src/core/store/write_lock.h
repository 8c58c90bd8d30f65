// One writing program per data folder: the application for its whole run, a command of the
// command line for its run. Programs that only read need no lock.
#pragma once

#include <optional>
#include <string>

namespace vk {

// Who holds the lock, so that the others can say what to close.
enum class StoreUser { App, Command };

class WriteLock {
 public:
  // Why the lock could not be taken.
  struct Refusal {
    bool inUse = false;                 // another program holds it
    StoreUser holder = StoreUser::App;  // that program, when inUse
    std::string error;                  // otherwise why the lock file cannot be used
  };

  // Takes the lock of the folder for `user`. While a command holds it, waits up to
  // `waitForCommandMs` for it to finish; an application holding it is not waited for.
  static std::optional<WriteLock> take(const std::string& folder, StoreUser user,
                                       int waitForCommandMs, Refusal* refusal);

  WriteLock(WriteLock&& other) noexcept;
  WriteLock& operator=(WriteLock&& other) noexcept;
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;
  ~WriteLock();

  static constexpr const char* kFileName = "vantro.lock";

 private:
  explicit WriteLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace vk
