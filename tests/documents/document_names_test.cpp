// The names documents are shared under stay inside the folder they are saved in.
#include <gtest/gtest.h>

#include "documents/document_names.h"

namespace vk {
namespace {

TEST(DocumentNames, InvoiceNameIsTheNumberMadeSafe) {
  const std::pair<const char*, const char*> cases[] = {
      {"INV-0001", "INV-0001.pdf"},
      {"INV/12/A", "INV-12-A.pdf"},
      {"..\\..\\boot", "..-..-boot.pdf"},
      {"..", "-...pdf"},
      {"A:B*C?\"D<E>F|", "A-B-C--D-E-F-.pdf"},
      {"बिल १२", "बिल १२.pdf"},
  };
  for (const auto& [no, name] : cases) EXPECT_EQ(invoiceFileName(no), name) << no;
}

TEST(DocumentNames, StatementAndReportNamesUseTheSlug) {
  EXPECT_EQ(statementFileName("Shah & Sons (Pune)"), "statement-Shah-Sons-Pune-.pdf");
  EXPECT_EQ(reportFileName("Kaveri  Traders", Date::fromCivil(2024, 3, 1)),
            "report-Kaveri-Traders-2024-03-01.pdf");
}

}  // namespace
}  // namespace vk
