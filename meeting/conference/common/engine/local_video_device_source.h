// The local cameras as the video module knows them, for the hub that keeps
// the own attendee's device list in step with them. A camera is known by
// its 32-bit device id (bits 16 to 19 carry the device kind) and by a
// record with its name and id string; a device id the module does not have
// reads as a record with an empty name and id string.
//
// Called on the hub's thread.
#ifndef MEETING_CONFERENCE_COMMON_ENGINE_LOCAL_VIDEO_DEVICE_SOURCE_H_
#define MEETING_CONFERENCE_COMMON_ENGINE_LOCAL_VIDEO_DEVICE_SOURCE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "meeting/conference/common/engine/engine_interface_types.h"

namespace conf {

class LocalVideoDeviceSource {
 public:
  // Every camera, in the module's order.
  virtual void GetLocalVideoDevices(std::vector<LocalVideoDevice>* list) = 0;
  virtual void GetLocalVideoDevice(LocalVideoDevice* record,
                                   uint32_t device) = 0;
  // The device id of that id string, or -1.
  virtual int32_t FindLocalVideoDevice(const std::string& id_string) = 0;
  // The user took a camera into the conference (it starts after the
  // current call returned) or out of it; `main_device` is the main device
  // before the change.
  virtual void ClientAddVideoDevice(int32_t main_device, uint32_t device) = 0;
  virtual void ClientRemoveVideoDevice(int32_t main_device,
                                       uint32_t device) = 0;

 protected:
  virtual ~LocalVideoDeviceSource() = default;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_ENGINE_LOCAL_VIDEO_DEVICE_SOURCE_H_
