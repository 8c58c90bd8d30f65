// The server client: addresses, headers and the reading of replies; the server setting.
#include <gtest/gtest.h>

#include <cstdlib>

#include "cloud_fakes.h"
#include "core/cloud/messages.h"
#include "core/cloud/server_setting.h"

namespace vk {
namespace {

using test::FakeHttp;

// Requests sent by api wait in FakeHttp until the test answers them. checkServerUrl strips the
// trailing slash from the base.
class ApiTest : public ::testing::Test {
 protected:
  ManualScheduler scheduler;
  FakeHttp http;
  Api api{http, scheduler, checkServerUrl("https://zuro.example/")};
};

TEST_F(ApiTest, AbsAndUriMakeAddressesUnderTheBase) {
  // The empty text stays empty. A full address passes through unchanged, even to another host, and
  // a path with or without a leading slash joins the base.
  EXPECT_EQ(api.abs(""), "");
  EXPECT_EQ(api.abs("https://cdn.example/x?a=1"), "https://cdn.example/x?a=1");
  EXPECT_EQ(api.abs("/api/v1/vantro/me"), "https://zuro.example/api/v1/vantro/me");
  EXPECT_EQ(api.abs("api/v1/vantro/me"), "https://zuro.example/api/v1/vantro/me");

  struct Case {
    std::string path;
    QueryPairs query;
    std::string address;
  };
  // Pairs with an empty value are dropped, and values are percent-encoded: a space becomes %20 and
  // & becomes %26.
  const std::vector<Case> cases = {
      {"/api/v1/vantro/staff", {{"book", ""}}, "https://zuro.example/api/v1/vantro/staff"},
      {"/api/v1/vantro/staff",
       {{"book", "b 1&x"}},
       "https://zuro.example/api/v1/vantro/staff?book=b%201%26x"},
      // Pairs already in the path come first; a given key replaces one of them.
      {"/x?a=1&b=2", {{"a", "9"}, {"c", "3"}}, "https://zuro.example/x?b=2&a=9&c=3"},
      {"/x?a=1&b=", {{"c", ""}}, "https://zuro.example/x?a=1"},
      // Nothing left: the address as it was given.
      {"/x?b=", {}, "https://zuro.example/x?b="},
  };
  for (const Case& c : cases) EXPECT_EQ(api._uri(c.path, c.query), c.address) << c.path;
}

// The cookie is sent only when the scheme, host and port match the base. The host is compared
// without regard to case, and :443 matches the https default. Plain http, another port, another
// host, and a host that merely begins with the server's name all get no cookie.
TEST_F(ApiTest, TheCookieGoesOnlyToTheServersOrigin) {
  const auto cookieOf = [&](const std::string& url) {
    std::string cookie;
    for (const auto& [name, value] : api._headers(url))
      if (name == "Cookie") cookie = value;
    return cookie;
  };
  EXPECT_EQ(cookieOf("https://zuro.example/api/v1/vantro/me"), "");  // signed out
  api.setToken("secret-token");
  EXPECT_EQ(cookieOf("https://zuro.example/api/v1/vantro/me"), "zuro_session=secret-token");
  EXPECT_EQ(cookieOf("https://ZURO.example:443/x"), "zuro_session=secret-token");
  for (const char* other : {"https://cdn.example/pack.zip", "http://zuro.example/x",
                            "https://zuro.example:8443/x", "https://zuro.example.evil/x"})
    EXPECT_EQ(cookieOf(other), "") << other;
  // setCookieName changes the cookie's name and keeps the token.
  api.setCookieName("vantro_session");
  EXPECT_EQ(cookieOf("https://zuro.example/x"), "vantro_session=secret-token");
  // Accept is the first header.
  EXPECT_EQ(api._headers("https://zuro.example/x").front(),
            (std::pair<std::string, std::string>("Accept", "application/json")));
}

// postJson writes the object as the JSON body with a Content-Type. get sends no Content-Type and
// adds the query to the address.
TEST_F(ApiTest, RequestsCarryTheirMethodHeadersAndBody) {
  api.setToken("tok");
  api.postJson("/api/v1/auth/login", Object{{"username", "ravi"}}, [](ApiResult) {});
  api.get("/api/v1/vantro/staff", {{"book", "b1"}}, [](ApiResult) {});
  ASSERT_EQ(http.sent.size(), 2u);
  EXPECT_EQ(http.sent[0].method, "POST");
  EXPECT_EQ(http.sent[0].body, R"({"username":"ravi"})");
  EXPECT_EQ(FakeHttp::header(http.sent[0], "Content-Type"), "application/json");
  EXPECT_EQ(FakeHttp::header(http.sent[0], "Cookie"), "zuro_session=tok");
  EXPECT_EQ(http.sent[1].method, "GET");
  EXPECT_EQ(http.sent[1].url, "https://zuro.example/api/v1/vantro/staff?book=b1");
  EXPECT_EQ(FakeHttp::header(http.sent[1], "Content-Type"), "");
  // The post is sent with followOtherOrigins off.
  EXPECT_FALSE(http.sent[0].followOtherOrigins);
}

TEST(ApiDecode, RepliesBecomeObjectsOrRefusals) {
  struct Case {
    HttpReply reply;
    ApiResult::Kind kind;
    std::string message;  // of a refusal
    std::string body;     // of an answer
  };
  using K = ApiResult::Kind;
  // Only a JSON object body counts as an answer body. Arrays, empty bodies, HTML and invalid UTF-8
  // all give {} even with a 2xx or 3xx status. A refusal message is "error" when it is a string,
  // "detail" when "error" is null or absent, and the JSON text of an object error. A body that is
  // not JSON gives a generic message with the status.
  const std::vector<Case> cases = {
      {{true, 200, R"({"a":1})", {}, {}}, K::Answered, "", R"({"a":1})"},
      {{true, 200, "[1,2]", {}, {}}, K::Answered, "", "{}"},
      {{true, 204, "", {}, {}}, K::Answered, "", "{}"},
      {{true, 302, "<html>", {}, {}}, K::Answered, "", "{}"},
      {{true, 200, "{\"a\":\"\xff\"}", {}, {}}, K::Answered, "", "{}"},  // not UTF-8
      {{true, 500, R"({"detail":"Database down"})", {}, {}}, K::Refused, "Database down", ""},
      {{true, 400, R"({"error":"Bad code","detail":"x"})", {}, {}}, K::Refused, "Bad code", ""},
      {{true, 409, R"({"error":null,"detail":"Taken"})", {}, {}}, K::Refused, "Taken", ""},
      {{true, 422, R"({"error":{"field":"name"}})", {}, {}}, K::Refused, R"({"field":"name"})", ""},
      {{true, 500, "<html>oops</html>", {}, {}}, K::Refused, "Something went wrong (500).", ""},
      {{false, 0, "", {}, "refused"}, K::Unreachable, "", ""},
  };
  for (const Case& c : cases) {
    const ApiResult result = Api::_decode(c.reply);
    EXPECT_EQ(result.kind, c.kind) << c.reply.body;
    if (c.kind == K::Refused) {
      EXPECT_EQ(result.refusal.status, c.reply.status);
      EXPECT_EQ(result.refusal.message, c.message);
      // needLogin is true only for status 401.
      EXPECT_EQ(result.refusal.needLogin(), c.reply.status == 401);
    }
    if (c.kind == K::Answered) {
      EXPECT_EQ(toJson(Value(result.body)), c.body);
    }
  }
  EXPECT_TRUE(Api::_decode({true, 401, "{}", {}, {}}).refusal.needLogin());
}

TEST(ServerSetting, HttpsOrThisComputerOnly) {
  struct Case {
    std::string text;
    std::optional<std::string> base;
    std::string problem;
  };
  // https is accepted for any host, but http only for the loopback addresses shown here.
  // Whitespace and trailing slashes are trimmed. User info, a query, or a missing scheme make the
  // address bad, and an empty text means no server.
  const std::vector<Case> cases = {
      {"https://zuro.example/", "https://zuro.example", ""},
      {"  https://zuro.example/prefix//  ", "https://zuro.example/prefix", ""},
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080", ""},
      {"http://localhost:9", "http://localhost:9", ""},
      {"http://[::1]:9", "http://[::1]:9", ""},
      {"http://zuro.example", std::nullopt, msg::kServerNeedsHttps},
      {"http://127.0.0.1.evil.example", std::nullopt, msg::kServerNeedsHttps},
      {"http://128.0.0.1", std::nullopt, msg::kServerNeedsHttps},
      {"ftp://zuro.example", std::nullopt, msg::kBadServerAddress},
      {"https://user:pw@zuro.example", std::nullopt, msg::kBadServerAddress},
      {"https://zuro.example/?x=1", std::nullopt, msg::kBadServerAddress},
      {"zuro.example", std::nullopt, msg::kBadServerAddress},
      {"", std::nullopt, msg::kNoServer},
  };
  for (const Case& c : cases) {
    const ServerSetting setting = checkServerUrl(c.text);
    EXPECT_EQ(setting.baseUrl, c.base) << c.text;
    EXPECT_EQ(setting.problem, c.problem) << c.text;
  }
}

TEST(ServerSetting, TheEnvironmentComesBeforeThePreference) {
  test::MemoryPrefs prefs;
  ::unsetenv("VANTRO_SERVER");
  EXPECT_EQ(serverSetting(&prefs).problem, msg::kNoServer);
  // A null prefs pointer is allowed and counts as having no preference.
  EXPECT_EQ(serverSetting(nullptr).problem, msg::kNoServer);
  prefs.setText("server_url", "https://pref.example");
  EXPECT_EQ(serverSetting(&prefs).baseUrl, "https://pref.example");
  ::setenv("VANTRO_SERVER", "http://127.0.0.1:5000/", 1);
  // VANTRO_SERVER wins over the server_url preference and is checked the same way, so its trailing
  // slash is dropped.
  EXPECT_EQ(serverSetting(&prefs).baseUrl, "http://127.0.0.1:5000");
  ::setenv("VANTRO_SERVER", "", 1);  // empty counts as unset
  EXPECT_EQ(serverSetting(&prefs).baseUrl, "https://pref.example");
  ::unsetenv("VANTRO_SERVER");
}

TEST(ApiWithoutServer, SaysSoOnTheEventLoopAndSendsNothing) {
  ManualScheduler scheduler;
  FakeHttp http;
  Api api{http, scheduler, checkServerUrl("")};
  EXPECT_FALSE(api.configured());
  std::optional<ApiResult> result;
  api.get("/api/v1/vantro/me", {}, [&](ApiResult r) { result = std::move(r); });
  // Even with no server, the callback runs later on the scheduler, never inside get.
  EXPECT_FALSE(result);  // never from inside the call
  scheduler.advance(0);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->kind, ApiResult::Kind::NoServer);
  // failureMessage gives the no-server text instead of the default it was passed.
  EXPECT_EQ(result->failureMessage(msg::kUnreachable), msg::kNoServer);
  EXPECT_TRUE(http.sent.empty());
}

}  // namespace
}  // namespace vk
