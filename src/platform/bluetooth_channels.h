// One connection to one Bluetooth printer, over Low Energy or the classic serial port profile.
// Used by QtBluetoothLink only.
#pragma once

#include <QBluetoothDeviceInfo>
#include <QByteArray>
#include <QList>
#include <QLowEnergyCharacteristic>
#include <QObject>
#include <QTimer>

class QBluetoothSocket;
class QLowEnergyController;
class QLowEnergyService;

namespace vk {

// Opened once, written any number of times, one write at a time. Each open() ends with one
// opened() signal, each write() with one written(); a connection that drops says closed().
class PrinterChannel : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  virtual void open() = 0;
  virtual bool isOpen() const = 0;
  virtual void write(const QByteArray& bytes) = 0;

 signals:
  void opened(bool ok);
  void written(bool ok);
  void closed();
};

// A Low Energy service that thermal printers are known to take print data on.
bool isKnownPrinterService(const QBluetoothUuid& uuid);

// Reaching a printer and writing to it may not take longer than this without progress.
inline constexpr int kBluetoothOpenTimeoutMs = 15000;
inline constexpr int kBluetoothStallTimeoutMs = 15000;

// RFCOMM to the serial port service: what most cheap 58 and 80 mm printers offer.
class SerialChannel : public PrinterChannel {
  Q_OBJECT

 public:
  SerialChannel(const QBluetoothDeviceInfo& device, QObject* parent);
  void open() override;
  bool isOpen() const override;
  void write(const QByteArray& bytes) override;

 private:
  void fail();
  QBluetoothDeviceInfo device_;
  QBluetoothSocket* socket_;
  QTimer stall_;
  bool opening_ = false;
  bool writing_ = false;
};

// A GATT characteristic that takes writes, the way Low Energy printers receive their bytes.
class LowEnergyChannel : public PrinterChannel {
  Q_OBJECT

 public:
  LowEnergyChannel(const QBluetoothDeviceInfo& device, QObject* parent);
  void open() override;
  bool isOpen() const override;
  void write(const QByteArray& bytes) override;

 private:
  void servicesFound();
  void tryNextService();
  void serviceReady(QLowEnergyService* service);
  void sendNextChunk();
  void endOpen(bool ok);
  void endWrite(bool ok);

  QBluetoothDeviceInfo device_;
  QLowEnergyController* controller_ = nullptr;
  QList<QBluetoothUuid> candidates_;
  QLowEnergyService* service_ = nullptr;
  QLowEnergyCharacteristic target_;
  bool withResponse_ = false;
  bool opening_ = false;
  QByteArray pending_;
  qsizetype sent_ = 0;
  QTimer stall_;
  QTimer pace_;
};

}  // namespace vk
