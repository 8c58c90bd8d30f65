// The bridge from simdjson's DOM to our values, for readers that walk large documents element by
// element (the stored records, backups) without building one big value first.
#pragma once

#include <simdjson.h>

#include <optional>

#include "core/base/json.h"
#include "core/base/value.h"

namespace vk {

// The element as a value; none when it goes beyond the limits.
std::optional<Value> readValue(simdjson::dom::element element, const ReadLimits& limits = {});
std::optional<Object> readObject(simdjson::dom::object object, const ReadLimits& limits = {});

}  // namespace vk
