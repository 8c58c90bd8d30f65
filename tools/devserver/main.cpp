// vantro-devserver: the server contract on 127.0.0.1, backed by SQLite, for tests and for
// running the program against a server of one's own. See the README.
#include <httplib.h>
#include <signal.h>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "backend.h"
#include "crypto.h"
#include "routes.h"

namespace {

constexpr const char* kUsage =
    "usage: vantro-devserver [--port N] [--db FILE] [--page-size N] [--admin-token TOKEN]\n"
    "  --port N           port on 127.0.0.1 (0, the default, picks a free one)\n"
    "  --db FILE          the SQLite database (default vantro-devserver.sqlite)\n"
    "  --page-size N      changes per sync reply at most (default 2000)\n"
    "  --admin-token T    token for the /admin endpoints (default: a random one, printed)\n";

struct Options {
  int port = 0;
  int pageSize = 2000;
  std::string db = "vantro-devserver.sqlite";
  std::string adminToken;
};

bool readNumber(const std::string& text, int& into, int lowest, int highest) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), into);
  return ec == std::errc() && end == text.data() + text.size() && into >= lowest && into <= highest;
}

bool parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; i += 2) {
    const std::string name = argv[i];
    if (i + 1 >= argc) return false;
    const std::string value = argv[i + 1];
    if (name == "--port") {
      if (!readNumber(value, options.port, 0, 65535)) return false;
    } else if (name == "--page-size") {
      if (!readNumber(value, options.pageSize, 1, 100'000)) return false;
    } else if (name == "--db") {
      options.db = value;
    } else if (name == "--admin-token") {
      options.adminToken = value;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) {
    std::cerr << kUsage;
    return 2;
  }
  const bool generatedToken = options.adminToken.empty();
  if (generatedToken) options.adminToken = devserver::randomToken();

  // Stop on SIGINT or SIGTERM: the signals are taken by one thread that stops the server, so no
  // handler runs inside the server's threads.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  httplib::Server server;
  server.set_payload_max_length(64 * 1024 * 1024);
  // Idle connections close soon, so that stopping the server waits for none of them long.
  server.set_keep_alive_timeout(1);
  const int port = options.port == 0
                       ? server.bind_to_any_port("127.0.0.1")
                       : (server.bind_to_port("127.0.0.1", options.port) ? options.port : -1);
  if (port <= 0) {
    std::cerr << "vantro-devserver: cannot listen on 127.0.0.1:" << options.port << '\n';
    return 1;
  }
  const std::string url = "http://127.0.0.1:" + std::to_string(port);

  try {
    devserver::Backend backend({options.db, options.pageSize, url});
    devserver::installRoutes(server, backend, options.adminToken);

    std::atomic<bool> signalled = false;
    std::thread stopper([&server, &signalled, stopSignals] {
      int signal = 0;
      sigwait(&stopSignals, &signal);
      signalled = true;
      server.stop();
    });
    std::cout << "vantro-devserver listening on " << url << std::endl;
    if (generatedToken) std::cout << "admin token: " << options.adminToken << std::endl;
    server.listen_after_bind();
    // The listener failed without a signal: the stopper is woken to finish too.
    if (!signalled) pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
  } catch (const std::exception& e) {
    std::cerr << "vantro-devserver: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
