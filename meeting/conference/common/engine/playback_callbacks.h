// The playback module's callback table: what it reports of playing a
// record back and of repairing one. The module runs the entries on the
// thread that set them (the UI thread) and skips empty entries, so a
// table of empty entries withdraws every report.
#ifndef MEETING_CONFERENCE_COMMON_ENGINE_PLAYBACK_CALLBACKS_H_
#define MEETING_CONFERENCE_COMMON_ENGINE_PLAYBACK_CALLBACKS_H_

#include <cstdint>
#include <functional>

namespace conf {

struct PlaybackCallbacks {
  // 0: opening a record ended: 0 ready to play, -2402 unreadable, -2404
  // without tables, or a code of the record's download.
  std::function<void(int32_t)> on_open_result;
  // 1 to 3: a play, pause or continue request was carried out.
  std::function<void(int32_t)> on_play_result;
  std::function<void(int32_t)> on_pause_result;
  std::function<void(int32_t)> on_continue_result;
  // 4: a seek was carried out: 0, or -2000 for a negative target or a
  // failed seek.
  std::function<void(int32_t)> on_skip_result;
  // 5: one play tick: the record's length and the position reached, in
  // whole seconds.
  std::function<void(int64_t, int64_t)> on_play_progress;
  // 6: playback reached the end of the record.
  std::function<void()> on_play_complete;
  // 7: a repair began: 0, or -2402 when the file or its header is
  // unreadable.
  std::function<void(int32_t)> on_start_repair_result;
  // 8: a repair ended: 0 when the repaired file replaced the damaged one,
  // -2402 when reading or parsing failed.
  std::function<void(int32_t)> on_repair_result;
  // 9: bytes processed so far and the file's length.
  std::function<void(int64_t, int64_t)> on_repair_progress;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_ENGINE_PLAYBACK_CALLBACKS_H_
