// Fakes for the account features: a server the test answers by hand, preferences in memory, a
// secret store whose sealed form is easy to recognise, and a fixture that wires them to a
// store, the server client, the session and the sync engine.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>

#include "core/base/json.h"
#include "core/cloud/api.h"
#include "core/cloud/cloud.h"
#include "core/cloud/session.h"
#include "core/ports/prefs.h"
#include "core/ports/secret_store.h"
#include "support/ledger_fixture.h"

namespace vk::test {

// Requests wait until the test answers them, oldest first.
class FakeHttp : public HttpTransport {
 public:
  void send(HttpRequest request, Done done) override {
    sent.push_back(request);
    waiting.push_back({std::move(request), std::move(done)});
  }

  // Answers the oldest waiting request; returns it.
  HttpRequest reply(int status, const std::string& body) {
    return answer({true, status, body, {}, {}});
  }
  HttpRequest replyJson(const Value& body) { return reply(200, toJson(body)); }
  // The oldest waiting request gets no answer (no connection).
  HttpRequest fail() { return answer({false, 0, {}, {}, "connection refused"}); }

  // The body of a request as a JSON object.
  static Object bodyOf(const HttpRequest& request) {
    auto parsed = parseJson(request.body);
    return parsed && parsed->object() ? *parsed->object() : Object{};
  }
  static std::string header(const HttpRequest& request, const std::string& name) {
    for (const auto& [key, value] : request.headers)
      if (key == name) return value;
    return {};
  }

  struct Waiting {
    HttpRequest request;
    Done done;
  };
  std::deque<Waiting> waiting;
  std::vector<HttpRequest> sent;

 private:
  HttpRequest answer(HttpReply reply) {
    EXPECT_FALSE(waiting.empty()) << "no request is waiting for an answer";
    if (waiting.empty()) return {};
    Waiting next = std::move(waiting.front());
    waiting.pop_front();
    next.done(std::move(reply));
    return next.request;
  }
};

class MemoryPrefs : public Prefs {
 public:
  std::optional<std::string> text(std::string_view key) override {
    const auto found = values.find(std::string(key));
    if (found == values.end()) return std::nullopt;
    return found->second;
  }
  std::optional<std::int64_t> integer(std::string_view) override { return std::nullopt; }
  bool setText(std::string_view key, std::string_view value) override {
    values[std::string(key)] = std::string(value);
    return true;
  }
  bool setInteger(std::string_view, std::int64_t) override { return false; }
  bool remove(std::string_view key) override {
    values.erase(std::string(key));
    return true;
  }
  std::map<std::string, std::string> values;
};

// Seals by reversing the secret behind a marker; opening fails when told to.
class FakeSecrets : public SecretStore {
 public:
  static constexpr std::string_view kPrefix = "vk-secret:fake:";
  void seal(std::string secret, Sealed done) override {
    done(std::string(kPrefix) + std::string(secret.rbegin(), secret.rend()));
  }
  void open(std::string sealed, Opened done) override {
    if (!canOpen || !sealed.starts_with(kPrefix)) {
      done(std::nullopt);
      return;
    }
    const std::string reversed = sealed.substr(kPrefix.size());
    done(std::string(reversed.rbegin(), reversed.rend()));
  }
  void erase(std::string sealed) override { erased.push_back(std::move(sealed)); }
  bool canOpen = true;
  std::vector<std::string> erased;
};

// A store, the server client on a scripted server, the session and the sync engine.
class CloudFixture : public LedgerFixture {
 protected:
  static constexpr const char* kServer = "https://zuro.example";

  // Signs in as the server would accept a sign-in.
  void signIn(const std::string& user, const std::string& token = "t-" + std::string("1")) {
    ASSERT_TRUE(session._accept(Object{{"token", token}, {"user", Object{{"username", user}}}}));
  }

  // Answers the oldest request, a sync, with the given reply, and returns what it sent.
  Object answerSync(const Object& reply) {
    EXPECT_FALSE(http.waiting.empty());
    if (http.waiting.empty()) return {};
    EXPECT_EQ(http.waiting.front().request.url, std::string(kServer) + "/api/v1/vantro/sync");
    return FakeHttp::bodyOf(http.replyJson(reply));
  }

  static std::size_t changesIn(const Object& sent) {
    const Value* changes = sent.find("changes");
    return changes && changes->array() ? changes->array()->size() : 0;
  }
  static std::int64_t cursorIn(const Object& sent) {
    const Value* cursor = sent.find("cursor");
    return cursor && cursor->integer() ? *cursor->integer() : -1;
  }

  // Runs callbacks that were handed back on the event loop at once.
  void settle() { scheduler.advance(0); }

  FakeHttp http;
  MemoryPrefs prefs;
  FakeSecrets secrets;
  Api api{http, scheduler, checkServerUrl(kServer)};
  Session session{api, &prefs, secrets};
  Cloud cloud{api, session, ledger, scheduler, clock};
};

}  // namespace vk::test
