// Another program on the same data folder: a child process that opens the store for writing
// (holding its write lock) and keeps it open until told to let go.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "core/store/sqlite_store.h"

namespace vk::test {

class LockHolder {
 public:
  // Fork before this process opens a store of its own: the child must not inherit its threads.
  LockHolder(const std::string& folder, StoreUser as) {
    int toChild[2];
    int fromChild[2];
    if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(toChild[1]);
      ::close(fromChild[0]);
      StoreOptions options;
      options.user = as;
      auto store = SqliteStore::open(folder, options, nullptr);
      const char opened = store ? '1' : '0';
      [[maybe_unused]] ssize_t n = ::write(fromChild[1], &opened, 1);
      char go = 0;
      n = ::read(toChild[0], &go, 1);
      store.reset();
      ::_exit(0);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    release_ = toChild[1];
    char opened = '0';
    held_ = ::read(fromChild[0], &opened, 1) == 1 && opened == '1';
    ::close(fromChild[0]);
  }
  ~LockHolder() { release(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  bool held() const { return held_; }

  // Closes the store and waits until the child has ended.
  void release() {
    if (pid_ <= 0) return;
    const char go = 'x';
    [[maybe_unused]] const ssize_t n = ::write(release_, &go, 1);
    ::close(release_);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool held_ = false;
};

}  // namespace vk::test
