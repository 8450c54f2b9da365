// The records the IP camera and IP stream interfaces take and give: a
// camera found on the local network, what a camera reports about itself
// (its media profiles with their stream addresses), the answer of a search
// or an information request, and what opening a camera or a stream needs.
// The modules pass them on to the media engine's devices unchanged.
//
// Accounts and passwords travel in the clear inside the process only; they
// are never logged.
#ifndef MEETING_CONFERENCE_COMMON_ENGINE_IP_SOURCE_SETTINGS_H_
#define MEETING_CONFERENCE_COMMON_ENGINE_IP_SOURCE_SETTINGS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/time.h"

namespace conf {

// A camera a search found: its address text and number, handed back
// unchanged when its information is asked for.
struct IPCameraEntry {
  std::string address;
  int32_t port = 0;

  bool operator==(const IPCameraEntry&) const = default;
};

// One media profile of a camera: its index, the main and the sub stream's
// address and six numbers the camera reports with them.
struct IPCameraProfile {
  int32_t index = 0;
  std::string main_stream_url;
  std::string sub_stream_url;
  int32_t values[6] = {};

  bool operator==(const IPCameraProfile&) const = default;
};

// What a camera reported about itself, the entry it was read for and the
// login it was read with.
struct IPCameraInfo {
  IPCameraEntry entry;
  std::string user_name;
  std::string password;
  std::string name;
  // Whether the camera offers pan, tilt and zoom.
  bool ptz_supported = false;
  std::vector<IPCameraProfile> profiles;

  bool operator==(const IPCameraInfo&) const = default;
};

// The answer of a search (the cameras found) or of an information request
// (the camera's information): 0 or -1.
struct IPCameraSearchResult {
  int32_t result = -1;
  std::vector<IPCameraEntry> cameras;
  IPCameraInfo info;
};

// Opening a camera: the profile with `profile_index` of `info`, its main
// stream when `main_stream`, else its sub stream; `delay` is what the
// player buffers; the sound is left out while `audio_disabled` and is a
// recording device (a microphone) when `recording_device`.
struct IPCameraSettings {
  IPCameraInfo info;
  int32_t profile_index = -1;
  bool main_stream = true;
  base::TimeDelta delay;
  bool audio_disabled = true;
  bool recording_device = false;
  std::string video_name;
  std::string audio_name;
};

// Opening a network stream: the same without the camera's profiles.
struct IPStreamSettings {
  std::string url;
  std::string user_name;
  std::string password;
  base::TimeDelta delay;
  bool audio_disabled = true;
  bool recording_device = false;
  std::string video_name;
  std::string audio_name;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_ENGINE_IP_SOURCE_SETTINGS_H_
