/*
 * Runs the server binary as a child of a test program. Process starts a command with posix_spawn,
 * sends its output and errors to files, feeds its input through a pipe, and reaps it on wait or
 * destruction. Launcher builds the server's command line from its folder, page size and admin
 * token. It then polls the output file until the server prints the address it bound, and takes the
 * port and URL from it. stop, kill and restart act on that child, and admin sends requests with
 * the admin token header to that URL.
 */
#include "launcher.h"

#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace devserver {
namespace {

// A file that cannot be opened or does not exist yet gives empty text, so polling simply tries
// again.
std::string contentOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

Process::Process(const std::vector<std::string>& argv, const std::string& outFile,
                 const std::string& errFile, const std::vector<std::string>& env) {
  // Everything the child needs is made before it starts: posix_spawn runs nothing of ours in it.
  std::map<std::string, std::string> variables;
  // Entries are keyed by the name before '='. The inherited environment goes in first, so an entry
  // in env with the same name replaces it.
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    variables[entry.substr(0, entry.find('='))] = entry;
  }
  for (const std::string& entry : env) variables[entry.substr(0, entry.find('='))] = entry;
  // The copies must outlive posix_spawn, because envp and args point into their buffers.
  std::vector<std::string> envStrings, argStrings = argv;
  for (auto& [name, entry] : variables) envStrings.push_back(entry);
  std::vector<char*> envp, args;
  for (auto& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);
  for (auto& a : argStrings) args.push_back(a.data());
  args.push_back(nullptr);

  int pipeEnds[2];
  // Both ends are close-on-exec so neither leaks into the child. The read end still becomes the
  // child's stdin, because dup2 clears that flag on the new descriptor.
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // args[0] is used as a path with no PATH search, so the binary must be given as a real path.
  const int failed = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[0]);
  input_ = pipeEnds[1];
  if (failed != 0) {
    pid_ = -1;
    // A throwing constructor runs no destructor, so the write end has to be closed here.
    closeInput();
    throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(failed));
  }
}

Process::~Process() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    wait();
  }
  closeInput();
}

void Process::write(std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(input_, text.data(), text.size());
    // Short writes loop until done; an error or a zero-byte write drops the rest without a report.
    if (n <= 0) return;
    text.remove_prefix(std::size_t(n));
  }
}

void Process::closeInput() {
  if (input_ >= 0) ::close(input_);
  input_ = -1;
}

void Process::signal(int sig) {
  if (pid_ > 0) ::kill(pid_, sig);
}

int Process::wait() {
  if (pid_ <= 0) return status_;
  int raw = 0;
  // Retries only when interrupted. After reaping, pid_ is -1, so later calls return the cached
  // status, and a child ended by a signal reads as -1.
  while (::waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return status_;
}

Launcher::Launcher(std::string binary, std::string folder, int pageSize, std::string adminToken)
    : binary_(std::move(binary)),
      folder_(std::move(folder)),
      adminToken_(std::move(adminToken)),
      pageSize_(pageSize) {}

Launcher::~Launcher() {
  stop();
}

bool Launcher::start(int port) {
  // Each start writes a new numbered output file, so a marker from an earlier run is never
  // mistaken for this one. Errors go to one server.err, truncated on each start.
  const std::string out = folder_ + "/server-" + std::to_string(++starts_) + ".out";
  process_.emplace(
      std::vector<std::string>{binary_, "--port", std::to_string(port), "--db",
                               folder_ + "/server.sqlite", "--page-size", std::to_string(pageSize_),
                               "--admin-token", adminToken_},
      out, folder_ + "/server.err");
  // It says where it listens once it does.
  const std::string marker = "listening on http://127.0.0.1:";
  // 1000 polls of 10 ms wait about ten seconds. A newline must follow the marker so the port
  // digits are complete: "…:43117\n" gives 43117.
  for (int i = 0; i < 1000; ++i) {
    const std::string text = contentOf(out);
    const auto at = text.find(marker);
    if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
      port_ = std::stoi(text.substr(at + marker.size()));
      url_ = "http://127.0.0.1:" + std::to_string(port_);
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Dropping the Process kills and reaps a server that never printed its address.
  process_.reset();
  return false;
}

int Launcher::stop() {
  // Returns 0 when nothing is running.
  if (!process_ || !process_->running()) return 0;
  process_->signal(SIGTERM);
  return process_->wait();
}

void Launcher::kill() {
  if (!process_) return;
  process_->signal(SIGKILL);
  process_->wait();
}

bool Launcher::restart() {
  stop();
  process_.reset();
  // Reuses the port learned at the first start and the same server.sqlite in the folder.
  return start(port_);
}

std::string Launcher::errors() const {
  return contentOf(folder_ + "/server.err");
}

std::optional<Launcher::Answer> Launcher::admin(const std::string& method, const std::string& path,
                                                const std::string& body) const {
  // url_ is empty until a start succeeds.
  httplib::Client client(url_);
  const httplib::Headers headers{{"X-Admin-Token", adminToken_}};
  const auto result = method == "GET" ? client.Get(path, headers)
                                      : client.Post(path, headers, body, "application/json");
  if (!result) return std::nullopt;
  return Answer{result->status, result->body};
}

}  // namespace devserver
