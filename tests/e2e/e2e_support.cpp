#include "e2e_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <thread>

#include "core/base/files.h"
#include "core/base/json.h"

extern char** environ;

namespace vk::e2e {
namespace fs = std::filesystem;

TempFolder::TempFolder() {
  static std::atomic<int> counter = 0;
  root_ = fs::temp_directory_path() /
          ("vk-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  fs::remove_all(root_);
  fs::create_directories(root_);
}

TempFolder::~TempFolder() {
  std::error_code ec;
  fs::remove_all(root_, ec);
}

Process::Process(const std::vector<std::string>& argv, const std::string& outFile,
                 const std::string& errFile, const std::vector<std::string>& env) {
  // Everything the child needs is made before it starts: posix_spawn runs nothing of ours in it.
  std::map<std::string, std::string> variables;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    variables[entry.substr(0, entry.find('='))] = entry;
  }
  for (const std::string& entry : env) variables[entry.substr(0, entry.find('='))] = entry;
  std::vector<std::string> envStrings;
  for (auto& [name, entry] : variables) envStrings.push_back(entry);
  std::vector<char*> envp, args;
  for (auto& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argStrings = argv;
  for (auto& a : argStrings) args.push_back(a.data());
  args.push_back(nullptr);

  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int failed = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[0]);
  input_ = pipeEnds[1];
  if (failed != 0) {
    pid_ = -1;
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
  while (::waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return status_;
}

// --- The development server -----------------------------------------------------------------

DevServer::DevServer(int pageSize) : pageSize_(pageSize) {
  start(0);
}

DevServer::~DevServer() {
  stop();
}

void DevServer::start(int port) {
  const std::string out = folder_.path("server-" + std::to_string(++starts_) + ".out");
  process_.emplace(
      std::vector<std::string>{VANTRO_DEVSERVER, "--port", std::to_string(port), "--db",
                               folder_.path("server.sqlite"), "--page-size",
                               std::to_string(pageSize_), "--admin-token", kAdminToken},
      out, folder_.path("server.err"));
  // It says where it listens once it does.
  const std::string marker = "listening on http://127.0.0.1:";
  for (int i = 0; i < 500; ++i) {
    const std::string text = readFile(out).value_or("");
    if (const auto at = text.find(marker);
        at != std::string::npos && text.find('\n', at) != std::string::npos) {
      port_ = std::stoi(text.substr(at + marker.size()));
      url_ = "http://127.0.0.1:" + std::to_string(port_);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  FAIL() << "the development server did not start: "
         << readFile(folder_.path("server.err")).value_or("");
}

void DevServer::stop() {
  if (!process_ || !process_->running()) return;
  process_->signal(SIGTERM);
  EXPECT_EQ(process_->wait(), 0);
}

void DevServer::kill() {
  if (!process_) return;
  process_->signal(SIGKILL);
  process_->wait();
}

void DevServer::restart() {
  stop();
  process_.reset();
  start(port_);
}

std::string DevServer::admin(const std::string& method, const std::string& path,
                             const std::string& body) {
  httplib::Client client(url_);
  const httplib::Headers headers{{"X-Admin-Token", kAdminToken}};
  const auto result = method == "GET" ? client.Get(path, headers)
                                      : client.Post(path, headers, body, "application/json");
  EXPECT_TRUE(result) << path;
  if (!result) return {};
  EXPECT_LT(result->status, 500) << path << ": " << result->body;
  return result->body;
}

void DevServer::createAccount(const std::string& json) {
  const std::string reply = admin("POST", "/admin/accounts", json);
  EXPECT_NE(reply.find("\"id\""), std::string::npos) << reply;
}

void DevServer::createUser(const std::string& username, const std::string& password,
                           const std::string& extraMembers) {
  createAccount(R"({"kind":"user","username":")" + username + R"(","password":")" + password +
                R"(","name":")" + username + "\"" + extraMembers + "}");
}

std::optional<std::string> DevServer::code(const std::string& username) {
  const std::string code = jsonText(admin("GET", "/admin/code?username=" + username), "code");
  if (code.empty()) return std::nullopt;
  return code;
}

void DevServer::revoke(const std::string& username) {
  admin("POST", "/admin/revoke", R"({"username":")" + username + "\"}");
}

int DevServer::sessions(const std::string& username) {
  const std::string count = jsonText(admin("GET", "/admin/sessions?username=" + username), "count");
  return count.empty() ? -1 : std::stoi(count);
}

// --- The command line -----------------------------------------------------------------------

CliResult runCli(const std::string& dataFolder, const std::vector<std::string>& args,
                 const std::string& input, const std::string& server) {
  TempFolder scratch;
  std::vector<std::string> argv{VANTRO_CLI, "--data", dataFolder};
  argv.insert(argv.end(), args.begin(), args.end());
  Process cli(argv, scratch.path("out"), scratch.path("err"), {"VANTRO_SERVER=" + server});
  cli.write(input);
  cli.closeInput();
  CliResult result;
  result.status = cli.wait();
  result.out = readFile(scratch.path("out")).value_or("");
  result.err = readFile(scratch.path("err")).value_or("");
  return result;
}

std::string jsonText(const std::string& json, const std::string& member) {
  const auto parsed = parseJson(json);
  if (!parsed || !parsed->object()) return {};
  const Value* value = parsed->object()->find(Key(member));
  return value ? value->text() : std::string();
}

}  // namespace vk::e2e
