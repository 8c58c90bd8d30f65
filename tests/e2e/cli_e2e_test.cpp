// vantro-cli as a headless device: sign in, sync, look who is signed in, sign out, and the
// reasons a sync cannot run, against the development server.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/base/files.h"
#include "e2e_support.h"

namespace vk::e2e {
namespace {

// A backup with three live records: a book, a customer in it and an entry for that customer.
// import-backup counts these as "taken 3".
constexpr const char* kBackup =
    R"({"app":"vantro-kuvi","exported":"2024-03-01T09:00:00.000","recs":[)"
    R"({"k":"book","uid":"b1","book":"b1","ts":5,"del":false,"data":{"name":"Asha Stores","kind":"business","currency":"INR"}},)"
    R"({"k":"party","uid":"p1","book":"b1","ts":7,"del":false,"data":{"name":"Ravi","type":"customer"}},)"
    R"({"k":"entry","uid":"e1","book":"b1","ts":9,"del":false,"data":{"party":"p1","type":"gave","amount":"250.00","date":"2024-03-01"}}]})";

// Each test gets its own scratch folder and development server, with user ravi already created.
// cli(device, ...) runs vantro-cli on folder/device, so each device name is a separate data folder
// on the same account.
class CliE2e : public ::testing::Test {
 protected:
  CliE2e() { server.createUser("ravi", "s3cret pass"); }
  CliResult cli(const std::string& device, const std::vector<std::string>& args,
                const std::string& input = "") {
    return runCli(folder.path(device), args, input, server.url());
  }
  TempFolder folder;
  DevServer server;
};

TEST_F(CliE2e, TwoFoldersOnOneAccountShareTheKhata) {
  const CliResult login = cli("shop", {"login", "--user", "ravi"}, "s3cret pass\n");
  EXPECT_EQ(login.status, 0) << login.err;
  EXPECT_EQ(login.out, "signed in ravi\n");
  // After login, the data file must not hold the password text.
  EXPECT_EQ(readFile(folder.path("shop/vantro.sqlite")).value_or("").find("s3cret"),
            std::string::npos);

  writeFileAtomically(folder.path("backup.json"), kBackup);
  EXPECT_EQ(cli("shop", {"import-backup", folder.path("backup.json")}).out, "taken 3\n");
  const CliResult sent = cli("shop", {"sync"});
  EXPECT_EQ(sent.status, 0) << sent.err;
  // The first sync sends the three imported records; a second one right after has nothing left to
  // send.
  EXPECT_EQ(sent.out, "sent 3\nreceived 0\n");
  EXPECT_EQ(cli("shop", {"sync"}).out, "sent 0\nreceived 0\n");

  EXPECT_EQ(cli("home", {"login", "--user", "ravi"}, "s3cret pass\n").status, 0);
  // A second folder signed in to the same account receives the three records and lists the book as
  // its current one, owned by ravi.
  EXPECT_EQ(cli("home", {"sync"}).out, "sent 0\nreceived 3\n");
  EXPECT_EQ(cli("home", {"books"}).out,
            "uid\tname\tkind\tcurrency\trole\tcurrent\nb1\tAsha Stores\tbusiness\tINR\towner\t*\n");

  const CliResult who = cli("home", {"whoami"});
  EXPECT_EQ(who.status, 0) << who.err;
  EXPECT_EQ(who.out, "user\travi\nname\travi\nkind\tuser\n");

  EXPECT_EQ(cli("home", {"logout"}).out, "signed out\n");
  const CliResult signedOut = cli("home", {"whoami"});
  EXPECT_EQ(signedOut.status, 1);
  EXPECT_EQ(signedOut.err, "Not signed in.\n");
  // Signing out keeps the local data, so the book is still listed.
  EXPECT_EQ(cli("home", {"books"}).out.find("Asha Stores") != std::string::npos, true);
}

// Each reason a sync or sign-in cannot run exits with status 1 and one line on stderr, while wrong
// usage of the command exits with status 2.
TEST_F(CliE2e, ASyncThatCannotRunSaysWhyWithStatus1) {
  EXPECT_EQ(cli("shop", {"sync"}).err, "Not signed in.\n");
  const CliResult wrong = cli("shop", {"login", "--user", "ravi"}, "wrong\n");
  EXPECT_EQ(wrong.status, 1);
  EXPECT_EQ(wrong.err, "Wrong username or password.\n");
  // Empty standard input means no password was read.
  EXPECT_EQ(cli("shop", {"login", "--user", "ravi"}, "").err, "No password given.\n");
  ASSERT_EQ(cli("shop", {"login", "--user", "ravi"}, "s3cret pass\n").status, 0);

  // With the server stopped, the sync reports being offline instead of failing silently.
  server.stop();
  const CliResult offline = cli("shop", {"sync"});
  EXPECT_EQ(offline.status, 1);
  EXPECT_EQ(offline.err, "Offline — changes are kept and sent later\n");

  server.restart();
  // After the server restarts on the same database, revoking ravi's sessions makes the stored
  // sign-in fail when the program starts, which reads as "Not signed in."
  server.revoke("ravi");
  const CliResult refused = cli("shop", {"sync"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "Not signed in.\n");  // the stored sign-in was refused at start

  // An empty server setting and a plain http address for a non-local host are both refused before
  // any password is sent.
  const CliResult noServer = runCli(folder.path("shop"), {"login", "--user", "ravi"}, "x\n", "");
  EXPECT_EQ(noServer.status, 1);
  EXPECT_EQ(noServer.err, "No server is set for sign-in and backup.\n");
  const CliResult plain =
      runCli(folder.path("shop"), {"login", "--user", "ravi"}, "x\n", "http://zuro.example");
  EXPECT_EQ(plain.err,
            "The server address must begin with https:// (http:// only for this computer).\n");
  // Login without --user, or with an extra positional argument, is a usage error.
  EXPECT_EQ(cli("shop", {"login"}).status, 2);
  EXPECT_EQ(cli("shop", {"login", "--user", "ravi", "s3cret"}).status, 2);
}

// For an account with "mfa" set, the process is kept running after the password. The code is
// polled from the server for up to 500 × 20 ms = 10 s, then a wrong code and the right one are
// sent; exactly one "not right" line is expected before the sign-in.
TEST_F(CliE2e, TheSecondStepAsksForTheCodeUntilItIsRight) {
  server.createUser("meera", "pass word 1", R"(,"mfa":true)");
  std::vector<std::string> argv{VANTRO_CLI, "--data", folder.path("d"), "login", "--user", "meera"};
  Process login(argv, folder.path("out"), folder.path("err"), {"VANTRO_SERVER=" + server.url()});
  login.write("pass word 1\n");
  std::optional<std::string> code;
  for (int i = 0; i < 500 && !code; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    code = server.code("meera");
  }
  ASSERT_TRUE(code);
  std::string wrong = *code;
  // Changes the sixth character to the next digit, with 9 wrapping to 0, so the code always
  // differs; this needs a code of at least six characters.
  wrong[5] = wrong[5] == '9' ? '0' : char(wrong[5] + 1);
  login.write(wrong + "\n" + *code + "\n");
  login.closeInput();
  EXPECT_EQ(login.wait(), 0);
  EXPECT_EQ(readFile(folder.path("out")).value_or(""), "signed in meera\n");
  EXPECT_EQ(readFile(folder.path("err")).value_or(""), "That code is not right.\n");
}

}  // namespace
}  // namespace vk::e2e
