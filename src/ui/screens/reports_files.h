// The files the reports make of the open book: the period's report PDF, the balances and
// entries spreadsheets, the Tally import file and the period's GST register. The long ones are
// built on a worker from a copy of what they read; each is then saved and opened through
// shareFile; one at a time, with progress, and a notice that says where it was saved or that it
// could not be.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "core/khata/report_period.h"

class QByteArray;
class QWidget;

namespace vk {
class Ledger;
}

namespace vk::ui {

class Services;
class StoreCopy;

enum class ReportFile { Pdf, Balances, Entries, Tally, GstRegister };

// What one of the spreadsheets or the Tally file reads, copied on the window's thread: the book
// and its parties with their entries and its cashbook, or the period's bills with their parties.
StoreCopy copyExportRecords(Ledger& ledger, ReportFile file, DateRange period);
// The file from that copy, which it takes over, byte for byte as the command line writes it;
// safe on any thread.
std::string exportBytes(StoreCopy records, ReportFile file, DateRange period);

class ReportFiles : public QObject {
 public:
  // `page` shows the notices; it owns this object, and a file is handed on only while it lives.
  ReportFiles(Services& services, QWidget* page);

  void save(ReportFile file, DateRange period);
  bool busy() const { return busy_; }
  // Told what is being done when a file is started, and an empty text when it is done.
  void setOnProgress(std::function<void(const QString&)> onProgress) {
    onProgress_ = std::move(onProgress);
  }

 private:
  void makePdf(DateRange period);
  void makeExport(ReportFile file, DateRange period);
  void share(const QByteArray& bytes, const QString& name);
  void finish(const QString& message);

  Services& services_;
  QWidget* page_;
  bool busy_ = false;
  std::function<void(const QString&)> onProgress_;
};

}  // namespace vk::ui
