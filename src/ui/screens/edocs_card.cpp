/*
 * Builds the bill view's e-documents card for one bill, found by uid, and keeps it current.
 * createEDocumentsCard makes the card only for a bill that passes editedBill and eDocumentsApply.
 * From then on, refresh re-reads the bill on each ledger change and shows or hides the e-invoice
 * part, the e-way part, the rule between them and each button. Both parts are laid out by
 * buildPart and recoloured by setIcon. The file buttons go through saveEinvoice and saveEwayBill,
 * which check the bill before any file is written; the other buttons open dialogs for the same
 * uid.
 */
#include "ui/screens/edocs_card.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/text.h"
#include "core/gst/einvoice.h"
#include "core/gst/eway.h"
#include "core/gst/gst_rules.h"
#include "core/gst/portal_json.h"
#include "core/store/ledger.h"
#include "ui/frame/page.h"
#include "ui/frame/services.h"
#include "ui/frame/subscription.h"
#include "ui/screens/edocs_card_widget.h"
#include "ui/screens/edocs_dialog_parts.h"
#include "ui/screens/eway_dialog.h"
#include "ui/screens/gst_files.h"
#include "ui/screens/irn_dialog.h"
#include "ui/screens/transport_dialog.h"
#include "ui/theme/theme.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {
namespace {

// The title shows this many leading characters of the IRN and then an ellipsis, which is added
// even when the IRN is shorter.
constexpr std::size_t kIrnShown = 12;

// Empty parts are dropped before joining, so no stray separator appears: {"A", "", "B"} gives "A ·
// B". All-empty parts give an empty string, and refresh then hides the label.
QString joinedDots(const QStringList& parts) {
  QStringList shown;
  for (const QString& part : parts)
    if (!part.isEmpty()) shown << part;
  return shown.join(QStringLiteral(" · "));
}

QPushButton* cardButton(const QString& text, const char* name, QWidget* parent) {
  auto* button = named(new QPushButton(text, parent), name, text);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

}  // namespace

// Applies the same two checks as refresh, so a missing, deleted or non-bill record, or one without
// e-documents, gets no card at all.
QWidget* createEDocumentsCard(Services& services, const std::string& billUid, QWidget* parent) {
  const Rec* bill = editedBill(services.ledger(), billUid);
  if (!bill || !eDocumentsApply(services.ledger(), *bill)) return nullptr;
  return new EDocumentsCard(services, billUid, parent);
}

// The icon sits top-aligned on the left, beside a stretching column holding a heading, a muted
// line and a button row. The texts stay empty until refresh fills them. iconKind is kept so
// setIcon can repaint the same icon in another colour. Child names come from name, e.g. "ewayPart"
// gives "ewayPartTitle".
EDocumentsCard::Part EDocumentsCard::buildPart(Icon icon, const char* name) {
  Part part;
  part.box = new QWidget(content_);
  part.box->setObjectName(QString::fromLatin1(name));
  auto* row = new QHBoxLayout(part.box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(metrics().gap);
  part.icon = new QLabel(part.box);
  part.iconKind = icon;
  row->addWidget(part.icon, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  part.title = styledLabel(QString(), TextStyle::Heading, part.box);
  part.title->setObjectName(QString::fromLatin1(name) + QStringLiteral("Title"));
  part.title->setWordWrap(true);
  part.title->setTextInteractionFlags(Qt::TextSelectableByMouse);
  part.text = styledLabel(QString(), TextStyle::Muted, part.box);
  part.text->setObjectName(QString::fromLatin1(name) + QStringLiteral("Text"));
  part.text->setWordWrap(true);
  part.text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  texts->addWidget(part.title);
  texts->addWidget(part.text);
  part.buttons = new QHBoxLayout;
  part.buttons->setSpacing(metrics().smallGap);
  texts->addLayout(part.buttons);
  row->addLayout(texts, 1);
  return part;
}

EDocumentsCard::EDocumentsCard(Services& services, std::string billUid, QWidget* parent)
    : SectionCard(tq("GST e-documents"), nullptr, Icon::QrCode, nullptr, parent),
      services_(services),
      uid_(std::move(billUid)),
      content_(new QWidget(this)) {
  setObjectName(QStringLiteral("eDocumentsCard"));
  auto* layout = new QVBoxLayout(content_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(metrics().gap);

  einvoice_ = buildPart(Icon::QrCode, "einvoicePart");
  einvoiceJson_ = cardButton(tq("E-invoice JSON"), "einvoiceJsonButton", einvoice_.box);
  irnButton_ = cardButton(QString(), "irnButton", einvoice_.box);
  einvoice_.buttons->addWidget(einvoiceJson_);
  einvoice_.buttons->addWidget(irnButton_);
  einvoice_.buttons->addStretch();
  connect(einvoiceJson_, &QPushButton::clicked, this, [this] { saveEinvoice(); });
  connect(irnButton_, &QPushButton::clicked, this,
          [this] { showIrnDialog(this, services_, uid_); });

  // A one-pixel line in the outline colour; refresh shows it only when both parts are visible.
  rule_ = new QFrame(content_);
  rule_->setObjectName(QStringLiteral("eDocumentsRule"));
  rule_->setFrameShape(QFrame::HLine);
  rule_->setFixedHeight(1);
  rule_->setStyleSheet(
      QStringLiteral("background: %1; border: none;").arg(color(ColorRole::Outline).name()));

  eway_ = buildPart(Icon::Truck, "ewayPart");
  transportButton_ = cardButton(tq("Transport"), "transportButton", eway_.box);
  ewayJson_ = cardButton(tq("E-way bill JSON"), "ewayJsonButton", eway_.box);
  ewbButton_ = cardButton(QString(), "ewbButton", eway_.box);
  for (QPushButton* button : {transportButton_, ewayJson_, ewbButton_})
    eway_.buttons->addWidget(button);
  eway_.buttons->addStretch();
  connect(transportButton_, &QPushButton::clicked, this,
          [this] { showTransportSheet(this, services_, uid_); });
  connect(ewayJson_, &QPushButton::clicked, this, [this] { saveEwayBill(); });
  connect(ewbButton_, &QPushButton::clicked, this,
          [this] { showEwayDialog(this, services_, uid_); });

  layout->addWidget(einvoice_.box);
  layout->addWidget(rule_);
  layout->addWidget(eway_.box);
  body()->addWidget(content_);
  // refresh runs once before observing, so the card starts correct. After that it reruns on every
  // ledger notification and hides the whole card if the bill goes away.
  refresh();
  observe(this, services_.ledger().observers(), [this] { refresh(); });
}

void EDocumentsCard::setIcon(Part& part, ColorRole role) {
  part.icon->setPixmap(
      iconPixmap(part.iconKind, color(role), metrics().iconSize + 6, devicePixelRatioF()));
}

// Safe to run any number of times. Without write access the IRN, e-way number and transport
// buttons stay hidden, while the JSON buttons depend only on whether a number is recorded.
void EDocumentsCard::refresh() {
  Ledger& ledger = services_.ledger();
  const Rec* bill = editedBill(ledger, uid_);
  const bool applies = bill && eDocumentsApply(ledger, *bill);
  setVisible(applies);
  if (!applies) return;
  const bool writer = ledger.canWrite();

  const bool einvoice = einvoiceable(ledger, *bill);
  einvoice_.box->setVisible(einvoice);
  if (einvoice) {
    const std::string irn = trim(bill->s("irn"));
    const bool hasIrn = !irn.empty();
    setIcon(einvoice_, hasIrn ? ColorRole::MoneyIn : ColorRole::Muted);
    if (hasIrn) {
      einvoice_.title->setText(tq("E-invoice") + QStringLiteral(" · IRN ") +
                               qs(irn.substr(0, kIrnShown)) + QStringLiteral("…"));
      const std::string ackNo = bill->s("ack_no");
      einvoice_.text->setText(
          joinedDots({ackNo.empty() ? QString() : tq("Ack") + QLatin1Char(' ') + qs(ackNo),
                      qs(bill->s("ack_dt"))}));
    } else {
      einvoice_.title->setText(tq("E-invoice (IRN)"));
      einvoice_.text->setText(tq("Not e-invoiced yet"));
    }
    einvoice_.text->setVisible(!einvoice_.text->text().isEmpty());
    // Once an IRN exists its file is no longer offered, and the IRN button is relabelled "Change
    // IRN".
    einvoiceJson_->setVisible(!hasIrn);
    irnButton_->setVisible(writer);
    const QString irnAction = hasIrn ? tq("Change IRN") : tq("Enter IRN");
    irnButton_->setText(irnAction);
    irnButton_->setAccessibleName(irnAction);
  }

  const bool eway = ewayable(*bill);
  eway_.box->setVisible(eway);
  rule_->setVisible(einvoice && eway);
  if (eway) {
    const std::string number = trim(bill->s("ewb_no"));
    const bool hasNumber = !number.empty();
    const bool needed = ewayNeeded(*bill);
    // The icon colour has three cases: MoneyIn when a number is recorded, Warning when ewayNeeded
    // holds, and Muted otherwise.
    setIcon(eway_, hasNumber ? ColorRole::MoneyIn : needed ? ColorRole::Warning : ColorRole::Muted);
    if (hasNumber) {
      eway_.title->setText(tq("E-way bill") + QLatin1Char(' ') + qs(number));
      const std::string valid = bill->s("ewb_valid");
      eway_.text->setText(joinedDots(
          {qs(bill->s("ewb_dt")),
           valid.empty() ? QString() : tq("valid till") + QLatin1Char(' ') + qs(valid)}));
    } else {
      eway_.title->setText(tq("E-way bill"));
      // A missing or non-object "trans" gives no vehicle, and joinedDots then leaves only the need
      // line.
      const Value* trans = bill->data.find("trans");
      const std::string vehicle =
          trans && trans->object() ? trim(textOf(*trans->object(), "vehicle")) : std::string();
      eway_.text->setText(joinedDots(
          {needed ? tq("Needed — goods over ₹50,000") : tq("Usually not needed below ₹50,000"),
           qs(vehicle)}));
    }
    eway_.text->setVisible(!eway_.text->text().isEmpty());
    // Transport can be edited only before an e-way number is recorded, and only by a writer.
    transportButton_->setVisible(!hasNumber && writer);
    ewayJson_->setVisible(!hasNumber);
    ewbButton_->setVisible(writer);
    const QString ewbAction = hasNumber ? tq("Change e-way bill no.") : tq("Enter e-way bill no.");
    ewbButton_->setText(ewbAction);
    ewbButton_->setAccessibleName(ewbAction);
  }
}

// Looks the bill up again at click time and does nothing if it is gone. If there are problems,
// they are shown and nothing is saved. Otherwise the one-bill portal JSON, with a trailing
// newline, goes to savePortalFile under a name built from the bill's number.
void EDocumentsCard::saveEinvoice() {
  const Ledger& ledger = services_.ledger();
  const Rec* bill = editedBill(ledger, uid_);
  if (!bill) return;
  if (const auto problems = einvoiceProblems(ledger, *bill); !problems.empty()) {
    showFixFirst(this, problems);
    return;
  }
  savePortalFile(this, portalJson(einvoiceJson(ledger, {bill})) + "\n",
                 einvoiceFileName(bill->s("no")));
}

void EDocumentsCard::saveEwayBill() {
  const Ledger& ledger = services_.ledger();
  const Rec* bill = editedBill(ledger, uid_);
  if (!bill) return;
  if (const auto problems = ewayProblems(ledger, *bill); !problems.empty()) {
    showFixFirst(this, problems);
    return;
  }
  savePortalFile(this, portalJson(ewayJson(ledger, {bill})) + "\n", ewayFileName(bill->s("no")));
}

}  // namespace vk::ui
