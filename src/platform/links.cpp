/*
 * Opens links built by the core's link helpers through the desktop once their scheme passes the
 * check, and shares text by placing it on the clipboard.
 */
#include "platform/links.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

#include "core/i18n/i18n.h"
#include "core/print/messages.h"

namespace vk {
namespace {

std::string utf8(const QString& text) {
  return text.toStdString();
}

}  // namespace

bool openUrl(const QString& link) {
  // StrictMode makes a malformed link invalid rather than quietly corrected, so it is refused on
  // the next line.
  const QUrl url(link.trimmed(), QUrl::StrictMode);
  if (!url.isValid() || !isOpenableScheme(utf8(url.scheme()))) return false;
  // A web link must name a site: "http:/etc/passwd" is a path in disguise.
  if ((url.scheme() == u"http" || url.scheme() == u"https") && url.host().isEmpty()) return false;
  return QDesktopServices::openUrl(url);
}

// Each of these builds its link in the core and goes through openUrl, so the same scheme and host
// checks apply.
bool whatsapp(const QString& phone, const QString& message, const QString& currencyCode) {
  return openUrl(
      QString::fromStdString(whatsappLink(utf8(phone), utf8(message), utf8(currencyCode))));
}

bool sms(const QString& phone, const QString& body) {
  return openUrl(QString::fromStdString(smsLink(utf8(phone), utf8(body))));
}

bool call(const QString& phone) {
  return openUrl(QString::fromStdString(telLink(utf8(phone))));
}

std::optional<QString> shareText(const QString& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  // Without a clipboard nothing is shared and no notice is returned for the screen to show.
  if (!clipboard) return std::nullopt;
  clipboard->setText(text);
  return QString::fromStdString(t("Copied — paste it into the app you want to share it with"));
}

}  // namespace vk
