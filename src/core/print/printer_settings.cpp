/*
 * Keeps the receipt printer's address, name and paper width in memory and mirrors them to the
 * preference store. load reads them once per run, and set updates memory, tells the listeners and
 * writes all three keys back.
 */
#include "core/print/printer_settings.h"

#include <limits>

#include "core/ports/prefs.h"

namespace vk {
namespace {

constexpr std::string_view kMacKey = "printer_mac";
constexpr std::string_view kNameKey = "printer_name";
constexpr std::string_view kPaperKey = "printer_paper";

}  // namespace

void PrinterSettings::load() {
  if (loaded_) return;
  loaded_ = true;
  if (prefs_) {
    if (auto mac = prefs_->text(kMacKey)) mac_ = std::move(*mac);
    if (auto name = prefs_->text(kNameKey)) name_ = std::move(*name);
    const auto paper = prefs_->integer(kPaperKey);
    // A stored integer outside int's range is ignored, and the paper keeps its current value (58
    // unless set earlier).
    if (paper && *paper >= std::numeric_limits<int>::min() &&
        *paper <= std::numeric_limits<int>::max())
      paper_ = int(*paper);
  }
  changed_.notify();
}

void PrinterSettings::set(std::optional<std::string> mac, std::optional<std::string> name,
                          std::optional<int> paper) {
  if (mac) mac_ = std::move(*mac);
  if (name) name_ = std::move(*name);
  if (paper) paper_ = *paper;
  changed_.notify();
  if (!prefs_) return;
  // All three keys are written even when only one value changed, so the store holds the whole
  // current set.
  prefs_->setText(kMacKey, mac_);
  prefs_->setText(kNameKey, name_);
  prefs_->setInteger(kPaperKey, paper_);
}

}  // namespace vk
