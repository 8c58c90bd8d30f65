// Where a document prints: A4 documents through the system print dialog; receipts to the saved
// Bluetooth thermal printer as ESC/POS pictures, or, with none saved, through the print dialog
// on a receipt roll. Every failure ends as one short message for the screen to show.
#pragma once

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <functional>
#include <optional>

#include "platform/futures.h"

namespace vk {

class PrinterSettings;
class PrinterLink;
class PrintDialog;

// The message a print gives back: none when it went its way (or the dialog was shown).
using PrintOutcome = std::optional<QString>;

class PrintService {
 public:
  // All three live as long as the service; the application owns them.
  PrintService(PrinterSettings& settings, PrinterLink& link, PrintDialog& dialog)
      : settings_(settings), link_(link), dialog_(dialog) {}

  // The system print dialog with the A4 format, or with the receipt roll of the held paper.
  QFuture<PrintOutcome> printPdf(const QByteArray& pdf, const QString& jobName, bool roll = false);
  // A receipt PDF made for the held paper: to the saved Bluetooth printer, else to the dialog
  // on a roll. A Bluetooth failure never falls back to the dialog.
  QFuture<PrintOutcome> printReceipt(const QByteArray& pdf, const QString& jobName);

  // The bill view's "Print receipt": loads the settings, has the receipt made for the held
  // paper width and prints it under the bill number.
  using ReceiptMaker = std::function<QFuture<QByteArray>(int paper)>;
  QFuture<PrintOutcome> printBillReceipt(const ReceiptMaker& makeReceipt, const QString& billNo);
  // The bill view's "Print A4": the invoice through the dialog, never to Bluetooth.
  using InvoiceMaker = std::function<QFuture<QByteArray>()>;
  QFuture<PrintOutcome> printBillA4(const InvoiceMaker& makeInvoice, const QString& billNo);

  PrinterSettings& settings() { return settings_; }
  PrinterLink& link() { return link_; }

 private:
  QFuture<bool> sendAfterEarlierSends(const QString& address, const QByteArray& commands);

  PrinterSettings& settings_;
  PrinterLink& link_;
  PrintDialog& dialog_;
  // Receipts reach the printer one after the other, never interleaved.
  QFuture<void> lastSend_ = QtFuture::makeReadyFuture();
};

}  // namespace vk
