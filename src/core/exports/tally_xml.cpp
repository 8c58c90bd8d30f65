/*
 * Writes the open book as one Tally import envelope: a ledger master for every party, then a
 * voucher for each party entry, then one for each cashbook entry. partyVoucher and cashVoucher
 * choose the voucher type and which ledgers are debited and credited. writeVoucher and
 * writeLedgerEntry then render that pair with the entry's date, note and amount. Every text taken
 * from a record passes through _x.
 */
#include "core/exports/tally_xml.h"

#include "core/store/keys.h"
#include "core/store/ledger.h"

namespace vk {
namespace {

constexpr std::string_view kMessageOpen = "<TALLYMESSAGE xmlns:UDF=\"TallyUDF\">";
constexpr std::string_view kMessageClose = "</TALLYMESSAGE>";

struct Voucher {
  std::string_view type;
  std::string debit;   // the first ledger
  std::string credit;  // the second ledger
};

bool isSupplier(const Rec& party) {
  return party.s(keys::type) == "supplier";
}

void writeLedgerMaster(const Rec& party, std::string& out) {
  const std::string name = _x(party.s(keys::name));
  out += kMessageOpen;
  out += "<LEDGER NAME=\"" + name + "\" ACTION=\"Create\"><NAME.LIST><NAME>" + name +
         "</NAME></NAME.LIST><PARENT>";
  // Suppliers go under Sundry Creditors. Every other party type goes under Sundry Debtors.
  out += isSupplier(party) ? "Sundry Creditors" : "Sundry Debtors";
  out += "</PARENT>";
  // The mobile element is left out when no phone is stored.
  if (const std::string phone = party.s(keys::phone); !phone.empty())
    out += "<LEDGERMOBILE>" + _x(phone) + "</LEDGERMOBILE>";
  out += "</LEDGER>";
  out += kMessageClose;
}

void writeLedgerEntry(std::string_view ledger, bool debit, const std::string& amount,
                      std::string& out) {
  out += "<ALLLEDGERENTRIES.LIST><LEDGERNAME>" + _x(ledger) + "</LEDGERNAME><ISDEEMEDPOSITIVE>";
  // The debit side is marked deemed positive and its amount gets a leading "-"; the credit side
  // gets neither. Both sides use the same amount text.
  out += debit ? "Yes</ISDEEMEDPOSITIVE><AMOUNT>-" : "No</ISDEEMEDPOSITIVE><AMOUNT>";
  out += amount + "</AMOUNT></ALLLEDGERENTRIES.LIST>";
}

// Dates and amounts are escaped like every other text taken from a record: for a well-formed
// record that changes nothing, and a damaged or tampered one cannot break the markup.
void writeVoucher(const Rec& entry, const Voucher& v, std::string& out) {
  std::string date = entry.s(keys::date);
  // YYYY-MM-DD becomes YYYYMMDD once the hyphens are dropped.
  std::erase(date, '-');
  const std::string amount = _x(entry.s(keys::amount));
  const std::string type(v.type);
  out += kMessageOpen;
  out += "<VOUCHER VCHTYPE=\"" + type + "\" ACTION=\"Create\"><DATE>" + _x(date) +
         "</DATE><VOUCHERTYPENAME>" + type + "</VOUCHERTYPENAME><NARRATION>" +
         _x(entry.s(keys::note)) + "</NARRATION>";
  // The debit entry always comes first, then the credit.
  writeLedgerEntry(v.debit, true, amount, out);
  writeLedgerEntry(v.credit, false, amount, out);
  out += "</VOUCHER>";
  out += kMessageClose;
}

Voucher partyVoucher(const Rec& party, const Rec& entry) {
  const std::string name = party.s(keys::name);
  const bool gave = entry.s(keys::type) == "gave";
  // For a supplier, "gave" is a Payment (supplier debited, Cash credited) and any other type is a
  // Purchase (Purchase debited, supplier credited). For any other party, "gave" is Sales (party
  // debited, Sales credited) and any other type is a Receipt (Cash debited, party credited).
  if (isSupplier(party))
    return gave ? Voucher{"Payment", name, "Cash"} : Voucher{"Purchase", "Purchase", name};
  return gave ? Voucher{"Sales", name, "Sales"} : Voucher{"Receipt", "Cash", name};
}

Voucher cashVoucher(const Rec& entry) {
  const bool in = entry.s(keys::type) == "in";
  std::string other = entry.s(keys::category);
  // An entry without a category books to "Other Income" for money in and to "General Expenses" for
  // any other type.
  if (other.empty()) other = in ? "Other Income" : "General Expenses";
  return in ? Voucher{"Receipt", "Cash", other} : Voucher{"Payment", other, "Cash"};
}

}  // namespace

std::string _x(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Each byte is replaced on its own, so text that already holds "&amp;" becomes "&amp;amp;" and
  // reads back as it was typed. Apostrophes pass through unchanged.
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string tallyXml(Ledger& ledger) {
  std::string out =
      "<ENVELOPE><HEADER><TALLYREQUEST>Import Data</TALLYREQUEST></HEADER><BODY><IMPORTDATA>"
      "<REQUESTDESC><REPORTNAME>All Masters</REPORTNAME></REQUESTDESC><REQUESTDATA>";
  const auto parties = ledger.parties();
  // All masters are written before any voucher, so each party ledger comes earlier in the file
  // than every voucher that names it.
  for (const Rec* party : parties) writeLedgerMaster(*party, out);
  for (const Rec* party : parties)
    for (const Rec* entry : ledger.entriesOf(party->uid))
      writeVoucher(*entry, partyVoucher(*party, *entry), out);
  for (const Rec* entry : ledger.cashEntries()) writeVoucher(*entry, cashVoucher(*entry), out);
  out += "</REQUESTDATA></IMPORTDATA></BODY></ENVELOPE>";
  return out;
}

}  // namespace vk
