/*
 * Turns a book's name into a file-name slug and picks the names exports are saved under from the
 * reports screen and the backup screen.
 */
#include "core/exports/export_names.h"

namespace vk {
namespace {

bool isAsciiAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

std::string bookSlug(std::string_view bookName) {
  std::string slug;
  bool inRun = false;
  // Bytes are tested one at a time, so each byte of a non-ASCII character joins a run of
  // separators. "My Shop & Co." gives "My-Shop-Co-", and an empty name gives "", which makes
  // "entries-.csv".
  for (char c : bookName) {
    if (isAsciiAlnum(c)) {
      slug += c;
      inRun = false;
    } else if (!inRun) {
      slug += '-';
      inRun = true;
    }
  }
  return slug;
}

std::string reportsFileName(ExportFile file, std::string_view bookName, std::string_view start) {
  const std::string book = bookSlug(bookName);
  switch (file) {
    case ExportFile::Entries:
      return "entries-" + book + ".csv";
    case ExportFile::Balances:
      return "balances-" + book + ".csv";
    case ExportFile::GstRegister:
      return "gst-register-" + book + "-" + std::string(start) + ".csv";
    case ExportFile::Tally:
      return "tally-" + book + ".xml";
  }
  // This is reached only by a value outside the enumerators.
  return {};
}

std::optional<std::string> backupScreenFileName(ExportFile file) {
  switch (file) {
    case ExportFile::Entries:
      return "entries.csv";
    case ExportFile::Tally:
      return "tally.xml";
    case ExportFile::Balances:
    case ExportFile::GstRegister:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace vk
