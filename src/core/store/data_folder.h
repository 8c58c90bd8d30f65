#pragma once

#include <string>

namespace vk {

// The folder of the preference store: $VANTRO_DATA when set, else the user's data folder
// ($XDG_DATA_HOME or ~/.local/share) with "vantro-kuvi" under it. The program and the command
// line use the same folder.
std::string defaultDataFolder();

}  // namespace vk
