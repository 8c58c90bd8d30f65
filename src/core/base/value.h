// A compact JSON value for record data: keys of objects are interned and keep their insertion
// order, values are mostly short texts. Sized for a khata of a few hundred thousand records.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vk {

// Interned object key. Ids are process-wide and stable; names are looked up without locking.
class Key {
 public:
  Key() = default;
  explicit Key(std::string_view name);
  Key(const char* name) : Key(std::string_view(name)) {}  // NOLINT: keys read best as literals
  // How many names from outside, and how many bytes of them, the process keeps at most.
  struct Share {
    std::size_t names;
    std::size_t bytes;
  };
  static constexpr Share kOutsideShare{std::size_t{1} << 18, std::size_t{32} << 20};

  // A name read from a file or a reply. Names from outside may fill only part of the process's
  // name pool: once the names from outside reach the share, a name not seen before gives none,
  // and what carries it cannot be read. So no file, however hostile, can leave the program
  // without room for its own names, in this run or any later one. Readers of one kind of file
  // may pass a smaller share, to leave the rest to the others.
  static std::optional<Key> fromOutside(std::string_view name, Share share = kOutsideShare);
  // The name's key when the pool holds it already; never adds one.
  static std::optional<Key> known(std::string_view name);

  std::string_view name() const;
  std::uint32_t id() const { return id_; }
  friend bool operator==(Key a, Key b) { return a.id_ == b.id_; }

 private:
  std::uint32_t id_ = 0;
};

class Value;
struct Member;

// Object with keys in insertion order; writing an existing key keeps its position.
class Object {
 public:
  Object() = default;
  Object(std::initializer_list<Member> members);

  const Value* find(Key key) const;
  Value* find(Key key);
  bool contains(Key key) const { return find(key) != nullptr; }
  // Writes the value under the key: replaces in place, or appends a new member.
  void set(Key key, Value value);
  bool erase(Key key);

  std::size_t size() const { return members_.size(); }
  bool empty() const { return members_.empty(); }
  void reserve(std::size_t n) { members_.reserve(n); }
  // Appends without checking for an existing key: for builders that know keys are unique.
  void append(Key key, Value value);

  std::vector<Member>::const_iterator begin() const;
  std::vector<Member>::const_iterator end() const;

  friend bool operator==(const Object& a, const Object& b);

 private:
  std::vector<Member> members_;
};

using Array = std::vector<Value>;

class Value {
 public:
  enum class Type : std::uint8_t { Null, Bool, Int, Double, String, Array, Object };

  Value() = default;
  Value(std::nullptr_t) {}                           // NOLINT
  Value(bool b) : v_(b) {}                           // NOLINT
  Value(int i) : v_(std::int64_t{i}) {}              // NOLINT
  Value(std::int64_t i) : v_(i) {}                   // NOLINT
  Value(double d) : v_(d) {}                         // NOLINT
  Value(std::string s) : v_(std::move(s)) {}         // NOLINT
  Value(std::string_view s) : v_(std::string(s)) {}  // NOLINT
  Value(const char* s) : v_(std::string(s)) {}       // NOLINT
  Value(vk::Array a) : v_(std::move(a)) {}           // NOLINT
  Value(vk::Object o) : v_(std::move(o)) {}          // NOLINT

  Type type() const { return static_cast<Type>(v_.index()); }
  bool isNull() const { return type() == Type::Null; }
  bool isString() const { return type() == Type::String; }
  bool isNumber() const { return type() == Type::Int || type() == Type::Double; }
  // True only for the JSON literal true: flags stored as texts do not count.
  bool isTrue() const { return type() == Type::Bool && std::get<bool>(v_); }
  bool isFalse() const { return type() == Type::Bool && !std::get<bool>(v_); }

  const std::string* string() const { return std::get_if<std::string>(&v_); }
  const vk::Array* array() const { return std::get_if<vk::Array>(&v_); }
  vk::Array* array() { return std::get_if<vk::Array>(&v_); }
  const vk::Object* object() const { return std::get_if<vk::Object>(&v_); }
  vk::Object* object() { return std::get_if<vk::Object>(&v_); }
  const std::int64_t* integer() const { return std::get_if<std::int64_t>(&v_); }
  const double* floating() const { return std::get_if<double>(&v_); }

  // The number as a double, for any numeric type.
  double number() const;

  // The value as text: a text as it is, a number in its JSON form, a flag as true/false,
  // null as "", lists and maps as compact JSON.
  std::string text() const;

  friend bool operator==(const Value& a, const Value& b) { return a.v_ == b.v_; }

 private:
  std::variant<std::monostate, bool, std::int64_t, double, std::string, vk::Array, vk::Object> v_;
};

struct Member {
  Key key;
  Value value;
  friend bool operator==(const Member& a, const Member& b) {
    return a.key == b.key && a.value == b.value;
  }
};

inline std::vector<Member>::const_iterator Object::begin() const {
  return members_.begin();
}
inline std::vector<Member>::const_iterator Object::end() const {
  return members_.end();
}

// Text of a data field, or the fallback when it is absent or null: how every reader of record
// data looks at a field.
std::string textOf(const Object& data, Key key, std::string_view fallback = "");

// A field typed by the user (price, quantity, percent) read as a number: its text parsed as a
// decimal; absent, unreadable or not finite counts as 0.
double numberOf(const Object& data, Key key);

}  // namespace vk
