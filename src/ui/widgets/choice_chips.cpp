/*
 * Turns an option list into a chip group: the arrangement picks the look and the flow, then each
 * option adds one chip carrying its value, label, symbol and tone.
 */
#include "ui/widgets/choice_chips.h"

namespace vk::ui {

ChoiceChips::ChoiceChips(const std::vector<Option>& options, Arrangement arrangement,
                         QWidget* parent)
    : ChipGroup(
          arrangement == Arrangement::Segments ? GroupChip::Look::Segment : GroupChip::Look::Chip,
          parent, arrangement == Arrangement::Wrap ? Flow::Wrap : Flow::Row) {
  for (const Option& option : options) {
    GroupChip* chip = add(option.value, option.label);
    chip->setSymbol(option.icon);
    chip->setTone(option.tone);
  }
}

}  // namespace vk::ui
