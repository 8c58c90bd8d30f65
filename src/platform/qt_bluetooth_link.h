// The printer link on QtBluetooth: Low Energy printers, and the classic serial port profile for
// printers that offer only that.
#pragma once

#include <QBluetoothDeviceInfo>
#include <QHash>
#include <QObject>
#include <QPointer>

#include "platform/futures.h"
#include "platform/printer_link.h"

class QBluetoothDeviceDiscoveryAgent;

namespace vk {

class PrinterChannel;

class QtBluetoothLink : public QObject, public PrinterLink {
  Q_OBJECT

 public:
  explicit QtBluetoothLink(QObject* parent = nullptr);
  ~QtBluetoothLink() override;

  QString openAddress() const override;
  QFuture<bool> connectTo(const QString& address) override;
  void close() override;
  QFuture<bool> write(const QByteArray& bytes) override;
  QFuture<std::optional<QList<BtPrinter>>> printers() override;
  QFuture<bool> poweredOn() override;

 private:
  enum class Transport { LowEnergy, Serial };
  QList<Transport> transportsFor(const QBluetoothDeviceInfo& device) const;
  void openNext(const QBluetoothDeviceInfo& device, QList<Transport> transports);
  // Lets the channel go without answering anybody.
  void dropChannel();
  static void answer(std::optional<Answer<bool>>& pending, bool ok);
  void searchFinished();

  PrinterChannel* channel_ = nullptr;
  std::optional<Answer<bool>> connecting_;
  std::optional<Answer<bool>> writing_;
  QString channelAddress_;
  // What the last search found, by address: tells which transports a printer speaks.
  QHash<QString, QBluetoothDeviceInfo> found_;
  QPointer<QBluetoothDeviceDiscoveryAgent> search_;
  QList<Answer<std::optional<QList<BtPrinter>>>> searchAnswers_;
};

}  // namespace vk
