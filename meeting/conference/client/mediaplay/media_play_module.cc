#include "meeting/conference/client/mediaplay/media_play_module.h"

#include <functional>
#include <utility>

#include "base/bind.h"
#include "meeting/conference/common/engine/shared_data.h"

namespace conf {

namespace {

base::TimeDelta SpanOf(const base::TimeDelta* span) {
  return span ? *span : base::TimeDelta();
}

base::TimeDelta Milliseconds(int32_t ms) {
  return base::TimeDelta::FromMilliseconds(ms);
}

class HubTargets : public MediaPlayTargets {
 public:
  explicit HubTargets(SharedData* hub) : hub_(hub) {}
  void AddExternalVideoDevice(
      vv::ExternalVideoDeviceInterface* device) override {
    if (HubModule* video = Slot(HubModuleKind::kVideo))
      video->AddExternalCamera(device);
  }
  void RemoveExternalVideoDevice(
      vv::ExternalVideoDeviceInterface* device) override {
    if (HubModule* video = Slot(HubModuleKind::kVideo))
      video->RemoveExternalCamera(device);
  }
  void StartLocalVoice(vv::ExternalAudioDeviceInterface* device) override {
    if (HubModule* voice = Slot(HubModuleKind::kVoice))
      voice->AddVoiceSource(device);
  }
  void StopLocalVoice(vv::ExternalAudioDeviceInterface* device) override {
    if (HubModule* voice = Slot(HubModuleKind::kVoice))
      voice->RemoveVoiceSource(device);
  }

 private:
  HubModule* Slot(HubModuleKind kind) {
    return hub_ ? hub_->module(kind) : nullptr;
  }
  SharedData* const hub_;
};

}  // namespace

std::unique_ptr<MediaPlayTargets> CreateHubMediaPlayTargets(SharedData* hub) {
  return std::make_unique<HubTargets>(hub);
}

MediaPlayModule::MediaPlayModule(std::unique_ptr<MediaPlayTargets> targets,
                                 PlayerFactory factory)
    : targets_(std::move(targets)),
      factory_(factory ? std::move(factory)
                       : base::BindRepeating(&vv::CreateMediaPlayer)) {}

MediaPlayModule::~MediaPlayModule() {
  Close();
}

int32_t MediaPlayModule::Open(
    bool recording,
    const std::function<int32_t(vv::MediaPlayInterface*)>& open,
    MediaPlayer::Observer* observer) {
  if (player_)
    return -1;
  observer_ = observer;
  player_ = factory_.Run(recording);
  if (!player_)
    return -1;
  // A failed open keeps the player: every open is refused until Close.
  return open(player_.get());
}

int32_t MediaPlayModule::OpenUri(const std::string& uri,
                                 const std::string& user,
                                 const std::string& password,
                                 uint16_t device_id,
                                 int32_t first,
                                 int32_t second,
                                 int32_t third) {
  return Open(
      device_id != 0,
      [&](vv::MediaPlayInterface* player) {
        return player->OpenUri(uri, user, password, this, Milliseconds(first),
                               Milliseconds(second), Milliseconds(third));
      },
      nullptr);
}

int32_t MediaPlayModule::OpenFile(const std::string& path,
                                  uint16_t device_id,
                                  int32_t value) {
  return Open(
      device_id != 0,
      [&](vv::MediaPlayInterface* player) {
        return player->OpenFile(path, this, Milliseconds(value));
      },
      nullptr);
}

int32_t MediaPlayModule::OpenUri(const std::string& address,
                                 const std::string& user,
                                 const std::string& password,
                                 MediaPlayer::Observer* observer,
                                 const base::TimeDelta* buffering,
                                 const base::TimeDelta* position_interval,
                                 const base::TimeDelta* open_timeout) {
  return Open(
      false,
      [&](vv::MediaPlayInterface* player) {
        return player->OpenUri(address, user, password, this, SpanOf(buffering),
                               SpanOf(position_interval), SpanOf(open_timeout));
      },
      observer);
}

int32_t MediaPlayModule::OpenFile(const std::string& path,
                                  MediaPlayer::Observer* observer,
                                  const base::TimeDelta* position_interval) {
  return Open(
      false,
      [&](vv::MediaPlayInterface* player) {
        return player->OpenFile(path, this, SpanOf(position_interval));
      },
      observer);
}

int32_t MediaPlayModule::Close() {
  if (!player_)
    return -1;
  // Whether or not they were added: removing an absent device does nothing.
  targets_->RemoveExternalVideoDevice(player_.get());
  targets_->StopLocalVoice(player_.get());
  player_.reset();
  observer_ = nullptr;
  return 0;
}

int32_t MediaPlayModule::Pause(bool pause) {
  return player_ ? player_->Pause(pause) : -1;
}

int32_t MediaPlayModule::SetVolume(double volume) {
  if (player_)
    static_cast<vv::ExternalAudioDeviceInterface*>(player_.get())
        ->SetVolume(volume);
  return 0;
}

int32_t MediaPlayModule::GetState() {
  return player_ ? player_->GetState() : -1;
}

double MediaPlayModule::GetVolume() {
  return player_ ? static_cast<vv::ExternalAudioDeviceInterface*>(player_.get())
                       ->GetVolume()
                 : 0.0;
}

int64_t MediaPlayModule::GetPosition() {
  return player_ ? player_->GetPosition() : 0;
}

int32_t MediaPlayModule::Seek(int64_t position) {
  return player_ ? player_->Seek(position) : -1;
}

int64_t MediaPlayModule::GetDuration() {
  return player_ ? player_->GetDuration() : 0;
}

void MediaPlayModule::OnOpened(uint16_t /*id*/, int32_t result) {
  if (observer_)
    observer_->OnOpened(result);
}

void MediaPlayModule::OnError(uint16_t /*id*/, int32_t error) {
  if (observer_)
    observer_->OnError(error);
}

void MediaPlayModule::OnVideoAvailable(uint16_t /*id*/) {
  if (player_)
    targets_->AddExternalVideoDevice(player_.get());
}

void MediaPlayModule::OnAudioAvailable(uint16_t /*id*/) {
  if (player_)
    targets_->StartLocalVoice(player_.get());
}

void MediaPlayModule::OnDurationChanged(uint16_t /*id*/, int64_t duration) {
  if (observer_)
    observer_->OnDurationChanged(duration);
}

void MediaPlayModule::OnPositionChanged(uint16_t /*id*/, int64_t position) {
  if (observer_)
    observer_->OnPositionChanged(position);
}

void MediaPlayModule::OnEnded(uint16_t /*id*/) {
  if (observer_)
    observer_->OnEnded();
}

HubModuleFactory MediaPlayHubModuleFactory() {
  return base::BindRepeating([](SharedData* hub) -> std::unique_ptr<HubModule> {
    return std::make_unique<MediaPlayModule>(CreateHubMediaPlayTargets(hub));
  });
}

}  // namespace conf
