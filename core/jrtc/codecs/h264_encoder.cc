/*
 * Opens libx264 through FFmpeg, sends it one I420 picture per Encode call and reports the
 * resulting packets to the callback as encoded images. InitEncode stores a corrected copy of the
 * settings in codec_, and Encode and SetRates rely on its size and bit rate limits afterwards. A
 * null context_ marks the encoder as uninitialized, which is its state before InitEncode, after a
 * failed one and after Release. Pictures pass through ScaledInput first, so frames may differ in
 * size from the settings.
 */
#include "core/jrtc/codecs/h264_encoder.h"

#include <algorithm>

#include "core/jrtc/api/library_log.h"
#include "core/jrtc/codecs/encoder_common.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
}

namespace jrtc {

namespace {

// Seconds between periodic key frames when the settings name none.
constexpr int kDefaultKeyFrameSeconds = 3;
// A higher quantizer means coarser pictures, and 51 is the top of the scale for 8-bit H.264. The
// floor limits the bits that simple pictures can take.
constexpr int kMinQp = 10;
constexpr int kMaxQp = 51;

}  // namespace

// The clamp also keeps 0 away from thread_count, where it would mean an automatic choice.
H264Encoder::H264Encoder(bool low_latency, int number_of_cores)
    : low_latency_(low_latency),
      number_of_cores_(std::clamp(number_of_cores, 1, 8)) {}

H264Encoder::~H264Encoder() {
  Release();
}

int H264Encoder::InitEncode(const VideoCodec& codec) {
  Release();
  if (!ValidEncoderSettings(codec, kVideoCodecH264))
    return kVideoCodecErrParameter;
  const AVCodec* encoder = avcodec_find_encoder_by_name("libx264");
  if (!encoder) {
    JRTC_LOG(ERROR) << "FFmpeg has no libx264 encoder";
    return kVideoCodecError;
  }
  codec_ = codec;
  // libx264 wants even sizes for 4:2:0.
  codec_.width &= ~1;
  // A request for 321 x 241 is thus encoded, and reported in the images, as 320 x 240; Encode
  // scales the frames to match.
  codec_.height &= ~1;
  codec_.max_framerate = std::min(codec.max_framerate, 120);
  codec_.min_bitrate = std::max(codec.min_bitrate, 1);
  // Raising the maximum to the minimum keeps the range valid for std::clamp, which requires low <=
  // high. A minimum of 50 with a maximum of 20 becomes 50 to 50.
  codec_.max_bitrate = std::max(codec.max_bitrate, codec_.min_bitrate);
  target_kbps_ =
      std::clamp(codec.start_bitrate, codec_.min_bitrate, codec_.max_bitrate);

  context_ = avcodec_alloc_context3(encoder);
  context_->width = codec_.width;
  context_->height = codec_.height;
  context_->pix_fmt = AV_PIX_FMT_YUV420P;
  // One tick is one frame, matching next_pts_, which grows by one per Encode. Rate control
  // therefore counts frames at max_framerate and does not see the capture times.
  context_->time_base = AVRational{1, codec_.max_framerate};
  context_->framerate = AVRational{codec_.max_framerate, 1};
  context_->max_b_frames = 0;
  context_->thread_count = number_of_cores_;
  // Counted in frames: at 30 frames per second without an interval in the settings, 30 * 3 = 90.
  context_->gop_size = codec.settings.key_frame_interval > 0
                           ? codec.settings.key_frame_interval
                           : codec_.max_framerate * kDefaultKeyFrameSeconds;
  context_->qmin = kMinQp;
  // A qp_max of 0 gives 51, 40 stays 40, and 5 is raised to 10 so that qmax never falls below
  // qmin.
  context_->qmax =
      codec.qp_max > 0 ? std::clamp(codec.qp_max, kMinQp, kMaxQp) : kMaxQp;
  ApplyRate();

  // These are libx264's private options; they must be set before avcodec_open2, which reads them.
  void* options = context_->priv_data;
  av_opt_set(options, "preset", "veryfast", 0);
  if (low_latency_)
    av_opt_set(options, "tune", "zerolatency", 0);
  av_opt_set(options, "profile",
             codec.settings.profile == 1 ? "high" : "baseline", 0);
  // A requested key frame must be an IDR picture, so a receiver can join.
  av_opt_set(options, "forced-idr", "1", 0);

  if (avcodec_open2(context_, encoder, nullptr) < 0) {
    JRTC_LOG(ERROR) << "Could not open the H.264 encoder";
    Release();
    return kVideoCodecError;
  }
  av_frame_ = av_frame_alloc();
  packet_ = av_packet_alloc();
  next_pts_ = 0;
  return kVideoCodecOk;
}

void H264Encoder::RegisterEncodeCompleteCallback(
    EncodedImageCallback* callback) {
  callback_ = callback;
}

void H264Encoder::ApplyRate() {
  // libx264 reconfigures itself when these change between frames.
  context_->bit_rate = static_cast<int64_t>(target_kbps_) * 1000;
  // A target of 800 kbps gives 800000 bit/s as both average and peak rate, and a buffer of 800000
  // bits.
  context_->rc_max_rate = context_->bit_rate;
  context_->rc_buffer_size = static_cast<int>(context_->bit_rate);
}

int H264Encoder::SetRates(int bitrate_kbps, int frame_rate) {
  if (!context_)
    return kVideoCodecUninitialized;
  if (bitrate_kbps < 1 || frame_rate < 0)
    return kVideoCodecErrParameter;
  // Requests outside the configured limits are clamped, not refused: 5000 with a maximum of 1500
  // gives 1500.
  target_kbps_ =
      std::clamp(bitrate_kbps, codec_.min_bitrate, codec_.max_bitrate);
  ApplyRate();
  return kVideoCodecOk;
}

int H264Encoder::Encode(const VideoFrame& frame, bool key_frame) {
  if (!context_)
    return kVideoCodecUninitialized;
  const I420BufferInterface* input =
      input_.Prepare(frame, codec_.width, codec_.height);
  if (!input)
    return kVideoCodecErrParameter;
  // Resets the fields left from the previous picture before the new ones are filled in.
  av_frame_unref(av_frame_);
  av_frame_->format = AV_PIX_FMT_YUV420P;
  av_frame_->width = codec_.width;
  av_frame_->height = codec_.height;
  av_frame_->data[0] = const_cast<uint8_t*>(input->DataY());
  av_frame_->data[1] = const_cast<uint8_t*>(input->DataU());
  av_frame_->data[2] = const_cast<uint8_t*>(input->DataV());
  av_frame_->linesize[0] = input->StrideY();
  av_frame_->linesize[1] = input->StrideU();
  av_frame_->linesize[2] = input->StrideV();
  // A counter of our own keeps the timestamps rising even when capture times repeat or step back.
  av_frame_->pts = next_pts_++;
  av_frame_->pict_type = key_frame ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
  const int sent = avcodec_send_frame(context_, av_frame_);
  // The frame borrowed our planes; FFmpeg copied what it keeps.
  av_frame_->data[0] = av_frame_->data[1] = av_frame_->data[2] = nullptr;
  if (sent < 0)
    return kVideoCodecError;
  return DrainPackets(frame);
}

int H264Encoder::DrainPackets(const VideoFrame& frame) {
  while (true) {
    const int result = avcodec_receive_packet(context_, packet_);
    // No packet ready is a success too; the callback is then simply not called.
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
      return kVideoCodecOk;
    if (result < 0)
      return kVideoCodecError;
    EncodedImage image = MakeEncodedImage(
        kVideoCodecH264, packet_->data, static_cast<size_t>(packet_->size),
        (packet_->flags & AV_PKT_FLAG_KEY) != 0, codec_.width, codec_.height,
        frame);
    // The image holds its own copy of the bytes, so the packet can be emptied before the callback
    // runs.
    av_packet_unref(packet_);
    if (callback_)
      callback_->OnEncodedImage(&image);
  }
}

int H264Encoder::Release() {
  if (av_frame_)
    av_frame_->data[0] = av_frame_->data[1] = av_frame_->data[2] = nullptr;
  av_frame_free(&av_frame_);
  av_packet_free(&packet_);
  avcodec_free_context(&context_);
  return kVideoCodecOk;
}

}  // namespace jrtc
