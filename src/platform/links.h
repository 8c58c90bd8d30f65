// Handing links and texts to other applications: the browser, WhatsApp, the SMS and phone
// applications, and the clipboard where the desktop has no share facility.
#pragma once

#include <QString>
#include <optional>

namespace vk {

// Asks the system to open the link in another application. Only the kinds of link this program
// builds are opened (https, http, upi, sms, tel); anything else, a file or a program path
// above all, is refused. False when refused or when nothing could open it.
bool openUrl(const QString& link);

// A WhatsApp chat with the number (country code put in front for rupee and Pakistani rupee
// books) and the message typed in.
bool whatsapp(const QString& phone, const QString& message, const QString& currencyCode);
// The SMS application with the number and the message.
bool sms(const QString& phone, const QString& body);
// The phone application dialling the number.
bool call(const QString& phone);

// Desktops offer no share sheet to this program, so the text goes to the clipboard; gives the
// notice that says so, for the screen to show.
std::optional<QString> shareText(const QString& text);

}  // namespace vk
