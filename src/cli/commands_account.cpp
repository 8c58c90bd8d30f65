// The account on the command line: sign in and out, who is signed in, and one sync run. A
// headless device for tests and for shops that back up on a schedule.
#include <termios.h>
#include <unistd.h>

#include <iostream>
#include <ostream>

#include "cli/blocking_http.h"
#include "cli/cli.h"
#include "core/cloud/api.h"
#include "core/cloud/cloud.h"
#include "core/cloud/messages.h"
#include "core/cloud/secret_box.h"
#include "core/cloud/session.h"
#include "core/i18n/i18n.h"
#include "core/ports/scheduler.h"
#include "core/store/ledger.h"

namespace vk::cli {
namespace {

// A wrong second-step code may be typed again, a few times.
constexpr int kCodeAttempts = 5;

// A line typed without echo at a terminal, else a line of standard input; none at its end.
std::optional<std::string> readSecret(std::ostream& prompt, const std::string& label) {
  const bool terminal = ::isatty(STDIN_FILENO) != 0;
  termios saved{};
  if (terminal) {
    prompt << label << std::flush;
    ::tcgetattr(STDIN_FILENO, &saved);
    termios quiet = saved;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  std::string line;
  const bool read = static_cast<bool>(std::getline(std::cin, line));
  if (terminal) {
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    prompt << '\n';
  }
  if (!read) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// The client side of the account for one command: the server client over a blocking transport,
// the session kept in the data folder with its token in a secret box, and the sync engine.
class Account {
 public:
  explicit Account(Context& c)
      : secrets_(c.dataFolder + "/" + SecretBox::kKeyFileName),
        api_(http_, scheduler_, serverSetting(c.prefs)),
        session_(api_, c.prefs, secrets_),
        cloud_(api_, session_, c.ledger, scheduler_, c.ledger.clock()) {}

  Api& api() { return api_; }
  Session& session() { return session_; }
  Cloud& cloud() { return cloud_; }

  // Runs requests and due callbacks until `finished` holds; false if nothing is left to run
  // before that.
  bool runUntil(const bool& finished) {
    while (!finished) {
      if (http_.runOne()) continue;
      if (scheduler_.pending() == 0) return false;
      scheduler_.advance(0);
    }
    return true;
  }

  // Restores the stored sign-in.
  bool restore() {
    bool done = false;
    session_.init([&] { done = true; });
    return runUntil(done);
  }

  // One sign-in call, waited for.
  template <typename Call>
  LoginResult signIn(Call call) {
    LoginResult result;
    bool done = false;
    call([&](LoginResult r) {
      result = std::move(r);
      done = true;
    });
    if (!runUntil(done)) result.error = msg::kSignInUnreachable;
    return result;
  }

 private:
  BlockingHttp http_;
  ManualScheduler scheduler_;
  SecretBox secrets_;
  Api api_;
  Session session_;
  Cloud cloud_;
};

struct LoginOptions {
  std::string user;
  bool customer = false;
};

void declareLogin(CLI::App& app, LoginOptions& o) {
  app.add_option("--user", o.user, "The account's user name")->required()->type_name("NAME");
  app.add_flag("--customer", o.customer, "Sign in to a customer account");
}

// The questions of a sign-in go straight to the terminal: a command's own output waits until its
// changes are saved.
std::ostream& terminal() {
  return std::cerr;
}

Status loginCommand(Context& c, const LoginOptions& o) {
  const std::string& user = o.user;
  const bool customer = o.customer;
  Account account(c);
  if (!account.api().configured()) return c.fail(t(account.api().server().problem));

  const auto password = readSecret(terminal(), t("Password: "));
  if (!password) return c.fail(t("No password given."));
  LoginResult result = account.signIn([&](auto done) {
    if (customer) {
      account.session().loginCustomer(user, *password, done);
    } else {
      account.session().login(user, *password, done);
    }
  });
  // The second step: the server's token stays while codes are tried.
  const std::optional<std::string> mfaToken = result.mfaToken;
  for (int attempt = 0; mfaToken && !result.ok && attempt < kCodeAttempts; ++attempt) {
    if (attempt > 0) terminal() << t(result.error.value_or(msg::kSignInUnreachable)) << '\n';
    const auto code = readSecret(terminal(), t("Code: "));
    if (!code) return c.fail(t("No code given."));
    result =
        account.signIn([&](auto done) { account.session().verifyMfa(*mfaToken, *code, done); });
  }
  if (!result.ok) return c.fail(t(result.error.value_or("Sign-in failed.")));
  c.out << "signed in " << *account.session().username() << '\n';
  return kDone;
}

Status logoutCommand(Context& c) {
  Account account(c);
  account.restore();
  bool done = false;
  account.session().logout([&] { done = true; });
  account.runUntil(done);
  c.out << "signed out\n";
  return kDone;
}

Status whoamiCommand(Context& c) {
  Account account(c);
  account.restore();
  if (!account.session().username()) return c.fail(t(msg::kNotSignedIn));
  bool done = false;
  account.cloud().refreshMe([&] { done = true; });
  account.runUntil(done);
  // A 401 while reading the account ends the session.
  if (!account.session().username()) return c.fail(t(msg::kNotSignedIn));

  std::string name, kind;
  if (const auto& me = account.cloud().me()) {
    if (const Value* user = me->find("user"); user && user->object()) {
      name = textOf(*user->object(), "name");
      kind = textOf(*user->object(), "kind");
    }
  }
  c.out << "user\t" << *account.session().username() << '\n'
        << "name\t" << name << '\n'
        << "kind\t" << kind << '\n';
  for (const Member& share : c.ledger.shared()) {
    const Object* details = share.value.object();
    const Rec* book = c.ledger.get(share.key.name());
    c.out << "shared\t" << share.key.name() << '\t' << (book ? book->s("name") : "") << '\t'
          << (details ? textOf(*details, "role") : "") << '\t'
          << (details ? textOf(*details, "owner") : "") << '\n';
  }
  return kDone;
}

Status syncCommand(Context& c) {
  Account account(c);
  account.restore();
  if (!account.session().username()) return c.fail(t(msg::kNotSignedIn));
  if (account.cloud().otherAccountData()) return c.fail(t(msg::kOtherAccountData));

  bool done = false, completed = false;
  account.cloud().syncNow([&](bool ok) {
    completed = ok;
    done = true;
  });
  account.runUntil(done);
  const SyncCounts& counts = account.cloud().lastRun();
  c.out << "sent " << counts.sent << '\n' << "received " << counts.received << '\n';
  if (completed) return kDone;
  if (!account.session().username()) return c.fail(t("Signed out: sign in again to sync."));
  const auto& error = account.cloud().lastError();
  if (!error || *error == msg::kOffline) return c.fail(t(msg::kOfflineKept));
  return c.fail(t(*error));
}

}  // namespace

const CommandRegistration kAccountCommands{
    {.name = "login",
     .usage = "--user NAME [--customer]",
     .summary = "Signs in to the server; asks for the password (and a code) on the terminal",
     .order = 200,
     .setup = withOptions(declareLogin, loginCommand)},
    {.name = "logout",
     .usage = "",
     .summary = "Signs out; the khata stays on this device",
     .order = 210,
     .setup = withoutOptions(logoutCommand)},
    {.name = "whoami",
     .usage = "",
     .summary = "Shows the signed-in user and the books shared with them",
     .order = 220,
     .setup = withoutOptions(whoamiCommand)},
    {.name = "sync",
     .usage = "",
     .summary = "Runs one full sync; prints \"sent N\" and \"received N\"",
     .order = 230,
     .setup = withoutOptions(syncCommand)},
};

}  // namespace vk::cli
