// A shop with bills, for the bill screens' tests and pictures: a business book in Maharashtra
// with a GSTIN, customers in the same state, in Karnataka and without a state, a supplier, stock
// items with barcodes, and bills of every type in the clock's month (March 2024) and before.
#pragma once

#include <string>
#include <vector>

#include "core/store/ledger.h"
#include "fixture.h"

namespace vk::test {

struct Shop {
  std::string ravi;     // customer in Maharashtra, with a phone
  std::string anita;    // customer in Karnataka, with a GSTIN
  std::string walkIn;   // customer with neither state nor GSTIN
  std::string gupta;    // supplier in Maharashtra
  std::string rice;     // item: sale 450, purchase 380, 5 %, barcode 8901234567890
  std::string oil;      // item: sale 210, no purchase price, 5 %, barcode 8906001234567
  std::string speaker;  // item at 40 %, barcode 40400
  std::string soap;     // item without barcode, 18 %
};

inline Object line(const std::string& item, const std::string& name, const std::string& qty,
                   const std::string& unit, const std::string& rate, const std::string& gst,
                   const std::string& hsn = "") {
  Object l;
  if (!item.empty()) l.append("item", item);
  l.append("name", name);
  l.append("qty", qty);
  l.append("unit", unit);
  l.append("rate", rate);
  l.append("disc", "");
  l.append("gst", gst);
  l.append("hsn", hsn);
  return l;
}

inline Object bill(const std::string& type, const std::string& no, const std::string& date,
                   const std::string& party, Array lines, bool inter, const std::string& paid,
                   const std::string& pos = "27", const std::string& ref = "") {
  return Object{{"type", type},   {"no", no},       {"date", date},
                {"due", nullptr}, {"party", party}, {"lines", std::move(lines)},
                {"inter", inter}, {"paid", paid},   {"mode", "cash"},
                {"notes", ""},    {"pos", pos},     {"ref", ref}};
}

// The business book, with or without a GSTIN, and the role the user has in it.
inline Rec shopBook(bool withGstin = true) {
  Rec book = bookRec("shop", "Sharma General Store", "business", "INR");
  Object biz{{"state", "27"}, {"city", "Pune"}, {"phone", "9820012345"}};
  if (withGstin) biz.set("gstin", "27AAPFU0939F1ZV");
  book.data.set("biz", std::move(biz));
  return book;
}

// Adopts the shop into the store; the role "owner" unless given.
inline Shop openShopWithBills(Ledger& ledger, const std::string& role = "owner",
                              bool withBills = true, bool withGstin = true) {
  ledger.adopt(documentWith({shopBook(withGstin)}, "shop",
                            role == "owner" ? Object{} : sharedAs("shop", role)));
  Shop shop;
  shop.ravi = ledger.addParty("Ravi Kumar", "98200 12345", "customer", Object{{"state", "27"}});
  shop.anita =
      ledger.addParty("Anita Traders", "", "customer", Object{{"gstin", "29AABCA1234C1Z5"}});
  shop.walkIn = ledger.addParty("Walk-in Corner", "", "customer");
  shop.gupta =
      ledger.addParty("Gupta Wholesale", "98765 43210", "supplier", Object{{"state", "27"}});
  shop.rice = ledger.addItem(Object{{"name", "Basmati Rice 5 kg"},
                                    {"rate", "450"},
                                    {"buy", "380"},
                                    {"unit", "bag"},
                                    {"gst", "5.0"},
                                    {"hsn", "1006"},
                                    {"barcode", "8901234567890"},
                                    {"opening", "40"}});
  shop.oil = ledger.addItem(Object{{"name", "Sunflower Oil 1 l"},
                                   {"rate", "210"},
                                   {"buy", ""},
                                   {"unit", "l"},
                                   {"gst", "5.0"},
                                   {"hsn", "1512"},
                                   {"barcode", "8906001234567"},
                                   {"opening", "60"}});
  shop.speaker = ledger.addItem(Object{{"name", "Party Speaker"},
                                       {"rate", "2500"},
                                       {"unit", "pcs"},
                                       {"gst", "40.0"},
                                       {"hsn", "8518"},
                                       {"barcode", "40400"},
                                       {"opening", "5"}});
  shop.soap = ledger.addItem(
      Object{{"name", "Sandal Soap"}, {"rate", "45"}, {"unit", "pcs"}, {"gst", "18.0"}});
  if (!withBills) return shop;
  ledger.saveBill(bill("sale", "INV-0001", "2024-02-10", shop.ravi,
                       {line(shop.rice, "Basmati Rice 5 kg", "2", "bag", "450", "5", "1006")},
                       false, "945.00"));
  ledger.saveBill(bill("sale", "INV-0002", "2024-03-05", shop.anita,
                       {line(shop.rice, "Basmati Rice 5 kg", "4", "bag", "450", "5", "1006"),
                        line(shop.speaker, "Party Speaker", "1", "pcs", "2500", "40", "8518")},
                       true, "2000", "29"));
  ledger.saveBill(bill("sale", "INV-0003", "2024-03-18", "",
                       {line(shop.oil, "Sunflower Oil 1 l", "3", "l", "210", "5", "1512")}, false,
                       ""));
  ledger.saveBill(bill("purchase", "PUR-0001", "2024-03-12", shop.gupta,
                       {line(shop.rice, "Basmati Rice 5 kg", "20", "bag", "380", "5", "1006")},
                       false, ""));
  ledger.saveBill(bill("credit_note", "CN-0001", "2024-03-19", shop.anita,
                       {line(shop.rice, "Basmati Rice 5 kg", "1", "bag", "450", "5", "1006")}, true,
                       "", "29", "INV-0002"));
  ledger.saveBill(bill("sale", "INV-0004", "2024-03-20", shop.ravi,
                       {line(shop.soap, "Sandal Soap", "12", "pcs", "45", "18"),
                        line("", "Delivery charges", "1", "pcs", "50", "0")},
                       false, ""));
  return shop;
}

}  // namespace vk::test
