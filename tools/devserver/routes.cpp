/*
 * Puts every HTTP endpoint of the development server onto one Backend. installRoutes registers
 * each path through a short-lived Router, whose helpers add the right gate (none, a session
 * cookie, or the admin token) around a handler. Each handler also runs inside answer, which turns
 * the returned Reply, or any thrown error, into a JSON response. Every route holds a reference to
 * the same Backend, so the Backend must outlive the server. A last error handler gives error
 * responses that have no body a JSON "error" member.
 */
#include "routes.h"

#include "crypto.h"

namespace devserver {
namespace {

using httplib::Request;
using httplib::Response;

// With its charset named the type is not one that the HTTP library compresses: compressing a
// sync reply costs the server far more than sending it over loopback does.
constexpr const char* kJson = "application/json; charset=utf-8";

// The status of the Reply is copied unchanged, and the body always goes out as JSON.
void send(Response& res, const Reply& reply) {
  res.status = reply.status;
  res.set_content(reply.body, kJson);
}

// Runs a handler; a request that cannot be read gets a 400 with an "error", and nothing that
// goes wrong inside takes the server down.
template <typename F>
void answer(Response& res, F handler) {
  // BadRequest passes its own message to the client. A JSON parse or type error gets a fixed 400
  // text, and any other std::exception gets a 500 that reveals nothing of its cause.
  try {
    send(res, handler());
  } catch (const BadRequest& e) {
    send(res, Reply::error(400, e.what()));
  } catch (const Json::exception&) {
    send(res, Reply::error(400, "The request could not be read."));
  } catch (const std::exception&) {
    send(res, Reply::error(500, "Something went wrong on the server."));
  }
}

// This runs inside answer, so a body that is not JSON becomes a 400 before the backend ever sees
// it.
Json bodyOf(const Request& req) {
  return Json::parse(req.body);
}

class Router {
 public:
  Router(httplib::Server& server, Backend& backend, std::string adminToken)
      : server_(server), backend_(backend), adminToken_(std::move(adminToken)) {}

  // Sign-in endpoints answer anyone.
  template <typename F>
  void open(const char* path, F handler) {
    // Routes outlive the router: they hold the backend and the token themselves.
    server_.Post(path, [&backend = backend_, handler](const Request& req, Response& res) {
      answer(res, [&] { return (backend.*handler)(bodyOf(req)); });
    });
  }

  // Account endpoints need a valid session cookie.
  template <typename F>
  void signedIn(const char* method, const char* path, F handler) {
    auto route = [&backend = backend_, handler](const Request& req, Response& res) {
      answer(res, [&] {
        // The whole Cookie header goes to the backend. An empty optional means there is no valid
        // session, and the handler never runs.
        const auto caller = backend.authenticate(req.get_header_value("Cookie"));
        if (!caller) return Reply::error(401, "Please sign in again.");
        return handler(*caller, req);
      });
    };
    // Any method other than "GET" is registered as POST.
    if (std::string_view(method) == "GET") {
      server_.Get(path, route);
    } else {
      server_.Post(path, route);
    }
  }

  template <typename F>
  void admin(const char* method, const char* path, F handler) {
    // Each route keeps its own copy of the token. When the token is empty, every request is
    // refused with 403, so an unset token never lets a request in.
    auto route = [token = adminToken_, handler](const Request& req, Response& res) {
      answer(res, [&] {
        if (token.empty() || !sameSecret(req.get_header_value("X-Admin-Token"), token))
          return Reply::error(403, "Not allowed.");
        return handler(req);
      });
    };
    if (std::string_view(method) == "GET") {
      server_.Get(path, route);
    } else {
      server_.Post(path, route);
    }
  }

 private:
  httplib::Server& server_;
  Backend& backend_;
  std::string adminToken_;
};

}  // namespace

void installRoutes(httplib::Server& server, Backend& backend, const std::string& adminToken) {
  Router router(server, backend, adminToken);
  router.open("/api/v1/auth/login", &Backend::login);
  router.open("/api/v1/auth/mfa", &Backend::verifyMfa);
  router.open("/api/v1/mail/customer/login", &Backend::loginCustomer);
  router.open("/api/v1/mail/customer/register", &Backend::registerCustomer);
  // Logout is kept outside signedIn, so it takes whatever cookie it is given, valid or not,
  // instead of answering 401.
  server.Post("/api/v1/auth/logout", [&backend](const Request& req, Response& res) {
    answer(res, [&] { return backend.logout(req.get_header_value("Cookie")); });
  });

  using Handler = Reply (Backend::*)(const Caller&, const Json&);
  // All of these share one signature, a caller plus the parsed body, so one loop can wrap every
  // entry.
  const std::pair<const char*, Handler> posts[] = {
      {"/api/v1/vantro/sync", &Backend::sync},
      {"/api/v1/vantro/share", &Backend::share},
      {"/api/v1/vantro/link", &Backend::link},
      {"/api/v1/vantro/business/create", &Backend::createBusiness},
      {"/api/v1/vantro/staff/invite", &Backend::invite},
      {"/api/v1/vantro/staff/role", &Backend::setRole},
      {"/api/v1/vantro/staff/remove", &Backend::removeStaff},
      {"/api/v1/vantro/staff/leave", &Backend::leave},
      {"/api/v1/vantro/staff/accept", &Backend::answerInvite},
  };
  for (const auto& [path, handler] : posts)
    router.signedIn("POST", path, [&backend, handler](const Caller& caller, const Request& req) {
      return (backend.*handler)(caller, bodyOf(req));
    });
  router.signedIn("POST", "/api/v1/vantro/wipe", [&backend](const Caller& caller, const Request&) {
    return backend.wipe(caller);
  });
  router.signedIn("GET", "/api/v1/vantro/me",
                  [&backend](const Caller& caller, const Request&) { return backend.me(caller); });
  router.signedIn("GET", "/api/v1/vantro/staff",
                  [&backend](const Caller& caller, const Request& req) {
                    // A missing "book" parameter arrives as an empty string. staffList then throws
                    // BadRequest, and answer replies 400 with "\"book\" is missing."
                    return backend.staffList(caller, req.get_param_value("book"));
                  });

  // This page is public HTML and sits outside answer and its JSON errors. Only an id made of
  // letters, digits, "_" and "-" reaches the backend, so "/b/a.b" does not match this route.
  server.Get(R"(/b/([A-Za-z0-9_-]+))", [&backend](const Request& req, Response& res) {
    const auto page = backend.balancePage(req.matches[1]);
    if (!page) {
      res.status = 404;
      res.set_content("Not found", "text/plain");
      return;
    }
    res.set_content(*page, "text/html; charset=utf-8");
  });

  router.admin("POST", "/admin/accounts",
               [&backend](const Request& req) { return backend.adminCreateAccount(bodyOf(req)); });
  router.admin("GET", "/admin/code", [&backend](const Request& req) {
    return backend.adminCode(req.get_param_value("username"));
  });
  router.admin("POST", "/admin/revoke",
               [&backend](const Request& req) { return backend.adminRevoke(bodyOf(req)); });
  router.admin("GET", "/admin/sessions", [&backend](const Request& req) {
    return backend.adminSessions(req.get_param_value("username"));
  });

  // Whatever else: an "error" member, as every answer of 400 or above has.
  server.set_error_handler([](const Request&, Response& res) {
    // A body the route already set is kept, like the plain-text 404 of the balance page.
    if (!res.body.empty()) return;
    // Any status other than 404 that has no body gets the generic read-error text.
    const std::string message = res.status == 404 ? "Not found." : "The request could not be read.";
    res.set_content(Json{{"error", message}}.dump(), kJson);
  });
}

}  // namespace devserver
