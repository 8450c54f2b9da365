// The sample-based voice codecs through FFmpeg's libavcodec: G.711 A-law
// (PCMA) and mu-law (PCMU), G.722 and L16 (16-bit big-endian PCM).

#ifndef CORE_JRTC_VOICE_CODECS_FFMPEG_AUDIO_CODEC_H_
#define CORE_JRTC_VOICE_CODECS_FFMPEG_AUDIO_CODEC_H_

#include <memory>

#include "core/jrtc/voice/codecs/audio_decoder.h"
#include "core/jrtc/voice/codecs/audio_encoder.h"

// Declared at global scope because they are FFmpeg's C types. The classes hold just pointers to
// them, so users of this header do not need FFmpeg's own headers.
struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace jrtc {

// A new kind needs a case in the codec id and rate switches of the .cc file; without one, the rate
// check refuses it.
enum class FfmpegAudioCodecKind { kPcma, kPcmu, kG722, kL16 };

// Takes frames of a fixed length chosen at creation. An instance reuses one context, frame and
// packet across Encode calls, so calls must not overlap.
class FfmpegAudioEncoder : public AudioEncoder {
 public:
  // PCMA, PCMU: 8000 Hz; G.722: 16000 Hz; L16: any rate. Null when FFmpeg
  // has no such encoder or refuses the settings.
  static std::unique_ptr<FfmpegAudioEncoder> Create(FfmpegAudioCodecKind kind,
                                                    int sample_rate_hz,
                                                    size_t channels,
                                                    int frame_ms);
  ~FfmpegAudioEncoder() override;

  int SampleRateHz() const override { return sample_rate_hz_; }
  size_t NumChannels() const override { return channels_; }
  // Equals SampleRateHz except for G.722, which reports 8000 while sampling at 16000. Use this one
  // for timestamps: 20 ms of G.722 is 320 samples but 160 ticks.
  int RtpTimestampRateHz() const override;
  int FrameMs() const override { return frame_ms_; }
  bool Encode(const int16_t* pcm, std::vector<uint8_t>* payload) override;

 private:
  FfmpegAudioEncoder(FfmpegAudioCodecKind kind,
                     int sample_rate_hz,
                     size_t channels,
                     int frame_ms);

  const FfmpegAudioCodecKind kind_;
  const int sample_rate_hz_;
  const size_t channels_;
  const int frame_ms_;
  // Owned. Null between construction and the end of Create; an encoder that Create returns has all
  // three set, and Encode relies on that without checking.
  AVCodecContext* context_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
};

// Counterpart of the encoder with the same ownership scheme. The packet length is not fixed here:
// Decode returns however many samples the payload holds.
class FfmpegAudioDecoder : public AudioDecoder {
 public:
  // Null for a rate or channel count outside the limits the encoder has, or when FFmpeg cannot
  // open the decoder. L16 takes 8000 to 48000 Hz.
  static std::unique_ptr<FfmpegAudioDecoder> Create(FfmpegAudioCodecKind kind,
                                                    int sample_rate_hz,
                                                    size_t channels);
  ~FfmpegAudioDecoder() override;

  int SampleRateHz() const override { return sample_rate_hz_; }
  size_t NumChannels() const override { return channels_; }
  int RtpTimestampRateHz() const override;
  // Replaces pcm with interleaved samples; on false pcm is empty.
  bool Decode(const uint8_t* payload,
              size_t size,
              std::vector<int16_t>* pcm) override;

 private:
  FfmpegAudioDecoder(FfmpegAudioCodecKind kind,
                     int sample_rate_hz,
                     size_t channels);

  const FfmpegAudioCodecKind kind_;
  const int sample_rate_hz_;
  const size_t channels_;
  AVCodecContext* context_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
};

}  // namespace jrtc

#endif  // CORE_JRTC_VOICE_CODECS_FFMPEG_AUDIO_CODEC_H_
