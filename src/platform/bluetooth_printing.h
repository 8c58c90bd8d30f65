// Sending receipts to Bluetooth printers and finding them, over the application's link.
#pragma once

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>
#include <optional>

#include "platform/printer_link.h"

namespace vk {

// Sends the bytes to the printer at the address in one write: over the open connection when it
// is to that printer, else over a new one (a connection to another printer is closed first, so
// a receipt never comes out of a printer the user has since replaced). False when the printer
// cannot be reached or the write did not finish.
QFuture<bool> btSend(PrinterLink& link, const QString& address, const QByteArray& bytes);

// The printers the link lists, in its order; a printer without a name is listed under its
// address. None when the search failed.
QFuture<std::optional<QList<BtPrinter>>> btPaired(PrinterLink& link);
// The same, empty when the search failed.
QFuture<QList<BtPrinter>> pairedPrinters(PrinterLink& link);
// Whether Bluetooth is switched on; false when that cannot be told.
QFuture<bool> bluetoothOn(PrinterLink& link);

}  // namespace vk
