/*
 * Builds what the party page offers besides its entries: the reminder text and the bottom sheet
 * that sends it, the payment QR dialog, the statement PDF and the balance link. showRemindSheet,
 * showPaymentQr and shareStatement look the party up in the ledger and stop when it is missing or
 * deleted. The statement is read from the store on the calling thread, rendered on a worker
 * thread, then handed to the platform's file sharing, with each continuation tied to the page. The
 * balance link goes through the Cloud service: signed out it explains itself, signed in it waits
 * for any running sync, asks for a link and then reuses showRemindSheet with the URL.
 */
#include "ui/screens/party_actions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtConcurrent/QtConcurrentRun>

#include "core/cloud/cloud.h"
#include "core/i18n/i18n.h"
#include "core/khata/party_status.h"
#include "core/money/money.h"
#include "core/print/messages.h"
#include "core/print/uri_encoding.h"
#include "core/store/keys.h"
#include "core/store/ledger.h"
#include "documents/document_names.h"
#include "documents/statement_pdf.h"
#include "platform/links.h"
#include "platform/saved_files.h"
#include "ui/frame/frame.h"
#include "ui/frame/notice.h"
#include "ui/frame/overlay.h"
#include "ui/frame/page.h"
#include "ui/frame/services.h"
#include "ui/screens/backup_entry.h"
#include "ui/theme/hud.h"
#include "ui/theme/theme.h"
#include "ui/widgets/qr_view.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {
namespace {

// The book a party belongs to; an empty record if it is gone, so texts still read.
const Rec& bookOf(const Ledger& ledger, const Rec& party) {
  // A function-local static lives past the call, so returning a reference to it stays valid; a
  // local empty record would dangle.
  static const Rec none;
  const Rec* book = ledger.get(party.book);
  return book ? *book : none;
}

QLabel* messageBox(const QString& text, QWidget* parent) {
  auto* box = styledLabel(text, TextStyle::Body, parent);
  box->setObjectName(QStringLiteral("reminderMessage"));
  box->setWordWrap(true);
  // Selectable and strongly focusable so keyboard users can reach the message and copy part of it.
  box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  box->setFocusPolicy(Qt::StrongFocus);
  box->setAccessibleName(text);
  // The first arg() with two strings fills %1 and %2 with the field and outline colours; the
  // second fills %3 with the button radius.
  box->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid %2;"
                                    " border-radius: %3px; padding: 14px; }")
                         .arg(color(ColorRole::Field).name(QColor::HexArgb),
                              color(ColorRole::Outline).name(QColor::HexArgb))
                         .arg(metrics().radiusButton));
  return box;
}

QPushButton* sheetButton(const QString& text, const char* objectName, const char* variant,
                         Icon icon, ColorRole iconTone, QWidget* parent) {
  auto* button = named(new QPushButton(text, parent), objectName, text);
  // Stored as a dynamic property so the style sheet can select on the variant.
  button->setProperty("variant", QString::fromLatin1(variant));
  button->setIcon(makeIcon(icon, color(iconTone), metrics().iconSize));
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

}  // namespace

// A positive balance goes to reminderText together with the link. Otherwise the text is built
// here: a balance of -5000 becomes "Advance " plus money(5000, …), a balance of 0 becomes
// "Settled", and a non-empty link adds a second line.
std::string reminderMessage(Ledger& ledger, const Rec& party, std::string_view link) {
  const Rec& book = bookOf(ledger, party);
  const std::int64_t balance = ledger.status(party.uid).balance;
  if (balance > 0) return reminderText(book, party, balance, link);
  std::string text = t("Your account with") + " " + book.s(keys::name) + ": ";
  text += balance < 0 ? t("Advance") + " " + money(-balance, ledger.currencyFor(party.book))
                      : t("Settled");
  if (!link.empty()) text += "\n" + t("See your account") + ": " + std::string(link);
  return text;
}

std::optional<std::string> paymentQrLink(const Rec& book, std::int64_t balance) {
  // A negative balance (an advance) is passed as 0, so the link never asks for a negative amount.
  if (auto link = upiLink(book, balance > 0 ? balance : 0)) return link;
  const std::string upi = bookUpiId(book);
  // Without a UPI ID there is nothing to pay to, so no QR.
  if (upi.empty()) return std::nullopt;
  // The ID goes in as a query value, so a stray "&" in it cannot add a parameter.
  return "upi://pay?" + queryParameter("pa", upi) + "&cu=INR";
}

bool sendMessage(QWidget* from, Channel channel, const QString& phone, const QString& message,
                 const QString& currencyCode) {
  // Returns whether the app opened, so the callers can keep the sheet up and let the user try
  // another channel.
  const bool opened = channel == Channel::WhatsApp ? vk::whatsapp(phone, message, currencyCode)
                                                   : vk::sms(phone, message);
  if (!opened)
    showNotice(from, channel == Channel::WhatsApp ? tq("WhatsApp could not be opened")
                                                  : tq("The SMS app could not be opened"));
  return opened;
}

// --- The reminder sheet -------------------------------------------------------------------------

void showRemindSheet(QWidget* from, Services& services, const std::string& partyUid,
                     const std::string& link) {
  Ledger& ledger = services.ledger();
  const Rec* party = ledger.get(partyUid);
  // No sheet for a party that is gone or deleted.
  if (!party || party->del) return;
  // The message is built once, when the sheet opens. The buttons capture copies, so later store
  // changes do not alter what gets sent.
  const QString message = qs(reminderMessage(ledger, *party, link));
  const QString phone = qs(party->s(keys::phone));
  const QString currencyCode = qs(bookCurrencyCode(bookOf(ledger, *party)));

  // With a link, only the title changes here; the message already carries the link line.
  auto* sheet = new BottomSheet(link.empty() ? tq("Send a reminder") : tq("Send the balance link"));
  sheet->setObjectName(QStringLiteral("remindSheet"));
  QWidget* panel = sheet->panel();
  sheet->body()->addWidget(messageBox(message, panel));

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(metrics().smallGap);
  QPushButton* first = nullptr;
  // WhatsApp and SMS need a number, so they are added only when the party has a phone; `first`
  // records them as the focus target.
  if (!phone.isEmpty()) {
    // The two apps' names are the same in every language.
    auto* whatsapp = sheetButton(QStringLiteral("WhatsApp"), "whatsappButton", "primary",
                                 Icon::Chat, ColorRole::Window, panel);
    auto* sms =
        sheetButton(QStringLiteral("SMS"), "smsButton", "", Icon::Message, ColorRole::Text, panel);
    // Using the sheet as context ends the connection with the sheet. The sheet closes only when
    // the app opened, so a failed attempt leaves the other button at hand.
    QObject::connect(whatsapp, &QPushButton::clicked, sheet, [=] {
      if (sendMessage(sheet, Channel::WhatsApp, phone, message, currencyCode)) sheet->dismiss();
    });
    QObject::connect(sms, &QPushButton::clicked, sheet, [=] {
      if (sendMessage(sheet, Channel::Sms, phone, message, currencyCode)) sheet->dismiss();
    });
    buttons->addWidget(whatsapp);
    buttons->addWidget(sms);
    first = whatsapp;
  }
  buttons->addStretch();
  auto* share =
      sheetButton(tq("Share"), "shareButton", "flat", Icon::Share, ColorRole::Accent, panel);
  auto* copy = sheetButton(tq("Copy"), "copyButton", "flat", Icon::Copy, ColorRole::Accent, panel);
  QObject::connect(share, &QPushButton::clicked, sheet, [sheet, message] {
    // shareText returns text only when there is something to tell the user, so the notice is
    // optional.
    const std::optional<QString> notice = vk::shareText(message);
    sheet->dismiss();
    if (notice) showNotice(sheet, *notice);
  });
  QObject::connect(copy, &QPushButton::clicked, sheet, [sheet, message] {
    QGuiApplication::clipboard()->setText(message);
    sheet->dismiss();
    showNotice(sheet, tq("Copied"));
  });
  buttons->addWidget(share);
  buttons->addWidget(copy);
  sheet->body()->addLayout(buttons);
  // Explains why the WhatsApp and SMS buttons are missing.
  if (phone.isEmpty()) {
    auto* hint = styledLabel(tq("Add a mobile number to remind on WhatsApp or SMS."),
                             TextStyle::Muted, panel);
    hint->setObjectName(QStringLiteral("noPhoneHint"));
    hint->setWordWrap(true);
    sheet->body()->addWidget(hint);
  }
  // Focus goes to WhatsApp when it exists, else to Share.
  sheet->setInitialFocus(first ? first : share);
  sheet->open(from);
}

// --- The payment QR -----------------------------------------------------------------------------

void showPaymentQr(QWidget* from, Services& services, const std::string& partyUid) {
  Ledger& ledger = services.ledger();
  const Rec* party = ledger.get(partyUid);
  if (!party || party->del) return;
  // The same balance drives both the link and the amount label below.
  const std::int64_t balance = ledger.status(partyUid).balance;
  const std::optional<std::string> link = paymentQrLink(bookOf(ledger, *party), balance);

  auto* dialog = new Dialog(tq("Payment QR"));
  dialog->setObjectName(QStringLiteral("paymentQrDialog"));
  QWidget* panel = dialog->panel();
  // Without a link the dialog explains where to add the UPI ID instead of showing a code.
  if (!link) {
    auto* text = styledLabel(
        tq("Add your UPI ID in the business profile (More → Business profile) to show a payment "
           "QR."),
        TextStyle::Muted, panel);
    text->setObjectName(QStringLiteral("noUpiText"));
    text->setWordWrap(true);
    dialog->body()->addWidget(text);
  } else {
    auto* code = new QrView(panel);
    code->setObjectName(QStringLiteral("paymentQr"));
    code->setText(*link);
    code->setAccessibleName(tq("Payment QR"));
    dialog->body()->addWidget(code, 0, Qt::AlignHCenter);
    // The amount appears only for a positive balance; for an advance or a settled account the code
    // is shown alone.
    if (balance > 0) {
      auto* amount = new QLabel(qs(money(balance, ledger.currencyFor(party->book))), panel);
      amount->setObjectName(QStringLiteral("qrAmount"));
      setGlowText(amount, color(ColorRole::MoneyIn), 26);
      amount->setAlignment(Qt::AlignCenter);
      dialog->body()->addWidget(amount);
    }
    auto* scan = styledLabel(tq("Scan with any UPI app"), TextStyle::Muted, panel);
    scan->setAlignment(Qt::AlignCenter);
    dialog->body()->addWidget(scan);
  }
  QPushButton* close = dialog->addButton(tq("Close"), "closeButton", "primary");
  QObject::connect(close, &QPushButton::clicked, dialog, [dialog] { dialog->dismiss(); });
  // Close is both the submit button and the initial focus, so Enter dismisses the dialog.
  dialog->setSubmitButton(close);
  dialog->setInitialFocus(close);
  dialog->open(from);
}

// --- The statement -----------------------------------------------------------------------------

void shareStatement(QWidget* page, Services& services, const std::string& partyUid,
                    std::function<void()> done) {
  Ledger& ledger = services.ledger();
  const Rec* party = ledger.get(partyUid);
  // Wraps `done` so an empty function is skipped; every early return below goes through it.
  auto finish = [done] {
    if (done) done();
  };
  if (!party || party->del) return finish();
  std::optional<pdf::Document> document = statementDocument(ledger, *party, pdfLabels());
  // No document means the party's book could not be read, which the notice reports.
  if (!document) {
    showNotice(page, tq("The party's book is missing"));
    return finish();
  }
  showNotice(page, tq("Making the statement…"));
  // The file name is taken now, while `party` is valid; the continuations use only the copied
  // name.
  const QString name = qs(statementFileName(party->s(keys::name)));
  // The store is read here; laying out and writing the PDF happen on a worker thread.
  QtConcurrent::run([document = std::move(*document)] {
    return pdf::renderPdf(document);
  }).then(page, [page, name, finish](const pdf::PdfResult& result) {
    if (!result.ok()) {
      showNotice(page, qs(result.error));
      return finish();
    }
    // Copies the rendered bytes into a QByteArray for the platform file call.
    const QByteArray bytes(result.bytes.data(), qsizetype(result.bytes.size()));
    // Saving is itself asynchronous; `finish` runs only after the notice shows where the file went
    // or that saving failed.
    vk::shareFile(bytes, name).then(page, [page, finish](std::optional<QString> path) {
      showNotice(page, path ? tq("Statement saved") + QStringLiteral(": ") + *path
                            : tq("The statement could not be saved"));
      finish();
    });
  });
}

// --- The balance link ----------------------------------------------------------------------------

namespace {

void explainBalanceLink(QWidget* from, Services& services) {
  auto* dialog = new Dialog(tq("Balance link"));
  dialog->setObjectName(QStringLiteral("balanceLinkDialog"));
  auto* text = styledLabel(tq("A balance link lets your customer see their account and pay by "
                              "UPI without the app. It needs backup to be on."),
                           TextStyle::Muted, dialog->panel());
  text->setWordWrap(true);
  dialog->body()->addWidget(text);
  QPushButton* cancel = dialog->addButton(tq("Cancel"), "cancelButton", "flat");
  QPushButton* backup = dialog->addButton(tq("Turn on backup"), "turnOnBackupButton", "primary");
  QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->dismiss(); });
  QObject::connect(backup, &QPushButton::clicked, dialog,
                   [dialog, page = QPointer<QWidget>(from), &services] {
                     dialog->dismiss();
                     if (page) openBackup(page, services);
                   });
  dialog->setInitialFocus(backup);
  dialog->open(from);
}

}  // namespace

void shareBalanceLink(QWidget* from, Services& services, const std::string& partyUid,
                      std::function<void()> done) {
  // find<Cloud> can return null; both a missing service and a signed-out one lead to the
  // explanation.
  Cloud* cloud = services.find<Cloud>();
  if (!cloud || !cloud->signedIn()) {
    explainBalanceLink(from, services);
    // Nothing is pending on this path, so `done` runs at once.
    if (done) done();
    return;
  }
  // The waiting text is kept so the reply can recognise, and remove, its own notice.
  const QString waiting = tq("Getting the balance link…");
  showNotice(from, waiting);
  auto show = [page = QPointer<QWidget>(from), &services, partyUid, done,
               waiting](const ShareLinkResult& result) {
    // If the page is gone, nothing runs, not even `done`.
    if (!page) return;
    if (done) done();
    // The wait is over: its notice would cover the sheet's buttons.
    if (Frame* frame = Frame::of(page); frame && frame->notice()->text() == waiting)
      frame->notice()->dismiss();
    if (!result.url) {
      // A server error is passed through t() for translation; without one a generic message is
      // shown.
      showNotice(page, result.error ? qs(t(*result.error)) : tq("Something went wrong."));
      return;
    }
    // The URL turns the reminder sheet into the balance-link sheet.
    showRemindSheet(page, services, partyUid, *result.url);
  };
  // The link's own sync is refused while a timer's run goes on: it waits for that run instead.
  whenNoSyncRuns(*cloud, [cloud, partyUid, show] { cloud->shareLink(partyUid, show); });
}

}  // namespace vk::ui
