// The sign-in session: restoring at start, the kinds of sign-in, the second step, sign-out, and
// the token kept only in protected form.
#include <gtest/gtest.h>

#include "cloud_fakes.h"
#include "core/cloud/messages.h"

namespace vk {
namespace {

using test::FakeHttp;
using test::FakeSecrets;

// storeSignIn fills the three preference keys that init reads back. The default cookie name is the
// platform's.
class SessionTest : public test::CloudFixture {
 protected:
  // Stores a sign-in as an earlier run would have left it.
  void storeSignIn(const std::string& tokenForm, const std::string& cookie = "zuro_session") {
    prefs.values = {{Session::kTokenKey, tokenForm},
                    {Session::kUserKey, "ravi"},
                    {Session::kCookieKey, cookie}};
  }
  // Counts how often the session tells its observers of a change.
  int notified = 0;
  void SetUp() override {
    session.observers().subscribe([this] { ++notified; });
  }
};

// init asks the server who is signed in, sending the opened token as the cookie's value, and is
// not ready until an answer arrives. A failed request still ends the restore: the session counts
// as signed in with the stored name, ready is true, done runs, and observers hear once.
TEST_F(SessionTest, RestoresSignedInWithoutAConnection) {
  storeSignIn(std::string(FakeSecrets::kPrefix) + "321-nekot");
  bool done = false;
  session.init([&] { done = true; });
  EXPECT_FALSE(session.ready());
  ASSERT_EQ(http.waiting.size(), 1u);
  EXPECT_EQ(http.waiting.front().request.url, "https://zuro.example/api/v1/vantro/me");
  EXPECT_EQ(FakeHttp::header(http.waiting.front().request, "Cookie"), "zuro_session=token-123");
  http.fail();
  EXPECT_TRUE(done);
  EXPECT_TRUE(session.ready());
  EXPECT_EQ(session.username(), "ravi");
  EXPECT_EQ(notified, 1);
}

// A 401 while restoring signs out. It clears every stored key, sets the cookie name back to the
// platform's even though the stored one was different, and drops the token.
TEST_F(SessionTest, RestoringMeetsA401AndSignsOutForgettingTheKeys) {
  storeSignIn(std::string(FakeSecrets::kPrefix) + "321-nekot", "vantro_session");
  session.init();
  http.reply(401, R"({"error":"Please sign in again."})");
  EXPECT_TRUE(session.ready());
  EXPECT_FALSE(session.username());
  EXPECT_TRUE(prefs.values.empty());
  EXPECT_EQ(api.cookieName(), "zuro_session");
  EXPECT_FALSE(api.token());
}

// A stored token without the protected prefix is still used, and is written back in protected form
// at once. The name shown afterwards is the server's spelling, not the stored one.
TEST_F(SessionTest, ThePlainTokenOfAnOlderRunIsTakenAndStoredProtected) {
  storeSignIn("plain-token");
  session.init();
  EXPECT_EQ(api.token(), "plain-token");
  EXPECT_EQ(prefs.values[Session::kTokenKey], std::string(FakeSecrets::kPrefix) + "nekot-nialp");
  http.replyJson(Object{{"user", Object{{"username", "Ravi"}}}});
  EXPECT_EQ(session.username(), "Ravi");  // as the server writes it
}

// When the stored form cannot be opened, no request is sent, the session starts signed out and
// ready, and the stored form is left as it was.
TEST_F(SessionTest, ATokenThatCannotBeOpenedHereStartsSignedOutAndKeepsWhatIsStored) {
  storeSignIn("vk-secret:keyring:session-abc");
  secrets.canOpen = false;
  session.init();
  EXPECT_TRUE(http.waiting.empty());  // nothing asked without credentials
  EXPECT_TRUE(session.ready());
  EXPECT_FALSE(session.username());
  EXPECT_EQ(prefs.values[Session::kTokenKey], "vk-secret:keyring:session-abc");
}

// The username is trimmed but the password is sent with its spaces. The loop checks that the plain
// token appears in no stored value.
TEST_F(SessionTest, SignInSendsTheNameTrimmedAndThePasswordAsTyped) {
  std::optional<LoginResult> result;
  session.login("  ravi ", " pass word ", [&](LoginResult r) { result = r; });
  EXPECT_EQ(FakeHttp::bodyOf(http.waiting.front().request),
            (Object{{"username", "ravi"}, {"password", " pass word "}}));
  http.replyJson(Object{
      {"token", "tok-9"}, {"cookie", "zuro_session"}, {"user", Object{{"username", "ravi"}}}});
  ASSERT_TRUE(result && result->ok);
  EXPECT_EQ(session.username(), "ravi");
  EXPECT_EQ(api.token(), "tok-9");
  EXPECT_EQ(prefs.values[Session::kUserKey], "ravi");
  EXPECT_EQ(prefs.values[Session::kCookieKey], "zuro_session");
  // Never in the clear.
  EXPECT_EQ(prefs.values[Session::kTokenKey], std::string(FakeSecrets::kPrefix) + "9-kot");
  for (const auto& [key, value] : prefs.values) EXPECT_EQ(value.find("tok-9"), std::string::npos);
}

// A reply asking for a second step is not ok and has no error, but carries the step's token, and
// nothing is stored yet. verifyMfa trims the code. A 401 passes the server's message through, and
// only an accepted code signs in.
TEST_F(SessionTest, ASecondStepStoresNothingUntilTheRightCode) {
  std::optional<LoginResult> result;
  session.login("ravi", "pw", [&](LoginResult r) { result = r; });
  http.replyJson(Object{{"mfa_required", true}, {"mfa_token", "m-1"}});
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->ok);
  EXPECT_EQ(result->mfaToken, "m-1");
  EXPECT_FALSE(result->error);
  EXPECT_FALSE(session.username());
  EXPECT_TRUE(prefs.values.empty());

  result.reset();
  session.verifyMfa("m-1", " 000000 ", [&](LoginResult r) { result = r; });
  EXPECT_EQ(FakeHttp::bodyOf(http.waiting.front().request),
            (Object{{"mfa_token", "m-1"}, {"code", "000000"}}));
  http.reply(401, R"({"error":"That code is not right."})");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->error, "That code is not right.");
  EXPECT_FALSE(session.username());
  EXPECT_TRUE(prefs.values.empty());

  result.reset();
  session.verifyMfa("m-1", "123456", [&](LoginResult r) { result = r; });
  http.replyJson(Object{{"token", "tok"}, {"user", Object{{"username", "ravi"}}}});
  EXPECT_TRUE(result && result->ok);
  EXPECT_EQ(session.username(), "ravi");
}

// Each failure, whether a 401 with the server's message, no connection, or a reply without a user,
// gives ok false with an error and leaves the existing sign-in and stored values unchanged. The
// customer sign-in trims the email or phone.
TEST_F(SessionTest, FailedSignInsSayWhyAndChangeNothing) {
  signIn("asha");
  const auto before = prefs.values;
  struct Case {
    std::function<void(FakeHttp&)> answer;
    std::string error;
  };
  const std::vector<Case> cases = {
      {[](FakeHttp& h) { h.reply(401, R"({"error":"Wrong username or password."})"); },
       "Wrong username or password."},
      {[](FakeHttp& h) { h.fail(); }, msg::kSignInUnreachable},
      // A reply without a user is no sign-in.
      {[](FakeHttp& h) {
         h.replyJson(Object{{"token", "x"}});
       },
       msg::kSignInUnreachable},
  };
  for (const Case& c : cases) {
    std::optional<LoginResult> result;
    session.loginCustomer(" a@b.in ", "pw", [&](LoginResult r) { result = r; });
    EXPECT_EQ(FakeHttp::bodyOf(http.waiting.front().request),
              (Object{{"email_or_phone", "a@b.in"}, {"password", "pw"}}));
    c.answer(http);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->ok);
    EXPECT_EQ(result->error, c.error);
    EXPECT_EQ(session.username(), "asha");
    EXPECT_EQ(prefs.values, before);
  }
}

// Signing out with the platform cookie tells the server, but clears the session at once without
// waiting for the reply. With the other cookie name nothing is sent, done runs at once, and the
// cookie name goes back to the platform's.
TEST_F(SessionTest, LogoutTellsTheServerOnlyForThePlatformCookie) {
  signIn("ravi");
  session.logout();
  ASSERT_EQ(http.waiting.size(), 1u);
  EXPECT_EQ(http.waiting.front().request.url, "https://zuro.example/api/v1/auth/logout");
  EXPECT_EQ(FakeHttp::header(http.waiting.front().request, "Cookie"), "zuro_session=t-1");
  EXPECT_FALSE(session.username());  // signed out at once, whatever the server says
  http.fail();
  EXPECT_TRUE(prefs.values.empty());

  session._accept(Object{
      {"token", "c"}, {"cookie", "vantro_session"}, {"user", Object{{"username", "a@b.in"}}}});
  bool done = false;
  session.logout([&] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_TRUE(http.waiting.empty());
  EXPECT_FALSE(session.username());
  EXPECT_EQ(api.cookieName(), "zuro_session");

  // After a clear, a reply without a cookie name leaves the platform's.
  session._accept(Object{{"token", "d"}, {"user", Object{{"username", "x"}}}});
  EXPECT_EQ(api.cookieName(), "zuro_session");
}

// A sign-in reply with no token removes the token stored earlier and erases its protected form
// through the secret store.
TEST_F(SessionTest, ASignInWithoutATokenLeavesNoOlderTokenStored) {
  signIn("ravi", "old");
  ASSERT_TRUE(prefs.values.contains(Session::kTokenKey));
  session._accept(Object{{"user", Object{{"username", "asha"}}}});
  EXPECT_FALSE(prefs.values.contains(Session::kTokenKey));
  EXPECT_FALSE(api.token());
  EXPECT_EQ(secrets.erased.size(), 1u);  // the old protected form is let go
}

// An expiry while signed out changes nothing and notifies no one. While signed in it clears the
// name and every stored value.
TEST_F(SessionTest, ExpiredSignsOutOnlyWhenSignedIn) {
  session.expired();
  EXPECT_EQ(notified, 0);
  signIn("ravi");
  session.expired();
  EXPECT_FALSE(session.username());
  EXPECT_TRUE(prefs.values.empty());
}

}  // namespace
}  // namespace vk
