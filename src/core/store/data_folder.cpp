/*
 * Picks the folder from environment variables, each one set but empty counting as unset, and falls
 * back to the system temporary folder when neither XDG_DATA_HOME nor HOME is usable.
 */
#include "core/store/data_folder.h"

#include <cstdlib>
#include <filesystem>

namespace vk {

std::string defaultDataFolder() {
  if (const char* data = std::getenv("VANTRO_DATA"); data && *data) return data;
  std::filesystem::path base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    base = std::filesystem::temp_directory_path();
  }
  return (base / "vantro-kuvi").string();
}

}  // namespace vk
