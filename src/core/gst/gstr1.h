// The monthly return of outward supplies (GSTR-1) as the GST portal's offline upload takes it:
// the month's sales and credit notes sorted into B2B, B2C large, B2C small and the two credit
// note sections, their lines summed by rate and by HSN code, and the numbering of the month's
// documents; with the count of each section and the problems to fix before filing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/value.h"

namespace vk {

class Ledger;

struct Gstr1Counts {
  std::int64_t b2b = 0;    // invoices to registered buyers
  std::int64_t b2cl = 0;   // large inter-state invoices to unregistered buyers
  std::int64_t b2cs = 0;   // rows of small B2C supplies
  std::int64_t cdnr = 0;   // credit notes to registered buyers
  std::int64_t cdnur = 0;  // credit notes against large B2C invoices
  std::int64_t hsn = 0;    // rows of both HSN lists

  // Section name and count, in the order the return lists the sections.
  std::vector<std::pair<std::string_view, std::int64_t>> bySection() const;
};

// Something the portal may question in a bill although the return can go.
struct BillWarning {
  std::string billNo;  // as problems name the bill: its number, or "Bill of 05/03/2024"
  std::string text;    // plain words, naming the line first when it is about one
  friend bool operator==(const BillWarning&, const BillWarning&) = default;
};

struct Gstr1 {
  Object json;  // the document; write it with portalJson
  Gstr1Counts counts;
  std::vector<std::string> problems;  // each once, in the order first found
  std::vector<BillWarning> warnings;  // likewise; they do not hold the return back
  // Registered invoices and credit notes of the month that already have an IRN.
  std::int64_t skippedIrn = 0;
};

// The return of one book for one calendar month (month 1-12). With leaveOutIrn, registered
// invoices and credit notes that already have an IRN stay out of the B2B and note sections: the
// portal fills those in from the e-invoice system. A book that does not exist gives a document
// without sections and the single problem "Book not found".
Gstr1 gstr1(Ledger& ledger, std::string_view bookUid, int year, int month, bool leaveOutIrn);

}  // namespace vk
