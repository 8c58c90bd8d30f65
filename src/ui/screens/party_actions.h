// What the party page does for a party besides its entries, and what the reminders list shares
// with it: the reminder message and the sheet that sends it, the payment QR dialog, the
// statement PDF and the balance link.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QString;
class QWidget;

namespace vk {
class Ledger;
struct Rec;
}  // namespace vk

namespace vk::ui {

class Services;

// The reminder for the party's balance B: the payment reminder when B is above 0; otherwise
// "Your account with <book>: " and "Advance <−B>" or "Settled". A balance link, when given,
// adds its line.
std::string reminderMessage(Ledger& ledger, const Rec& party, std::string_view link = {});

// What the payment QR holds: the UPI payment link for the balance (none unless it is above 0),
// else, when the book has a UPI ID, a link with the ID alone; none without a UPI ID.
std::optional<std::string> paymentQrLink(const Rec& book, std::int64_t balance);

enum class Channel { WhatsApp, Sms };
// Opens WhatsApp (with the book's currency code for the country prefix) or the SMS app with the
// message for the phone; a notice says so when no application could be opened. True when opened.
bool sendMessage(QWidget* from, Channel channel, const QString& phone, const QString& message,
                 const QString& currencyCode);

// The reminder sheet: the message, selectable, and WhatsApp and SMS (with a phone), Share and
// Copy. With a link it sends the balance link instead of a plain reminder.
void showRemindSheet(QWidget* from, Services& services, const std::string& partyUid,
                     const std::string& link = {});

// The payment QR dialog for the party's balance.
void showPaymentQr(QWidget* from, Services& services, const std::string& partyUid);

// Builds the party's statement and renders it off the event loop; while `page` still exists,
// saves it as statement-<name>.pdf in the documents folder and opens it. `done` runs at the end,
// whatever happened, unless the page went first.
void shareStatement(QWidget* page, Services& services, const std::string& partyUid,
                    std::function<void()> done = {});

// The balance link. Signed out: the dialog that explains it and offers to turn on backup.
// Signed in: the server makes the link (after a sync, so a party made offline exists there) and
// the reminder sheet sends it; a failure is a notice. The wait never holds up the window. `done`
// runs when it is over, unless `from` went first.
void shareBalanceLink(QWidget* from, Services& services, const std::string& partyUid,
                      std::function<void()> done = {});

}  // namespace vk::ui
