// Reading the stored document back into memory. Done apart from the store itself, so that the
// program can read and parse a large khata off the event loop and then adopt the result.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/store/rec.h"

namespace vk {

class DocumentStorage;

struct StoredDocument {
  // Insertion order; each with its storage seq. A later record with the same uid as an earlier
  // one replaces it in its place when the store adopts them.
  std::vector<std::unique_ptr<Rec>> recs;
  std::optional<std::string> cur;
  std::int64_t cursor = 0;
  std::optional<std::string> last;
  std::vector<std::string> links;
  Object business;
  std::optional<std::string> owner;
  Object shared;
  // The records came from a document written whole as one text: the next save writes them
  // all as rows.
  bool rewriteAll = false;
  // The stored head could not be read (or held the records): the next save writes it anew.
  bool rewriteHead = false;
  // The file was found damaged: what could be read is here, and the user is told.
  struct Damage {
    std::size_t recordsRead = 0;
    std::string keptAt;    // the damaged file as it was found
    bool rebuilt = false;  // the store goes on in a sound file
  };
  std::optional<Damage> damage;
};

// Reads what can be read. Text that cannot be read is set aside in the storage (kept, never
// written over) and reading goes on with the rest.
StoredDocument readStoredDocument(DocumentStorage& storage);

// The document's head (everything but the records) from its JSON object; fields of the wrong
// type are left at their defaults.
void readHead(const Value& head, StoredDocument& into);

}  // namespace vk
