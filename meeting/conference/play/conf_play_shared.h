// play::PlayShared: what playback keeps once per process, and the way every
// part of playback reaches its siblings: the play controller finds the track
// manager of a kind here, the video and voice managers the media engine.
//
// One instance at a time: construction registers it, destruction clears
// the registration. Readers take the instance without testing for it.
//
// Init starts playback's parts together: the local download centre's
// thread, the download manager on the remote centre, the play centre
// manager's threads and the five track managers bound to its controller
// (the factory's, or the player's own over a media engine started here).
// Uninit undoes it; the play network engine lives from the first
// InitNetwork to the next Uninit.
//
// Threads: made, initialised, bound and destroyed on the thread that starts
// playback (the UI thread in the conference), with no lock of its own; the
// readers run on the play and dispatch threads while it exists, and the
// managers are replaced only while nothing plays.
#ifndef MEETING_CONFERENCE_PLAY_CONF_PLAY_SHARED_H_
#define MEETING_CONFERENCE_PLAY_CONF_PLAY_SHARED_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "core/aio/engine_options.h"
#include "meeting/conference/play/conf_play_shared_parts.h"
#include "meeting/conference/play/play_engine_interfaces.h"
#include "meeting/conference/play/play_track_interfaces.h"

namespace common {
class AioEngineHandle;
}  // namespace common

namespace vv {
class MediaEngine;
class VideoEngineInterface;
class VoiceEngineInterface;
class VVEngineInterface;
}  // namespace vv

namespace play {

class IPlayDownloadCenter;
class LocalDownloadCenter;
class PlayDownloadManager;
class RemoteDownloadCenter;

class PlayShared {
 public:
  // The parts made above this library; without them (as some tests use the
  // record) Init refuses.
  struct Parts {
    Parts();
    Parts(Parts&&);
    ~Parts();
    std::unique_ptr<PlayCenterManagerInterface> play_center;
    std::unique_ptr<RepairCenterManagerInterface> repair_center;
    // Starts the media engine of the player's own managers; unset: the
    // process's (vv::MediaEngine::Start).
    std::function<std::unique_ptr<vv::MediaEngine>()> start_media_engine;
    // The player's own factory, used by an Init without one.
    std::function<std::unique_ptr<ITrackManagerFactory>()> make_player_factory;
  };

  PlayShared();
  explicit PlayShared(Parts parts);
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

  // Already initialised: true, and `factory` is destroyed. Null: the
  // player's own managers over a media engine started here. False when a
  // manager is not made or refuses the controller, or when a failed Init
  // left the download manager bound; nothing is undone then.
  bool Init(std::unique_ptr<ITrackManagerFactory> factory);
  void Uninit();
  // Starts the play network engine with the remote centre as its service 0;
  // true at once when it runs.
  bool InitNetwork();
  bool network_running() const { return network_ != nullptr; }
  // Stored, and handed to the running engine.
  void SetProxy(const PlayProxyOptions& options);
  const common::ProxyOptions& proxy() const { return proxy_; }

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
  IPlayDownloadCenter* remote_download_center_face() const;
  PlayCenterManagerInterface* play_center_manager() const {
    return parts_.play_center.get();
  }
  RepairCenterManagerInterface* repair_center_manager() const {
    return parts_.repair_center.get();
  }
  PlayDownloadManager* download_manager() const {
    return download_manager_.get();
  }
  ITrackManagerFactory* factory() const { return factory_.get(); }
  // Null when playback runs with a factory of its caller.
  vv::VVEngineInterface* media_engine() const {
    return own_media_engine_ ? own_media_engine_.get() : media_engine_;
  }
  void set_media_engine(vv::VVEngineInterface* engine) {
    media_engine_ = engine;
  }

  // The player's own video and voice managers make their engines here, over
  // the root of media_engine() (the one Init started, else the one set);
  // null without one. A video maker set in its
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
  // Makes and binds the five managers with the factory's, at Init.
  bool BindFactoryManagers();
  void StopMediaEngine();

  bool initialised_ = false;
  common::ProxyOptions proxy_;
  std::unique_ptr<ITrackManagerFactory> factory_;
  std::unique_ptr<common::AioEngineHandle> network_;
  std::unique_ptr<vv::MediaEngine> media_engine_starter_;
  std::unique_ptr<vv::VVEngineInterface> own_media_engine_;
  uint8_t option_flag_ = 0;
  int32_t option_value_ = 0;
  vv::VVEngineInterface* media_engine_ = nullptr;
  VideoEngineMaker video_engine_maker_;
  const std::unique_ptr<LocalDownloadCenter> local_download_center_;
  const std::unique_ptr<RemoteDownloadCenter> remote_download_center_;
  Parts parts_;
  const std::unique_ptr<PlayDownloadManager> download_manager_;
  std::unique_ptr<IBusinessTrackManager> business_;
  std::unique_ptr<IDesktopSharedTrackManager> desktop_shared_;
  std::unique_ptr<IWhiteboardTrackManager> whiteboard_;
  std::unique_ptr<IVideoTrackManager> video_;
  std::unique_ptr<IVoiceTrackManager> voice_;
};

}  // namespace play

#endif  // MEETING_CONFERENCE_PLAY_CONF_PLAY_SHARED_H_
