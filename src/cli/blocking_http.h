// The HTTP port for the command line: requests wait in a queue until the command runs them,
// one at a time, blocking; each reply is handed over as it comes. The command's loop is
// `while (!finished && http.runOne()) {}`, the whole event loop a headless run needs.
#pragma once

#include <deque>
#include <utility>

#include "core/ports/http.h"

namespace vk::cli {

class BlockingHttp : public HttpTransport {
 public:
  void send(HttpRequest request, Done done) override {
    queue_.emplace_back(std::move(request), std::move(done));
  }
  // Performs the oldest waiting request and hands its reply over; false when none waits.
  bool runOne();

 private:
  std::deque<std::pair<HttpRequest, Done>> queue_;
};

}  // namespace vk::cli
