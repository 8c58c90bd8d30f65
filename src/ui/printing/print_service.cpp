/*
 * Routes documents to a printer and turns each result into a PrintOutcome message. printPdf shows
 * the print dialog with A4 or a roll built from the saved paper. printReceipt converts the PDF to
 * ESC/POS on a worker thread and sends it over the Bluetooth link, using the dialog only when no
 * Bluetooth printer is ready. The bill methods first wait for the document maker's future. Each
 * method reloads the settings first, so a change saved in between is used.
 */
#include "ui/printing/print_service.h"

#include <QCoreApplication>
#include <QtConcurrent/QtConcurrentRun>

#include "core/print/paper.h"
#include "core/print/printer_settings.h"
#include "documents/raster.h"
#include "platform/bluetooth_printing.h"
#include "ui/printing/print_dialog.h"
#include "ui/widgets/qt_text.h"

namespace vk {
namespace {

QString printingUnavailable() {
  return ui::tq("Printing is not available on this device — share the PDF instead.");
}

QString printerUnreachable() {
  return ui::tq("Could not reach the printer — is it switched on, paired and near?");
}

// Continuations that touch the link, the dialog or widgets run on the event loop's thread.
QObject* eventLoop() {
  return QCoreApplication::instance();
}

}  // namespace

QFuture<PrintOutcome> PrintService::printPdf(const QByteArray& pdf, const QString& jobName,
                                             bool roll) {
  settings_.load();
  const PageFormat format = roll ? rollPageFormat(settings_.paper()) : kA4PageFormat;
  const bool shown = dialog_.show(pdf, jobName, format);
  // The dialog reports nothing back, so a shown dialog counts as success and the future is ready
  // at once.
  return QtFuture::makeReadyFuture(shown ? PrintOutcome() : PrintOutcome(printingUnavailable()));
}

QFuture<PrintOutcome> PrintService::printReceipt(const QByteArray& pdf, const QString& jobName) {
  settings_.load();
  // The result is then the dialog's outcome, never the unreachable-printer message.
  if (!settings_.bluetoothReady()) return printPdf(pdf, jobName, true);
  const QString address = ui::qs(settings_.mac());
  const int paper = settings_.paper();
  // Address and paper are copied now, so the worker thread never reads settings_.
  QFuture<PrintOutcome> printed =
      QtConcurrent::run([pdf, paper] { return pdfToEscPos(pdf, paper); })
          .then(eventLoop(),
                [this, address](const std::optional<QByteArray>& commands) {
                  // A failed conversion (no commands) becomes a ready false and is reported as an
                  // unreachable printer.
                  return commands ? sendAfterEarlierSends(address, *commands)
                                  : QtFuture::makeReadyFuture(false);
                })
          .unwrap()
          .then(
              [](bool sent) { return sent ? PrintOutcome() : PrintOutcome(printerUnreachable()); });
  return settledOr(std::move(printed), PrintOutcome(printerUnreachable()));
}

QFuture<bool> PrintService::sendAfterEarlierSends(const QString& address,
                                                  const QByteArray& commands) {
  // A future takes one continuation only: the queue waits on its own chain, the caller on the
  // answer.
  Answer<bool> answer;
  // Each send joins the chain after the previous one's btSend finishes. The empty cancel handler
  // turns a canceled link into a finished one, so later receipts are still sent.
  lastSend_ = lastSend_
                  .then(eventLoop(),
                        [this, address, commands, answer] {
                          // Runs on the event loop's thread, where link_ is used.
                          return btSend(link_, address, commands).then([answer](bool sent) {
                            answer.give(sent);
                          });
                        })
                  .unwrap()
                  .onCanceled([] {});
  return answer.future();
}

QFuture<PrintOutcome> PrintService::printBillReceipt(const ReceiptMaker& makeReceipt,
                                                     const QString& billNo) {
  settings_.load();
  // The maker gets the paper width just loaded; the printing step then runs on the event loop.
  QFuture<PrintOutcome> printed =
      makeReceipt(settings_.paper())
          .then(eventLoop(),
                [this, billNo](const QByteArray& pdf) { return printReceipt(pdf, billNo); })
          .unwrap();
  // The fallback message is picked now from the loaded settings: unreachable printer with
  // Bluetooth ready, else printing unavailable.
  return settledOr(
      std::move(printed),
      PrintOutcome(settings_.bluetoothReady() ? printerUnreachable() : printingUnavailable()));
}

QFuture<PrintOutcome> PrintService::printBillA4(const InvoiceMaker& makeInvoice,
                                                const QString& billNo) {
  settings_.load();
  QFuture<PrintOutcome> printed =
      makeInvoice()
          .then(eventLoop(),
                [this, billNo](const QByteArray& pdf) { return printPdf(pdf, billNo); })
          .unwrap();
  return settledOr(std::move(printed), PrintOutcome(printingUnavailable()));
}

}  // namespace vk
