/*
 * Builds a new description from the device's virtual getters and current `type` on each call,
 * caching nothing.
 */
#include "core/vv/video/external_video_device.h"

namespace vv {

VideoDeviceInfo ExternalVideoDeviceInterface::GetDeviceInfo() {
  VideoDeviceInfo info;
  info.identity.SetIndex(GetId());
  info.identity.SetKind(GetKind());
  info.identity.SetType(type);
  info.name = GetDeviceName();
  info.formats = GetFormats();
  return info;
}

}  // namespace vv
