// The Bluetooth link to thermal printers: connect, write bytes, list printers. The application
// uses one for the run; tests put a fake in its place.
#pragma once

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>
#include <optional>

namespace vk {

struct BtPrinter {
  QString name;
  QString address;
  friend bool operator==(const BtPrinter&, const BtPrinter&) = default;
};

class PrinterLink {
 public:
  virtual ~PrinterLink() = default;

  // The address of the printer a connection is open to; empty when none is open.
  virtual QString openAddress() const = 0;
  // Opens a connection to the printer; false when it cannot be reached.
  virtual QFuture<bool> connectTo(const QString& address) = 0;
  virtual void close() = 0;
  // Writes the bytes over the open connection; true only when every byte went out. A write
  // that stops half-way gives false.
  virtual QFuture<bool> write(const QByteArray& bytes) = 0;
  // The printers that can be used, in the order found; none when the search failed.
  virtual QFuture<std::optional<QList<BtPrinter>>> printers() = 0;
  virtual QFuture<bool> poweredOn() = 0;
};

}  // namespace vk
