// Sign-in end to end: the second step, the kinds of account, restoring at start, and which
// sign-outs tell the server.
#include <gtest/gtest.h>

#include "core/ports/secret_store.h"
#include "device.h"
#include "e2e_support.h"

namespace vk::e2e {
namespace {

// Each test gets a fresh temporary folder and development server. folder is declared first, so it
// is built before the server and destroyed after it.
class SessionE2e : public ::testing::Test {
 protected:
  TempFolder folder;
  DevServer server;
};

TEST_F(SessionE2e, AWrongCodeThenTheRightOneAndTheServerHearsTheSignOut) {
  server.createUser("meera", "pass word 1", R"(,"mfa":true)");
  Device d(folder.path("d"), server.url());

  // The blanks around the username do not stop the match. This account needs the second step, so
  // the first reply carries only an mfaToken, and nothing is written to the prefs yet.
  const LoginResult first = d.login(" meera ", "pass word 1");
  EXPECT_FALSE(first.ok);
  ASSERT_TRUE(first.mfaToken);
  EXPECT_FALSE(d.session.username());
  EXPECT_FALSE(d.prefs().text(Session::kTokenKey));
  EXPECT_FALSE(d.prefs().text(Session::kUserKey));

  const auto code = server.code("meera");
  ASSERT_TRUE(code);
  std::string wrong = *code;
  // Makes a code that is sure to be wrong by raising its first digit by one and wrapping 9 to 0.
  // For example, 482913 becomes 582913.
  wrong[0] = wrong[0] == '9' ? '0' : char(wrong[0] + 1);
  const LoginResult refused = await<LoginResult>(
      d.scheduler, [&](auto done) { d.session.verifyMfa(*first.mfaToken, wrong, done); });
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.error, "That code is not right.");
  EXPECT_FALSE(d.session.username());

  // The screen keeps the token: another code may follow.
  const LoginResult signedIn = await<LoginResult>(
      d.scheduler, [&](auto done) { d.session.verifyMfa(*first.mfaToken, " " + *code, done); });
  ASSERT_TRUE(signedIn.ok);
  EXPECT_EQ(d.session.username(), "meera");
  const std::string stored = d.prefs().text(Session::kTokenKey).value_or("");
  EXPECT_TRUE(stored.starts_with("vk-secret:box:")) << "the token is kept protected";
  EXPECT_EQ(server.sessions("meera"), 1);

  // logout's callback takes no argument, so the lambda adapts it to the bool callback that await
  // expects.
  await<bool>(d.scheduler, [&](auto done) { d.session.logout([done] { done(true); }); });
  EXPECT_FALSE(d.session.username());
  EXPECT_EQ(server.sessions("meera"), 0);
}

TEST_F(SessionE2e, AProductAccountSignsOutWithoutTellingTheServer) {
  Device d(folder.path("d"), server.url());
  const LoginResult created = await<LoginResult>(d.scheduler, [&](auto done) {
    d.session.registerCustomer(Object{{"name", "Kavya"},
                                      {"email", "kavya@example.in"},
                                      {"phone", ""},
                                      {"password", "longenough"}},
                               done);
  });
  ASSERT_TRUE(created.ok) << created.error.value_or("");
  EXPECT_EQ(d.session.username(), "kavya@example.in");
  EXPECT_EQ(d.api.cookieName(), "vantro_session");
  d.refreshMe();
  EXPECT_FALSE(d.cloud.isZuroUser());

  // Counts the requests sent before logout. An equal count afterwards shows that logout sent
  // nothing, and the server still holds the one session.
  const std::size_t sent = d.http.sent.size();
  await<bool>(d.scheduler, [&](auto done) { d.session.logout([done] { done(true); }); });
  EXPECT_EQ(d.http.sent.size(), sent);
  EXPECT_EQ(server.sessions("kavya@example.in"), 1);

  const LoginResult again = await<LoginResult>(d.scheduler, [&](auto done) {
    // A different case and blanks around the email still sign in, but a trailing blank in the
    // password is refused.
    d.session.loginCustomer(" KAVYA@example.in ", "longenough", done);
  });
  EXPECT_TRUE(again.ok);
  const LoginResult wrong = await<LoginResult>(d.scheduler, [&](auto done) {
    d.session.loginCustomer("kavya@example.in", "longenough ", done);
  });
  EXPECT_EQ(wrong.error, "Wrong username or password.");
}

// The inner blocks destroy each Device before the next one opens the same folder.
TEST_F(SessionE2e, AStoredSignInRestoresOfflineAndEndsWhenTheServerRefusesIt) {
  server.createUser("ravi", "pw-123456");
  {
    Device d(folder.path("d"), server.url());
    d.signIn("ravi", "pw-123456");
  }
  // With the server stopped, init still restores the user from what the first device stored.
  server.stop();
  {
    Device restarted(folder.path("d"), server.url());
    restarted.init();
    EXPECT_EQ(restarted.session.username(), "ravi");  // no server, still signed in
  }
  server.restart();
  // After the revoke, init at start is refused by the server, and both the username and the stored
  // token are cleared.
  server.revoke("ravi");
  Device restarted(folder.path("d"), server.url());
  restarted.init();
  EXPECT_FALSE(restarted.session.username());
  EXPECT_FALSE(restarted.prefs().text(Session::kTokenKey));
}

}  // namespace
}  // namespace vk::e2e
