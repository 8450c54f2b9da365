// What the user interface presets for the local cameras, by device id
// string, before and during a conference: which camera is preferred as main
// device, which may be previewed remotely, which are left out, and their
// show texts, names, levels and orientations. The hub keeps them for its
// lifetime (they survive Shutdown) and applies them to the own attendee's
// device list when the video module reports its cameras.
#ifndef MEETING_CONFERENCE_COMMON_ENGINE_VIDEO_DEVICE_PRESETS_H_
#define MEETING_CONFERENCE_COMMON_ENGINE_VIDEO_DEVICE_PRESETS_H_

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace conf {

struct VideoDeviceOrientation {
  // Degrees: 90, 180 and 270 are kept in the flag word, anything else as 0.
  int32_t rotation = 0;
  uint8_t switch_a = 0;
  uint8_t switch_b = 0;
};

struct VideoDevicePresets {
  std::string preferred_main_device;
  std::set<std::string> remote_preview_allowed;
  std::set<std::string> removed_devices;
  std::map<std::string, std::string> show_texts;
  std::map<std::string, std::string> names;
  std::map<std::string, int32_t> levels;
  std::map<std::string, VideoDeviceOrientation> orientations;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_ENGINE_VIDEO_DEVICE_PRESETS_H_
