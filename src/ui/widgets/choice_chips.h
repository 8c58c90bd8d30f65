// Builds a ChipGroup from a list of options in one call. Kept for the book page only, which
// still builds its kind switch this way; new code uses ChipGroup (ui/widgets/chip_group.h).
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "ui/widgets/chip_group.h"

namespace vk::ui {

class ChoiceChips : public ChipGroup {
 public:
  enum class Arrangement { Wrap, Segments };
  struct Option {
    QString value;  // what value() gives when it is chosen
    QString label;  // translated
    std::optional<Icon> icon = std::nullopt;
    ColorRole tone = ColorRole::Accent;
  };

  ChoiceChips(const std::vector<Option>& options, Arrangement arrangement,
              QWidget* parent = nullptr);
  void setOnChanged(std::function<void(const QString&)> onChanged) {
    setOnChange(std::move(onChanged));
  }
};

}  // namespace vk::ui
