// A voice encoder: takes one frame of 16-bit interleaved PCM at a time and
// gives one payload. An encoder belongs to one channel and is used from one
// thread at a time.

#ifndef CORE_JRTC_VOICE_CODECS_AUDIO_ENCODER_H_
#define CORE_JRTC_VOICE_CODECS_AUDIO_ENCODER_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace jrtc {

class AudioEncoder {
 public:
  virtual ~AudioEncoder() = default;

  virtual int SampleRateHz() const = 0;
  virtual size_t NumChannels() const = 0;
  // The RTP clock: differs from the sample rate for G.722 (8000 for 16 kHz).
  virtual int RtpTimestampRateHz() const = 0;
  // Duration of the frame each Encode() call takes.
  virtual int FrameMs() const = 0;

  size_t FrameSamplesPerChannel() const {
    return static_cast<size_t>(SampleRateHz()) * FrameMs() / 1000;
  }
  size_t RtpTimestampsPerFrame() const {
    return static_cast<size_t>(RtpTimestampRateHz()) * FrameMs() / 1000;
  }

  // Encodes FrameSamplesPerChannel() x NumChannels() samples from |pcm| and
  // replaces |payload| with the result. False when the codec failed.
  virtual bool Encode(const int16_t* pcm, std::vector<uint8_t>* payload) = 0;
};

}  // namespace jrtc

#endif  // CORE_JRTC_VOICE_CODECS_AUDIO_ENCODER_H_
