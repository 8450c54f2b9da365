// The engine-wide send codec and the voice-activity and comfort-noise
// switches (the codec interface). Send channels read a snapshot with each
// frame and rebuild their encoder when the version changed. Thread-safe.

#ifndef CORE_JRTC_VOICE_AUDIO_CODEC_SETTINGS_H_
#define CORE_JRTC_VOICE_AUDIO_CODEC_SETTINGS_H_

#include <cstdint>

#include "base/lock.h"
#include "core/jrtc/voice/audio_codec_interface.h"
#include "core/jrtc/voice/codecs/codec_inst.h"

namespace jrtc {

struct SendCodecSnapshot {
  CodecInst codec;     // the listed record
  int packet_time_ms;  // one of its packet times
  bool vad;
  bool cn;
  uint64_t version;  // changes whenever codec or packet time change
};

class AudioCodecSettings : public AudioCodecInterface {
 public:
  // Opus at 20 ms, no voice activity detection, no comfort noise.
  AudioCodecSettings();
  ~AudioCodecSettings() override;

  int NumOfCodecs() override;
  int GetCodec(int index, CodecInst* codec) override;
  int SetSendCodec(const char* name, int packet_time_ms) override;
  int SetSendCodec(const CodecInst* codec) override;
  int GetSendCodec(CodecInst* codec) override;
  int SetVadStatus(bool on) override;
  int GetVadStatus(bool* on) override;
  int SetCnStatus(bool on) override;
  int GetCnStatus(bool* on) override;

  SendCodecSnapshot Snapshot() const;

 private:
  mutable base::Lock lock_;
  SendCodecSnapshot current_;
};

}  // namespace jrtc

#endif  // CORE_JRTC_VOICE_AUDIO_CODEC_SETTINGS_H_
