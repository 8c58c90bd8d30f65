/*
 * Builds the file names of invoices, statements and reports: the bill number is kept with unsafe
 * characters replaced, while party and book names pass through bookSlug.
 */
#include "documents/document_names.h"

#include "core/exports/export_names.h"

namespace vk {

std::string invoiceFileName(std::string_view billNo) {
  std::string name;
  for (const char c : billNo) {
    const bool unsafe = static_cast<unsigned char>(c) < 0x20 || c == 0x7F ||
                        std::string_view(R"(/\:*?"<>|)").find(c) != std::string_view::npos;
    name += unsafe ? '-' : c;
  }
  // An empty number or one made only of dots gets a leading "-": "" becomes "-.pdf" and ".."
  // becomes "-...pdf".
  if (name.find_first_not_of('.') == std::string::npos) name = "-" + name;
  return name + ".pdf";
}

std::string statementFileName(std::string_view partyName) {
  return "statement-" + bookSlug(partyName) + ".pdf";
}

std::string reportFileName(std::string_view bookName, Date start) {
  return "report-" + bookSlug(bookName) + "-" + ymd(start) + ".pdf";
}

}  // namespace vk
