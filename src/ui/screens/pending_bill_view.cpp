// Stand-in until the bill view lands: a page with the bill's number. The lead removes this file
// on merging.
#include <QVBoxLayout>

#include "core/store/ledger.h"
#include "ui/frame/frame.h"
#include "ui/frame/page.h"
#include "ui/frame/services.h"
#include "ui/screens/bill_view.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {

void showBillView(QWidget* from, Services& services, const std::string& billUid) {
  Frame* frame = Frame::of(from);
  if (!frame) return;
  const Rec* bill = services.ledger().get(billUid);
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("billView"));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new PageHeader(bill ? qs(bill->s("no")) : QString(), page));
  layout->addStretch();
  frame->push(page);
}

}  // namespace vk::ui
