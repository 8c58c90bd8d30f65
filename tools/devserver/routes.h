// The HTTP face of the development server: every endpoint of the server contract, and the
// administration endpoints, which answer only requests that carry the admin token.
#pragma once

#include <httplib.h>

#include <string>

#include "backend.h"

namespace devserver {

void installRoutes(httplib::Server& server, Backend& backend, const std::string& adminToken);

}  // namespace devserver
