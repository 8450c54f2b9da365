// The playback engine's side of a track manager: the controller that hands
// out recorded data on request, the record objects it hands over, and the
// operations every track manager of a client module implements for the
// recorded sessions of its kind.
#ifndef MEETING_CONFERENCE_CLIENT_COMMON_TRACK_MANAGER_INTERFACES_H_
#define MEETING_CONFERENCE_CLIENT_COMMON_TRACK_MANAGER_INTERFACES_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace play {

// One recorded data object of a session, valid during the call.
struct RecordObject {
  int32_t session_id = 0;
  const uint8_t* data = nullptr;
  size_t length = 0;
  bool key = false;
};

class IPlayController {
 public:
  // Asks for the next record data of a session (session id, kind, 0, 0).
  virtual int32_t RequestData(int32_t session_id,
                              int32_t kind,
                              int32_t reserved1,
                              int32_t reserved2) = 0;

 protected:
  virtual ~IPlayController() = default;
};

class ITrackManager {
 public:
  virtual ~ITrackManager() = default;

  virtual bool SetPlayController(IPlayController* controller) = 0;
  virtual void ResetPlayController() = 0;
  virtual int32_t AddTrack(void* /*observer*/) { return 0; }
  virtual int32_t RemoveTrack(void* /*observer*/) { return 0; }
  virtual int32_t OnSessionBegin(int32_t session_id,
                                 int32_t kind,
                                 int32_t sub_flag,
                                 const std::string& first_name,
                                 const std::string& second_name) = 0;
  virtual void OnSessionEnd(int32_t session_id,
                            int32_t kind,
                            int32_t sub_flag) = 0;
  virtual void ResetType() {}
  virtual void Reset() = 0;
  virtual void OnSessionData(const RecordObject& object) = 0;
};

}  // namespace play

#endif  // MEETING_CONFERENCE_CLIENT_COMMON_TRACK_MANAGER_INTERFACES_H_
