/*
 * Keeps the send codec, its packet time, the two switches and a version in one record under a
 * lock. The codec setters check their input before they take the lock, the getters copy out under
 * it, and Snapshot returns the whole record at once, so its codec, packet time and version belong
 * together. The listing methods read only the constant codec list and need no lock.
 */
#include "core/jrtc/voice/audio_codec_settings.h"

#include <string>

#include "base/logging.h"
#include "core/jrtc/voice/codecs/audio_codec_list.h"
#include "core/jrtc/voice/codecs/audio_codec_names.h"

namespace jrtc {

AudioCodecSettings::AudioCodecSettings() {
  // The lookup result is dereferenced unchecked, so Opus has to stay in the codec list.
  current_.codec = *FindAudioCodec(OpusCodecName());
  current_.packet_time_ms = 20;
  current_.vad = false;
  current_.cn = false;
  current_.version = 1;
}

AudioCodecSettings::~AudioCodecSettings() = default;

int AudioCodecSettings::NumOfCodecs() {
  return static_cast<int>(SupportedAudioCodecs().size());
}

int AudioCodecSettings::GetCodec(int index, CodecInst* codec) {
  const auto& codecs = SupportedAudioCodecs();
  if (!codec || index < 0 || index >= static_cast<int>(codecs.size()))
    return -1;
  *codec = codecs[static_cast<size_t>(index)];
  return 0;
}

int AudioCodecSettings::SetSendCodec(const char* name, int packet_time_ms) {
  if (!name)
    return -1;
  const std::optional<CodecInst> codec = FindAudioCodec(name);
  if (!codec || !IsSpeechCodec(*codec) ||
      !CodecInstAcceptsPacketTime(*codec, packet_time_ms)) {
    LOG(WARNING) << "Voice: no send codec " << name << " at " << packet_time_ms
                 << " ms";
    return -1;
  }
  base::AutoLock lock(lock_);
  current_.codec = *codec;
  current_.packet_time_ms = packet_time_ms;
  // Counts up on every success, even when the same codec and packet time are set again.
  ++current_.version;
  return 0;
}

int AudioCodecSettings::SetSendCodec(const CodecInst* codec) {
  if (!codec)
    return -1;
  // Only the name and frame_ms of the caller's record matter; the rest is taken from the listed
  // record.
  return SetSendCodec(CodecInstName(*codec).c_str(), codec->frame_ms);
}

int AudioCodecSettings::GetSendCodec(CodecInst* codec) {
  if (!codec)
    return -1;
  base::AutoLock lock(lock_);
  *codec = current_.codec;
  codec->frame_ms = current_.packet_time_ms;
  // Matches the chosen packet time, not the listed frame: Opus at 60 ms gives 48000 * 60 / 1000 =
  // 2880 samples.
  codec->pacsize = codec->plfreq * current_.packet_time_ms / 1000;
  return 0;
}

int AudioCodecSettings::SetVadStatus(bool on) {
  base::AutoLock lock(lock_);
  // The version stays unchanged, so comparing versions alone does not reveal a new switch setting.
  current_.vad = on;
  return 0;
}

int AudioCodecSettings::GetVadStatus(bool* on) {
  if (!on)
    return -1;
  base::AutoLock lock(lock_);
  *on = current_.vad;
  return 0;
}

int AudioCodecSettings::SetCnStatus(bool on) {
  base::AutoLock lock(lock_);
  current_.cn = on;
  return 0;
}

int AudioCodecSettings::GetCnStatus(bool* on) {
  if (!on)
    return -1;
  base::AutoLock lock(lock_);
  *on = current_.cn;
  return 0;
}

SendCodecSnapshot AudioCodecSettings::Snapshot() const {
  base::AutoLock lock(lock_);
  return current_;
}

}  // namespace jrtc
