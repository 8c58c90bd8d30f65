/*
 * Helpers the GST screens use for portal files. One words a one-line summary of a portal results
 * import. Another saves a generated file through the platform share and reports the outcome in a
 * notice. A third opens a dialog listing the problems to fix first.
 */
#include "ui/screens/gst_files.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/gst/portal_results.h"
#include "platform/saved_files.h"
#include "ui/frame/notice.h"
#include "ui/frame/overlay.h"
#include "ui/frame/services.h"
#include "ui/theme/theme.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {
namespace {

constexpr std::size_t kNotFoundShown = 5;  // numbers named in the notice; the rest are left out

}  // namespace

QString portalResultsMessage(const PortalImportResult& result) {
  // When nothing matched and nothing went unmatched, the text says which columns the file needs
  // instead of showing counts.
  if (result.irnBills == 0 && result.ewbBills == 0 && result.notFound.empty())
    return tq(
        "Nothing to import in that file — it needs a bill number column with IRN or e-way bill "
        "numbers.");
  // Once anything was found, both counts are shown, zeros included.
  QString text = QStringLiteral("IRN: ") + QString::number(result.irnBills) +
                 QStringLiteral(" · ") + tq("E-way bills") + QStringLiteral(": ") +
                 QString::number(result.ewbBills);
  if (!result.notFound.empty()) {
    QStringList numbers;
    // Only the first kNotFoundShown numbers are listed: with 8 unmatched, 5 are named and the
    // other 3 are left out without mention.
    for (std::size_t i = 0; i < result.notFound.size() && i < kNotFoundShown; ++i)
      numbers << qs(result.notFound[i]);
    text += QStringLiteral(" · ") + tq("Not found") + QStringLiteral(": ") +
            numbers.join(QStringLiteral(", "));
  }
  return text;
}

void savePortalFile(QWidget* from, const std::string& bytes, const std::string& fileName) {
  // Saving finishes later, and the page may be gone by then; the QPointer turns null in that case
  // and no notice is shown.
  QPointer<QWidget> page(from);
  shareFile(QByteArray::fromStdString(bytes), qs(fileName))
      .then(from, [page](const std::optional<QString>& path) {
        if (!page) return;
        // A returned path is shown with "File saved"; none means the save failed.
        showNotice(page, path ? tq("File saved") + QStringLiteral(": ") + *path
                              : tq("Could not save the file"));
      });
}

void showFixFirst(QWidget* from, const std::vector<std::string>& problems) {
  auto* dialog = new Dialog(tq("Fix these first"));
  dialog->setObjectName(QStringLiteral("fixFirstDialog"));
  QStringList lines;
  // Each problem becomes a bulleted line, and the lines are joined by newlines into one label.
  for (const std::string& problem : problems) lines << QStringLiteral("• ") + qs(problem);
  auto* text = styledLabel(lines.join(QLatin1Char('\n')), TextStyle::Body, dialog->panel());
  text->setObjectName(QStringLiteral("fixFirstText"));
  text->setWordWrap(true);
  // The text is selectable by mouse so that it can be copied.
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  dialog->body()->addWidget(text);
  QPushButton* close = dialog->addButton(tq("Close"), "closeButton", "primary");
  QObject::connect(close, &QPushButton::clicked, dialog, [dialog] { dialog->dismiss(); });
  dialog->setInitialFocus(close);
  dialog->open(from);
}

}  // namespace vk::ui
