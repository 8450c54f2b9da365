// The manager that drains sessions and objects of no known kind: it shows
// nothing and asks for the next object at once, so such a session never
// stalls the record.
#ifndef MEETING_CONFERENCE_PLAY_INVALID_TRACK_MANAGER_H_
#define MEETING_CONFERENCE_PLAY_INVALID_TRACK_MANAGER_H_

#include <cstdint>
#include <string>

#include "meeting/conference/play/play_track_interfaces.h"

namespace play {
namespace internal {

class InvaildTrackManager : public ITrackManager {
 public:
  // The process's one instance, made at first use.
  static InvaildTrackManager* Get();

  int OnSessionBegin(uint32_t session_id,
                     int32_t kind,
                     int32_t sub_flag,
                     const std::string& first_name,
                     const std::string& second_name) override;
  void OnSessionEnd(uint32_t, int32_t, int32_t) override {}
  void ResetSession(int32_t) override {}
  void Reset() override {}
  void OnSessionData(uint32_t session_id,
                     int32_t kind,
                     int32_t sub_flag,
                     const uint8_t* data,
                     uint32_t length,
                     uint8_t key) override;
};

}  // namespace internal
}  // namespace play

#endif  // MEETING_CONFERENCE_PLAY_INVALID_TRACK_MANAGER_H_
