// A printer link without Bluetooth: printers that answer or not, writes that finish later or
// stop half-way, and a record of everything asked of it.
#pragma once

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include "platform/futures.h"
#include "platform/printer_link.h"

namespace vk::test {

class FakePrinterLink : public PrinterLink {
 public:
  // How the printers behave.
  QSet<QString> reachable;        // addresses that accept a connection
  qsizetype stopAfterBytes = -1;  // a write breaks off after this many bytes; -1: never
  int writeMs = 0;                // how long a write takes
  std::optional<QList<BtPrinter>> listed = QList<BtPrinter>();
  bool powered = true;

  // What was asked.
  QStringList connects;
  int closes = 0;
  QList<QByteArray> received;  // the bytes that reached a printer, one entry a write
  QStringList receivedBy;      // which printer each write reached
  bool overlappingWrites = false;

  QString openAddress() const override { return open_; }
  QFuture<bool> connectTo(const QString& address) override {
    connects << address;
    if (!reachable.contains(address)) return QtFuture::makeReadyFuture(false);
    open_ = address;
    return QtFuture::makeReadyFuture(true);
  }
  void close() override {
    ++closes;
    open_.clear();
  }
  QFuture<bool> write(const QByteArray& bytes) override {
    if (open_.isEmpty()) return QtFuture::makeReadyFuture(false);
    overlappingWrites |= writing_;
    writing_ = true;
    Answer<bool> answer;
    QTimer::singleShot(writeMs, &context_, [this, bytes, answer, to = open_] {
      const bool whole = stopAfterBytes < 0 || stopAfterBytes >= bytes.size();
      received << (whole ? bytes : bytes.left(stopAfterBytes));
      receivedBy << to;
      writing_ = false;
      if (!whole) open_.clear();  // the printer went away mid-write
      answer.give(whole);
    });
    return answer.future();
  }
  QFuture<std::optional<QList<BtPrinter>>> printers() override {
    return QtFuture::makeReadyFuture(listed);
  }
  QFuture<bool> poweredOn() override { return QtFuture::makeReadyFuture(powered); }

  // Opens a connection without a send, as an earlier receipt would have left it.
  void leaveOpen(const QString& address) { open_ = address; }

 private:
  QString open_;
  bool writing_ = false;
  QObject context_;
};

}  // namespace vk::test
