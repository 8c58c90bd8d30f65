/*
 * Turns store conditions into translated text for the user: who holds the write lock, why a save
 * failed, and what became of a damaged file. Each function picks one template through t();
 * damageMessage then fills in its placeholders.
 */
#include "core/store/store_messages.h"

#include "core/base/text.h"
#include "core/i18n/i18n.h"

namespace vk {

// Only App gets the window message; any other holder is taken to be a command.
std::string storeInUseMessage(StoreUser holder) {
  return holder == StoreUser::App
             ? t("The khata is open in another window of Vantro Kuvi; close it and try again")
             : t("The khata is being changed by another vantro-cli command; try again when it "
                 "has finished");
}

std::string saveFailedMessage(SaveProblem problem) {
  switch (problem) {
    case SaveProblem::None:
      return {};
    case SaveProblem::DiskFull:
      return t("Could not save the khata: the disk is full");
    case SaveProblem::ReadOnly:
      return t("Could not save the khata: the khata file is read-only");
    case SaveProblem::Locked:
      return t("Could not save the khata: another program kept the khata file locked");
    case SaveProblem::Damaged:
      return t("Could not save the khata: the khata file is damaged");
    // WriteFailed shares the closing message with any value not listed.
    case SaveProblem::WriteFailed:
      break;
  }
  return t("Could not save the khata: the disk could not be written");
}

std::string damageMessage(const StoredDocument::Damage& damage) {
  const std::string text =
      damage.rebuilt ? t("The khata file was damaged. {count} records were recovered; the damaged "
                         "file is kept at {path}")
                     : t("The khata file {path} is damaged. {count} records could be read; it is "
                         "repaired the next time the khata is opened for changes");
  // {count} is filled before {path}, so a path that happens to contain "{count}" is left as it is.
  return replaceAll(replaceAll(text, "{count}", std::to_string(damage.recordsRead)), "{path}",
                    damage.keptAt);
}

}  // namespace vk
