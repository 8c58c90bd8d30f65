// One device as the program builds it: a store in its own data folder, the server client on Qt's
// network stack, the session with its token in a secret box, and the sync engine, with a
// hand-set clock and a manual scheduler so that time stamps and timers are the test's to move.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "core/base/json.h"
#include "core/cloud/api.h"
#include "core/cloud/cloud.h"
#include "core/cloud/secret_box.h"
#include "core/cloud/session.h"
#include "core/ports/scheduler.h"
#include "core/store/ledger.h"
#include "core/store/sqlite_store.h"
#include "platform/qt_http.h"
#include "support/manual_clock.h"

namespace vk::e2e {

// Passes requests on and keeps what was sent; a test may act just before a request goes out.
class RecordingTransport : public HttpTransport {
 public:
  explicit RecordingTransport(HttpTransport& inner) : inner_(inner) {}
  void send(HttpRequest request, Done done) override {
    if (beforeSend) beforeSend(request);
    sent.push_back(request);
    inner_.send(std::move(request), std::move(done));
  }
  // The bodies of the sync requests sent since the count was taken.
  std::vector<Object> syncBodies(std::size_t from = 0) const {
    std::vector<Object> bodies;
    for (std::size_t i = from; i < sent.size(); ++i) {
      if (!sent[i].url.ends_with("/api/v1/vantro/sync")) continue;
      auto parsed = parseJson(sent[i].body);
      bodies.push_back(parsed && parsed->object() ? *parsed->object() : Object{});
    }
    return bodies;
  }
  static std::size_t changesIn(const Object& body) {
    const Value* changes = body.find("changes");
    return changes && changes->array() ? changes->array()->size() : 0;
  }

  std::vector<HttpRequest> sent;
  std::function<void(const HttpRequest&)> beforeSend;

 private:
  HttpTransport& inner_;
};

// Runs the event loop (and the manual scheduler's due callbacks) until the answer is there.
template <typename Result, typename Start>
Result await(ManualScheduler& scheduler, Start start) {
  std::optional<Result> result;
  start([&](Result r) { result = std::move(r); });
  QElapsedTimer elapsed;
  elapsed.start();
  while (!result && elapsed.elapsed() < 120'000) {
    scheduler.advance(0);
    if (result) break;
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
  }
  EXPECT_TRUE(result) << "no answer within two minutes";
  return result.value_or(Result{});
}

class Device {
 public:
  Device(const std::string& folder, const std::string& server)
      : store_(SqliteStore::open(folder)),
        secrets(folder + "/" + SecretBox::kKeyFileName),
        api(http, scheduler, checkServerUrl(server)),
        ledger(clock, scheduler, store_.get()),
        session(api, store_.get(), secrets),
        cloud(api, session, ledger, scheduler, clock) {
    ledger.load();
  }

  // The operations, waited for.
  bool sync() {
    return await<bool>(scheduler, [&](auto done) { cloud.syncNow(done); });
  }
  LoginResult login(const std::string& user, const std::string& password) {
    return await<LoginResult>(scheduler, [&](auto done) { session.login(user, password, done); });
  }
  void signIn(const std::string& user, const std::string& password) {
    ASSERT_TRUE(login(user, password).ok);
  }
  void init() {
    await<bool>(scheduler, [&](auto done) { session.init([done] { done(true); }); });
  }
  void refreshMe() {
    await<bool>(scheduler, [&](auto done) { cloud.refreshMe([done] { done(true); }); });
  }
  std::optional<std::string> call(std::function<void(Cloud::ErrorDone)> operation) {
    return await<std::optional<std::string>>(scheduler, operation);
  }
  // Runs what is under way (a sync started by a timer) to its end.
  void settle() {
    await<bool>(scheduler, [&](auto done) {
      auto check = std::make_shared<std::function<void()>>();
      *check = [this, done, check] {
        if (!cloud.syncing()) {
          done(true);
          return;
        }
        QTimer::singleShot(5, [check] { (*check)(); });
      };
      (*check)();
    });
  }

  Prefs& prefs() { return *store_; }

  // Every live record, by uid: kind, book, time stamp and data, for comparing devices.
  std::map<std::string, std::string> liveRecords() const {
    std::map<std::string, std::string> records;
    ledger.forEach([&](const Rec& rec) {
      records[rec.uid] = rec.k + "|" + rec.book + "|" + std::to_string(rec.ts) + "|" +
                         (rec.del ? "deleted" : toJson(Value(rec.data)));
    });
    return records;
  }

 private:
  std::unique_ptr<SqliteStore> store_;

 public:
  test::ManualClock clock;
  ManualScheduler scheduler;
  QtHttpTransport qtHttp;
  RecordingTransport http{qtHttp};
  SecretBox secrets;
  Api api;
  Ledger ledger;
  Session session;
  Cloud cloud;
};

}  // namespace vk::e2e
