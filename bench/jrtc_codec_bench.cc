// 720p30 H.264 through the media library's encoder and decoder against the
// same work done directly with FFmpeg's API on the same pictures, in the same
// run. Each iteration is one picture; CPU time per iteration is the figure.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/jrtc/api/video_decoder_factory.h"
#include "core/jrtc/api/video_encoder_factory.h"
#include "core/jrtc/testing/synthetic_video.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}

namespace {

// The library and direct arms both take size, frame rate and bitrate from these constants, so a
// change here reaches both. 1500 kbit/s at 30 pictures a second averages 50,000 bits, or 6,250
// bytes, a picture.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFrameRate = 30;
constexpr int kKbps = 1500;
// Two seconds of video. That is shorter than the direct encoder's 90-picture key frame interval,
// so the encode loops wrap to picture 0 before the interval is up.
constexpr int kPictures = 60;

const std::vector<jrtc::VideoFrame>& Pictures() {
  // Built on the first call and never freed. The benchmark library may run a function several
  // times while it settles the iteration count, and the static keeps that from making the pictures
  // again. Callers fetch the list before their timed loop, so its cost stays out of the figures.
  static const auto* pictures = [] {
    av_log_set_level(AV_LOG_ERROR);
    auto* list = new std::vector<jrtc::VideoFrame>;
    for (int i = 0; i < kPictures; ++i)
      list->push_back(jrtc::testing::MakeSyntheticFrame(kWidth, kHeight, i));
    return list;
  }();
  return *pictures;
}

class Collector : public jrtc::EncodedImageCallback,
                  public jrtc::DecodedImageCallback {
 public:
  void OnEncodedImage(const jrtc::EncodedImage* image) override {
    // Copies are kept just for building the decoders' input. In the encode benchmark `keep` stays
    // false, so the list neither grows with the iterations nor adds its copying to the timing.
    if (keep)
      images.push_back(*image);
    bytes += image->size();
  }
  int OnDecodedImage(jrtc::VideoFrame& frame) override {
    benchmark::DoNotOptimize(frame.width());
    return 0;
  }
  bool keep = false;
  std::vector<jrtc::EncodedImage> images;
  size_t bytes = 0;
};

// The caller must hand the encoder back through the factory's DestroyEncoder, and `collector` has
// to outlive it because the encoder reports to it by pointer.
jrtc::VideoEncoder* MakeLibraryEncoder(Collector* collector) {
  auto* factory = jrtc::VideoEncoderFactoryInterface::Get();
  jrtc::VideoCodec settings;
  factory->QueryCodecSettings(jrtc::kVideoCodecH264, &settings);
  jrtc::VideoEncoder* encoder = factory->CreateEncoder(settings, true, 1, 1200);
  encoder->RegisterEncodeCompleteCallback(collector);
  encoder->InitEncode(jrtc::kVideoCodecH264, kWidth, kHeight, kFrameRate, 0,
                      kKbps / 2, kKbps, kKbps, kFrameRate * 3);
  return encoder;
}

// The encoded sequence both decoder benchmarks decode.
const std::vector<jrtc::EncodedImage>& EncodedSequence() {
  static const auto* images = [] {
    Collector collector;
    collector.keep = true;
    jrtc::VideoEncoder* encoder = MakeLibraryEncoder(&collector);
    for (const auto& picture : Pictures())
      encoder->Encode(picture, false);
    // Destroyed before the images are moved out, so no later callback can reach the emptied list.
    jrtc::VideoEncoderFactoryInterface::Get()->DestroyEncoder(encoder);
    return new std::vector<jrtc::EncodedImage>(std::move(collector.images));
  }();
  return *images;
}

// FFmpeg's libx264 opened the way the library opens it.
AVCodecContext* OpenDirectEncoder() {
  const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
  AVCodecContext* context = avcodec_alloc_context3(codec);
  context->width = kWidth;
  context->height = kHeight;
  context->pix_fmt = AV_PIX_FMT_YUV420P;
  // One tick is one picture, which lets the encode loop use a plain counter as the timestamp.
  context->time_base = AVRational{1, kFrameRate};
  context->framerate = AVRational{kFrameRate, 1};
  context->max_b_frames = 0;
  // Keeps the coding on the calling thread. The benchmark's CPU time covers that thread, so work
  // on extra threads would go uncounted.
  context->thread_count = 1;
  context->gop_size = kFrameRate * 3;
  context->qmin = 10;
  context->qmax = 51;
  context->bit_rate = kKbps * 1000;
  context->rc_max_rate = context->bit_rate;
  // One second of data at the maximum rate: 1,500,000 bits.
  context->rc_buffer_size = static_cast<int>(context->bit_rate);
  // These are libx264's private options and must be set before avcodec_open2, which reads them
  // when it sets up the encoder.
  av_opt_set(context->priv_data, "preset", "veryfast", 0);
  av_opt_set(context->priv_data, "tune", "zerolatency", 0);
  av_opt_set(context->priv_data, "profile", "baseline", 0);
  av_opt_set(context->priv_data, "forced-idr", "1", 0);
  avcodec_open2(context, codec, nullptr);
  return context;
}

void BM_H264EncodeLibrary(benchmark::State& state) {
  const auto& pictures = Pictures();
  Collector collector;
  jrtc::VideoEncoder* encoder = MakeLibraryEncoder(&collector);
  size_t index = 0;
  for (auto _ : state) {
    encoder->Encode(pictures[index], false);
    index = (index + 1) % pictures.size();
  }
  // Average bits per picture times 30 pictures a second. For example, 3,750,000 bytes over 600
  // iterations give 1500. Compare this between the two encoders before comparing their times,
  // since a lower bitrate can mean less work.
  state.counters["kbit/s"] =
      collector.bytes * 8.0 * kFrameRate / 1000.0 / state.iterations();
  jrtc::VideoEncoderFactoryInterface::Get()->DestroyEncoder(encoder);
}
BENCHMARK(BM_H264EncodeLibrary)->Unit(benchmark::kMillisecond);

void BM_H264EncodeFfmpegDirect(benchmark::State& state) {
  const auto& pictures = Pictures();
  AVCodecContext* context = OpenDirectEncoder();
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  size_t index = 0;
  int64_t pts = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    const auto* i420 = pictures[index].video_frame_buffer()->GetI420();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = kWidth;
    frame->height = kHeight;
    // The frame borrows the picture's planes without a buffer reference, so avcodec_send_frame
    // makes its own copy, and that copy is part of the measured time. The casts are there because
    // AVFrame has no const plane pointers.
    frame->data[0] = const_cast<uint8_t*>(i420->DataY());
    frame->data[1] = const_cast<uint8_t*>(i420->DataU());
    frame->data[2] = const_cast<uint8_t*>(i420->DataV());
    frame->linesize[0] = i420->StrideY();
    frame->linesize[1] = i420->StrideU();
    frame->linesize[2] = i420->StrideV();
    // Keeps rising when `index` wraps to 0, because the encoder needs increasing timestamps.
    frame->pts = pts++;
    avcodec_send_frame(context, frame);
    // One send may yield zero or more packets, so this reads until the encoder asks for more
    // input.
    while (avcodec_receive_packet(context, packet) == 0) {
      bytes += static_cast<size_t>(packet->size);
      av_packet_unref(packet);
    }
    index = (index + 1) % pictures.size();
  }
  state.counters["kbit/s"] =
      bytes * 8.0 * kFrameRate / 1000.0 / state.iterations();
  // The planes belong to the shared pictures, so the frame drops its pointers before it is freed.
  frame->data[0] = frame->data[1] = frame->data[2] = nullptr;
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&context);
}
BENCHMARK(BM_H264EncodeFfmpegDirect)->Unit(benchmark::kMillisecond);

void BM_H264DecodeLibrary(benchmark::State& state) {
  const auto& images = EncodedSequence();
  auto* factory = jrtc::VideoDecoderFactoryInterface::Get();
  jrtc::VideoCodec settings;
  factory->QueryCodecSettings(jrtc::kVideoCodecH264, &settings);
  jrtc::VideoDecoder* decoder = factory->CreateDecoder(settings);
  Collector collector;
  decoder->RegisterDecodeCompleteCallback(&collector);
  decoder->InitDecode(jrtc::kVideoCodecH264, 0, 0, kFrameRate);
  // Starts at the first image, the key frame a new decoder needs. Wrapping from the last image
  // returns to it, so the repeated sequence stays decodable.
  size_t index = 0;
  for (auto _ : state) {
    decoder->Decode(images[index], false, 0);
    index = (index + 1) % images.size();
  }
  factory->DestroyDecoder(decoder);
}
BENCHMARK(BM_H264DecodeLibrary)->Unit(benchmark::kMillisecond);

// FFmpeg's decoder with the picture copied out, as any user that keeps a
// decoded picture past the next call must do.
void BM_H264DecodeFfmpegDirect(benchmark::State& state) {
  const auto& images = EncodedSequence();
  const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
  AVCodecContext* context = avcodec_alloc_context3(codec);
  // One thread keeps the decoding on the measured thread and avoids the delay of frame threading.
  context->thread_count = 1;
  context->flags |= AV_CODEC_FLAG_LOW_DELAY;
  avcodec_open2(context, codec, nullptr);
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  // Exactly one packed I420 picture: 921,600 luma bytes plus two chroma planes of 230,400, or
  // 1,382,400. The copy below uses alignment 1, so rows carry no padding and the picture fits.
  std::vector<uint8_t> copy(kWidth * kHeight * 3 / 2);
  size_t index = 0;
  for (auto _ : state) {
    // The packet only borrows the encoded bytes and holds no buffer reference, so
    // avcodec_send_packet copies what it needs to keep.
    packet->data = const_cast<uint8_t*>(images[index].data());
    packet->size = static_cast<int>(images[index].size());
    avcodec_send_packet(context, packet);
    while (avcodec_receive_frame(context, frame) == 0) {
      av_image_copy_to_buffer(copy.data(), static_cast<int>(copy.size()),
                              frame->data, frame->linesize, AV_PIX_FMT_YUV420P,
                              frame->width, frame->height, 1);
      av_frame_unref(frame);
    }
    index = (index + 1) % images.size();
  }
  // Lets go of the borrowed bytes, which stay in the shared sequence for later runs.
  packet->data = nullptr;
  packet->size = 0;
  av_packet_free(&packet);
  av_frame_free(&frame);
  avcodec_free_context(&context);
}
BENCHMARK(BM_H264DecodeFfmpegDirect)->Unit(benchmark::kMillisecond);

}  // namespace
