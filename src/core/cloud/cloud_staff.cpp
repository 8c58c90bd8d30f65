// Staff, invitations, balance links and book links: operations the server answers. Those that
// name a book, party or entries sync first, so that what they name exists on the server.
#include "core/cloud/api.h"
#include "core/cloud/cloud.h"
#include "core/cloud/messages.h"
#include "core/cloud/session.h"
#include "core/store/ledger.h"

namespace vk {
// Reports through done whether the server now holds this device's records. A refusal from
// syncRefusal is handed to done from a zero-delay timer rather than inside this call, and the
// guard drops it if this Cloud is destroyed first.
void Cloud::syncFirst(ErrorDone done) {
  if (auto refusal = syncRefusal()) {
    scheduler_.startTimer(0, lifetime_.guard([done, refusal] { done(refusal); }));
    return;
  }
  syncNow([this, done](bool completed) {
    if (completed) {
      done(std::nullopt);
    } else if (lastError_ == msg::kOffline) {
      done(msg::kUnreachable);
    } else {
      // A run that ended without a message (the user changed meanwhile) is still no success.
      done(lastError_.value_or(msg::kSyncFailed));
    }
  });
}

// Posts body and turns the reply into an optional error: none on success, otherwise the reply's
// failure message, with kUnreachable as the fallback. Every reply goes through expireOn401 before
// done sees it.
void Cloud::post(std::string_view path, const Value& body, ErrorDone done) {
  api_.postJson(path, body, lifetime_.guard([this, done](const ApiResult& result) {
    expireOn401(result);
    done(result.ok() ? std::nullopt : std::optional(result.failureMessage(msg::kUnreachable)));
  }));
}

// Lists a book's staff and keeps only members that are objects. A successful reply without a
// "staff" array gives an empty list with no error; a failed request gives an error and no staff.
void Cloud::staffList(std::string_view book, std::function<void(StaffListResult)> done) {
  api_.get("/api/v1/vantro/staff", {{"book", std::string(book)}},
           lifetime_.guard([this, done](const ApiResult& result) {
             StaffListResult list;
             if (!result.ok()) {
               expireOn401(result);
               list.error = result.failureMessage(msg::kUnreachable);
             } else if (const Value* staff = result.body.find("staff"); staff && staff->array()) {
               for (const Value& member : *staff->array())
                 if (member.object()) list.staff.push_back(member);
             }
             done(std::move(list));
           }));
}

void Cloud::invite(std::string_view book, std::string_view contact, std::string_view role,
                   std::string_view name, ErrorDone done) {
  // The body is built before syncing and moved into the callback, so the caller's string views are
  // copied while they are still valid.
  Object body{{"book", std::string(book)},
              {"contact", std::string(contact)},
              {"role", std::string(role)},
              {"name", std::string(name)}};
  syncFirst([this, body = std::move(body), done](std::optional<std::string> failure) {
    if (failure) {
      done(std::move(failure));
      return;
    }
    post("/api/v1/vantro/staff/invite", body, done);
  });
}

// Role changes and removals name a member id, not a book or party, so they post without syncing
// first.
void Cloud::setRole(std::int64_t memberId, std::string_view role, ErrorDone done) {
  post("/api/v1/vantro/staff/role", Object{{"id", memberId}, {"role", std::string(role)}},
       std::move(done));
}

void Cloud::removeStaff(std::int64_t memberId, ErrorDone done) {
  post("/api/v1/vantro/staff/remove", Object{{"id", memberId}}, std::move(done));
}

// After a successful leave it syncs again, and done reports success whatever the sync's outcome,
// because the leave itself has already succeeded.
void Cloud::leave(std::string_view book, ErrorDone done) {
  post("/api/v1/vantro/staff/leave", Object{{"book", std::string(book)}},
       [this, done](std::optional<std::string> error) {
         if (error) {
           done(std::move(error));
           return;
         }
         // The next reply no longer lists the book, and the store lets it go.
         syncNow([done](bool) { done(std::nullopt); });
       });
}

void Cloud::answerInvite(std::int64_t inviteId, bool decline, ErrorDone done) {
  Object body{{"id", inviteId}};
  // The "decline" member is sent only when true, so an acceptance carries just the id.
  if (decline) body.append("decline", true);
  post("/api/v1/vantro/staff/accept", body,
       [this, decline, done](std::optional<std::string> error) {
         // Read again in every case, so the banner shows the server's open invitations.
         refreshMe([this, decline, done, error] {
           // A failure or a decline ends here. Only an accepted invitation leads to a sync, and
           // that sync's outcome is not passed on.
           if (error || decline) {
             done(error);
             return;
           }
           syncNow([done](bool) { done(std::nullopt); });
         });
       });
}

// Asks for a party's share URL after syncing. A successful reply without a string "url" gives
// neither a URL nor an error.
void Cloud::shareLink(std::string_view party, std::function<void(ShareLinkResult)> done) {
  syncFirst([this, party = std::string(party), done](std::optional<std::string> failure) {
    if (failure) {
      done({std::nullopt, std::move(failure)});
      return;
    }
    api_.postJson(
        "/api/v1/vantro/share", Object{{"party", party}},
        lifetime_.guard([this, done](const ApiResult& result) {
          if (!result.ok()) {
            expireOn401(result);
            done({std::nullopt, result.failureMessage(msg::kUnreachable)});
            return;
          }
          const Value* url = result.body.find("url");
          done({url && url->string() ? std::optional(*url->string()) : std::nullopt, std::nullopt});
        }));
  });
}

// Turns a book's link to target on or off. On success, the reply's "links" and "business" replace
// the ledger's sync state only when they have the right type; absent ones leave the stored values
// unchanged.
void Cloud::setLink(std::string_view book, std::string_view target, bool on, ErrorDone done) {
  Object body{{"book", std::string(book)}, {"target", std::string(target)}, {"on", on}};
  syncFirst([this, body = std::move(body), done](std::optional<std::string> failure) {
    if (failure) {
      done(std::move(failure));
      return;
    }
    api_.postJson("/api/v1/vantro/link", body, lifetime_.guard([this, done](ApiResult result) {
      if (!result.ok()) {
        expireOn401(result);
        done(result.failureMessage(msg::kUnreachable));
        return;
      }
      Ledger::SyncStateChange change;
      if (const Value* links = result.body.find("links"); links && links->array())
        change.links = _linksOf(*links->array());
      if (Value* business = result.body.find("business"); business && business->object())
        change.business = std::move(*business->object());
      ledger_.setSyncState(change);
      done(std::nullopt);
    }));
  });
}

// After the business is created, refreshMe rereads the account before success is reported;
// refreshMe's own outcome is not passed on.
void Cloud::createBusiness(std::string_view name, ErrorDone done) {
  post("/api/v1/vantro/business/create", Object{{"name", std::string(name)}},
       [this, done](std::optional<std::string> error) {
         if (error) {
           done(std::move(error));
           return;
         }
         refreshMe([done] { done(std::nullopt); });
       });
}

}  // namespace vk
