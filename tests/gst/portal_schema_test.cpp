/*
 * Checks the schema tables for e-invoice and e-way bill files, and the checker that holds a
 * document against them. Two hand-written files, one of each kind, pass as written. Each case
 * changes one field and expects exactly the listed breaches. A breach is named by its bill's index
 * in the file, by the dotted path of the field with list entries counted from 1, and by its kind.
 * Other tests check that the tables agree with themselves, that breachText words each kind
 * plainly, and that fits and roundedFor work on a single rule.
 */
#include "core/gst/portal_schema.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>

#include "core/base/json.h"

namespace vk {
namespace {

// An invoice the e-invoice schema takes, written by hand rather than by the writer under test.
constexpr std::string_view kInvoice = R"([{
 "Version": "1.1",
 "TranDtls": {"TaxSch": "GST", "SupTyp": "B2B", "RegRev": "N", "IgstOnIntra": "N"},
 "DocDtls": {"Typ": "INV", "No": "INV/2024-25/0012", "Dt": "05/03/2024"},
 "SellerDtls": {"Gstin": "27AAPFU0939F1ZV", "LglNm": "Kaveri Traders", "Addr1": "12 Market Road",
                "Loc": "Pune", "Pin": 411005, "Stcd": "27", "Ph": "919822012345",
                "Em": "accounts@kaveri.example"},
 "BuyerDtls": {"Gstin": "29AABCT1332L1ZA", "LglNm": "Tunga Agencies", "Pos": "29",
               "Addr1": "4th Cross", "Loc": "Bengaluru", "Pin": 560003, "Stcd": "29"},
 "ItemList": [{"SlNo": "1", "PrdDesc": "PVC Pipe 1/2″", "IsServc": "N", "HsnCd": "39172390",
               "Qty": 2.5, "Unit": "NOS", "UnitPrice": 12.346, "TotAmt": 30.87,
               "Discount": 0.0, "AssAmt": 30.87, "GstRt": 0.25, "IgstAmt": 0.08,
               "CgstAmt": 0.0, "SgstAmt": 0.0, "CesRt": 0, "CesAmt": 0,
               "TotItemVal": 30.95}],
 "ValDtls": {"AssVal": 30.87, "CgstVal": 0.0, "SgstVal": 0.0, "IgstVal": 0.08, "CesVal": 0,
             "StCesVal": 0, "Discount": 0, "OthChrg": 0, "RndOffAmt": 0.05, "TotInvVal": 31.0}
}])";

// An e-way bill file the bulk upload format takes.
constexpr std::string_view kEway = R"({
 "version": "1.0.0421",
 "billLists": [{
  "genMode": "Excel", "userGstin": "27AAPFU0939F1ZV", "supplyType": "O", "subSupplyType": 1,
  "subSupplyDesc": "", "docType": "INV", "docNo": "INV-0002", "docDate": "12/03/2024",
  "transType": 1, "fromGstin": "27AAPFU0939F1ZV", "fromTrdName": "Kaveri  Traders",
  "fromAddr1": "12 Market Road, Shivaji Nagar", "fromAddr2": "", "fromPlace": "Pune",
  "fromPincode": 411005, "fromStateCode": 27, "actualFromStateCode": 27, "toGstin": "URP",
  "toTrdName": "Anil", "toAddr1": "Flat 3", "toAddr2": "", "toPlace": "Pune",
  "toPincode": 411045, "toStateCode": 27, "actualToStateCode": 27, "totalValue": 600.0,
  "cgstValue": 54.0, "sgstValue": 54.0, "igstValue": 0.0, "cessValue": 0,
  "cessNonAdvolValue": 0, "otherValue": -0.4, "totInvValue": 707.6, "transMode": "1",
  "transDistance": "0", "transporterName": "", "transporterId": "29AABCT1332L1ZA",
  "transDocNo": "", "transDocDate": "", "vehicleNo": "", "vehicleType": "R",
  "mainHsnCode": 902,
  "itemList": [{"itemNo": 1, "productName": "Tea", "productDesc": "Tea", "hsnCode": 902,
                "quantity": 0.333, "qtyUnit": "KGS", "taxableAmount": 600.0, "sgstRate": 0.125,
                "cgstRate": 0.125, "igstRate": 0, "cessRate": 0, "cessNonAdvol": 0}]
 }]
})";

// A parse failure fails the test but still returns an empty Value, so the case runs on and reports
// its breaches.
Value parsed(std::string_view text) {
  auto value = parseJson(text);
  EXPECT_TRUE(value.has_value());
  return value ? *value : Value();
}

// Both helpers assume the key exists and holds an object, or a list of objects; they are used only
// on the two files above, which have them.
Object& member(Object& o, Key key) {
  return *o.find(key)->object();
}
Object& entry(Object& o, Key list, std::size_t i) {
  return *(*o.find(list)->array())[i].object();
}

// Holds the parts of a breach that the tests compare and leaves its wording to the plain-words
// test; the printer shows the kind as its number when a comparison fails.
struct Found {
  std::size_t document;
  std::string location;
  Breach kind;
  friend bool operator==(const Found&, const Found&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Found& f) {
    return out << f.document << " " << f.location << " " << int(f.kind);
  }
};

std::vector<Found> found(PortalFile file, const Value& document) {
  std::vector<Found> out;
  for (const SchemaBreach& b : checkPortalFile(file, document))
    out.push_back({b.document, b.location, b.kind});
  return out;
}

// For each table: no path appears twice, every dotted path has a parent entry that is an object or
// a list, bounds are in order, and every pattern compiles as an ECMAScript regex.
TEST(PortalSchema, TablesHangTogether) {
  for (PortalFile file : {PortalFile::EInvoice, PortalFile::EwayBill}) {
    std::set<std::string_view> paths;
    for (const FieldRule& rule : portalSchema(file)) {
      EXPECT_TRUE(paths.insert(rule.path).second) << "twice: " << rule.path;
      // Each field hangs below an object or list the table has, or at the top.
      const std::size_t dot = rule.path.rfind('.');
      if (dot != std::string_view::npos) {
        // List entries share the list's path without an index, so ItemList.UnitPrice has ItemList
        // as its parent.
        const FieldRule& parent = portalField(file, rule.path.substr(0, dot));
        EXPECT_TRUE(parent.type == FieldType::Object || parent.type == FieldType::List)
            << rule.path;
      }
      EXPECT_LE(rule.minLength, rule.maxLength) << rule.path;
      EXPECT_LE(rule.minimum, rule.maximum) << rule.path;
      if (!rule.pattern.empty()) {
        EXPECT_NO_THROW(std::regex(std::string(rule.pattern), std::regex::ECMAScript)) << rule.path;
      }
    }
  }
  // Asking for a path the table lacks throws instead of giving a default rule.
  EXPECT_THROW(portalField(PortalFile::EInvoice, "SellerDtls.Nickname"), std::logic_error);
}

TEST(PortalSchema, EInvoiceBreaches) {
  struct Case {
    const char* what;
    std::function<void(Object&)> change;
    std::vector<Found> breaches;
  };
  using B = Breach;
  // Each change breaks one rule, and the kind says which: length, pattern, range, type, decimals,
  // presence, or a field the table does not list.
  const std::vector<Case> cases = {
      {"as written", [](Object&) {}, {}},
      {"legal name of two letters",
       [](Object& i) { member(i, "BuyerDtls").set("LglNm", "AB"); },
       {{0, "BuyerDtls.LglNm", B::TooShort}}},
      {"double quote in a description",
       [](Object& i) { entry(i, "ItemList", 0).set("PrdDesc", "PVC Pipe 1/2\""); },
       {{0, "ItemList[1].PrdDesc", B::Pattern}}},
      {"backslash in an address",
       [](Object& i) { member(i, "SellerDtls").set("Addr1", "Shop 4\\5"); },
       {{0, "SellerDtls.Addr1", B::Pattern}}},
      {"phone of 14 digits",
       [](Object& i) { member(i, "SellerDtls").set("Ph", "91982001111122"); },
       {{0, "SellerDtls.Ph", B::TooLong}}},
      {"phone with a plus sign",
       [](Object& i) { member(i, "SellerDtls").set("Ph", "+919822012"); },
       {{0, "SellerDtls.Ph", B::Pattern}}},
      {"email without a domain",
       [](Object& i) { member(i, "SellerDtls").set("Em", "accounts@"); },
       {{0, "SellerDtls.Em", B::Pattern}}},
      {"PIN of five digits",
       [](Object& i) { member(i, "BuyerDtls").set("Pin", 56000); },
       {{0, "BuyerDtls.Pin", B::OutOfRange}}},
      {"PIN as text",
       [](Object& i) { member(i, "BuyerDtls").set("Pin", "560003"); },
       {{0, "BuyerDtls.Pin", B::WrongType}}},
      {"state code 00",
       [](Object& i) { member(i, "BuyerDtls").set("Pos", "00"); },
       {{0, "BuyerDtls.Pos", B::Pattern}}},
      {"unit price with four decimals",
       [](Object& i) { entry(i, "ItemList", 0).set("UnitPrice", 12.3457); },
       {{0, "ItemList[1].UnitPrice", B::TooManyDecimals}}},
      {"negative line value",
       [](Object& i) { entry(i, "ItemList", 0).set("AssAmt", -30.87); },
       {{0, "ItemList[1].AssAmt", B::OutOfRange}}},
      {"HSN of zeros",
       [](Object& i) { entry(i, "ItemList", 0).set("HsnCd", "0000"); },
       {{0, "ItemList[1].HsnCd", B::Pattern}}},
      {"HSN of 5 digits",
       [](Object& i) { entry(i, "ItemList", 0).set("HsnCd", "39172"); },
       {{0, "ItemList[1].HsnCd", B::Pattern}}},
      {"round-off of a hundred",
       [](Object& i) { member(i, "ValDtls").set("RndOffAmt", 100.0); },
       {{0, "ValDtls.RndOffAmt", B::OutOfRange}}},
      {"date of 2031",
       [](Object& i) { member(i, "DocDtls").set("Dt", "05/03/2031"); },
       {{0, "DocDtls.Dt", B::Pattern}}},
      {"number of 17 characters",
       [](Object& i) { member(i, "DocDtls").set("No", "INV/2024-25/00012"); },
       {{0, "DocDtls.No", B::TooLong}}},
      {"number missing",
       [](Object& i) { member(i, "DocDtls").erase("No"); },
       {{0, "DocDtls.No", B::Missing}}},
      {"no lines", [](Object& i) { i.set("ItemList", Array{}); }, {{0, "ItemList", B::TooShort}}},
      {"a line that is not an object",
       [](Object& i) { i.set("ItemList", Array{Value(7)}); },
       {{0, "ItemList[1]", B::WrongType}}},
      {"a field the table lacks",
       [](Object& i) { member(i, "BuyerDtls").set("Nick", "T"); },
       {{0, "BuyerDtls.Nick", B::Unlisted}}},
  };
  // Each case parses a fresh copy, so no change carries into the next case.
  for (const Case& c : cases) {
    Value file = parsed(kInvoice);
    // The change goes to the first and only invoice in the list.
    c.change(*(*file.array())[0].object());
    EXPECT_EQ(found(PortalFile::EInvoice, file), c.breaches) << c.what;
  }
}

// A changed copy of the invoice makes the file two bills long. Only the copy, at index 1,
// breaches, and its location is given relative to that bill.
TEST(PortalSchema, BreachesNameTheirBill) {
  Value file = parsed(kInvoice);
  Value second = (*file.array())[0];
  member(*second.object(), "DocDtls").set("Dt", "2024-03-05");
  file.array()->push_back(second);
  EXPECT_EQ(found(PortalFile::EInvoice, file),
            (std::vector<Found>{{1, "DocDtls.Dt", Breach::Pattern}}));
  // A top-level object where a list of invoices is expected gives one WrongType breach with an
  // empty location.
  EXPECT_EQ(found(PortalFile::EInvoice, Value(Object{})),
            (std::vector<Found>{{0, "", Breach::WrongType}}));
}

// E-way bill locations are relative to the bill inside billLists, while top-level fields such as
// version keep their own name. A distance of 4000 passes and 4001 does not, so the bound is
// inclusive.
TEST(PortalSchema, EwayBreaches) {
  struct Case {
    const char* what;
    std::function<void(Object& file, Object& bill)> change;
    std::vector<Found> breaches;
  };
  using B = Breach;
  const std::vector<Case> cases = {
      {"as written", [](Object&, Object&) {}, {}},
      {"bill number with a blank",
       [](Object&, Object& b) { b.set("docNo", "INV 12"); },
       {{0, "docNo", B::Pattern}}},
      {"distance beyond 4000",
       [](Object&, Object& b) { b.set("transDistance", "4001"); },
       {{0, "transDistance", B::Pattern}}},
      {"distance 4000", [](Object&, Object& b) { b.set("transDistance", "4000"); }, {}},
      {"vehicle number of four",
       [](Object&, Object& b) { b.set("vehicleNo", "HR26"); },
       {{0, "vehicleNo", B::Pattern}}},
      {"transporter ID that is no GSTIN",
       [](Object&, Object& b) { b.set("transporterId", "SWIFT"); },
       {{0, "transporterId", B::Pattern}}},
      {"place of 51 characters",
       [](Object&, Object& b) { b.set("toPlace", std::string(51, 'x')); },
       {{0, "toPlace", B::TooLong}}},
      {"quote mark in a name",
       [](Object&, Object& b) { b.set("toTrdName", "Anil \"AB\""); },
       {{0, "toTrdName", B::Pattern}}},
      {"HSN read as 0",
       [](Object&, Object& b) { entry(b, "itemList", 0).set("hsnCode", 0); },
       {{0, "itemList[1].hsnCode", B::OutOfRange}}},
      {"negative quantity",
       [](Object&, Object& b) { entry(b, "itemList", 0).set("quantity", -1); },
       {{0, "itemList[1].quantity", B::OutOfRange}}},
      {"no state",
       [](Object&, Object& b) { b.set("fromStateCode", 0); },
       {{0, "fromStateCode", B::OutOfRange}}},
      {"version missing",
       [](Object& f, Object&) { f.erase("version"); },
       {{0, "version", B::Missing}}},
  };
  for (const Case& c : cases) {
    Value file = parsed(kEway);
    Object& top = *file.object();
    // Each change gets both the file and its first bill, because some cases alter the top level.
    c.change(top, entry(top, "billLists", 0));
    EXPECT_EQ(found(PortalFile::EwayBill, file), c.breaches) << c.what;
  }
}

// Each text starts with the location and then states the limit the portal sets, quoting a refused
// value.
TEST(PortalSchema, BreachesInPlainWords) {
  struct Case {
    const char* what;
    std::function<void(Object&)> change;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"missing", [](Object& i) { member(i, "DocDtls").erase("Dt"); },
       "DocDtls.Dt: the portal needs this field"},
      {"too short", [](Object& i) { member(i, "SellerDtls").set("Loc", "Pu"); },
       "SellerDtls.Loc: the portal needs at least 3 characters"},
      {"refused text", [](Object& i) { member(i, "DocDtls").set("Dt", "05-03-2024"); },
       "DocDtls.Dt: the portal does not take “05-03-2024”"},
      {"out of range", [](Object& i) { member(i, "ValDtls").set("RndOffAmt", -100.0); },
       "ValDtls.RndOffAmt: the portal takes -99.99 to 99.99"},
      {"decimals", [](Object& i) { entry(i, "ItemList", 0).set("GstRt", 0.1234); },
       "ItemList[1].GstRt: the portal takes at most 3 decimals"},
      {"no lines", [](Object& i) { i.set("ItemList", Array{}); },
       "ItemList: the portal needs at least 1 of these"},
  };
  for (const Case& c : cases) {
    Value file = parsed(kInvoice);
    c.change(*(*file.array())[0].object());
    const auto breaches = checkPortalFile(PortalFile::EInvoice, file);
    // Each change must give a single breach, so that its text is the one compared.
    ASSERT_EQ(breaches.size(), 1u) << c.what;
    EXPECT_EQ(breachText(breaches[0]), c.text) << c.what;
  }
}

TEST(PortalSchema, FitsAndRounding) {
  // A 10-digit phone fits; 5 digits is too short, 13 is too long, and a number is refused where
  // the rule wants text.
  const FieldRule& phone = portalField(PortalFile::EInvoice, "BuyerDtls.Ph");
  EXPECT_TRUE(fits(phone, Value("0802345678")));
  EXPECT_FALSE(fits(phone, Value("12345")));
  EXPECT_FALSE(fits(phone, Value("9198200111112")));
  EXPECT_FALSE(fits(phone, Value(802345678)));  // a number is not the text the schema wants

  // UnitPrice allows 3 decimals, so 12.34567 becomes 12.346 and 0.0005 becomes 0.001, halves going
  // away from zero; 100 is left as it is.
  const FieldRule& price = portalField(PortalFile::EInvoice, "ItemList.UnitPrice");
  EXPECT_DOUBLE_EQ(roundedFor(price, 12.34567), 12.346);
  EXPECT_DOUBLE_EQ(roundedFor(price, 0.0005), 0.001);  // halves away from zero
  EXPECT_DOUBLE_EQ(roundedFor(price, 100), 100);
  // 33.33333333 rounded for the rule becomes 33.333, which passes the rule's check of decimals.
  EXPECT_TRUE(fits(price, Value(roundedFor(price, 33.33333333))));
}

}  // namespace
}  // namespace vk
