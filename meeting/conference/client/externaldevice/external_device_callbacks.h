// The engine client's callbacks of the net-render module, as the engine
// facade hands them over. A slot left empty is skipped when its event
// happens.
#ifndef MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_EXTERNAL_DEVICE_CALLBACKS_H_
#define MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_EXTERNAL_DEVICE_CALLBACKS_H_

#include <cstdint>
#include <string>

#include "base/callback.h"
#include "meeting/conference/common/engine/engine_interface_types.h"

namespace conf {

struct ExternalDeviceCallbacks {
  using DeviceCallback =
      base::RepeatingCallback<void(const ExternalDeviceDescription&)>;
  // 0: a host announced a device; on the user-interface thread.
  DeviceCallback device_announced;
  // 1: a host withdrew a device, or the host is gone (once per device it
  // had announced); on the user-interface thread.
  DeviceCallback device_withdrawn;
  // 2 to 9: the conference's media for the engine client, on the media
  // threads; (payload, size) lies in the media unit for the call's length,
  // and the two values last are the client's own.
  base::RepeatingCallback<
      void(uint32_t, const uint8_t*, size_t, uint8_t, int32_t, int32_t)>
      local_video_encoded;
  base::RepeatingCallback<void(const std::string&,
                               uint32_t,
                               const uint8_t*,
                               size_t,
                               uint8_t,
                               int32_t,
                               int32_t)>
      remote_video_encoded;
  base::RepeatingCallback<void(uint32_t, const uint8_t*, int32_t, int32_t)>
      local_video_frame;
  base::RepeatingCallback<
      void(const std::string&, uint32_t, const uint8_t*, int32_t, int32_t)>
      remote_video_frame;
  base::RepeatingCallback<
      void(const uint8_t*, size_t, int32_t, int32_t, int32_t)>
      local_voice_encoded;
  base::RepeatingCallback<void(const std::string&,
                               const uint8_t*,
                               size_t,
                               int32_t,
                               int32_t,
                               int32_t)>
      remote_voice_encoded;
  base::RepeatingCallback<void(const uint8_t*, size_t, int32_t, int32_t)>
      local_voice_pcm;
  base::RepeatingCallback<
      void(const std::string&, const uint8_t*, size_t, int32_t, int32_t)>
      remote_voice_pcm;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_EXTERNAL_DEVICE_CALLBACKS_H_
