/*
 * Writes a Value tree in the portal layout and turns paise, rates and quantities into the number
 * Values portal documents carry. writePretty recurses through arrays and objects one blank deeper
 * per level and leaves every other value to writeJson; the number helpers choose an integer or a
 * double with whole().
 */
#include "core/gst/portal_json.h"

#include <cmath>

#include "core/base/json.h"

namespace vk {
namespace {

void newline(std::string& out, int depth) {
  out += '\n';
  out.append(std::size_t(depth), ' ');
}

void writePretty(std::string& out, const Value& v, int depth) {
  if (const Array* items = v.array()) {
    if (items->empty()) {
      out += "[]";
      return;
    }
    out += '[';
    for (std::size_t i = 0; i < items->size(); ++i) {
      if (i) out += ',';
      newline(out, depth + 1);
      writePretty(out, (*items)[i], depth + 1);
    }
    newline(out, depth);
    out += ']';
    return;
  }
  if (const Object* members = v.object()) {
    if (members->empty()) {
      out += "{}";
      return;
    }
    out += '{';
    bool first = true;
    for (const Member& m : *members) {
      if (!first) out += ',';
      first = false;
      newline(out, depth + 1);
      writeJsonString(out, m.key.name());
      out += ": ";
      writePretty(out, m.value, depth + 1);
    }
    newline(out, depth);
    out += '}';
    return;
  }
  writeJson(out, v);
}

// A whole number under 9e15, which is below 2^53, converts to int64 exactly: 118.0 gives 118,
// while 1e16 and 2.5 stay doubles.
bool whole(double v) {
  return std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 9e15;
}

}  // namespace

std::string portalJson(const Value& document) {
  std::string out;
  writePretty(out, document, 0);
  return out;
}

Value rupees(std::int64_t paise) {
  return double(paise) / 100;
}

Value wholeOrDouble(double v) {
  return whole(v) ? Value(std::int64_t(v)) : Value(v);
}

Value quantity(double v) {
  return whole(v) ? Value(std::int64_t(v)) : Value(std::round(v * 1000) / 1000);
}

}  // namespace vk
