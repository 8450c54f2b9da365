// The desktop-share track manager: when a recorded conference plays inside
// a running client, the player routes the objects of every desktop-share
// session here. Recorded frames and encoded video are decoded by a decoder
// of the manager's own and shown to one viewer window; while a recorded
// share plays (from its session's begin to its end or a reset) a playback
// desktop capturer takes the place of the local provider's capture device
// and the local user is declared sharer, so that the played-back desktop is
// shared into the live room like a captured screen.
//
// The provider is always the screen-share module's current one: the module
// (ScreenSharePlaybackHost) lends it the capturer and keeps lending it to a
// provider that replaces it, and takes it back on ReturnCaptureDevice.
//
// Threads: every operation on the player's thread; the decoder and the
// capturer work on threads of their own. Made by the screen-share module,
// which outlives it.
#ifndef MEETING_CONFERENCE_CLIENT_SCREENSHARE_SCREEN_SHARED_PLAYBACK_H_
#define MEETING_CONFERENCE_CLIENT_SCREENSHARE_SCREEN_SHARED_PLAYBACK_H_

#include <cstdint>
#include <memory>
#include <string>

#include "base/callback.h"
#include "base/sequence_checker.h"
#include "base/time.h"
#include "meeting/conference/play/play_track_interfaces.h"
#include "meeting/screenshare/core/decode_interface.h"
#include "meeting/screenshare/core/playback_desktop_capture.h"

namespace conf {

// What the track needs of the screen-share module.
class ScreenSharePlaybackHost {
 public:
  // The capture device of the module's current provider (may be null).
  virtual vv::DesktopCaptureInterface* CurrentCaptureDevice() = 0;
  // `device` captures for the current provider, and for any provider that
  // replaces it, until ReturnCaptureDevice gives the provider its own; it
  // is asked for its image again whenever the share wants a whole picture.
  virtual void LendCaptureDevice(ss::PlaybackCaptureInterface* device) = 0;
  virtual void ReturnCaptureDevice() = 0;

 protected:
  virtual ~ScreenSharePlaybackHost() = default;
};

class ScreenSharedPlayback : public play::IDesktopSharedTrackManager {
 public:
  // The business module's start and stop of the local screen share.
  struct LocalShare {
    base::RepeatingClosure start;
    base::RepeatingClosure stop;
  };

  ScreenSharedPlayback(LocalShare local_share,
                       ScreenSharePlaybackHost* host,
                       std::unique_ptr<ss::DecodeInterface> decoder);
  ScreenSharedPlayback(const ScreenSharedPlayback&) = delete;
  ScreenSharedPlayback& operator=(const ScreenSharedPlayback&) = delete;
  // Gives a lent device back first.
  ~ScreenSharedPlayback() override;

  // play::ITrackManager:
  bool SetPlayController(play::IPlayController* controller) override;
  void ResetPlayController() override;
  // A begin while a share plays does nothing.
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
  // Asks for more first; a payload under 4 bytes, of kind 0xFFFFFFFF or
  // with a frame that does not parse does nothing else.
  void OnSessionData(uint32_t session_id,
                     int32_t kind,
                     int32_t sub_flag,
                     const uint8_t* data,
                     uint32_t length,
                     uint8_t key) override;

  // play::IDesktopSharedTrack:
  bool Attach(int32_t value, ss::DecoderObserver* viewer) override;
  void Detach(int32_t value) override;

  bool playing() const { return capturer_ != nullptr; }

 private:
  // The capturer leaves the provider and goes.
  void EndPlaying();

  const LocalShare local_share_;
  ScreenSharePlaybackHost* const host_;
  const std::unique_ptr<ss::DecodeInterface> decoder_;
  std::unique_ptr<ss::PlaybackDesktopCapturer> capturer_;
  ss::DecoderObserver* viewer_ = nullptr;
  base::TimeTicks last_warning_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_SCREENSHARE_SCREEN_SHARED_PLAYBACK_H_
