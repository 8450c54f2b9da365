// conf::MediaPlayModule: the media play slot of the engine's hub. It owns at
// most one media player, forwards the engine facade's playback controls to
// it, hands the player's picture to the video slot as an external camera and
// its sound to the voice slot as a voice source when the player reports
// them, and passes the player's events (without its id) to the observer of
// the open. It sends nothing to the servers itself.
//
// UI thread only: the player is made there and posts its events there.
#ifndef MEETING_CONFERENCE_CLIENT_MEDIAPLAY_MEDIA_PLAY_MODULE_H_
#define MEETING_CONFERENCE_CLIENT_MEDIAPLAY_MEDIA_PLAY_MODULE_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/callback.h"
#include "base/time.h"
#include "core/vv/include/media_play_interface.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/common/engine/hub_module.h"

namespace conf {

class SharedData;

// Where the played picture and sound go: the video and voice slots.
class MediaPlayTargets {
 public:
  virtual ~MediaPlayTargets() = default;
  virtual void AddExternalVideoDevice(
      vv::ExternalVideoDeviceInterface* device) = 0;
  virtual void RemoveExternalVideoDevice(
      vv::ExternalVideoDeviceInterface* device) = 0;
  virtual void StartLocalVoice(vv::ExternalAudioDeviceInterface* device) = 0;
  virtual void StopLocalVoice(vv::ExternalAudioDeviceInterface* device) = 0;
};

// The hub's video and voice slots as targets.
std::unique_ptr<MediaPlayTargets> CreateHubMediaPlayTargets(SharedData* hub);

class MediaPlayModule : public HubModule,
                        public MediaPlayer,
                        public vv::MediaPlayInterface::Observer {
 public:
  using PlayerFactory =
      base::RepeatingCallback<std::unique_ptr<vv::MediaPlayInterface>(bool)>;

  // `factory` makes the players (vv::CreateMediaPlayer by default).
  explicit MediaPlayModule(std::unique_ptr<MediaPlayTargets> targets,
                           PlayerFactory factory = PlayerFactory());
  MediaPlayModule(const MediaPlayModule&) = delete;
  MediaPlayModule& operator=(const MediaPlayModule&) = delete;
  // Closes: the devices go back to the video and voice slots first.
  ~MediaPlayModule() override;

  // The player of the open, or null.
  vv::MediaPlayInterface* player() const { return player_.get(); }

  // HubModule.
  MediaPlayer* media_player_interface() override { return this; }

  // MediaPlayer.
  int32_t Release() override { return 0; }
  int32_t OpenUri(const std::string& uri,
                  const std::string& user,
                  const std::string& password,
                  uint16_t device_id,
                  int32_t first,
                  int32_t second,
                  int32_t third) override;
  int32_t OpenFile(const std::string& path,
                   uint16_t device_id,
                   int32_t value) override;
  int32_t OpenUri(const std::string& address,
                  const std::string& user,
                  const std::string& password,
                  MediaPlayer::Observer* observer,
                  const base::TimeDelta* buffering,
                  const base::TimeDelta* position_interval,
                  const base::TimeDelta* open_timeout) override;
  int32_t OpenFile(const std::string& path,
                   MediaPlayer::Observer* observer,
                   const base::TimeDelta* position_interval) override;
  int32_t Close() override;
  int32_t Pause(bool pause) override;
  int32_t SetVolume(double volume) override;
  int32_t GetState() override;
  double GetVolume() override;
  int64_t GetPosition() override;
  int32_t Seek(int64_t position) override;
  int64_t GetDuration() override;

  // vv::MediaPlayInterface::Observer: the player's video and audio
  // "available" events are the module's ready events.
  void OnOpened(uint16_t id, int32_t result) override;
  void OnError(uint16_t id, int32_t error) override;
  void OnVideoAvailable(uint16_t id) override;
  void OnAudioAvailable(uint16_t id) override;
  void OnDurationChanged(uint16_t id, int64_t duration) override;
  void OnPositionChanged(uint16_t id, int64_t position) override;
  void OnEnded(uint16_t id) override;

 private:
  int32_t Open(bool recording,
               const std::function<int32_t(vv::MediaPlayInterface*)>& open,
               MediaPlayer::Observer* observer);

  const std::unique_ptr<MediaPlayTargets> targets_;
  const PlayerFactory factory_;
  MediaPlayer::Observer* observer_ = nullptr;
  std::unique_ptr<vv::MediaPlayInterface> player_;
};

// The assembled program's factory of the media play slot.
HubModuleFactory MediaPlayHubModuleFactory();

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_MEDIAPLAY_MEDIA_PLAY_MODULE_H_
