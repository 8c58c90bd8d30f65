// A bill's documents made off the event loop and handed on: the invoice PDF shared as a file,
// the receipt printed on the receipt printer, the invoice printed on A4. The documents are laid
// out on the store's thread (milliseconds) and rendered on a worker; one job runs at a time per
// page, which is told when a job starts and ends, and a failure ends as a notice.
#pragma once

#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "documents/layout.h"
#include "ui/printing/print_service.h"

namespace vk {
class Ledger;
struct Rec;
}  // namespace vk

namespace vk::ui {

class Services;

class BillDocuments : public QObject {
 public:
  // `page` shows the notices; it owns this object.
  BillDocuments(Services& services, QWidget* page);

  void share(const Rec& bill);
  void printReceipt(const Rec& bill);
  void printA4(const Rec& bill);

  bool busy() const { return busy_; }
  // Told what a job does when it starts ("Making the PDF…"), and an empty text when it ended.
  void setOnProgress(std::function<void(const QString&)> onProgress) {
    onProgress_ = std::move(onProgress);
  }

 private:
  // Where a failed render leaves its reason, which the page then shows in place of the print
  // service's message.
  using ErrorSlot = std::shared_ptr<QString>;

  void print(const std::function<QFuture<PrintOutcome>(PrintService&, const ErrorSlot&)>& send);
  // The document of the bill laid out now and rendered on a worker; cancelled when it fails.
  QFuture<QByteArray> documentBytes(
      const std::string& uid, const ErrorSlot& error,
      const std::function<std::optional<pdf::Document>(const Ledger&, const Rec&)>& layOut);
  bool start(const QString& doing);
  // Ends the job; a message, when there is one, shows as a notice.
  void finish(const QString& message);

  Services& services_;
  QWidget* page_;
  bool busy_ = false;
  std::function<void(const QString&)> onProgress_;
};

}  // namespace vk::ui
