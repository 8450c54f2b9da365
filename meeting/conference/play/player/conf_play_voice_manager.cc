#include "meeting/conference/play/player/conf_play_voice_manager.h"

#include <utility>

#include "core/vv/voice/audio_receiver.h"
#include "core/vv/voice/audio_stream_input_device.h"
#include "core/vv/voice/voice_engine.h"
#include "meeting/conference/client/common/engine_packet.h"
#include "meeting/conference/common/data_module/data_server_commands.h"
#include "meeting/conference/common/media_data/voice_bundler.h"
#include "meeting/conference/play/conf_play_shared.h"

namespace play {
namespace {

constexpr int kVoiceFailure = -2000;
constexpr size_t kVoiceBuckets = 8;
constexpr uint16_t kLastAudioType = 15;

}  // namespace

struct PlayVoiceManager::Session {
  // Destroyed in reverse: the subscription before the device it plays.
  bool muted = false;
  uint32_t id = 0;
  std::string first_name;
  std::unique_ptr<vv::AudioStreamInputDevice> device;
  std::unique_ptr<vv::AudioReceiverInterface::Subscription> subscription;
};

PlayVoiceManager::PlayVoiceManager()
    : sessions_(kVoiceBuckets), names_(kVoiceBuckets) {
  sessions_.max_load_factor(1.0f);
  names_.max_load_factor(1.0f);
}

PlayVoiceManager::~PlayVoiceManager() {
  base::AutoLock lock(lock_);
  DestroyAllSessions();
  receiver_.reset();
  engine_.reset();
}

bool PlayVoiceManager::SetPlayController(IPlayController* controller) {
  base::AutoLock lock(lock_);
  if (engine_)
    return true;
  PlayShared* shared = PlayShared::GetInstance();
  std::unique_ptr<vv::VoiceEngineInterface> engine =
      shared ? shared->CreateVoiceEngine() : nullptr;
  if (!engine)
    return false;
  receiver_ = engine->CreateAudioReceiver();
  engine_ = std::move(engine);
  ITrackManager::SetPlayController(controller);
  return true;
}

void PlayVoiceManager::ResetPlayController() {
  ITrackManager::ResetPlayController();
  base::AutoLock lock(lock_);
  if (!engine_)
    return;
  DestroyAllSessions();
  receiver_.reset();
  engine_.reset();
}

int PlayVoiceManager::AddTrack(ITrackObserver* observer) {
  if (observer && !observers_.HasObserver(observer))
    observers_.AddObserver(observer);
  return 0;
}

int PlayVoiceManager::RemoveTrack(ITrackObserver* observer) {
  observers_.RemoveObserver(observer);
  return 0;
}

int PlayVoiceManager::OnSessionBegin(uint32_t session_id,
                                     int32_t kind,
                                     int32_t sub_flag,
                                     const std::string& first_name,
                                     const std::string& second_name) {
  {
    base::AutoLock lock(lock_);
    NeedMoreData(session_id, kind);
    if (!engine_ || !receiver_ || sessions_.count(session_id) ||
        names_.count(first_name)) {
      return kVoiceFailure;
    }
    auto session = std::make_unique<Session>();
    session->id = session_id;
    session->first_name = first_name;
    session->device = std::make_unique<vv::AudioStreamInputDevice>(
        static_cast<uint16_t>(0), /*playback=*/true, /*recording=*/false);
    session->subscription =
        receiver_->StartExternalDevice(session->device.get());
    names_.emplace(first_name, session.get());
    sessions_.emplace(session_id, std::move(session));
  }
  for (ITrackObserver& observer : observers_)
    observer.OnTrackBegin(session_id, kind, sub_flag, first_name, second_name);
  return 0;
}

void PlayVoiceManager::OnSessionEnd(uint32_t session_id,
                                    int32_t kind,
                                    int32_t sub_flag) {
  {
    base::AutoLock lock(lock_);
    auto found = sessions_.find(session_id);
    if (found == sessions_.end())
      return;
    names_.erase(found->second->first_name);
    found->second->subscription.reset();
    sessions_.erase(found);
  }
  for (ITrackObserver& observer : observers_)
    observer.OnTrackEnd(session_id, kind, sub_flag);
}

void PlayVoiceManager::Reset() {
  std::vector<uint32_t> ended;
  {
    base::AutoLock lock(lock_);
    for (const auto& entry : sessions_)
      ended.push_back(entry.first);
    DestroyAllSessions();
  }
  for (uint32_t id : ended) {
    for (ITrackObserver& observer : observers_)
      observer.OnTrackEnd(id, kKindVoice, -1);
  }
}

void PlayVoiceManager::OnSessionData(uint32_t session_id,
                                     int32_t /*kind*/,
                                     int32_t /*sub_flag*/,
                                     const uint8_t* data,
                                     uint32_t length,
                                     uint8_t /*key*/) {
  NeedMoreData(session_id, kKindVoice);
  if (!data || length < 4)
    return;
  base::AutoLock lock(lock_);
  if (!engine_ || mute_all_)
    return;
  const auto found = sessions_.find(session_id);
  if (found == sessions_.end() || found->second->muted)
    return;
  uint16_t audio_type = 0;
  uint16_t total = 0;
  conf::ReadRecordWord(data, length, &audio_type, &total);
  if (audio_type > kLastAudioType)
    return;
  const uint8_t* payload = nullptr;
  size_t payload_length = 0;
  conf::ReadRecordPayload(data, length, &payload, &payload_length);
  // A cut frame list gives nothing at all.
  const base::circular_deque<conf::MediaPacket> frames =
      conf::SplitVoiceBundle(payload, payload_length, total);
  for (const conf::MediaPacket& frame : frames)
    found->second->device->Push(audio_type, conf::ToEnginePacket(frame));
}

int PlayVoiceManager::StartAudioMonitor(
    vv::AudioMonitorInterface::Client* client,
    const base::TimeDelta& interval) {
  base::AutoLock lock(lock_);
  if (!engine_)
    return kVoiceFailure;
  engine_->GetAudioMonitor()->Start(client, interval);
  return 0;
}

int PlayVoiceManager::StopAudioMonitor() {
  base::AutoLock lock(lock_);
  if (!engine_)
    return kVoiceFailure;
  engine_->GetAudioMonitor()->Stop();
  return 0;
}

int PlayVoiceManager::SetVolume(double volume) {
  base::AutoLock lock(lock_);
  if (!engine_)
    return kVoiceFailure;
  return engine_->GetAudioDeviceModule()->SetPlayoutVolume(volume) == 0
             ? 0
             : kVoiceFailure;
}

int PlayVoiceManager::GetVolume(double* volume) {
  base::AutoLock lock(lock_);
  if (!engine_ || !volume)
    return kVoiceFailure;
  return engine_->GetAudioDeviceModule()->GetPlayoutVolume(volume) == 0
             ? 0
             : kVoiceFailure;
}

int PlayVoiceManager::SetSessionFlag(uint32_t session_id, bool mute) {
  base::AutoLock lock(lock_);
  const auto found = sessions_.find(session_id);
  if (found == sessions_.end())
    return kVoiceFailure;
  found->second->muted = mute;
  return 0;
}

int PlayVoiceManager::SetNamedSessionFlag(const std::string& first_name,
                                          bool mute) {
  base::AutoLock lock(lock_);
  const auto found = names_.find(first_name);
  if (found == names_.end())
    return kVoiceFailure;
  found->second->muted = mute;
  return 0;
}

int PlayVoiceManager::SetAllSessionsFlag(bool mute) {
  base::AutoLock lock(lock_);
  mute_all_ = mute;
  return 0;
}

int PlayVoiceManager::GetSessionFlag(uint32_t session_id, bool* mute) {
  base::AutoLock lock(lock_);
  const auto found = sessions_.find(session_id);
  if (found == sessions_.end() || !mute)
    return kVoiceFailure;
  *mute = found->second->muted;
  return 0;
}

int PlayVoiceManager::GetNamedSessionFlag(const std::string& first_name,
                                          bool* mute) {
  base::AutoLock lock(lock_);
  const auto found = names_.find(first_name);
  if (found == names_.end() || !mute)
    return kVoiceFailure;
  *mute = found->second->muted;
  return 0;
}

int PlayVoiceManager::GetAllSessionsFlag(bool* mute) {
  base::AutoLock lock(lock_);
  if (mute)
    *mute = mute_all_;
  return 0;
}

void PlayVoiceManager::SetPlayFilter(const std::vector<std::string>&) {}

void PlayVoiceManager::DestroyAllSessions() {
  for (auto& entry : sessions_)
    entry.second->subscription.reset();
  names_.clear();
  names_.rehash(kVoiceBuckets);
  sessions_.clear();
  sessions_.rehash(kVoiceBuckets);
}

}  // namespace play
