// conf::BussinessPlayback: the business track manager of a record played
// in the conference. Business records of a played record are consumed and
// dropped: each session's data is asked for as it begins and as it comes,
// so the play controller never holds it, and nothing reaches the room.
//
// Thread: the play controller's dispatch thread (the UI thread).
#ifndef MEETING_CONFERENCE_CLIENT_PLAYBACK_CONF_BUSSINESS_PLAYBACK_H_
#define MEETING_CONFERENCE_CLIENT_PLAYBACK_CONF_BUSSINESS_PLAYBACK_H_

#include <cstdint>
#include <string>

#include "meeting/conference/play/play_track_interfaces.h"

namespace conf {

class BusinessHandler;

class BussinessPlayback : public play::IBusinessTrackManager {
 public:
  // `business` is the conference's business module, kept but not used.
  explicit BussinessPlayback(BusinessHandler* business);
  BussinessPlayback(const BussinessPlayback&) = delete;
  BussinessPlayback& operator=(const BussinessPlayback&) = delete;
  ~BussinessPlayback() override;

  BusinessHandler* business() const { return business_; }

  // play::ITrackManager:
  int OnSessionBegin(uint32_t session_id,
                     int32_t kind,
                     int32_t sub_flag,
                     const std::string& first_name,
                     const std::string& second_name) override;
  void OnSessionEnd(uint32_t session_id,
                    int32_t kind,
                    int32_t sub_flag) override;
  void ResetSession(int32_t session_id) override;
  void Reset() override;
  void OnSessionData(uint32_t session_id,
                     int32_t kind,
                     int32_t sub_flag,
                     const uint8_t* data,
                     uint32_t length,
                     uint8_t key) override;

  // play::IBusinessTrack: keeps no observer.
  int AddBusinessObserver(play::IBusinessObserver* observer) override;
  int RemoveBusinessObserver(play::IBusinessObserver* observer) override;

 private:
  BusinessHandler* const business_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_PLAYBACK_CONF_BUSSINESS_PLAYBACK_H_
