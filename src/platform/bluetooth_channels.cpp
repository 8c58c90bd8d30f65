/*
 * Sends print data to a Bluetooth printer over one of two channels. SerialChannel uses an RFCOMM
 * socket. LowEnergyChannel connects as a central, picks a service and a writable characteristic,
 * and sends each write as MTU-sized chunks. Both report through opened, written and closed, and
 * use a single-shot stall timer to bound opening and to fail a write that stops making progress.
 * open must report success before write is used.
 */
#include "platform/bluetooth_channels.h"

#include <QBluetoothSocket>
#include <QLowEnergyController>
#include <QLowEnergyService>
#include <algorithm>

namespace vk {
namespace {

// Services that thermal printers are known to receive print data on, most likely first.
QList<QBluetoothUuid> knownPrinterServices() {
  // Order matters: servicesFound tries these in this order before any other service.
  return {QBluetoothUuid(quint16(0x18F0)),
          QBluetoothUuid(QStringLiteral("E7810A71-73AE-499D-8C15-FAA9AEF0C3F2")),
          QBluetoothUuid(QStringLiteral("49535343-FE7D-4AE5-8FA9-9FAFD205E455")),
          QBluetoothUuid(quint16(0xFF00)),
          QBluetoothUuid(quint16(0xFFE0)),
          QBluetoothUuid(quint16(0xAE30))};
}

}  // namespace

bool isKnownPrinterService(const QBluetoothUuid& uuid) {
  return knownPrinterServices().contains(uuid);
}

namespace {

// Services every device has that never take print data.
bool isStandardService(const QBluetoothUuid& uuid) {
  bool ok = false;
  const quint16 id = uuid.toUInt16(&ok);
  // toUInt16 succeeds only for UUIDs in 16-bit form, so 128-bit custom services never count as
  // standard.
  return ok && (id == 0x1800 || id == 0x1801 || id == 0x180A || id == 0x180F);
}

// Low Energy without response takes no acknowledgement; a short pause between chunks keeps a
// printer's small buffer from overflowing.
constexpr int kChunkPauseMs = 4;

}  // namespace

// --- Serial port profile ---------------------------------------------------------------------

SerialChannel::SerialChannel(const QBluetoothDeviceInfo& device, QObject* parent)
    : PrinterChannel(parent),
      device_(device),
      socket_(new QBluetoothSocket(QBluetoothServiceInfo::RfcommProtocol, this)) {
  // One timer serves both the open timeout and the write stall; either expiry goes to fail.
  stall_.setSingleShot(true);
  connect(&stall_, &QTimer::timeout, this, &SerialChannel::fail);
  connect(socket_, &QBluetoothSocket::connected, this, [this] {
    stall_.stop();
    opening_ = false;
    emit opened(true);
  });
  connect(socket_, &QBluetoothSocket::errorOccurred, this, &SerialChannel::fail);
  // fail reports any step still under way before closed is emitted.
  connect(socket_, &QBluetoothSocket::disconnected, this, [this] {
    fail();
    emit closed();
  });
  // Each progress report restarts the stall timer, so only a write that makes no progress for the
  // whole timeout fails. The write ends once nothing is left to send.
  connect(socket_, &QBluetoothSocket::bytesWritten, this, [this] {
    if (!writing_) return;
    if (socket_->bytesToWrite() > 0) {
      stall_.start(kBluetoothStallTimeoutMs);
      return;
    }
    stall_.stop();
    writing_ = false;
    emit written(true);
  });
}

void SerialChannel::open() {
  opening_ = true;
  stall_.start(kBluetoothOpenTimeoutMs);
  socket_->connectToService(device_.address(),
                            QBluetoothUuid(QBluetoothUuid::ServiceClassUuid::SerialPort));
}

bool SerialChannel::isOpen() const {
  return socket_->state() == QBluetoothSocket::SocketState::ConnectedState;
}

void SerialChannel::write(const QByteArray& bytes) {
  // A socket that accepts fewer bytes than given counts as a failed write.
  if (!isOpen() || socket_->write(bytes) != bytes.size()) {
    emit written(false);
    return;
  }
  writing_ = true;
  stall_.start(kBluetoothStallTimeoutMs);
}

// Whatever went wrong ends the step under way; the connection is of no further use.
void SerialChannel::fail() {
  stall_.stop();
  // The flags are cleared before the signals are emitted, so each step reports failure at most
  // once, even when fail runs again from a slot.
  const bool wasOpening = std::exchange(opening_, false);
  const bool wasWriting = std::exchange(writing_, false);
  // Aborting only a socket that is not unconnected avoids acting on one that is already down.
  if (socket_->state() != QBluetoothSocket::SocketState::UnconnectedState) socket_->abort();
  if (wasOpening) emit opened(false);
  if (wasWriting) emit written(false);
}

// --- Low Energy ------------------------------------------------------------------------------

LowEnergyChannel::LowEnergyChannel(const QBluetoothDeviceInfo& device, QObject* parent)
    : PrinterChannel(parent), device_(device) {
  stall_.setSingleShot(true);
  // The same timer bounds opening and each chunk, so a timeout ends whichever step is pending.
  connect(&stall_, &QTimer::timeout, this, [this] {
    if (opening_) endOpen(false);
    if (!pending_.isEmpty()) endWrite(false);
  });
  pace_.setSingleShot(true);
  connect(&pace_, &QTimer::timeout, this, &LowEnergyChannel::sendNextChunk);
}

void LowEnergyChannel::open() {
  opening_ = true;
  stall_.start(kBluetoothOpenTimeoutMs);
  // A new controller, owned by this object, is made on every open.
  controller_ = QLowEnergyController::createCentral(device_, this);
  connect(controller_, &QLowEnergyController::connected, controller_,
          &QLowEnergyController::discoverServices);
  connect(controller_, &QLowEnergyController::discoveryFinished, this,
          &LowEnergyChannel::servicesFound);
  connect(controller_, &QLowEnergyController::errorOccurred, this, [this] {
    if (opening_) endOpen(false);
    if (!pending_.isEmpty()) endWrite(false);
  });
  connect(controller_, &QLowEnergyController::disconnected, this, [this] {
    if (opening_) endOpen(false);
    if (!pending_.isEmpty()) endWrite(false);
    emit closed();
  });
  controller_->connectToDevice();
}

bool LowEnergyChannel::isOpen() const {
  // Open means discovery has finished, a writable service was chosen and opening is over.
  return !opening_ && service_ && controller_ &&
         controller_->state() == QLowEnergyController::DiscoveredState;
}

void LowEnergyChannel::servicesFound() {
  const QList<QBluetoothUuid> offered = controller_->services();
  // Known printer services come first in their ranked order, then every other offered service that
  // is not standard.
  for (const QBluetoothUuid& known : knownPrinterServices())
    if (offered.contains(known)) candidates_.append(known);
  for (const QBluetoothUuid& uuid : offered)
    if (!candidates_.contains(uuid) && !isStandardService(uuid)) candidates_.append(uuid);
  tryNextService();
}

// Looks at the candidate services one by one for a characteristic that takes writes.
void LowEnergyChannel::tryNextService() {
  // Once opening has ended by timeout or error, remaining candidates are ignored.
  if (!opening_) return;
  if (candidates_.isEmpty()) {
    endOpen(false);
    return;
  }
  // takeFirst consumes the candidate, so the next attempt moves on. A service object that cannot
  // be made is skipped.
  QLowEnergyService* service = controller_->createServiceObject(candidates_.takeFirst(), this);
  if (!service) {
    tryNextService();
    return;
  }
  connect(service, &QLowEnergyService::stateChanged, this,
          [this, service](QLowEnergyService::ServiceState state) {
            if (state == QLowEnergyService::RemoteServiceDiscovered) serviceReady(service);
          });
  // An error on the chosen service fails the current write. An error on a candidate during opening
  // drops it and tries the next one.
  connect(service, &QLowEnergyService::errorOccurred, this, [this, service] {
    if (service == service_) {
      if (!pending_.isEmpty()) endWrite(false);
    } else if (opening_) {
      service->deleteLater();
      tryNextService();
    }
  });
  // Only the characteristics' properties are needed, so values are not read.
  service->discoverDetails(QLowEnergyService::SkipValueDiscovery);
}

void LowEnergyChannel::serviceReady(QLowEnergyService* service) {
  if (!opening_) return;
  const QList<QLowEnergyCharacteristic> characteristics = service->characteristics();
  const auto takes = [](const QLowEnergyCharacteristic& c,
                        QLowEnergyCharacteristic::PropertyType p) {
    return bool(c.properties() & p);
  };
  // Writes without response are fast enough for a picture; with response is the fall-back.
  auto found = std::find_if(characteristics.begin(), characteristics.end(), [&](const auto& c) {
    return takes(c, QLowEnergyCharacteristic::WriteNoResponse);
  });
  if (found == characteristics.end())
    found = std::find_if(characteristics.begin(), characteristics.end(),
                         [&](const auto& c) { return takes(c, QLowEnergyCharacteristic::Write); });
  if (found == characteristics.end()) {
    service->deleteLater();
    tryNextService();
    return;
  }
  service_ = service;
  target_ = *found;
  // Acknowledged writes are used only when the characteristic cannot take writes without response.
  withResponse_ = !takes(target_, QLowEnergyCharacteristic::WriteNoResponse);
  connect(service_, &QLowEnergyService::characteristicWritten, this, [this] {
    // With acknowledged writes, each acknowledgement sends the next chunk. Without them, the pace
    // timer does.
    if (withResponse_ && !pending_.isEmpty()) sendNextChunk();
  });
  endOpen(true);
}

void LowEnergyChannel::write(const QByteArray& bytes) {
  // Only one write runs at a time. Writing to a closed or busy channel reports failure at once.
  if (!isOpen() || !pending_.isEmpty()) {
    emit written(false);
    return;
  }
  if (bytes.isEmpty()) {
    emit written(true);
    return;
  }
  pending_ = bytes;
  sent_ = 0;
  sendNextChunk();
}

void LowEnergyChannel::sendNextChunk() {
  if (pending_.isEmpty()) return;
  // After the last chunk, the next acknowledgement or pace tick lands here and reports success.
  if (sent_ >= pending_.size()) {
    endWrite(true);
    return;
  }
  // The attribute protocol takes the MTU less three bytes of header per write.
  const qsizetype chunk = std::clamp(controller_->mtu() - 3, 20, 512);
  const QByteArray part = pending_.mid(sent_, chunk);
  sent_ += part.size();
  // The stall timer restarts per chunk, so a long print fails only when a single chunk stalls.
  stall_.start(kBluetoothStallTimeoutMs);
  service_->writeCharacteristic(target_, part,
                                withResponse_ ? QLowEnergyService::WriteWithResponse
                                              : QLowEnergyService::WriteWithoutResponse);
  if (!withResponse_) pace_.start(kChunkPauseMs);
}

void LowEnergyChannel::endOpen(bool ok) {
  // exchange makes opened fire once, whether success, timeout or error comes first.
  if (!std::exchange(opening_, false)) return;
  stall_.stop();
  // A failed open disconnects the controller, whose disconnected handler then emits closed.
  if (!ok && controller_) controller_->disconnectFromDevice();
  emit opened(ok);
}

void LowEnergyChannel::endWrite(bool ok) {
  stall_.stop();
  pace_.stop();
  // State is cleared before written is emitted, so a slot may start the next write straight away.
  pending_.clear();
  sent_ = 0;
  emit written(ok);
}

}  // namespace vk
