// The bridge from simdjson's DOM to our values, for readers that walk large documents element by
// element (the stored records, backups) without building one big value first.
#pragma once

#include <simdjson.h>

#include "core/base/value.h"

namespace vk {

Value valueOf(simdjson::dom::element element);
Object objectOf(simdjson::dom::object object);

}  // namespace vk
