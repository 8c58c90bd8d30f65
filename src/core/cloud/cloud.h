// The sync engine: sends the store's dirty records to the server and merges what changed
// elsewhere, 4 seconds after the last local edit, every 180 seconds while running, and when
// asked; keeps the account information ("me"); and the staff, invitation and link operations,
// which the server answers. Observable: listeners are told after every change of its state.
//
// Everything runs on the event loop; the network waits are asynchronous. Callbacks run later,
// on the event loop; an operation refused at once (already syncing, signed out) still answers
// through its callback.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/observers.h"
#include "core/base/value.h"
#include "core/cloud/lifetime.h"
#include "core/ports/scheduler.h"

namespace vk {

class Api;
class Clock;
class Ledger;
class Session;
struct ApiResult;

// What the sync button shows, the first that applies.
enum class SyncState {
  SignedOut,
  Syncing,
  Offline,         // the last run found no server answer
  ChangesWaiting,  // the last run was refused, or records wait to be sent
  BackedUp,
};

// What the last complete or failed run moved.
struct SyncCounts {
  int sent = 0;      // records sent
  int received = 0;  // records of the server's taken into the store
  int exchanges = 0;
};

struct StaffListResult {
  Array staff;  // objects: "id", "name", "contact", "role", "status"
  std::optional<std::string> error;
};

struct ShareLinkResult {
  std::optional<std::string> url;
  std::optional<std::string> error;
};

class Cloud {
 public:
  // At most this many records go in one request.
  static constexpr std::size_t kBatchSize = 2000;
  static constexpr int kEditDelayMs = 4'000;
  static constexpr int kPeriodMs = 180'000;

  using Done = std::function<void()>;
  using SyncDone = std::function<void(bool completed)>;
  // None on success, else a message to show (English; shown through the translation lookup).
  using ErrorDone = std::function<void(std::optional<std::string> error)>;

  // Subscribes to the store's edits at once.
  Cloud(Api& api, Session& session, Ledger& ledger, Scheduler& scheduler, const Clock& clock);
  ~Cloud();
  Cloud(const Cloud&) = delete;
  Cloud& operator=(const Cloud&) = delete;

  // --- State ---------------------------------------------------------------------------------
  bool signedIn() const;
  // Signed in while the store holds another account's khata (and at least one record).
  bool otherAccountData() const;
  bool syncing() const { return syncing_; }
  bool running() const { return running_; }
  // None after a complete run; "offline" after a failure without a server answer; otherwise the
  // server's message.
  const std::optional<std::string>& lastError() const { return lastError_; }
  const std::optional<Object>& me() const { return me_; }
  const SyncCounts& lastRun() const { return lastRun_; }
  SyncState state() const;
  Observers& observers() { return observers_; }

  // Derived from `me`.
  bool isZuroUser() const;
  Array invites() const;
  std::optional<Object> business() const;
  bool canLinkPersonal() const;
  bool canCreateBusiness() const;

  // --- Running -------------------------------------------------------------------------------
  // Begins syncing for the signed-in user: stamps new records with the user name, reads the
  // account, syncs unless the device holds another account's khata, and starts the periodic
  // sync. May be called again while running. `done` after the first sync (or the refusal).
  void start(Done done = {});
  void stop();
  // One sync run; `done(true)` when it completed. A run in progress, a signed-out session or
  // another account's khata answer false at once, changing nothing.
  void syncNow(SyncDone done = {});
  void refreshMe(Done done = {});
  // Deletes the server copy; afterwards every record is dirty and the next sync uploads anew.
  void wipeCloud(ErrorDone done);
  // Settles a device holding another account's khata: move it into this account, or clear the
  // device and download this account's khata; then syncs.
  void adoptDeviceData(bool move, SyncDone done = {});

  // --- Staff, invitations and links ----------------------------------------------------------
  void staffList(std::string_view book, std::function<void(StaffListResult)> done);
  void invite(std::string_view book, std::string_view contact, std::string_view role,
              std::string_view name, ErrorDone done);
  void setRole(std::int64_t memberId, std::string_view role, ErrorDone done);
  void removeStaff(std::int64_t memberId, ErrorDone done);
  void leave(std::string_view book, ErrorDone done);
  void answerInvite(std::int64_t inviteId, bool decline, ErrorDone done);
  void shareLink(std::string_view party, std::function<void(ShareLinkResult)> done);
  void setLink(std::string_view book, std::string_view target, bool on, ErrorDone done);
  void createBusiness(std::string_view name, ErrorDone done);

  // The reaction to a local edit: one sync 4 seconds after the last edit of a burst.
  void _onEdit();

 private:
  struct Run;
  void exchange(std::shared_ptr<Run> run);
  // Handles one reply; false when the reply's shape fails the run.
  bool takeReply(Run& run, Object reply);
  void finishRun(const std::shared_ptr<Run>& run, bool completed);
  void failRun(const std::shared_ptr<Run>& run, const ApiResult& result);
  void armPeriodicTimer();
  void cancelTimers();
  // The reason a sync would be refused at once, if any.
  std::optional<std::string> syncRefusal() const;
  // Syncs and answers none when the run completed, else the reason to report.
  void syncFirst(ErrorDone done);
  void post(std::string_view path, const Value& body, ErrorDone done);
  const Value* meMember(std::string_view key) const;
  // The credentials were refused: the session ends.
  void expireOn401(const ApiResult& result);
  // The reply's "links" as the store keeps them: book uid, ":", target.
  static std::vector<std::string> _linksOf(const Array& entries);

  Api& api_;
  Session& session_;
  Ledger& ledger_;
  Scheduler& scheduler_;
  const Clock& clock_;

  std::optional<Object> me_;
  bool syncing_ = false;
  bool running_ = false;
  std::optional<std::string> lastError_;
  SyncCounts lastRun_;
  std::optional<TimerId> editTimer_;
  std::optional<TimerId> periodicTimer_;
  Observers::Id editSubscription_ = 0;
  Observers observers_;
  Lifetime lifetime_;
};

}  // namespace vk
