/*
 * Wraps the printer link's asynchronous calls so each future settles with a value. Sending reuses
 * or replaces the open connection before one write, and listing fills in missing names. A
 * cancelled future becomes false or no list.
 */
#include "platform/bluetooth_printing.h"

#include <QCoreApplication>

#include "platform/futures.h"

namespace vk {

QFuture<bool> btSend(PrinterLink& link, const QString& address, const QByteArray& bytes) {
  const QString open = link.openAddress();
  // The addresses are compared without regard to case, so the same printer written in upper or
  // lower case reuses its connection.
  if (!open.isEmpty() && open.compare(address, Qt::CaseInsensitive) == 0)
    return settledOr(link.write(bytes), false);
  if (!open.isEmpty()) link.close();
  // The link lives for the run; its answers come on the event loop's thread.
  QFuture<bool> sent =
      link.connectTo(address)
          .then(QCoreApplication::instance(),
                [&link, bytes](bool connected) {
                  // A failed connection skips the write; unwrap flattens the nested future into
                  // one that settles with the write's result.
                  return connected ? link.write(bytes) : QtFuture::makeReadyFuture(false);
                })
          .unwrap();
  return settledOr(std::move(sent), false);
}

QFuture<std::optional<QList<BtPrinter>>> btPaired(PrinterLink& link) {
  auto named = link.printers().then([](std::optional<QList<BtPrinter>> printers) {
    if (printers)
      for (BtPrinter& printer : *printers)
        if (printer.name.trimmed().isEmpty()) printer.name = printer.address;
    return printers;
  });
  return settledOr(std::move(named), std::optional<QList<BtPrinter>>());
}

QFuture<QList<BtPrinter>> pairedPrinters(PrinterLink& link) {
  return btPaired(link).then([](std::optional<QList<BtPrinter>> printers) {
    return printers.value_or(QList<BtPrinter>());
  });
}

QFuture<bool> bluetoothOn(PrinterLink& link) {
  return settledOr(link.poweredOn(), false);
}

}  // namespace vk
