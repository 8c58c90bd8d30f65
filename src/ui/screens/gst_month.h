// What the GST desk shows for one month and the files it saves, worked out by the core builders
// (the ones the command line's gstr1, einvoice and eway use) over a copy of the month's records,
// so that the work can run off the event loop while the store goes on changing. The counts shown
// and the files saved come from one run, so they always agree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/dates.h"
#include "core/gst/gstr1.h"
#include "ui/screens/store_copy.h"

namespace vk::ui {

struct GstMonthKey {
  int year = 0;
  int month = 1;  // 1-12
  friend bool operator==(const GstMonthKey&, const GstMonthKey&) = default;
};

// The month being prepared for filing: the current one after the 11th, else the one before.
GstMonthKey deskStartMonth(Date today);
// The month `by` calendar months later (earlier when negative).
GstMonthKey shiftMonth(GstMonthKey month, int by);
// "2026-10"
std::string monthText(GstMonthKey month);

// A bill that still waits for its e-invoice or e-way bill.
struct WaitingBill {
  std::string uid;
  std::string no;
  std::string party;         // the party's name; empty for a cash bill
  std::int64_t total = 0;    // minor units of the book's currency
  std::string firstProblem;  // empty when the bill is ready for the file
  bool ready() const { return firstProblem.empty(); }
};

// The month's bills waiting for one kind of e-document, and the file of the ready ones.
struct WaitingDocuments {
  static constexpr std::size_t kShownBills = 30;

  std::int64_t waiting = 0;
  std::int64_t ready = 0;
  std::vector<WaitingBill> shown;     // the first kShownBills, oldest first as the file
  std::vector<std::string> warnings;  // of the ready bills: "INV-0012: text"
  std::string fileName;
  std::string fileBytes;  // the ready bills' file; empty when none is ready
};

struct GstMonth {
  GstMonthKey month;
  bool leaveOutIrn = true;
  bool bookFound = false;
  // A valid GSTIN and a state in the business profile: every file needs them.
  bool sellerComplete = false;
  bool hasBills = false;  // any bill of the book (of any type) dated in the month
  Gstr1 gstr1;
  std::string gstr1FileName;
  std::string gstr1Bytes;
  WaitingDocuments einvoices;
  WaitingDocuments ewayBills;
};

// What the month's work reads: the book, the month's bills and their parties, copied on the
// store's thread (a few milliseconds for thousands of bills).
struct GstMonthInput {
  std::string bookUid;
  GstMonthKey month;
  bool leaveOutIrn = true;
  StoreCopy records;
};
GstMonthInput copyMonthInput(Ledger& ledger, GstMonthKey month, bool leaveOutIrn);

// The desk's month from that copy, which it takes over; safe on any thread.
GstMonth workOutMonth(GstMonthInput input);

}  // namespace vk::ui
