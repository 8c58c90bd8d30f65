/*
 * Implements the printer link with QtBluetooth. A connection is one channel object, tried over Low
 * Energy, then the serial port profile, as the device allows. Each pending connect or write is a
 * one-shot answer that close() settles with false. One discovery agent runs at a time and answers
 * every caller who asked meanwhile. It records devices by normalised address so a later connectTo
 * knows which transports a printer offers.
 */
#include "platform/qt_bluetooth_link.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothLocalDevice>
#include <QSet>
#include <QTimer>

#include "platform/bluetooth_channels.h"

namespace vk {
namespace {

// How long a search listens for printers that advertise over Low Energy, and the most it may
// take in all.
constexpr int kLowEnergySearchMs = 8000;
// The agent is stopped after this long; stopping emits canceled, which also leads to
// searchFinished.
constexpr int kSearchLimitMs = 20000;

// A printer is what says it is one (an imaging device, or a printer's Low Energy service), or a
// paired device that is none of the things people pair besides printers.
bool usableAsPrinter(const QBluetoothDeviceInfo& device, const QBluetoothLocalDevice& local) {
  if (device.majorDeviceClass() == QBluetoothDeviceInfo::ImagingDevice) return true;
  for (const QBluetoothUuid& uuid : device.serviceUuids())
    if (isKnownPrinterService(uuid)) return true;
  // From here only devices that are not unpaired remain; an unpaired device that gave no sign of
  // printing is left out.
  if (local.pairingStatus(device.address()) == QBluetoothLocalDevice::Unpaired) return false;
  switch (device.majorDeviceClass()) {
    case QBluetoothDeviceInfo::ComputerDevice:
    case QBluetoothDeviceInfo::PhoneDevice:
    case QBluetoothDeviceInfo::AudioVideoDevice:
    case QBluetoothDeviceInfo::PeripheralDevice:
    case QBluetoothDeviceInfo::WearableDevice:
    case QBluetoothDeviceInfo::ToyDevice:
    case QBluetoothDeviceInfo::HealthDevice:
      return false;
    default:
      return true;
  }
}

QString addressKey(const QString& address) {
  // Keys ignore case and surrounding blanks: " 00:11:22:aa:bb:cc " and "00:11:22:AA:BB:CC" give
  // one key.
  return address.trimmed().toUpper();
}

}  // namespace

QtBluetoothLink::QtBluetoothLink(QObject* parent) : QObject(parent) {}

QtBluetoothLink::~QtBluetoothLink() {
  // close() answers any pending connect or write with false; then each waiting search gets no
  // list.
  close();
  for (const auto& answer : std::as_const(searchAnswers_)) answer.give(std::nullopt);
}

QString QtBluetoothLink::openAddress() const {
  return channel_ && channel_->isOpen() ? channelAddress_ : QString();
}

QFuture<bool> QtBluetoothLink::connectTo(const QString& address) {
  // Any earlier connection and its pending answers end before a new one starts, so at most one
  // channel exists.
  close();
  const QBluetoothAddress bluetoothAddress(address.trimmed());
  if (bluetoothAddress.isNull()) return QtFuture::makeReadyFuture(false);
  const QBluetoothDeviceInfo device =
      found_.value(addressKey(address), QBluetoothDeviceInfo(bluetoothAddress, QString(), 0));
  connecting_.emplace();
  const QFuture<bool> future = connecting_->future();
  openNext(device, transportsFor(device));
  return future;
}

// Low Energy first, as printers on Windows are reached; the serial port profile for printers
// that offer only that, or when Low Energy does not answer.
QList<QtBluetoothLink::Transport> QtBluetoothLink::transportsFor(
    const QBluetoothDeviceInfo& device) const {
  // A device reporting exactly Low Energy gets only Low Energy, exactly classic gets only serial;
  // combined or unknown configurations get Low Energy, then serial.
  switch (device.coreConfigurations()) {
    case QBluetoothDeviceInfo::LowEnergyCoreConfiguration:
      return {Transport::LowEnergy};
    case QBluetoothDeviceInfo::BaseRateCoreConfiguration:
      return {Transport::Serial};
    default:
      return {Transport::LowEnergy, Transport::Serial};
  }
}

void QtBluetoothLink::openNext(const QBluetoothDeviceInfo& device, QList<Transport> transports) {
  if (transports.isEmpty()) {
    answer(connecting_, false);
    return;
  }
  PrinterChannel* channel = nullptr;
  if (transports.takeFirst() == Transport::LowEnergy) {
    QBluetoothDeviceInfo lowEnergy = device;
    // The Low Energy channel gets a copy marked Low Energy only, whatever the search recorded.
    lowEnergy.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
    channel = new LowEnergyChannel(lowEnergy, this);
  } else {
    channel = new SerialChannel(device, this);
  }
  channel_ = channel;
  channelAddress_ = device.address().toString();
  connect(channel, &PrinterChannel::closed, this, &QtBluetoothLink::close);
  connect(channel, &PrinterChannel::written, this, [this](bool ok) {
    answer(writing_, ok);
    // After a write that stopped half-way the printer is in no known state: start afresh.
    if (!ok) close();
  });
  connect(channel, &PrinterChannel::opened, this, [this, device, transports](bool ok) {
    if (ok) {
      answer(connecting_, true);
      return;
    }
    // A failed open discards this channel without answering and tries the rest; transports was
    // captured after takeFirst, so each retry has one fewer.
    dropChannel();
    openNext(device, transports);
  });
  channel->open();
}

void QtBluetoothLink::close() {
  dropChannel();
  answer(connecting_, false);
  answer(writing_, false);
}

void QtBluetoothLink::dropChannel() {
  if (!channel_) return;
  PrinterChannel* channel = std::exchange(channel_, nullptr);
  channelAddress_.clear();
  // Disconnecting first keeps a late signal from the old channel, such as closed(), from reaching
  // this link after another channel took its place.
  channel->disconnect(this);
  channel->deleteLater();
}

void QtBluetoothLink::answer(std::optional<Answer<bool>>& pending, bool ok) {
  if (!pending) return;
  // The slot is emptied before the answer is given, so a connect or write started in response
  // finds it free.
  const Answer<bool> taken = std::move(*pending);
  pending.reset();
  taken.give(ok);
}

QFuture<bool> QtBluetoothLink::write(const QByteArray& bytes) {
  // Only one write at a time, and only over an open channel; anything else gets false at once.
  if (openAddress().isEmpty() || writing_) return QtFuture::makeReadyFuture(false);
  writing_.emplace();
  const QFuture<bool> future = writing_->future();
  channel_->write(bytes);
  return future;
}

QFuture<std::optional<QList<BtPrinter>>> QtBluetoothLink::printers() {
  Answer<std::optional<QList<BtPrinter>>> answer;
  searchAnswers_.append(answer);
  if (search_) return answer.future();  // one search answers everybody who asked meanwhile
  if (!QBluetoothLocalDevice().isValid()) {
    // Without an adapter no agent is made and every waiter gets no list.
    searchFinished();
    return answer.future();
  }
  search_ = new QBluetoothDeviceDiscoveryAgent(this);
  search_->setLowEnergyDiscoveryTimeout(kLowEnergySearchMs);
  connect(search_, &QBluetoothDeviceDiscoveryAgent::finished, this,
          &QtBluetoothLink::searchFinished);
  connect(search_, &QBluetoothDeviceDiscoveryAgent::canceled, this,
          &QtBluetoothLink::searchFinished);
  connect(search_, &QBluetoothDeviceDiscoveryAgent::errorOccurred, this,
          &QtBluetoothLink::searchFinished);
  QTimer::singleShot(kSearchLimitMs, search_, [agent = search_] { agent->stop(); });
  search_->start();
  return answer.future();
}

// Answers everybody who asked: the printers found, or none when the search failed before
// finding any.
void QtBluetoothLink::searchFinished() {
  std::optional<QList<BtPrinter>> result;
  if (search_) {
    const QBluetoothLocalDevice local;
    const QList<QBluetoothDeviceInfo> devices = search_->discoveredDevices();
    // A search that ended in error still counts if it found devices; only an error with nothing
    // found gives no list.
    if (search_->error() == QBluetoothDeviceDiscoveryAgent::NoError || !devices.isEmpty()) {
      result.emplace();
      QSet<QString> listed;
      for (const QBluetoothDeviceInfo& device : devices) {
        const QString address = device.address().toString();
        if (!usableAsPrinter(device, local) || listed.contains(addressKey(address))) continue;
        listed.insert(addressKey(address));
        found_.insert(addressKey(address), device);
        result->append({device.name(), address});
      }
    }
    search_->disconnect(this);
    search_->deleteLater();
    search_ = nullptr;
  }
  // The waiters are taken out before being answered, so anyone who asks again from an answer
  // starts a fresh search.
  for (const auto& answer : std::exchange(searchAnswers_, {})) answer.give(result);
}

QFuture<bool> QtBluetoothLink::poweredOn() {
  const QBluetoothLocalDevice local;
  // A missing adapter counts as off; every host mode other than powered off counts as on.
  return QtFuture::makeReadyFuture(local.isValid() &&
                                   local.hostMode() != QBluetoothLocalDevice::HostPoweredOff);
}

}  // namespace vk
