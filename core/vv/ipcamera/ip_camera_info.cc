/*
 * Formats a camera's address as text, such as cam.local:81.
 */
#include "core/vv/ipcamera/ip_camera_info.h"

namespace vv {

std::string IPCameraAddress::ToString() const {
  return host + ":" + std::to_string(port);
}

}  // namespace vv
