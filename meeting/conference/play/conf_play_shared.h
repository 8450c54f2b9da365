// play::PlayShared: what playback keeps once per process, and the way every
// part of playback reaches its siblings: the play controller finds the track
// manager of a kind here, the video and voice managers the media engine.
//
// One instance at a time: construction registers it, destruction clears
// the registration. Readers take the instance without testing for it.
//
// Threads: made, bound and destroyed on the thread that starts playback;
// the readers run on the play and dispatch threads while it exists, and the
// managers are replaced only while nothing plays.
#ifndef MEETING_CONFERENCE_PLAY_CONF_PLAY_SHARED_H_
#define MEETING_CONFERENCE_PLAY_CONF_PLAY_SHARED_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "meeting/conference/play/play_engine_interfaces.h"
#include "meeting/conference/play/play_track_interfaces.h"

namespace vv {
class VideoEngineInterface;
class VoiceEngineInterface;
class VVEngineInterface;
}  // namespace vv

namespace play {

class LocalDownloadCenter;
class RemoteDownloadCenter;

class PlayShared {
 public:
  PlayShared();
  PlayShared(const PlayShared&) = delete;
  PlayShared& operator=(const PlayShared&) = delete;
  ~PlayShared();

  // The registered instance; null outside its lifetime.
  static PlayShared* GetInstance();

  // Makes the five managers through `factory`, in the order business,
  // desktop share, whiteboard, video, voice, each in place of the previous
  // one, and attaches `controller` to each. False when a manager is not
  // made or refuses the controller; the managers made so far stay.
  bool CreateTrackManagers(ITrackManagerFactory& factory,
                           IPlayController* controller);
  // Destroys the managers, voice first and business last.
  void DestroyTrackManagers();

  bool initialised() const { return initialised_; }
  uint8_t option_flag() const { return option_flag_; }
  int32_t option_value() const { return option_value_; }
  void SetOption(uint8_t flag, int32_t value) {
    option_flag_ = flag;
    option_value_ = value;
  }

  LocalDownloadCenter* local_download_center() const {
    return local_download_center_.get();
  }
  // Serves nothing until it is registered with a network engine.
  RemoteDownloadCenter* remote_download_center() const {
    return remote_download_center_.get();
  }
  // Null when playback runs with a factory of its caller.
  vv::VVEngineInterface* media_engine() const { return media_engine_; }
  void set_media_engine(vv::VVEngineInterface* engine) {
    media_engine_ = engine;
  }

  // The player's own video and voice managers make their engines here, over
  // the media engine's root; null without one. A video maker set in its
  // place (a test's) is used instead.
  using VideoEngineMaker =
      std::function<std::unique_ptr<vv::VideoEngineInterface>()>;
  std::unique_ptr<vv::VideoEngineInterface> CreateVideoEngine() const;
  std::unique_ptr<vv::VoiceEngineInterface> CreateVoiceEngine() const;
  void set_video_engine_maker(VideoEngineMaker maker) {
    video_engine_maker_ = std::move(maker);
  }

  IBusinessTrackManager* business_track_manager() const {
    return business_.get();
  }
  IDesktopSharedTrackManager* desktop_shared_track_manager() const {
    return desktop_shared_.get();
  }
  IWhiteboardTrackManager* whiteboard_track_manager() const {
    return whiteboard_.get();
  }
  IVideoTrackManager* video_track_manager() const { return video_.get(); }
  IVoiceTrackManager* voice_track_manager() const { return voice_.get(); }

 private:
  bool initialised_ = false;
  uint8_t option_flag_ = 0;
  int32_t option_value_ = 0;
  vv::VVEngineInterface* media_engine_ = nullptr;
  VideoEngineMaker video_engine_maker_;
  const std::unique_ptr<LocalDownloadCenter> local_download_center_;
  const std::unique_ptr<RemoteDownloadCenter> remote_download_center_;
  std::unique_ptr<IBusinessTrackManager> business_;
  std::unique_ptr<IDesktopSharedTrackManager> desktop_shared_;
  std::unique_ptr<IWhiteboardTrackManager> whiteboard_;
  std::unique_ptr<IVideoTrackManager> video_;
  std::unique_ptr<IVoiceTrackManager> voice_;
};

}  // namespace play

#endif  // MEETING_CONFERENCE_PLAY_CONF_PLAY_SHARED_H_
