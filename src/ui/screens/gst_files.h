// The GST desk's files: the portal files handed to the user (saved in the documents folder and
// opened, as every saved file is), and what reading a portal's result file back did.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

class QWidget;

namespace vk {
struct PortalImportResult;
}  // namespace vk

namespace vk::ui {

// Saves the bytes under the name and opens the file; a notice tells where it went, or that it
// could not be saved.
void savePortalFile(QWidget* from, const std::string& bytes, const std::string& fileName);

// The notice after a portal's results were read onto the bills:
// "IRN: 3 · E-way bills: 0 · Not found: INV-0099, INV-0100".
QString portalResultsMessage(const PortalImportResult& result);

// Problems that keep a bill's file back, as a dialog "Fix these first" with each as "• " + text.
void showFixFirst(QWidget* from, const std::vector<std::string>& problems);

}  // namespace vk::ui
