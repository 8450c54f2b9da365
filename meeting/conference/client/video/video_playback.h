// conf::VideoPlayback: the video module's track manager for a played-back
// conference. Every recorded video session whose account the filter admits
// becomes an encoded-stream video input device, registered with the video
// module like any external video device, so the played-back participant is
// listed, previewed and decoded like a local external camera. The
// session's record objects (a big-endian word of frame tag << 16 |
// sequence, then the frame bundle) are split into packets and pushed into
// it. A session's device is withdrawn when the session ends, at Reset, and
// at the latest when the track manager goes, so the module never keeps a
// device that died.
//
// Threads: OnSessionBegin, OnSessionEnd, Reset and the destructor on the
// video module's creating thread (they register and withdraw devices); the
// controller, the filter and OnSessionData on any thread. The sessions'
// lock comes before the devices' own locks and the decoders.
#ifndef MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_PLAYBACK_H_
#define MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_PLAYBACK_H_

#include <cstdint>
#include <string>
#include <vector>

#include "core/vv/video/video_stream_input_device.h"
#include "meeting/conference/client/common/playback_sessions.h"
#include "meeting/conference/play/play_track_interfaces.h"

namespace conf {

class VideoModuleImpl;

class VideoPlayback : public play::IVideoTrackManager {
 public:
  // `module` outlives the track manager.
  explicit VideoPlayback(VideoModuleImpl* module);
  VideoPlayback(const VideoPlayback&) = delete;
  VideoPlayback& operator=(const VideoPlayback&) = delete;
  ~VideoPlayback() override;

  // play::ITrackManager:
  bool SetPlayController(play::IPlayController* controller) override;
  void ResetPlayController() override;
  // 0 when the session got a device; the sub-flag (the recorded device's
  // class) becomes the device's type.
  int OnSessionBegin(uint32_t session_id,
                     int32_t kind,
                     int32_t sub_flag,
                     const std::string& first_name,
                     const std::string& second_name) override;
  void OnSessionEnd(uint32_t session_id,
                    int32_t kind,
                    int32_t sub_flag) override;
  // Nothing of a single session is kept apart from its device.
  void ResetSession(int32_t /*session_id*/) override {}
  void Reset() override;
  void OnSessionData(uint32_t session_id,
                     int32_t kind,
                     int32_t sub_flag,
                     const uint8_t* data,
                     uint32_t length,
                     uint8_t key) override;

  // play::IVideoTrack: pictures are rendered through the device, so there
  // is no subscription of the manager's own.
  void Subscribe(uint32_t session_id,
                 conf::VideoRenderSubscription** subscription) override;
  void SetPlayFilter(const std::vector<std::string>& accounts) override;

  // The device of a session, null without one.
  vv::VideoStreamInputDevice* DeviceOf(int32_t session_id) {
    return sessions_.DeviceOf(session_id);
  }

 private:
  PlaybackSessions<vv::VideoStreamInputDevice> sessions_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_PLAYBACK_H_
