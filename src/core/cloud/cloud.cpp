// The sync engine's runs, timers and account information.
#include "core/cloud/cloud.h"

#include <algorithm>
#include <cmath>

#include "core/cloud/api.h"
#include "core/cloud/messages.h"
#include "core/cloud/session.h"
#include "core/ports/clock.h"
#include "core/store/ledger.h"

namespace vk {

// One sync run: the records pending when it began, and how far it got.
struct Cloud::Run {
  // The user name at the start of the run. Each batch, and each reply, is checked against it.
  std::string user;
  // The server's position, sent with every batch and advanced from each reply.
  std::int64_t cursor = 0;
  // The uids of the records pending when the run began, end to end in one buffer (a large
  // backlog costs two allocations, not one per record). Uids, not records: one that leaves the
  // store meanwhile is simply passed over.
  std::string pendingUids;
  // The end offset of each uid in pendingUids: uids "ab" and "cde" give "abcde" with ends [2, 5],
  // and pending(1) is substr(2, 3), which is "cde".
  std::vector<std::size_t> pendingEnds;
  std::size_t next = 0;
  // Starts true, so a run with nothing pending still makes one exchange and pulls the server's
  // changes.
  bool more = true;
  std::vector<std::pair<std::string, std::int64_t>> noted;  // this batch: uid and ts as sent
  SyncCounts counts;
  SyncDone done;

  std::size_t pendingCount() const { return pendingEnds.size(); }
  std::string_view pending(std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : pendingEnds[i - 1];
    return std::string_view(pendingUids).substr(begin, pendingEnds[i] - begin);
  }
};

namespace {

constexpr const char* kSyncPath = "/api/v1/vantro/sync";

std::optional<std::int64_t> integerPart(const Value* value) {
  if (!value) return std::nullopt;
  if (const std::int64_t* whole = value->integer()) return *whole;
  if (const double* d = value->floating(); d && std::isfinite(*d)) {
    // Clamped below the int64 limit so the cast stays in range; truncation goes toward zero,
    // turning 12.9 into 12 and −12.9 into −12. NaN and infinities give none.
    constexpr double kLimit = 9.2e18;
    return static_cast<std::int64_t>(std::trunc(std::clamp(*d, -kLimit, kLimit)));
  }
  return std::nullopt;
}

}  // namespace

Cloud::Cloud(Api& api, Session& session, Ledger& ledger, Scheduler& scheduler, const Clock& clock)
    : api_(api), session_(session), ledger_(ledger), scheduler_(scheduler), clock_(clock) {
  // The subscription id is kept so the destructor can unsubscribe.
  editSubscription_ = ledger_.editObservers().subscribe([this] { _onEdit(); });
}

Cloud::~Cloud() {
  ledger_.editObservers().unsubscribe(editSubscription_);
  cancelTimers();
}

std::vector<std::string> Cloud::_linksOf(const Array& entries) {
  std::vector<std::string> links;
  for (const Value& entry : entries) {
    const Object* link = entry.object();
    if (!link) continue;
    std::string text = textOf(*link, "book") + ":" + textOf(*link, "target");
    // Duplicates are dropped, keeping the first occurrence's position; entries that are not
    // objects are skipped.
    if (std::find(links.begin(), links.end(), text) == links.end()) links.push_back(text);
  }
  return links;
}

void Cloud::expireOn401(const ApiResult& result) {
  // Only a 401 refusal ends the session; other refusals and unreachable servers leave it signed
  // in.
  if (result.refused() && result.refusal.needLogin()) session_.expired();
}

// --- State -------------------------------------------------------------------------------------

bool Cloud::signedIn() const {
  return session_.username().has_value();
}

bool Cloud::otherAccountData() const {
  // A store with no owner, or with no records, never counts as another account's.
  return signedIn() && ledger_.owner() && *ledger_.owner() != *session_.username() &&
         ledger_.size() > 0;
}

SyncState Cloud::state() const {
  if (!signedIn()) return SyncState::SignedOut;
  if (syncing_) return SyncState::Syncing;
  // Offline is told apart from a refusal only by the stored message equalling kOffline.
  if (lastError_ == msg::kOffline) return SyncState::Offline;
  if (lastError_ || ledger_.dirtyCount() > 0) return SyncState::ChangesWaiting;
  return SyncState::BackedUp;
}

const Value* Cloud::meMember(std::string_view key) const {
  return me_ ? me_->find(Key(key)) : nullptr;
}

bool Cloud::isZuroUser() const {
  const Value* user = meMember("user");
  return user && user->object() && textOf(*user->object(), "kind") == "user";
}

Array Cloud::invites() const {
  Array invites;
  const Value* list = meMember("invites");
  if (!list || !list->array()) return invites;
  // Invites that are not objects are dropped.
  for (const Value& entry : *list->array())
    if (entry.object()) invites.push_back(entry);
  return invites;
}

std::optional<Object> Cloud::business() const {
  const Value* business = meMember("business");
  if (!business || !business->object()) return std::nullopt;
  return *business->object();
}

bool Cloud::canLinkPersonal() const {
  const Value* flag = meMember("can_link_personal");
  return flag && flag->isTrue();
}

bool Cloud::canCreateBusiness() const {
  const Value* flag = meMember("can_create_business");
  return flag && flag->isTrue();
}

// --- Running -----------------------------------------------------------------------------------

void Cloud::start(Done done) {
  if (!signedIn()) {
    scheduler_.startTimer(0, lifetime_.guard([done] {
      if (done) done();
    }));
    return;
  }
  running_ = true;
  // New records are stamped with this user name from here on.
  ledger_.setBy(*session_.username());
  // The periodic timer is armed before the account request, so periodic syncing runs even if
  // reading the account fails. A second start call replaces the timer rather than adding one.
  armPeriodicTimer();
  refreshMe([this, done] {
    // stop() may have run while the request was out, and the freshly read account may show the
    // store belongs to someone else; either way no sync starts.
    if (!running_ || otherAccountData()) {
      if (done) done();
      return;
    }
    syncNow([done](bool) {
      if (done) done();
    });
  });
}

void Cloud::stop() {
  running_ = false;
  ledger_.setBy(std::nullopt);
  cancelTimers();
  me_.reset();
  observers_.notify();
}

void Cloud::cancelTimers() {
  if (editTimer_) scheduler_.cancel(*editTimer_);
  if (periodicTimer_) scheduler_.cancel(*periodicTimer_);
  editTimer_.reset();
  periodicTimer_.reset();
}

void Cloud::armPeriodicTimer() {
  if (periodicTimer_) scheduler_.cancel(*periodicTimer_);
  periodicTimer_ = scheduler_.startTimer(kPeriodMs, lifetime_.guard([this] {
    // The id is cleared first, so rearming does not cancel the timer that is firing now.
    periodicTimer_.reset();
    armPeriodicTimer();
    // A sync refused because a run is in progress is simply skipped until the next period.
    syncNow();
  }));
}

void Cloud::_onEdit() {
  if (!signedIn()) return;
  // Each edit restarts the delay: edits at 0, 1 and 2 seconds give one sync at about 6 seconds.
  if (editTimer_) scheduler_.cancel(*editTimer_);
  editTimer_ = scheduler_.startTimer(kEditDelayMs, lifetime_.guard([this] {
    editTimer_.reset();
    syncNow();
  }));
}

std::optional<std::string> Cloud::syncRefusal() const {
  if (!signedIn()) return msg::kNotSignedIn;
  if (syncing_) return msg::kSyncRunning;
  if (otherAccountData()) return msg::kOtherAccountData;
  return std::nullopt;
}

void Cloud::syncNow(SyncDone done) {
  // A refusal changes no state and answers false on a zero-delay timer.
  if (syncRefusal()) {
    scheduler_.startTimer(0, lifetime_.guard([done] {
      if (done) done(false);
    }));
    return;
  }
  auto run = std::make_shared<Run>();
  run->user = *session_.username();
  run->cursor = ledger_.cursor();
  const auto dirty = ledger_.dirtyRecords();
  run->pendingEnds.reserve(dirty.size());
  // The reserve assumes about 16 characters per uid; longer uids just grow the buffer.
  run->pendingUids.reserve(dirty.size() * 16);
  for (const Rec* rec : dirty) {
    run->pendingUids += rec->uid;
    run->pendingEnds.push_back(run->pendingUids.size());
  }
  run->done = std::move(done);
  syncing_ = true;
  observers_.notify();
  // The run is shared so it outlives this call for as long as a reply callback holds it.
  exchange(run);
}

void Cloud::exchange(std::shared_ptr<Run> run) {
  // The run belongs to the user it began for: nothing of theirs goes out under another sign-in.
  if (session_.username() != run->user) {
    finishRun(run, false);
    return;
  }
  // The run completes only once every pending uid has been considered and the last reply did not
  // ask for more.
  if (run->next >= run->pendingCount() && !run->more) {
    ledger_.setSyncState({.at = clock_.nowMs()});
    lastError_.reset();
    finishRun(run, true);
    return;
  }

  std::string body = "{\"cursor\":" + std::to_string(run->cursor) + ",\"changes\":[";
  run->noted.clear();
  // Skipped uids do not count toward the batch. For example, 4500 dirty records go out as 2000,
  // 2000 and 500, then as empty batches while the server keeps answering "more".
  while (run->next < run->pendingCount() && run->noted.size() < kBatchSize) {
    const Rec* rec = ledger_.get(run->pending(run->next++));
    // Gone, or replaced by a newer version from the server since the run began.
    if (!rec || !rec->dirty) continue;
    if (!run->noted.empty()) body += ',';
    Ledger::appendWire(body, *rec);
    run->noted.emplace_back(rec->uid, rec->ts);
  }
  body += "]}";

  api_.postJsonText(kSyncPath, std::move(body), lifetime_.guard([this, run](ApiResult result) {
    // Signed out, or in as someone else, while the request was out: the reply is not theirs.
    if (session_.username() != run->user) {
      finishRun(run, false);
      return;
    }
    if (!result.ok()) {
      failRun(run, result);
      return;
    }
    // A reply of the wrong shape ends the run as offline.
    if (!takeReply(*run, std::move(result.body))) {
      lastError_ = msg::kOffline;  // a reply of the wrong shape counts as no answer
      finishRun(run, false);
      return;
    }
    // The next batch goes out only after this reply has been taken, so batches never overlap.
    exchange(run);
  }));
}

bool Cloud::takeReply(Run& run, Object reply) {
  // Records are marked sent, with the ts each had when sent, before the reply is checked; they
  // stay marked even if its shape then fails the run.
  ledger_.markSent(run.noted);
  run.counts.sent += int(run.noted.size());
  ++run.counts.exchanges;

  Array changes;
  // A missing or null "changes" means nothing came; anything else that is not a list fails the
  // run.
  if (Value* list = reply.find("changes"); list && !list->isNull()) {
    if (!list->array()) return false;
    changes = std::move(*list->array());
  }
  const auto taken = ledger_.applyRemote(std::move(changes));
  if (!taken) return false;
  run.counts.received += *taken;

  // The cursor is kept when the reply's is absent or not a number.
  if (const auto cursor = integerPart(reply.find("cursor"))) run.cursor = *cursor;
  const Value* more = reply.find("more");
  // Only a literal true continues the run.
  run.more = more && more->isTrue();
  if (const Value* books = reply.find("books"); books && books->array())
    ledger_.setShared(*books->array());

  Ledger::SyncStateChange bookkeeping{.cursor = run.cursor, .owner = run.user};
  if (const Value* links = reply.find("links"); links && links->array())
    bookkeeping.links = _linksOf(*links->array());
  if (Value* business = reply.find("business"); business && business->object())
    bookkeeping.business = std::move(*business->object());
  ledger_.setSyncState(bookkeeping);
  return true;
}

void Cloud::failRun(const std::shared_ptr<Run>& run, const ApiResult& result) {
  expireOn401(result);
  // This gives the server's message for a refusal, the setting's problem for no server, else
  // kOffline.
  lastError_ = result.failureMessage(msg::kOffline);
  finishRun(run, false);
}

void Cloud::finishRun(const std::shared_ptr<Run>& run, bool completed) {
  syncing_ = false;
  // The counts are recorded for failed runs too; `done` runs after the listeners have been told.
  lastRun_ = run->counts;
  observers_.notify();
  if (run->done) run->done(completed);
}

void Cloud::refreshMe(Done done) {
  api_.get("/api/v1/vantro/me", {}, lifetime_.guard([this, done](ApiResult result) {
    if (result.ok()) {
      // A failed read keeps the previous account information.
      me_ = std::move(result.body);
      lastError_.reset();
    } else {
      expireOn401(result);
      lastError_ = result.failureMessage(msg::kOffline);
    }
    observers_.notify();
    if (done) done();
  }));
}

void Cloud::wipeCloud(ErrorDone done) {
  // A run in progress would put back the cursor that the wipe resets.
  if (syncing_) {
    scheduler_.startTimer(0, lifetime_.guard([done] { done(msg::kSyncRunning); }));
    return;
  }
  // The request body is an empty object.
  api_.postJson("/api/v1/vantro/wipe", Object{}, lifetime_.guard([this, done](ApiResult result) {
    if (!result.ok()) {
      expireOn401(result);
      done(result.failureMessage(msg::kUnreachable));
      return;
    }
    // The local reset happens only after the server confirms the wipe.
    ledger_.resetCloud();
    done(std::nullopt);
  }));
}

void Cloud::adoptDeviceData(bool move, SyncDone done) {
  if (!signedIn() || syncing_) {
    // Going through syncNow makes the refusal, and its timing, the same as for any refused sync.
    syncNow(std::move(done));  // refused at once, as syncNow refuses
    return;
  }
  if (move) {
    // Moving keeps the records and applies the same reset a wipe uses; not moving empties the
    // store so the next sync downloads this account's khata.
    ledger_.resetCloud();
  } else {
    ledger_.clearAll();
  }
  // Owning the store as this user makes otherAccountData false, so the sync below is not refused.
  ledger_.setSyncState({.owner = *session_.username()});
  syncNow(std::move(done));
}

}  // namespace vk
