// What the voice engine and the program hand each other: PCM sinks and
// sources, per-frame filters, pull sources for playout and the transport
// that takes every encoded packet. PCM is 16-bit interleaved in 10 ms
// frames with a millisecond timestamp from the monotonic clock.

#ifndef CORE_JRTC_VOICE_VOICE_INTERFACES_H_
#define CORE_JRTC_VOICE_VOICE_INTERFACES_H_

#include <cstddef>
#include <cstdint>

namespace jrtc {

// The most samples one 10 ms frame may hold: 96 kHz, stereo.
inline constexpr size_t kMaxVoiceFrameSamples = 1920;

class AudioSinkInterface {
 public:
  virtual void OnData(const int16_t* data,
                      size_t frames,
                      int sample_rate,
                      size_t channels,
                      uint32_t timestamp_ms) = 0;
  // Told when the channel that fed the sink goes away; nothing follows.
  virtual void OnClose() {}

 protected:
  virtual ~AudioSinkInterface() = default;
};

// Called for every 10 ms frame of a channel that has the filter, on the
// engine's audio thread; may change the samples in place.
class AudioFilterInterface {
 public:
  virtual int Filter(int16_t* data,
                     size_t frames,
                     int sample_rate,
                     size_t channels) = 0;

 protected:
  virtual ~AudioFilterInterface() = default;
};

// A source that pushes PCM: the engine gives it the sink to push into (null
// to stop). Pushed frames of any length up to 10 ms are taken.
class AudioSourceInterface {
 public:
  virtual void SetSink(AudioSinkInterface* sink) = 0;

 protected:
  virtual ~AudioSourceInterface() = default;
};

// Pulled by the playout mixer every 10 ms on the playout thread.
class AudioMixerSourceInterface {
 public:
  // Writes 10 ms at |*sample_rate| x |*channels| into |data| (room for
  // kMaxVoiceFrameSamples), or sets |*muted| and writes nothing.
  virtual void GetAudioFrame(int16_t* data,
                             int* sample_rate,
                             size_t* channels,
                             bool* muted) = 0;
  virtual int SampleRate() const = 0;

 protected:
  virtual ~AudioMixerSourceInterface() = default;
};

// The 12-byte packet options record handed out with every packet.
struct VoicePacketOptions {
  uint8_t flag_a = 0;
  uint8_t flag_b = 0;
  uint8_t padding1[2] = {};
  int32_t value = 0;
  int16_t short_value = 0;
  uint8_t padding2[2] = {};
};
static_assert(sizeof(VoicePacketOptions) == 12);

// Takes every RTP packet a send channel produces, on the engine's send
// path; the packet is valid during the call only.
class VoiceTransport {
 public:
  virtual int SendRtp(int ignored,
                      const uint8_t* packet,
                      size_t size,
                      const VoicePacketOptions& options) = 0;

 protected:
  virtual ~VoiceTransport() = default;
};

}  // namespace jrtc

#endif  // CORE_JRTC_VOICE_VOICE_INTERFACES_H_
