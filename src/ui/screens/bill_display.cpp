/*
 * Turns a bill record and its lines into the texts, icons and colours the screens show. paymentOf
 * reads the total through billTotals and the paid amount in minor units of the bill's book
 * currency. paymentStatus, paymentRole and paymentLine all choose from that one Payment, so the
 * list word, its colour and the page's line agree on which bills count as paid. Both line
 * summaries start from one quantity-times-rate text and add the discount, GST or HSN parts their
 * view wants.
 */
#include "ui/screens/bill_display.h"

#include <QStringList>

#include "core/billing/bill_calc.h"
#include "core/money/money.h"
#include "core/store/keys.h"
#include "core/store/ledger.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {
namespace {

// Line fields with no entry in keys: the discount percent, the GST percent and the HSN code.
const Key kDisc{"disc"};
const Key kGst{"gst"};
const Key kHsn{"hsn"};

// Quantity, unit and price of one: "2 pcs × ₹50.00".
QString quantityTimesRate(const Object& line, const Currency& currency) {
  // The rate is kept as text; toMinor turns it into minor units so money() can format it, while
  // quantity and unit are shown exactly as typed.
  const std::int64_t rate = toMinor(line.find(keys::rate), currency.decimals);
  return qs(textOf(line, keys::qty)) + QLatin1Char(' ') + qs(textOf(line, keys::unit)) +
         QStringLiteral(" × ") + qs(money(rate, currency));
}

}  // namespace

BillLook billLook(std::string_view type) {
  if (type == "purchase") return {Icon::Truck, ColorRole::Secondary};
  if (type == "credit_note") return {Icon::Return, ColorRole::Warning};
  return {Icon::Bills, ColorRole::MoneyIn};
}

QString billPartyName(const Ledger& ledger, const Rec& bill) {
  const std::string uid = bill.s(keys::party);
  // An empty party uid skips the lookup, and a uid the ledger does not have gives null; both show
  // the cash-sale text.
  const Rec* party = uid.empty() ? nullptr : ledger.get(uid);
  return party ? qs(party->s(keys::name)) : tq("Cash sale");
}

Payment paymentOf(const Ledger& ledger, const Rec& bill) {
  // The decimals come from the bill's own book currency, so every amount of the Payment is on that
  // book's scale.
  const int decimals = ledger.currencyFor(bill.book).decimals;
  return {billTotals(bill.data, decimals).total, toMinor(bill.data.find(keys::paid), decimals),
          !bill.s(keys::party).empty()};
}

QString paymentStatus(const Payment& payment) {
  // The order of checks matters. Fully paid or overpaid wins first. Below one minor unit paid
  // reads as unpaid only for a bill with a party. For example, a total of 539000 with 200000 paid
  // is "Part paid".
  if (payment.paid >= payment.total) return tq("Paid");
  if (payment.paid < 1) return payment.hasParty ? tq("Unpaid") : tq("Paid");
  return tq("Part paid");
}

ColorRole paymentRole(const Payment& payment) {
  // The same cases as paymentStatus: green for paid or partyless bills, red when nothing is paid,
  // amber when part is paid.
  if (payment.paid >= payment.total || !payment.hasParty) return ColorRole::MoneyIn;
  return payment.paid < 1 ? ColorRole::MoneyOut : ColorRole::Warning;
}

QString paymentLine(const Payment& payment, const Currency& currency) {
  if (payment.paid >= payment.total || !payment.hasParty) return tq("Paid");
  // Example: a total of ₹5,390.00 with ₹2,000.00 paid gives "Paid ₹2,000.00 · Balance due
  // ₹3,390.00".
  if (payment.paid < 1) return tq("Unpaid — added to the khata");
  return tq("Paid") + QLatin1Char(' ') + qs(money(payment.paid, currency)) + QStringLiteral(" · ") +
         tq("Balance due") + QLatin1Char(' ') + qs(money(payment.total - payment.paid, currency));
}

QString billMessage(const Ledger& ledger, const Rec& bill, const Rec& book) {
  const Currency& currency = ledger.currencyFor(bill.book);
  const Payment payment = paymentOf(ledger, bill);
  // The type falls back to "sale" for the title when the field is missing.
  QString message = qs(billTitle(bill.s(keys::type, "sale"))) + QLatin1Char(' ') +
                    qs(bill.s(keys::no)) + QStringLiteral(" · ") +
                    qs(money(payment.total, currency));
  // The balance part is added only while something is still due; an exactly paid or overpaid bill
  // ends at its total.
  if (payment.paid < payment.total)
    message += QStringLiteral(" · ") + tq("Balance due") + QLatin1Char(' ') +
               qs(money(payment.total - payment.paid, currency));
  return message + QStringLiteral("\n— ") + qs(book.s(keys::name));
}

QString lineSummaryForView(const Object& line, const Currency& currency) {
  QString text = quantityTimesRate(line, currency);
  // Fixed texts: the tax and the code read the same in every language.
  if (numberOf(line, kGst) > 0) text += QStringLiteral(" · GST ") + qs(textOf(line, kGst)) + '%';
  // An empty HSN adds nothing.
  if (const std::string hsn = textOf(line, kHsn); !hsn.empty())
    text += QStringLiteral(" · HSN ") + qs(hsn);
  return text;
}

QString lineSummaryForEditor(const Object& line, const Currency& currency) {
  QStringList extras;
  // The discount shows with a leading minus ("5" gives "-5%"). Zero or unreadable values are left
  // out. With no extras, no separator is added.
  if (numberOf(line, kDisc) > 0) extras << QLatin1Char('-') + qs(textOf(line, kDisc)) + '%';
  if (numberOf(line, kGst) > 0) extras << QStringLiteral("GST ") + qs(textOf(line, kGst)) + '%';
  QString text = quantityTimesRate(line, currency);
  if (!extras.isEmpty()) text += QStringLiteral(" · ") + extras.join(QStringLiteral(" · "));
  return text;
}

std::int64_t lineAmount(const Object& line, const Currency& currency) {
  // calcLine gives the taxable value and the tax in minor units; their sum is what the line adds
  // to the bill.
  const LineCalc calc = calcLine(line, currency.decimals);
  return calc.taxable + calc.tax;
}

}  // namespace vk::ui
