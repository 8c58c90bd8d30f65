// The bill view's "GST e-documents" card: the e-invoice part (IRN, acknowledgement, the bill's
// e-invoice file, the IRN dialog) and the e-way bill part (number and validity, transport, the
// bill's e-way file, the e-way dialog), each shown when the bill can have it. It follows the
// store and hides itself when the bill is gone. Made by createEDocumentsCard.
#pragma once

#include <string>

#include "ui/theme/theme.h"
#include "ui/widgets/section_card.h"

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace vk::ui {

class Services;

class EDocumentsCard : public SectionCard {
 public:
  EDocumentsCard(Services& services, std::string billUid, QWidget* parent = nullptr);

  // What the file buttons do: the bill's file, or the dialog of what to fix first.
  void saveEinvoice();
  void saveEwayBill();

 private:
  struct Part {
    QWidget* box = nullptr;
    QLabel* icon = nullptr;
    Icon iconKind = Icon::QrCode;
    QLabel* title = nullptr;
    QLabel* text = nullptr;
    QHBoxLayout* buttons = nullptr;
  };
  Part buildPart(Icon icon, const char* name);
  void setIcon(Part& part, ColorRole role);
  void refresh();

  Services& services_;
  std::string uid_;
  QWidget* content_;
  Part einvoice_;
  QFrame* rule_ = nullptr;
  Part eway_;
  QPushButton* einvoiceJson_ = nullptr;
  QPushButton* irnButton_ = nullptr;
  QPushButton* transportButton_ = nullptr;
  QPushButton* ewayJson_ = nullptr;
  QPushButton* ewbButton_ = nullptr;
};

}  // namespace vk::ui
