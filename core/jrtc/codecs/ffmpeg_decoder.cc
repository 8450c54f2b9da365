/*
 * Feeds each encoded image to an FFmpeg decoder context as one packet and hands the pictures that
 * come out to the registered callback as I420 frames. InitDecode builds the context, frame and
 * packet; until it succeeds, and again after Release, Decode answers kVideoCodecUninitialized.
 * Decode sends the packet, then DeliverFrames receives pictures until FFmpeg wants more input,
 * writing each into a buffer from the small pool that FreeBuffer keeps. Release leaves the
 * callback in place, so it may be registered before or after InitDecode.
 */
#include "core/jrtc/codecs/ffmpeg_decoder.h"

#include <limits>

#include "base/logging.h"
#include "core/jrtc/api/i420_buffer.h"
#include "libyuv/planar_functions.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

namespace jrtc {

FfmpegDecoder::FfmpegDecoder() = default;

FfmpegDecoder::~FfmpegDecoder() {
  Release();
}

int FfmpegDecoder::InitDecode(int codec_type,
                              int width,
                              int height,
                              int /*max_framerate*/) {
  // Frees what an earlier InitDecode made. A call that then fails on the codec type leaves the
  // decoder uninitialized, not running with its old settings.
  Release();
  AVCodecID id;
  if (codec_type == kVideoCodecH264)
    id = AV_CODEC_ID_H264;
  else if (codec_type == kVideoCodecVP8)
    id = AV_CODEC_ID_VP8;
  else
    return kVideoCodecErrParameter;
  const AVCodec* decoder = avcodec_find_decoder(id);
  if (!decoder)
    return kVideoCodecError;
  context_ = avcodec_alloc_context3(decoder);
  context_->thread_count = 1;
  context_->flags |= AV_CODEC_FLAG_LOW_DELAY;
  context_->flags2 |= AV_CODEC_FLAG2_CHUNKS;
  // The size is only a hint: both codecs carry it in the stream, so 0 x 0 is accepted and
  // DeliverFrames goes by the decoded picture.
  if (width > 0 && height > 0) {
    context_->width = width;
    context_->height = height;
  }
  // Pictures larger than the library's buffers are refused by FFmpeg
  // itself before it allocates for them.
  context_->max_pixels =
      static_cast<int64_t>(I420BufferInterface::kMaxDimension) *
      I420BufferInterface::kMaxDimension / 4;
  if (avcodec_open2(context_, decoder, nullptr) < 0) {
    Release();
    return kVideoCodecError;
  }
  av_frame_ = av_frame_alloc();
  packet_ = av_packet_alloc();
  codec_type_ = codec_type;
  return kVideoCodecOk;
}

void FfmpegDecoder::RegisterDecodeCompleteCallback(
    DecodedImageCallback* callback) {
  callback_ = callback;
}

int FfmpegDecoder::Decode(const EncodedImage& image,
                          bool /*missing_frames*/,
                          int64_t render_time_ms) {
  if (!context_)
    return kVideoCodecUninitialized;
  if (image.size() == 0 ||
      image.size() > static_cast<size_t>(std::numeric_limits<int>::max() -
                                         AV_INPUT_BUFFER_PADDING_SIZE))
    return kVideoCodecErrParameter;
  // A packet without its own reference is copied (with the padding FFmpeg's
  // bit readers need) by avcodec_send_packet.
  packet_->data = const_cast<uint8_t*>(image.data());
  packet_->size = static_cast<int>(image.size());
  const int sent = avcodec_send_packet(context_, packet_);
  // The packet only borrowed the image's bytes, so it must not point at them once this call is
  // over.
  packet_->data = nullptr;
  packet_->size = 0;
  if (sent < 0 && sent != AVERROR(EAGAIN))
    return kVideoCodecError;
  return DeliverFrames(image, render_time_ms);
}

int FfmpegDecoder::DeliverFrames(const EncodedImage& image,
                                 int64_t render_time_ms) {
  // One packet may complete no picture, or more than one. EAGAIN is the normal end of the loop,
  // and all pictures of one call get the rotation and times of the same image.
  while (true) {
    const int result = avcodec_receive_frame(context_, av_frame_);
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
      return kVideoCodecOk;
    if (result < 0)
      return kVideoCodecError;
    const int width = av_frame_->width;
    const int height = av_frame_->height;
    I420Buffer* buffer = FreeBuffer(width, height);
    if (!buffer) {
      av_frame_unref(av_frame_);
      return kVideoCodecError;
    }
    const auto format = static_cast<AVPixelFormat>(av_frame_->format);
    // The two formats share one plane layout and differ only in sample range, so a plain copy
    // serves both.
    if (format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P) {
      libyuv::I420Copy(
          av_frame_->data[0], av_frame_->linesize[0], av_frame_->data[1],
          av_frame_->linesize[1], av_frame_->data[2], av_frame_->linesize[2],
          buffer->MutableDataY(), buffer->StrideY(), buffer->MutableDataU(),
          buffer->StrideU(), buffer->MutableDataV(), buffer->StrideV(), width,
          height);
    } else {
      // The context is reused while size and format stay the same and replaced when they change.
      // Source and target sizes are equal, so only the pixel format is converted.
      scaler_ = sws_getCachedContext(scaler_, width, height, format, width,
                                     height, AV_PIX_FMT_YUV420P, SWS_BILINEAR,
                                     nullptr, nullptr, nullptr);
      if (!scaler_) {
        av_frame_unref(av_frame_);
        return kVideoCodecError;
      }
      uint8_t* planes[3] = {buffer->MutableDataY(), buffer->MutableDataU(),
                            buffer->MutableDataV()};
      const int strides[3] = {buffer->StrideY(), buffer->StrideU(),
                              buffer->StrideV()};
      sws_scale(scaler_, av_frame_->data, av_frame_->linesize, 0, height,
                planes, strides);
    }
    av_frame_unref(av_frame_);
    // Milliseconds become microseconds: a render time of 1005 gives 1005000.
    VideoFrame frame(*buffer, image.rotation(), render_time_ms * 1000);
    frame.set_rtp_timestamp(image.rtp_timestamp());
    if (callback_)
      callback_->OnDecodedImage(frame);
  }
}

I420Buffer* FfmpegDecoder::FreeBuffer(int width, int height) {
  if (width <= 0 || height <= 0 || width > I420BufferInterface::kMaxDimension ||
      height > I420BufferInterface::kMaxDimension)
    return nullptr;
  // Frames downstream hold at most a few pictures at a time.
  constexpr size_t kMaxBuffers = 4;
  // After a change of picture size the old buffers are of no use, so the pool holds buffers of one
  // size only.
  std::erase_if(buffers_, [&](const std::unique_ptr<I420Buffer>& buffer) {
    return buffer->width() != width || buffer->height() != height;
  });
  for (auto& buffer : buffers_) {
    if (!buffer->IsShared())
      return buffer.get();
  }
  auto fresh = std::make_unique<I420Buffer>(width, height);
  // Taken before the move below empties `fresh`; the pool then owns the buffer and the caller only
  // borrows it.
  I420Buffer* result = fresh.get();
  if (buffers_.size() < kMaxBuffers)
    buffers_.push_back(std::move(fresh));
  else
    buffers_.back() = std::move(fresh);  // the oldest stays with its frames
  return result;
}

int FfmpegDecoder::Release() {
  buffers_.clear();
  av_frame_free(&av_frame_);
  av_packet_free(&packet_);
  avcodec_free_context(&context_);
  sws_freeContext(scaler_);
  // The FFmpeg free functions above accept null and reset the pointers they are given, but
  // sws_freeContext does not, so this one is cleared by hand. That makes a second Release
  // harmless.
  scaler_ = nullptr;
  return kVideoCodecOk;
}

}  // namespace jrtc
