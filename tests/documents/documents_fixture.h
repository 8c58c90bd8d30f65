// A shop's store for the document tests: a rupee business with a full profile and UPI ID,
// customers, and helpers that save bills as the bill editor does.
#pragma once

#include <string>

#include "core/base/value.h"
#include "core/i18n/i18n.h"
#include "core/store/ledger.h"
#include "documents/document_parts.h"
#include "support/ledger_fixture.h"

namespace vk::test {

inline Object kaveriProfile() {
  return Object{{"gstin", "27AAPFU0939F1ZV"},
                {"state", "27"},
                {"address", "12 Market Road"},
                {"city", "Pune"},
                {"pin", "411005"},
                {"phone", "+91 98220 12345"},
                {"email", "accounts@kaveri.example"},
                {"upi", "kaveri@okbank"}};
}

inline Value line(std::string name, std::string qty, std::string rate, std::string gst,
                  std::string disc = "", std::string unit = "pcs", std::string hsn = "1006") {
  return Object{{"name", std::move(name)}, {"hsn", std::move(hsn)},   {"qty", std::move(qty)},
                {"unit", std::move(unit)}, {"rate", std::move(rate)}, {"disc", std::move(disc)},
                {"gst", std::move(gst)}};
}

class DocumentFixture : public LedgerFixture {
 protected:
  // The labels as an English screen passes them.
  PdfLabels labels = pdfLabels();

  std::string openBook(Object profile = kaveriProfile(), std::string currency = "INR",
                       std::string name = "Kaveri Traders") {
    return ledger.addBook(name, std::move(profile), currency, "business");
  }

  std::string customer(std::string name = "Rama Stores", Object extra = {}) {
    if (!extra.contains("address")) extra.set("address", "Shop 5, Camp");
    if (!extra.contains("city")) extra.set("city", "Pune");
    if (!extra.contains("pin")) extra.set("pin", "411001");
    return ledger.addParty(name, "9890011223", "customer", extra);
  }

  // Saves a bill of the type with the lines; `extra` fields go on top.
  const Rec& saveBill(std::string type, std::string party, Array lines, std::string paid = "",
                      Object extra = {}) {
    Object data{{"type", std::move(type)},   {"no", "INV-0001"},
                {"date", "2024-03-05"},      {"party", std::move(party)},
                {"lines", std::move(lines)}, {"inter", false},
                {"paid", std::move(paid)},   {"mode", "cash"}};
    for (const Member& m : extra) data.set(m.key, m.value);
    return *ledger.get(ledger.saveBill(data));
  }
};

}  // namespace vk::test
