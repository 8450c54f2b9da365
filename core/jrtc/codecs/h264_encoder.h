// H.264 encoding through FFmpeg's libx264 encoder: zero-latency tuning, no B
// frames, constrained baseline (or high) profile, periodic key frames and key
// frames on request, average bit rate held to the target with a one-second
// buffer. Parameter sets are repeated before every key frame, so any key
// frame starts a decodable stream. One thread at a time.
#ifndef CORE_JRTC_CODECS_H264_ENCODER_H_
#define CORE_JRTC_CODECS_H264_ENCODER_H_

#include <cstdint>

#include "core/jrtc/api/video_encoder.h"
#include "core/jrtc/codecs/scaled_input.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace jrtc {

class H264Encoder : public VideoEncoder {
 public:
  H264Encoder(bool low_latency, int number_of_cores);
  ~H264Encoder() override;

  using VideoEncoder::InitEncode;
  int InitEncode(const VideoCodec& codec) override;
  void RegisterEncodeCompleteCallback(EncodedImageCallback* callback) override;
  int Encode(const VideoFrame& frame, bool key_frame) override;
  int SetRates(int bitrate_kbps, int frame_rate) override;
  int Release() override;

 private:
  void ApplyRate();
  int DrainPackets(const VideoFrame& frame);

  const bool low_latency_;
  const int number_of_cores_;
  EncodedImageCallback* callback_ = nullptr;
  AVCodecContext* context_ = nullptr;
  AVFrame* av_frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  VideoCodec codec_;
  int target_kbps_ = 0;
  int64_t next_pts_ = 0;
  ScaledInput input_;
};

}  // namespace jrtc

#endif  // CORE_JRTC_CODECS_H264_ENCODER_H_
