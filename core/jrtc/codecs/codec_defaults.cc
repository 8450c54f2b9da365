/*
 * Builds the default settings of the H.264 and VP8 codecs. One shared fill sets the size, rate and
 * bitrates, and each type adds its payload type and highest quantizer. The codec list starts from
 * the same defaults and changes only the second H.264 entry.
 */
#include "core/jrtc/codecs/codec_defaults.h"

#include <cstring>

#include "core/jrtc/api/codec_values.h"
#include "core/jrtc/api/video_codec_type.h"

namespace jrtc {

namespace {

constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;
constexpr int kDefaultFrameRate = 30;

void FillCommon(int type, int payload_type, int qp_max, VideoCodec* codec) {
  *codec = VideoCodec();
  codec->type = type;
  std::strncpy(codec->name, CodecTypeToPayloadString(type),
               sizeof(codec->name) - 1);
  codec->tag = static_cast<uint8_t>(payload_type);
  codec->width = kDefaultWidth;
  codec->height = kDefaultHeight;
  codec->max_framerate = kDefaultFrameRate;
  codec->min_bitrate =
      MinBitrate(kDefaultWidth, kDefaultHeight, kDefaultFrameRate);
  codec->max_bitrate =
      MaxBitrate(kDefaultWidth, kDefaultHeight, kDefaultFrameRate);
  codec->start_bitrate = (codec->min_bitrate + codec->max_bitrate) / 2;
  codec->qp_max = qp_max;
  // 30 x 3 gives 90 frames, three seconds at the default rate. The count does not follow a later
  // rate change: at 15 frames per second it lasts six.
  codec->settings.key_frame_interval = kDefaultFrameRate * 3;
}

}  // namespace

bool DefaultCodecSettings(int codec_type, VideoCodec* codec) {
  switch (codec_type) {
    case kVideoCodecH264:
      FillCommon(kVideoCodecH264, kPayloadTypeH264, 51, codec);
      return true;
    case kVideoCodecVP8:
      FillCommon(kVideoCodecVP8, kPayloadTypeVp8, 56, codec);
      return true;
    default:
      // The caller's record is left untouched for an unknown type.
      return false;
  }
}

std::vector<VideoCodec> SupportedVideoCodecs() {
  std::vector<VideoCodec> codecs(3);
  DefaultCodecSettings(kVideoCodecH264, &codecs[0]);
  DefaultCodecSettings(kVideoCodecH264, &codecs[1]);
  // Both H.264 entries have the same type, so the payload type, 122 against 102, and the profile
  // tell them apart.
  codecs[1].tag = kPayloadTypeH264High;
  codecs[1].settings.profile = 1;
  DefaultCodecSettings(kVideoCodecVP8, &codecs[2]);
  return codecs;
}

}  // namespace jrtc
