// How the goods of one bill travel, for its e-way bill: the mode, the distance, the vehicle
// (by road), the transporter and the transport document.
#pragma once

#include <string>

class QWidget;

namespace vk::ui {

class BottomSheet;
class Services;

// Opens the sheet over the frame of `from`; none when the bill is not there.
BottomSheet* showTransportSheet(QWidget* from, Services& services, const std::string& billUid);

}  // namespace vk::ui
