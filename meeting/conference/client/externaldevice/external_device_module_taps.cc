// The engine client's taps on the conference's media: each unit is handed,
// on the media thread that delivers it, to the client's media callback
// with the client's two values.
#include <algorithm>
#include <utility>

#include "base/bind.h"
#include "meeting/conference/client/externaldevice/conference_media.h"
#include "meeting/conference/client/externaldevice/external_device_module.h"

namespace conf {

namespace {

const uint8_t* Bytes(const scoped_refptr<base::RefCountedMemory>& memory) {
  return memory ? memory->front() : nullptr;
}
size_t Size(const scoped_refptr<base::RefCountedMemory>& memory) {
  return memory ? memory->size() : 0;
}

}  // namespace

ExternalDeviceCallbacks ExternalDeviceModule::MediaCallbacks() {
  base::AutoLock hold(lock_c_);
  return media_callbacks_;
}

MediaTapEntry* ExternalDeviceModule::FindVideoTap(bool local,
                                                  bool raw,
                                                  const std::string& account,
                                                  uint32_t video_id) {
  for (const auto& tap : video_taps_) {
    if (tap->is_local == local && tap->raw == raw &&
        tap->video_id == video_id && (local || tap->account == account)) {
      return tap.get();
    }
  }
  return nullptr;
}

MediaTapEntry* ExternalDeviceModule::FindVoiceTap(bool local,
                                                  bool raw,
                                                  const std::string& account) {
  for (const auto& tap : voice_taps_) {
    if (tap->is_local == local && tap->raw == raw &&
        (local || tap->account == account)) {
      return tap.get();
    }
  }
  return nullptr;
}

int32_t ExternalDeviceModule::AddVideoTap(bool local,
                                          bool raw,
                                          const std::string& account,
                                          uint32_t video_id,
                                          int32_t ctx_a,
                                          int32_t ctx_b) {
  base::AutoLock hold(lock_a_);
  if (!media_)
    return -1;
  auto tap = std::make_unique<MediaTapEntry>();
  if (local) {
    const MediaAttendee own = media_->GetOwnAttendee();
    tap->account = own.account.empty() ? own_account_ : own.account;
  } else {
    std::optional<MediaAttendee> attendee = media_->FindAttendee(account);
    if (!attendee)
      return -1;
    tap->account = attendee->account;
  }
  if (FindVideoTap(local, raw, tap->account, video_id))
    return -1;
  tap->video_id = video_id;
  tap->is_local = local;
  tap->raw = raw;
  auto self = base::Unretained(this);
  if (!raw) {
    if (local) {
      tap->video.local = base::BindRepeating(
          [](ExternalDeviceModule* module, int32_t a, int32_t b,
             uint32_t video_id, const MediaStream& frame) {
            ExternalDeviceCallbacks callbacks = module->MediaCallbacks();
            if (callbacks.local_video_encoded) {
              callbacks.local_video_encoded.Run(video_id, Bytes(frame.payload),
                                                Size(frame.payload),
                                                frame.key_frame ? 1 : 0, a, b);
            }
          },
          self, ctx_a, ctx_b);
      media_->AddLocalVideoObserver(video_id, &tap->video);
    } else {
      tap->video.remote = base::BindRepeating(
          [](ExternalDeviceModule* module, int32_t a, int32_t b,
             const std::string& account, uint32_t video_id,
             const MediaStream& frame) {
            ExternalDeviceCallbacks callbacks = module->MediaCallbacks();
            if (callbacks.remote_video_encoded) {
              callbacks.remote_video_encoded.Run(
                  account, video_id, Bytes(frame.payload), Size(frame.payload),
                  frame.key_frame ? 1 : 0, a, b);
            }
          },
          self, ctx_a, ctx_b);
      media_->AddRemoteVideoObserver(account, video_id, &tap->video);
    }
  }
  // Decoded pictures: the video module delivers none, so the tap is only
  // kept.
  video_taps_.push_back(std::move(tap));
  return 0;
}

int32_t ExternalDeviceModule::RemoveVideoTap(bool local,
                                             bool raw,
                                             const std::string& account,
                                             uint32_t video_id) {
  base::AutoLock hold(lock_a_);
  MediaTapEntry* tap = FindVideoTap(local, raw, account, video_id);
  if (!tap)
    return -1;
  WithdrawTap(tap, true);
  std::erase_if(video_taps_,
                [tap](const auto& each) { return each.get() == tap; });
  return 0;
}

int32_t ExternalDeviceModule::AddVoiceTap(bool local,
                                          bool raw,
                                          const std::string& account,
                                          int32_t ctx_a,
                                          int32_t ctx_b) {
  base::AutoLock hold(lock_a_);
  if (!media_)
    return -1;
  auto tap = std::make_unique<MediaTapEntry>();
  if (local) {
    const MediaAttendee own = media_->GetOwnAttendee();
    tap->account = own.account.empty() ? own_account_ : own.account;
  } else {
    std::optional<MediaAttendee> attendee = media_->FindAttendee(account);
    if (!attendee)
      return -1;
    tap->account = attendee->account;
  }
  if (FindVoiceTap(local, raw, tap->account))
    return -1;
  tap->is_local = local;
  tap->raw = raw;
  auto self = base::Unretained(this);
  if (raw && local) {
    tap->pcm.local = base::BindRepeating(
        [](ExternalDeviceModule* module, int32_t a, int32_t b,
           const VoiceAudioFrame& frame) {
          ExternalDeviceCallbacks callbacks = module->MediaCallbacks();
          if (callbacks.local_voice_pcm) {
            callbacks.local_voice_pcm.Run(Bytes(frame.samples),
                                          Size(frame.samples), a, b);
          }
        },
        self, ctx_a, ctx_b);
    media_->AddLocalPcmObserver(&tap->pcm);
  } else if (raw) {
    tap->pcm.remote = base::BindRepeating(
        [](ExternalDeviceModule* module, int32_t a, int32_t b,
           const std::string& account, const VoiceAudioFrame& frame) {
          ExternalDeviceCallbacks callbacks = module->MediaCallbacks();
          if (callbacks.remote_voice_pcm) {
            callbacks.remote_voice_pcm.Run(account, Bytes(frame.samples),
                                           Size(frame.samples), a, b);
          }
        },
        self, ctx_a, ctx_b);
    media_->AddRemotePcmObserver(account, &tap->pcm);
  } else if (local) {
    tap->voice.local = base::BindRepeating(
        [](ExternalDeviceModule* module, int32_t a, int32_t b,
           const VoiceEncodedPacket& packet) {
          ExternalDeviceCallbacks callbacks = module->MediaCallbacks();
          if (callbacks.local_voice_encoded) {
            callbacks.local_voice_encoded.Run(Bytes(packet.data),
                                              Size(packet.data),
                                              packet.packet_time, a, b);
          }
        },
        self, ctx_a, ctx_b);
    media_->AddLocalVoiceObserver(&tap->voice);
  } else {
    tap->voice.remote = base::BindRepeating(
        [](ExternalDeviceModule* module, int32_t a, int32_t b,
           const std::string& account, const VoiceEncodedPacket& packet) {
          ExternalDeviceCallbacks callbacks = module->MediaCallbacks();
          if (callbacks.remote_voice_encoded) {
            callbacks.remote_voice_encoded.Run(account, Bytes(packet.data),
                                               Size(packet.data),
                                               packet.packet_time, a, b);
          }
        },
        self, ctx_a, ctx_b);
    media_->AddRemoteVoiceObserver(account, &tap->voice);
  }
  voice_taps_.push_back(std::move(tap));
  return 0;
}

int32_t ExternalDeviceModule::RemoveVoiceTap(bool local,
                                             bool raw,
                                             const std::string& account) {
  base::AutoLock hold(lock_a_);
  MediaTapEntry* tap = FindVoiceTap(local, raw, account);
  if (!tap)
    return -1;
  WithdrawTap(tap, false);
  std::erase_if(voice_taps_,
                [tap](const auto& each) { return each.get() == tap; });
  return 0;
}

void ExternalDeviceModule::WithdrawTap(MediaTapEntry* tap, bool video) {
  if (!media_)
    return;
  if (video) {
    if (tap->raw)
      return;
    if (tap->is_local)
      media_->RemoveLocalVideoObserver(tap->video_id, &tap->video);
    else
      media_->RemoveRemoteVideoObserver(tap->account, tap->video_id,
                                        &tap->video);
    return;
  }
  if (tap->raw && tap->is_local)
    media_->RemoveLocalPcmObserver(&tap->pcm);
  else if (tap->raw)
    media_->RemoveRemotePcmObserver(tap->account, &tap->pcm);
  else if (tap->is_local)
    media_->RemoveLocalVoiceObserver(&tap->voice);
  else
    media_->RemoveRemoteVoiceObserver(tap->account, &tap->voice);
}

int32_t ExternalDeviceModule::AddLocalVideoEncodedFrameTap(uint32_t video_id,
                                                           int32_t ctx_a,
                                                           int32_t ctx_b) {
  return AddVideoTap(true, false, std::string(), video_id, ctx_a, ctx_b);
}

int32_t ExternalDeviceModule::RemoveLocalVideoEncodedFrameTap(
    uint32_t video_id) {
  return RemoveVideoTap(true, false, std::string(), video_id);
}

int32_t ExternalDeviceModule::AddRemoteVideoEncodedFrameTap(
    const std::string& account,
    uint32_t video_id,
    int32_t ctx_a,
    int32_t ctx_b) {
  return AddVideoTap(false, false, account, video_id, ctx_a, ctx_b);
}

int32_t ExternalDeviceModule::RemoveRemoteVideoEncodedFrameTap(
    const std::string& account,
    uint32_t video_id) {
  return RemoveVideoTap(false, false, account, video_id);
}

int32_t ExternalDeviceModule::AddLocalVideoFrameTap(uint32_t video_id,
                                                    int32_t ctx_a,
                                                    int32_t ctx_b) {
  return AddVideoTap(true, true, std::string(), video_id, ctx_a, ctx_b);
}

int32_t ExternalDeviceModule::RemoveLocalVideoFrameTap(uint32_t video_id) {
  return RemoveVideoTap(true, true, std::string(), video_id);
}

int32_t ExternalDeviceModule::AddRemoteVideoFrameTap(const std::string& account,
                                                     uint32_t video_id,
                                                     int32_t ctx_a,
                                                     int32_t ctx_b) {
  return AddVideoTap(false, true, account, video_id, ctx_a, ctx_b);
}

int32_t ExternalDeviceModule::RemoveRemoteVideoFrameTap(
    const std::string& account,
    uint32_t video_id) {
  return RemoveVideoTap(false, true, account, video_id);
}

int32_t ExternalDeviceModule::AddLocalVoiceEncodedStreamTap(int32_t ctx_a,
                                                            int32_t ctx_b) {
  return AddVoiceTap(true, false, std::string(), ctx_a, ctx_b);
}

int32_t ExternalDeviceModule::RemoveLocalVoiceEncodedStreamTap() {
  return RemoveVoiceTap(true, false, std::string());
}

int32_t ExternalDeviceModule::AddRemoteVoiceEncodedStreamTap(
    const std::string& account,
    int32_t ctx_a,
    int32_t ctx_b) {
  return AddVoiceTap(false, false, account, ctx_a, ctx_b);
}

int32_t ExternalDeviceModule::RemoveRemoteVoiceEncodedStreamTap(
    const std::string& account) {
  return RemoveVoiceTap(false, false, account);
}

int32_t ExternalDeviceModule::AddLocalVoiceL16DataTap(int32_t ctx_a,
                                                      int32_t ctx_b) {
  return AddVoiceTap(true, true, std::string(), ctx_a, ctx_b);
}

int32_t ExternalDeviceModule::RemoveLocalVoiceL16DataTap() {
  return RemoveVoiceTap(true, true, std::string());
}

int32_t ExternalDeviceModule::AddRemoteVoiceL16DataTap(
    const std::string& account,
    int32_t ctx_a,
    int32_t ctx_b) {
  return AddVoiceTap(false, true, account, ctx_a, ctx_b);
}

int32_t ExternalDeviceModule::RemoveRemoteVoiceL16DataTap(
    const std::string& account) {
  return RemoveVoiceTap(false, true, account);
}

}  // namespace conf
