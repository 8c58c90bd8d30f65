// Opening the khata for the application, which holds its write lock for the whole run.
#pragma once

#include <memory>
#include <string>

#include "core/store/sqlite_store.h"

namespace vk {

// The store of the folder, open for writing. When another program writes it (a second window
// on the same folder, or a command of vantro-cli that does not finish within moments), or the
// folder cannot be used, a dialog says so and there is none: the program then leaves.
std::unique_ptr<SqliteStore> openStoreForApp(const std::string& folder);

}  // namespace vk
