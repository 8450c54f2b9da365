/*
 * Drives libvpx's VP8 encoder in real-time mode: InitEncode configures and opens it, Encode
 * compresses one picture and reports the result in the same call. The codec context, its
 * configuration and the image descriptor live together in state_, and a null state_ means
 * uninitialized. SetRates edits the stored configuration and passes it back whole. The callback
 * hears of an image, or of a dropped frame when a successful call yields none.
 */
#include "core/jrtc/codecs/vp8_encoder.h"

#include <algorithm>

#include "core/jrtc/api/library_log.h"
#include "core/jrtc/codecs/encoder_common.h"
#include "vpx/vp8cx.h"
#include "vpx/vpx_encoder.h"

namespace jrtc {

namespace {
constexpr int kDefaultKeyFrameSecondsVp8 = 3;
constexpr int kVp8MaxQuantizer = 63;
}  // namespace

// The configuration stays here after opening because the codec context keeps a pointer to it and
// SetRates changes it later. Moving the unique_ptr leaves the address unchanged.
struct Vp8Encoder::State {
  vpx_codec_ctx_t codec = {};
  vpx_codec_enc_cfg_t config = {};
  vpx_image_t image = {};
};

Vp8Encoder::Vp8Encoder(int number_of_cores)
    : number_of_cores_(std::clamp(number_of_cores, 1, 8)) {}

Vp8Encoder::~Vp8Encoder() {
  Release();
}

int Vp8Encoder::InitEncode(const VideoCodec& codec) {
  Release();
  if (!ValidEncoderSettings(codec, kVideoCodecVP8))
    return kVideoCodecErrParameter;
  codec_ = codec;
  codec_.min_bitrate = std::max(codec.min_bitrate, 1);
  codec_.max_bitrate = std::max(codec.max_bitrate, codec_.min_bitrate);
  // Kept local until the codec is open, so a failure on the way leaves state_ null.
  auto state = std::make_unique<State>();
  vpx_codec_enc_cfg_t& config = state->config;
  if (vpx_codec_enc_config_default(vpx_codec_vp8_cx(), &config, 0) !=
      VPX_CODEC_OK)
    return kVideoCodecError;
  config.g_w = static_cast<unsigned>(codec.width);
  config.g_h = static_cast<unsigned>(codec.height);
  config.g_threads = static_cast<unsigned>(number_of_cores_);
  // One tick is one frame, in step with next_pts_ and the duration of 1 passed by Encode.
  config.g_timebase = {1, codec.max_framerate};
  // Without lookahead the packet for a picture is available right after its vpx_codec_encode.
  config.g_lag_in_frames = 0;
  config.g_error_resilient = VPX_ERROR_RESILIENT_DEFAULT;
  config.rc_end_usage = VPX_CBR;
  config.rc_target_bitrate = static_cast<unsigned>(
      std::clamp(codec.start_bitrate, codec_.min_bitrate, codec_.max_bitrate));
  config.rc_min_quantizer = 2;
  // VP8 quantizers end at 63 in this interface: a qp_max of 70 becomes 63, 40 stays 40, and 0
  // selects 56.
  config.rc_max_quantizer = static_cast<unsigned>(
      codec.qp_max > 0 ? std::min(codec.qp_max, kVp8MaxQuantizer) : 56);
  config.rc_undershoot_pct = 100;
  config.rc_overshoot_pct = 15;
  // These buffer sizes are in milliseconds at the target rate: at 800 kbps, 1000 stands for 800000
  // bits.
  config.rc_buf_initial_sz = 500;
  config.rc_buf_optimal_sz = 600;
  config.rc_buf_sz = 1000;
  config.kf_mode = VPX_KF_AUTO;
  // An upper limit in frames, 90 at 30 frames per second by default; in automatic mode the encoder
  // may place a key frame sooner.
  config.kf_max_dist = static_cast<unsigned>(
      codec.settings.key_frame_interval > 0
          ? codec.settings.key_frame_interval
          : codec.max_framerate * kDefaultKeyFrameSecondsVp8);
  if (vpx_codec_enc_init(&state->codec, vpx_codec_vp8_cx(), &config, 0) !=
      VPX_CODEC_OK) {
    JRTC_LOG(ERROR) << "Could not open the VP8 encoder";
    return kVideoCodecError;
  }
  // Controls act on an open codec, so they have to follow vpx_codec_enc_init.
  vpx_codec_control(&state->codec, VP8E_SET_CPUUSED, -6);
  vpx_codec_control(&state->codec, VP8E_SET_NOISE_SENSITIVITY, 0);
  vpx_codec_control(&state->codec, VP8E_SET_STATIC_THRESHOLD, 1);
  state_ = std::move(state);
  next_pts_ = 0;
  return kVideoCodecOk;
}

void Vp8Encoder::RegisterEncodeCompleteCallback(
    EncodedImageCallback* callback) {
  callback_ = callback;
}

int Vp8Encoder::SetRates(int bitrate_kbps, int frame_rate) {
  if (!state_)
    return kVideoCodecUninitialized;
  if (bitrate_kbps < 1 || frame_rate < 0)
    return kVideoCodecErrParameter;
  // Only the rate changes; the other fields must keep the values from InitEncode, since libvpx
  // takes the whole structure again.
  state_->config.rc_target_bitrate = static_cast<unsigned>(
      std::clamp(bitrate_kbps, codec_.min_bitrate, codec_.max_bitrate));
  if (vpx_codec_enc_config_set(&state_->codec, &state_->config) != VPX_CODEC_OK)
    return kVideoCodecError;
  return kVideoCodecOk;
}

int Vp8Encoder::Encode(const VideoFrame& frame, bool key_frame) {
  if (!state_)
    return kVideoCodecUninitialized;
  const I420BufferInterface* input =
      input_.Prepare(frame, codec_.width, codec_.height);
  if (!input)
    return kVideoCodecErrParameter;
  vpx_image_t& image = state_->image;
  vpx_img_wrap(&image, VPX_IMG_FMT_I420, static_cast<unsigned>(codec_.width),
               static_cast<unsigned>(codec_.height), 1,
               const_cast<uint8_t*>(input->DataY()));
  // vpx_img_wrap derives planes and strides as if the picture were one contiguous block. The input
  // has its own plane pointers and strides, so they replace the derived ones. No pixels are copied
  // here.
  image.planes[VPX_PLANE_Y] = const_cast<uint8_t*>(input->DataY());
  image.planes[VPX_PLANE_U] = const_cast<uint8_t*>(input->DataU());
  image.planes[VPX_PLANE_V] = const_cast<uint8_t*>(input->DataV());
  image.stride[VPX_PLANE_Y] = input->StrideY();
  image.stride[VPX_PLANE_U] = input->StrideU();
  image.stride[VPX_PLANE_V] = input->StrideV();
  const vpx_enc_frame_flags_t flags = key_frame ? VPX_EFLAG_FORCE_KF : 0;
  if (vpx_codec_encode(&state_->codec, &image, next_pts_++, 1, flags,
                       VPX_DL_REALTIME) != VPX_CODEC_OK)
    return kVideoCodecError;
  // A null iterator starts the walk over this call's packets; libvpx advances it until none are
  // left.
  vpx_codec_iter_t iter = nullptr;
  bool produced = false;
  while (const vpx_codec_cx_pkt_t* packet =
             vpx_codec_get_cx_data(&state_->codec, &iter)) {
    // Packets of other kinds, such as statistics, carry no picture data and do not count as
    // output.
    if (packet->kind != VPX_CODEC_CX_FRAME_PKT)
      continue;
    produced = true;
    EncodedImage encoded = MakeEncodedImage(
        kVideoCodecVP8, static_cast<const uint8_t*>(packet->data.frame.buf),
        packet->data.frame.sz,
        (packet->data.frame.flags & VPX_FRAME_IS_KEY) != 0, codec_.width,
        codec_.height, frame);
    if (callback_)
      callback_->OnEncodedImage(&encoded);
  }
  if (!produced && callback_)
    callback_->OnDroppedFrame();
  return kVideoCodecOk;
}

int Vp8Encoder::Release() {
  if (state_) {
    // The context lives inside the state, so it must be destroyed before the state is freed. A
    // repeated Release finds null and does nothing.
    vpx_codec_destroy(&state_->codec);
    state_.reset();
  }
  return kVideoCodecOk;
}

}  // namespace jrtc
