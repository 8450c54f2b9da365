// WhiteboardPlayback: the track manager through which a recorded
// conference's whiteboard sessions are played into the live room. Every
// recorded command goes to the meeting, which sends it to the room as this
// user's and then applies it here; the track asks the player for more as
// the meeting consumes what it was given, keeping about ten commands
// waiting (a channel that is down pauses the playback instead of dropping
// commands). A new session first closes the documents an earlier played
// record opened.
//
// UI thread, where the meeting lives; it takes no lock.
#ifndef MEETING_CONFERENCE_CLIENT_WHITEBOARD_WHITEBOARD_PLAYBACK_H_
#define MEETING_CONFERENCE_CLIENT_WHITEBOARD_WHITEBOARD_PLAYBACK_H_

#include <cstdint>
#include <string>

#include "meeting/conference/play/play_track_interfaces.h"
#include "meeting/whiteboard/meeting/wb_meeting_interface.h"

namespace conf {

class WhiteboardPlayback : public play::IWhiteboardTrackManager,
                           public wb::IWBMeeting::PlaybackListener {
 public:
  // `meeting` outlives the track.
  explicit WhiteboardPlayback(wb::IWBMeeting* meeting);
  WhiteboardPlayback(const WhiteboardPlayback&) = delete;
  WhiteboardPlayback& operator=(const WhiteboardPlayback&) = delete;
  ~WhiteboardPlayback() override;

  // play::ITrackManager:
  bool SetPlayController(play::IPlayController* controller) override;
  void ResetPlayController() override;
  int OnSessionBegin(uint32_t session_id,
                     int32_t kind,
                     int32_t sub_flag,
                     const std::string& first_name,
                     const std::string& second_name) override;
  void OnSessionEnd(uint32_t session_id,
                    int32_t kind,
                    int32_t sub_flag) override;
  // Nothing of a single session is kept apart from its device.
  // A seek replays the record's commands from its start: the documents the
  // played record opened are closed first, as at a session's begin, so the
  // replay rebuilds them once.
  void ResetSession(int32_t session_id) override;
  void Reset() override;
  void OnSessionData(uint32_t session_id,
                     int32_t kind,
                     int32_t sub_flag,
                     const uint8_t* data,
                     uint32_t length,
                     uint8_t key) override;

  // play::IWhiteboardTrack:
  wb::IWBClientEngine* GetWhiteboard() override;

  // wb::IWBMeeting::PlaybackListener:
  void OnDataConsumed() override;

  int32_t session_id() const { return session_id_; }
  play::IPlayController* controller() const { return controller_; }

 private:
  // Clears the meeting's listener when it is this track.
  void StopListening();

  play::IPlayController* controller_ = nullptr;
  // Whether the meeting's playback listener is this track.
  bool listening_ = false;
  wb::IWBMeeting* const meeting_;
  int32_t session_id_ = -1;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_WHITEBOARD_WHITEBOARD_PLAYBACK_H_
