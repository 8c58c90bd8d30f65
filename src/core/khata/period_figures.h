// The khata's figures of a period, as the reports show them: credit given and collected,
// the cashbook's flows, and the parties who owe the most now.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/khata/report_period.h"

namespace vk {

class Ledger;
struct Rec;

// Minor units of the open book's currency.
struct KhataPeriodFigures {
  std::int64_t creditGiven = 0;  // "gave" entries of every party but suppliers
  std::int64_t collected = 0;    // the other entries of those parties
  std::int64_t cashIn = 0;       // cashbook entries of type "in"
  std::int64_t cashOut = 0;      // every other cashbook entry
};

// Entries of the open book dated within the period (their date text compared, both ends in).
KhataPeriodFigures khataPeriodFigures(Ledger& ledger, DateRange period);

struct Debtor {
  const Rec* party = nullptr;
  std::int64_t balance = 0;      // above 0
  std::int64_t overdueDays = 0;  // whole days past the due date of the oldest unpaid credit
};

// The parties of the open book (of any type) that owe it money now, the largest balance first,
// at most `limit` of them; parties owing the same keep the book's party order.
std::vector<Debtor> topDebtors(Ledger& ledger, std::size_t limit);

}  // namespace vk
