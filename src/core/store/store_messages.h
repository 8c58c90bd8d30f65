// What the store tells the user, in the user's language: the khata in use by another program,
// a save that did not reach the disk, a damaged file.
#pragma once

#include <string>

#include "core/ports/document_storage.h"
#include "core/store/stored_document.h"
#include "core/store/write_lock.h"

namespace vk {

// Another program holds the khata's write lock.
std::string storeInUseMessage(StoreUser holder);

// "Could not save the khata: " and the reason.
std::string saveFailedMessage(SaveProblem problem);

// How many records were read from a damaged file, and where it is kept.
std::string damageMessage(const StoredDocument::Damage& damage);

}  // namespace vk
