// The eight start options of the client engine, given to the hub's Init and
// read by the business handler, the hub and the modules.
#ifndef MEETING_CONFERENCE_COMMON_ENGINE_ENGINE_START_OPTIONS_H_
#define MEETING_CONFERENCE_COMMON_ENGINE_ENGINE_START_OPTIONS_H_

#include <cstdint>

namespace conf {

struct EngineStartOptions {
  // Re-enter a conference whose connection was lost (else become idle).
  int32_t auto_reconnect;
  // Frames per second of both desktop capturers.
  int32_t capture_frame_rate;
  // Non-zero sets the first two switches of the capturers' option record.
  int32_t capture_option;
  // 0 makes setting a video device's orientation fail.
  int32_t video_orientation_enabled;
  // Stored only.
  int32_t reserved_option;
  // Switch to a newly plugged microphone / loudspeaker.
  int32_t auto_use_new_microphone;
  int32_t auto_use_new_speaker;
  // Given to the whiteboard client engine; Init stores -1 as 0.
  int32_t whiteboard_engine_mode;
};

// 1, 6, 1, 1, 0, 1, 1, -1.
void MakeDefaultEngineStartOptions(EngineStartOptions* options);
EngineStartOptions MakeDefaultEngineStartOptions();

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_ENGINE_ENGINE_START_OPTIONS_H_
