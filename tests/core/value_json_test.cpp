/*
 * Tests JSON reading and writing. It checks that what is read is written back in the same member
 * order and number form, how doubles print, which texts are refused and how huge objects with
 * repeated names read. It also covers field text with fallbacks, the rules and bounds recFromJson
 * keeps for a record's fields, how Key::fromOutside shares new names, how mendJsonText repairs
 * text and that the backup form of a record leaves out dirty. Most tests run tables of cases and
 * report the failing input with each check.
 */
#include <gtest/gtest.h>

#include "core/base/json.h"
#include "core/store/rec.h"

namespace vk {
namespace {

TEST(Json, WritesBackWhatItReadInTheSameOrderAndForm) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {R"({"b":1,"a":2})", R"({"b":1,"a":2})"},
      {R"({"gst":18.0,"rate":0.25,"n":-3,"big":1e300})",
       R"({"gst":18.0,"rate":0.25,"n":-3,"big":1e+300})"},
      {R"({"x":null,"t":true,"f":false,"l":[1,"a",{"k":[]}]})",
       R"({"x":null,"t":true,"f":false,"l":[1,"a",{"k":[]}]})"},
      {R"({"s":"₹ \"q\" \\ \n \u0001"})", R"({"s":"₹ \"q\" \\ \n \u0001"})"},
      // A repeated name keeps its first place and takes the last value.
      {R"({"a":1,"b":2,"a":3})", R"({"a":3,"b":2})"},
  };
  for (const Case& c : cases) {
    const auto v = parseJson(c.in);
    ASSERT_TRUE(v) << c.in;
    EXPECT_EQ(toJson(*v), c.out) << c.in;
  }
}

// Whole doubles print in plain digits with ".0" up to 1e20; 1e21 and 1e-7 switch to exponent form,
// and 0.1 + 0.2 shows every digit needed to read the same double back.
TEST(Json, DoublesInPlainDigitsWithAPointOnWholeValues) {
  struct Case {
    double d;
    const char* text;
  };
  const Case cases[] = {{100000.0, "100000.0"},
                        {118.0, "118.0"},
                        {123.45, "123.45"},
                        {0.25, "0.25"},
                        {-0.5, "-0.5"},
                        {0.0, "0.0"},
                        {1e20, "100000000000000000000.0"},
                        {1e21, "1e+21"},
                        {1e-7, "1e-07"},
                        {0.1 + 0.2, "0.30000000000000004"}};
  for (const Case& c : cases) EXPECT_EQ(formatDouble(c.d), c.text) << c.text;
}

TEST(Json, RefusesTextThatIsNotJson) {
  // The cases are empty text, an unclosed object, a missing value, a partial literal, text after
  // the value and invalid UTF-8 inside a string.
  for (std::string_view bad : {"", "{", "{\"a\":}", "nul", "{\"a\":1} x", "\"\xff\xfe\""})
    EXPECT_FALSE(parseJson(bad)) << bad;
}

// 200 members over the names k0 to k99: each name's second value replaces its first, so k5 holds
// 105, while k0 keeps first place and the object has 100 members.
TEST(Json, ReadsHugeObjectsWithRepeatedNamesWithoutLosingOrder) {
  std::string text = "{";
  for (int i = 0; i < 200; ++i)
    text += "\"k" + std::to_string(i % 100) + "\":" + std::to_string(i) + ",";
  text.back() = '}';
  const auto v = parseJson(text);
  ASSERT_TRUE(v && v->object());
  EXPECT_EQ(v->object()->size(), 100u);
  EXPECT_EQ(v->object()->begin()->key.name(), "k0");
  EXPECT_EQ(textOf(*v->object(), "k5"), "105");
}

// Doubles read back as JSON writes them ("18.0"), and integers and booleans as their text; null
// and missing fields both give the fallback, which is empty by default.
TEST(Json, FieldTextFallsBackForMissingAndNull) {
  const Object data{{"a", "x"}, {"n", nullptr}, {"d", 18.0}, {"i", 7}, {"b", true}};
  EXPECT_EQ(textOf(data, "a"), "x");
  EXPECT_EQ(textOf(data, "n", "fb"), "fb");
  EXPECT_EQ(textOf(data, "missing", "fb"), "fb");
  EXPECT_EQ(textOf(data, "missing"), "");
  EXPECT_EQ(textOf(data, "d"), "18.0");
  EXPECT_EQ(textOf(data, "i"), "7");
  EXPECT_EQ(textOf(data, "b"), "true");
}

TEST(RecJson, ReadsTheFieldsAsTheStoreDefinesThem) {
  struct Case {
    const char* in;
    bool readable;
    const char* out;  // written back with "dirty"
  };
  // Written back, the fields come in the order k, uid, book, ts, del, data, dirty. ts 12.9 is cut
  // to 12, not rounded, and 1.7e12 is taken as a whole number. A missing k, a non-text uid, ts or
  // book of the wrong type, array data and an array at the top are all refused.
  const Case cases[] = {
      {R"({"k":"party","uid":"u1","book":"b","ts":5,"del":true,"data":{"name":"A"},"dirty":true})",
       true,
       R"({"k":"party","uid":"u1","book":"b","ts":5,"del":true,"data":{"name":"A"},"dirty":true})"},
      // Absent or null book, absent ts and data; flags only from the literal true.
      {R"({"uid":"u2","k":"entry","del":"true","dirty":1})", true,
       R"({"k":"entry","uid":"u2","book":"","ts":0,"del":false,"data":{},"dirty":false})"},
      {R"({"k":"entry","uid":"u3","book":null,"ts":12.9,"data":null})", true,
       R"({"k":"entry","uid":"u3","book":"","ts":12,"del":false,"data":{},"dirty":false})"},
      // ts from the epoch to the end of the year 9999, whole milliseconds.
      {R"({"k":"entry","uid":"u4","ts":253402300799999})", true,
       R"({"k":"entry","uid":"u4","book":"","ts":253402300799999,"del":false,"data":{},"dirty":false})"},
      {R"({"k":"entry","uid":"u4","ts":1.7e12})", true,
       R"({"k":"entry","uid":"u4","book":"","ts":1700000000000,"del":false,"data":{},"dirty":false})"},
      {R"({"k":"entry","uid":"u4","ts":-1e300})", false, ""},
      {R"({"k":"entry","uid":"u4","ts":-1})", false, ""},
      {R"({"k":"entry","uid":"u4","ts":253402300800000})", false, ""},
      {R"({"k":"entry","uid":"u4","ts":9223372036854775807})", false, ""},
      {R"({"k":"entry","uid":"u4","ts":18446744073709551615})", false, ""},
      {R"({"k":"entry","uid":"u4","ts":1e300})", false, ""},
      {R"({"uid":"u5"})", false, ""},
      {R"({"k":"entry","uid":5})", false, ""},
      {R"({"k":"entry","uid":"u6","data":[1]})", false, ""},
      {R"({"k":"entry","uid":"u7","ts":"5"})", false, ""},
      {R"({"k":"entry","uid":"u8","book":3})", false, ""},
      {R"(["k","uid"])", false, ""},
  };
  for (const Case& c : cases) {
    const auto rec = recFromJson(std::string_view(c.in));
    ASSERT_EQ(rec.has_value(), c.readable) << c.in;
    if (rec) {
      EXPECT_EQ(toJson(*rec, true), c.out);
    }
  }
}

// A record's data as JSON with `names` distinct field names spread over `lines` line maps.
std::string recordWithNames(const std::string& prefix, int names, int lines = 1) {
  std::string text = R"({"k":"bill","uid":"u","data":{"lines":[)";
  for (int l = 0; l < lines; ++l) {
    text += l ? ",{" : "{";
    for (int n = l; n < names; n += lines)
      text += (n == l ? "\"" : ",\"") + prefix + std::to_string(n) + "\":1";
    text += "}";
  }
  return text + "]}}";
}

TEST(RecJson, ARecordCarriesABoundedNumberOfFieldNames) {
  struct Case {
    std::string json;
    bool readable;
  };
  // The limits shown are 1000 distinct names in a record, counted across nested maps, and 256
  // bytes for a name.
  const Case cases[] = {
      // "lines" is one name too: 999 more make 1000.
      {recordWithNames("limit-a-", 999), true},
      {recordWithNames("limit-b-", 1000), false},
      {recordWithNames("limit-c-", 1000, 10), false},  // spread over nested maps
      {R"({"k":"party","uid":"u","data":{")" + std::string(256, 'n') + R"(":1}})", true},
      {R"({"k":"party","uid":"u","data":{")" + std::string(257, 'n') + R"(":1}})", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(recFromJson(std::string_view(c.json)).has_value(), c.readable) << c.json.size();

  // Names repeated in many line maps count once: a bill of 5,000 lines reads.
  std::string bill = R"({"k":"bill","uid":"u","data":{"lines":[)";
  // Every line reuses the same four names, so with "lines" the record has only five distinct
  // names.
  for (int i = 0; i < 5000; ++i)
    bill += std::string(i ? "," : "") + R"({"name":"Rice","qty":"1","rate":"2","gst":"5"})";
  const auto rec = recFromJson(std::string_view(bill + "]}}"));
  ASSERT_TRUE(rec);
  EXPECT_EQ(rec->data.find("lines")->array()->size(), 5000u);
}

TEST(Key, NamesFromOutsideStayWithinTheirShare) {
  // Known names always pass; a new one only while the names from outside are fewer than the
  // share. (The process's names are shared by every test, so the shares here are tiny.)
  EXPECT_TRUE(Key::fromOutside("name", {0, 0}));
  EXPECT_FALSE(Key::fromOutside("a name never seen before", {0, 0}));
  // A share this large still refuses the new name here.
  EXPECT_FALSE(Key::fromOutside("another new name", {std::size_t{1} << 30, 0}));
  // With no share given, the new name is taken; asked again with a zero share, it returns the same
  // key, since the name is now known.
  const auto fresh = Key::fromOutside("a name never seen before");
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->name(), "a name never seen before");
  EXPECT_EQ(Key::fromOutside("a name never seen before", {0, 0}), fresh);
}

TEST(MendJson, RepairsWhatOtherProgramsDoToJsonAndNothingElse) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBF{\"a\":1}", R"({"a":1})"},
      {"{\"a\":\"caf\xE9\"}", "{\"a\":\"caf\xEF\xBF\xBD\"}"},
      {"{\"a\":\"x\x01y\ttab\"}", R"({"a":"x\u0001y\u0009tab"})"},
      {"{\"a\":\x01 1}", R"({"a":  1})"},
      {R"({"a":1e400,"b":-1E+999,"c":1e-400})", R"({"a":"1e400","b":"-1E+999","c":1e-400})"},
      {R"({"a":99999999999999999999999,"b":-9223372036854775809})",
       R"({"a":"99999999999999999999999","b":"-9223372036854775809"})"},
      {R"({"a":18446744073709551615,"b":-9223372036854775808})",
       R"({"a":18446744073709551615,"b":-9223372036854775808})"},
      // Inside texts nothing is a number, and escapes stay escapes.
      {R"({"a":"1e400 \" 1e400","b":"\\"})", R"({"a":"1e400 \" 1e400","b":"\\"})"},
      {R"({"a":[1.5,-0,true,null]})", R"({"a":[1.5,-0,true,null]})"},
      {"not json 1e400", "not json \"1e400\""},
  };
  for (const Case& c : cases) EXPECT_EQ(mendJsonText(c.in), c.out) << c.in;
  // After mending, the overflowing number reads as a text and is written back as one.
  EXPECT_EQ(toJson(*parseJson(mendJsonText("{\"a\":1e400}"))), R"({"a":"1e400"})");
}

// dirty is set on the record, yet the form for backups does not write it.
TEST(RecJson, BackupFormLeavesOutDirty) {
  Rec rec;
  rec.k = "book";
  rec.uid = rec.book = "b1";
  rec.ts = 9;
  rec.dirty = true;
  EXPECT_EQ(toJson(rec, false),
            R"({"k":"book","uid":"b1","book":"b1","ts":9,"del":false,"data":{}})");
}

}  // namespace
}  // namespace vk
