// The saved receipt printer: a Bluetooth address (none: the system print dialog) and the paper.
#pragma once

#include <optional>
#include <string>

#include "core/base/observers.h"

namespace vk {

class Prefs;

class PrinterSettings {
 public:
  // Reads and writes "printer_mac", "printer_name" and "printer_paper"; without a store the
  // settings hold for the run only.
  explicit PrinterSettings(Prefs* prefs) : prefs_(prefs) {}

  // Reads the stored values the first time it is called in a run, later calls do nothing. A
  // value that cannot be read keeps what is held; listeners are told either way.
  void load();
  // Replaces each value given, tells the listeners, then stores all three (a failed write
  // leaves the change for the run). An empty mac and name choose the system printer.
  void set(std::optional<std::string> mac, std::optional<std::string> name = std::nullopt,
           std::optional<int> paper = std::nullopt);

  const std::string& mac() const { return mac_; }
  const std::string& name() const { return name_; }
  int paper() const { return paper_; }
  bool loaded() const { return loaded_; }
  // Receipts go to a Bluetooth printer.
  bool bluetoothReady() const { return !mac_.empty(); }

  // Told after every load and every change.
  Observers& changed() { return changed_; }

 private:
  Prefs* prefs_;
  std::string mac_;
  std::string name_;
  int paper_ = 58;
  bool loaded_ = false;
  Observers changed_;
};

}  // namespace vk
