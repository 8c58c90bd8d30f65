#include "ui/screens/gst_files.h"

#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/saved_files.h"
#include "ui/frame/notice.h"
#include "ui/frame/overlay.h"
#include "ui/frame/services.h"
#include "ui/theme/theme.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {
namespace {

class SystemFilePicker : public FilePicker {
 public:
  void pickFile(QWidget* from, const QString& title, const QStringList& extensions,
                std::function<void(std::optional<QString>)> chosen) override {
    QStringList patterns;
    for (const QString& extension : extensions) patterns << QStringLiteral("*.") + extension;
    auto* dialog = new QFileDialog(from ? from->window() : nullptr, title, QString(),
                                   patterns.join(QLatin1Char(' ')));
    dialog->setObjectName(QStringLiteral("filePicker"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Told once, whichever way the dialog ends.
    auto answer = std::make_shared<std::function<void(std::optional<QString>)>>(std::move(chosen));
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [answer](const QString& path) {
      if (auto run = std::exchange(*answer, nullptr)) run(path);
    });
    QObject::connect(dialog, &QFileDialog::rejected, dialog, [answer] {
      if (auto run = std::exchange(*answer, nullptr)) run(std::nullopt);
    });
    dialog->open();
  }
};

}  // namespace

FilePicker& filePicker(Services& services) {
  static SystemFilePicker system;
  FilePicker* provided = services.find<FilePicker>();
  return provided ? *provided : system;
}

void savePortalFile(QWidget* from, const std::string& bytes, const std::string& fileName) {
  QPointer<QWidget> page(from);
  shareFile(QByteArray::fromStdString(bytes), qs(fileName))
      .then(from, [page](const std::optional<QString>& path) {
        if (!page) return;
        showNotice(page, path ? tq("File saved") + QStringLiteral(": ") + *path
                              : tq("Could not save the file"));
      });
}

void showFixFirst(QWidget* from, const std::vector<std::string>& problems) {
  auto* dialog = new Dialog(tq("Fix these first"));
  dialog->setObjectName(QStringLiteral("fixFirstDialog"));
  QStringList lines;
  for (const std::string& problem : problems) lines << QStringLiteral("• ") + qs(problem);
  auto* text = styledLabel(lines.join(QLatin1Char('\n')), TextStyle::Body, dialog->panel());
  text->setObjectName(QStringLiteral("fixFirstText"));
  text->setWordWrap(true);
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  dialog->body()->addWidget(text);
  QPushButton* close = dialog->addButton(tq("Close"), "closeButton", "primary");
  QObject::connect(close, &QPushButton::clicked, dialog, [dialog] { dialog->dismiss(); });
  dialog->setInitialFocus(close);
  dialog->open(from);
}

}  // namespace vk::ui
