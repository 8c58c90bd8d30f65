/*
 * Support for end-to-end tests: scratch folders under the system temp directory, the development
 * server driven through its admin endpoints, and runs of the command-line program. DevServer
 * reports failures through gtest expectations and hands back empty values, so a test keeps going
 * and fails at its own checks. runCli writes all input, closes standard input and then waits,
 * collecting stdout and stderr from files in a scratch folder of its own.
 */
#include "e2e_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>

#include "core/base/files.h"
#include "core/base/json.h"

namespace vk::e2e {
namespace fs = std::filesystem;

TempFolder::TempFolder() {
  // The process id plus a counter keeps folder names apart across parallel test processes and
  // within one process.
  static std::atomic<int> counter = 0;
  root_ = fs::temp_directory_path() /
          ("vk-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // Clears anything left by an earlier run that had the same process id and count.
  fs::remove_all(root_);
  fs::create_directories(root_);
}

TempFolder::~TempFolder() {
  // Uses the error_code form so a failed removal never throws from the destructor.
  std::error_code ec;
  fs::remove_all(root_, ec);
}

// --- The development server -----------------------------------------------------------------

DevServer::DevServer(int pageSize)
    : launcher_(VANTRO_DEVSERVER, folder_.root(), pageSize, kAdminToken) {
  EXPECT_TRUE(launcher_.start()) << "the development server did not start: " << launcher_.errors();
}

void DevServer::stop() {
  EXPECT_EQ(launcher_.stop(), 0);
}

void DevServer::restart() {
  EXPECT_TRUE(launcher_.restart()) << launcher_.errors();
}

std::string DevServer::admin(const std::string& method, const std::string& path,
                             const std::string& body) {
  // An unanswered request gives an empty body. A status of 500 or above fails the test but still
  // returns the body.
  const auto answer = launcher_.admin(method, path, body);
  EXPECT_TRUE(answer) << path;
  if (!answer) return {};
  EXPECT_LT(answer->status, 500) << path << ": " << answer->body;
  return answer->body;
}

void DevServer::createAccount(const std::string& json) {
  const std::string reply = admin("POST", "/admin/accounts", json);
  EXPECT_NE(reply.find("\"id\""), std::string::npos) << reply;
}

void DevServer::createUser(const std::string& username, const std::string& password,
                           const std::string& extraMembers) {
  // The JSON is built by concatenation, so username and password must hold no quote or backslash.
  // extraMembers goes just before the closing brace and must start with a comma, as in
  // ,"mfa":true.
  createAccount(R"({"kind":"user","username":")" + username + R"(","password":")" + password +
                R"(","name":")" + username + "\"" + extraMembers + "}");
}

std::optional<std::string> DevServer::code(const std::string& username) {
  // An empty or missing code becomes nullopt, so callers can poll until one exists.
  const std::string code = jsonText(admin("GET", "/admin/code?username=" + username), "code");
  if (code.empty()) return std::nullopt;
  return code;
}

void DevServer::revoke(const std::string& username) {
  admin("POST", "/admin/revoke", R"({"username":")" + username + "\"}");
}

int DevServer::sessions(const std::string& username) {
  const std::string count = jsonText(admin("GET", "/admin/sessions?username=" + username), "count");
  // Returns -1 when the reply has no count member.
  return count.empty() ? -1 : std::stoi(count);
}

// --- The command line -----------------------------------------------------------------------

CliResult runCli(const std::string& dataFolder, const std::vector<std::string>& args,
                 const std::string& input, const std::string& server) {
  // The out and err files live in this folder and are read before it is removed on return.
  TempFolder scratch;
  std::vector<std::string> argv{VANTRO_CLI, "--data", dataFolder};
  argv.insert(argv.end(), args.begin(), args.end());
  // VANTRO_SERVER is set even when server is empty, which is how a test runs the program with no
  // server configured.
  Process cli(argv, scratch.path("out"), scratch.path("err"), {"VANTRO_SERVER=" + server});
  cli.write(input);
  // Closing input before waiting gives the program end of input; otherwise a prompt for more would
  // block the wait.
  cli.closeInput();
  CliResult result;
  result.status = cli.wait();
  result.out = readFile(scratch.path("out")).value_or("");
  result.err = readFile(scratch.path("err")).value_or("");
  return result;
}

std::string jsonText(const std::string& json, const std::string& member) {
  const auto parsed = parseJson(json);
  // Returns "" for text that is not a JSON object or that lacks the member.
  if (!parsed || !parsed->object()) return {};
  const Value* value = parsed->object()->find(Key(member));
  return value ? value->text() : std::string();
}

}  // namespace vk::e2e
