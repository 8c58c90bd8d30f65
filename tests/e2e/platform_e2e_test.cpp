// The platform's adapters for the account: Qt's HTTP client with its time-outs and downloads to
// a file, against real sockets; the keyring store, with whichever keyring answers here (or its
// secret box where none does).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>

#include "core/base/files.h"
#include "device.h"
#include "e2e_support.h"
#include "platform/keyring_secret_store.h"

namespace vk::e2e {
namespace {

// Returns whatever reply send hands to its completion callback, waiting for it through await on a
// ManualScheduler of its own, so every fetch starts with no pending work from an earlier one.
HttpReply fetch(HttpTransport& http, HttpRequest request) {
  ManualScheduler scheduler;
  return await<HttpReply>(scheduler, [&](auto done) { http.send(std::move(request), done); });
}

// A port that takes connections and never answers.
class SilentPort {
 public:
  // The zeroed address leaves the port at 0, so bind lets the kernel pick a free loopback port.
  // listen with a backlog of 4 lets the kernel complete connections that nothing here ever reads
  // or answers.
  SilentPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(fd_, 4);
    // getsockname reads back the port the kernel chose, and ntohs turns it from network to host
    // byte order for url().
    socklen_t length = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~SilentPort() { ::close(fd_); }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

TEST(QtHttp, ARequestThatOutlivesItsTimeOutEndsWithoutAnAnswer) {
  SilentPort silent;
  QtHttpTransport http;
  HttpRequest request;
  request.url = silent.url();
  // 300 ms is far below the 10-second bound checked below, so the reply has to come from the
  // transport's own time-out and not from the socket.
  request.timeoutMs = 300;
  QElapsedTimer elapsed;
  elapsed.start();
  const HttpReply reply = fetch(http, request);
  EXPECT_FALSE(reply.answered);
  EXPECT_EQ(reply.failure, "timed out");
  EXPECT_LT(elapsed.elapsed(), 10'000);
}

TEST(QtHttp, DownloadsGoIntoTheFileWholeOrNotAtAll) {
  DevServer server;
  TempFolder folder;
  QtHttpTransport http;

  HttpRequest request;
  request.url = server.url() + "/admin/sessions?username=nobody";
  request.headers = {{"X-Admin-Token", DevServer::kAdminToken}};
  request.saveTo = folder.path("saved.json");
  request.timeoutMs = 30'000;
  request.timeoutToHeadOnly = true;
  std::int64_t progressed = 0;
  // Keeps only the latest received byte count and ignores the total argument, so a value above
  // zero shows that progress was reported at least once.
  request.progress = [&](std::int64_t received, std::int64_t) { progressed = received; };
  HttpReply reply = fetch(http, request);
  ASSERT_TRUE(reply.answered) << reply.failure;
  EXPECT_EQ(reply.status, 200);
  // With saveTo set, the body is written to the file, and the body in the reply stays empty.
  EXPECT_TRUE(reply.body.empty());
  EXPECT_EQ(readFile(folder.path("saved.json")), R"({"count":0})");
  EXPECT_GT(progressed, 0);

  // A refusal writes nothing.
  request.url = server.url() + "/nowhere";
  request.saveTo = folder.path("refused.json");
  reply = fetch(http, request);
  EXPECT_EQ(reply.status, 404);
  EXPECT_FALSE(readFile(folder.path("refused.json")));

  // The folders on this path do not exist, so the file cannot be opened, and the request ends
  // unanswered with a failure that names the write.
  request.saveTo = folder.path("no/such/folder/file.json");
  reply = fetch(http, request);
  EXPECT_FALSE(reply.answered);
  EXPECT_NE(reply.failure.find("could not write"), std::string::npos);

  // No server there at all.
  server.stop();
  // Clearing saveTo makes the last request a plain one; with the server stopped, it gets no
  // answer.
  request.saveTo.clear();
  request.url = server.url() + "/api/v1/vantro/me";
  EXPECT_FALSE(fetch(http, request).answered);
}

TEST(KeyringSecretStore, ASealedTokenOpensAgainAndNeverShows) {
  TempFolder folder;
  KeyringSecretStore store("Vantro Kuvi tests", folder.path("session.key"));
  ManualScheduler scheduler;
  const auto sealed = await<std::optional<std::string>>(
      scheduler, [&](auto done) { store.seal("token-for-the-keyring", done); });
  ASSERT_TRUE(sealed);
  EXPECT_TRUE(SecretStore::isSealed(*sealed));
  EXPECT_EQ(sealed->find("token-for-the-keyring"), std::string::npos);
  // The sealed text holds no trace of the token, yet open on the same store gives back the exact
  // original.
  const auto opened =
      await<std::optional<std::string>>(scheduler, [&](auto done) { store.open(*sealed, done); });
  EXPECT_EQ(opened, "token-for-the-keyring");
  store.erase(*sealed);
}

}  // namespace
}  // namespace vk::e2e
