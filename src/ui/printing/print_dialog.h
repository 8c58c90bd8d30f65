// The operating system's print dialog for a ready-made PDF.
#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

#include "core/print/paper.h"

class QPrinter;

namespace vk {

class PrintDialog {
 public:
  virtual ~PrintDialog() = default;
  // Shows the dialog for the PDF under the job name, suggesting the page format, and prints
  // the PDF if the user asks for it; whether they did is not told. False when the dialog
  // cannot be shown at all.
  virtual bool show(const QByteArray& pdf, const QString& jobName, const PageFormat& format) = 0;
};

// The system's dialog, window-modal over the parent; printing runs off the event loop.
class SystemPrintDialog : public PrintDialog {
 public:
  explicit SystemPrintDialog(QWidget* parent = nullptr) : parent_(parent) {}
  bool show(const QByteArray& pdf, const QString& jobName, const PageFormat& format) override;

 private:
  QPointer<QWidget> parent_;
};

// The page layout for the format: its size and margins; a roll is as long as the PDF's tallest
// page needs at the roll's printable width. None when the bytes are not a readable PDF.
std::optional<QPageLayout> pageLayoutFor(const PageFormat& format, const QByteArray& pdf);

// Puts each page of the PDF on its own printer page, at the top left of the printable area,
// shrunk to fit where it is larger. False when the PDF cannot be read or the printer refuses.
// Safe on a worker thread.
bool printPdfPages(QPrinter& printer, const QByteArray& pdf);

}  // namespace vk
