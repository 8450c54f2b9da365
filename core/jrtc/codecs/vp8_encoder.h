// VP8 encoding through libvpx in real-time mode: constant bit rate, no
// look-ahead, periodic key frames and key frames on request. One thread at
// a time.
#ifndef CORE_JRTC_CODECS_VP8_ENCODER_H_
#define CORE_JRTC_CODECS_VP8_ENCODER_H_

#include <cstdint>
#include <memory>

#include "core/jrtc/api/video_encoder.h"
#include "core/jrtc/codecs/scaled_input.h"

namespace jrtc {

class Vp8Encoder : public VideoEncoder {
 public:
  explicit Vp8Encoder(int number_of_cores);
  ~Vp8Encoder() override;

  using VideoEncoder::InitEncode;
  int InitEncode(const VideoCodec& codec) override;
  void RegisterEncodeCompleteCallback(EncodedImageCallback* callback) override;
  int Encode(const VideoFrame& frame, bool key_frame) override;
  int SetRates(int bitrate_kbps, int frame_rate) override;
  int Release() override;

 private:
  struct State;

  const int number_of_cores_;
  EncodedImageCallback* callback_ = nullptr;
  std::unique_ptr<State> state_;
  VideoCodec codec_;
  int64_t next_pts_ = 0;
  ScaledInput input_;
};

}  // namespace jrtc

#endif  // CORE_JRTC_CODECS_VP8_ENCODER_H_
