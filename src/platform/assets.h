// Where the files that travel with the program (translations, fonts) are found.
#pragma once

#include <string>
#include <string_view>

namespace vk {

// The path of an asset, e.g. assetPath("i18n.json"). The folder is $VANTRO_ASSETS when set,
// else the first of <exe dir>/assets, <exe dir>/../assets and <exe dir>/../share/vantro-kuvi/assets
// that holds the file; when none does, the path under the first, so that reading it fails
// quietly. Needs a QCoreApplication.
std::string assetPath(std::string_view relative);

}  // namespace vk
