#include "core/jrtc/api/video_encoder.h"

namespace jrtc {

int VideoEncoder::InitEncode(int codec_type,
                             int width,
                             int height,
                             int frame_rate,
                             int qp_max,
                             int min_kbps,
                             int max_kbps,
                             int start_kbps,
                             int key_frame_interval) {
  VideoCodec codec;
  codec.type = codec_type;
  codec.width = width;
  codec.height = height;
  codec.max_framerate = frame_rate;
  codec.qp_max = qp_max;
  codec.min_bitrate = min_kbps;
  codec.max_bitrate = max_kbps;
  codec.start_bitrate = start_kbps;
  codec.settings.key_frame_interval = key_frame_interval;
  return InitEncode(codec);
}

}  // namespace jrtc
