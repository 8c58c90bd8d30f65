// The names exports are saved under.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vk {

enum class ExportFile { Entries, Balances, GstRegister, Tally };

// The book's name with every run of characters other than ASCII letters and digits made one "-".
std::string bookSlug(std::string_view bookName);

// From the reports screen: entries-BOOK.csv, balances-BOOK.csv, gst-register-BOOK-START.csv
// (START the first day of the chosen period, YYYY-MM-DD) and tally-BOOK.xml.
std::string reportsFileName(ExportFile file, std::string_view bookName, std::string_view start);

// From the backup screen: entries.csv and tally.xml; none for the files it does not offer.
std::optional<std::string> backupScreenFileName(ExportFile file);

}  // namespace vk
