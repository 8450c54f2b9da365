/*
 * Encodes a clip of one still picture and a sine tone into a container through FFmpeg, and
 * measures PCM samples on the way back. MakeMediaFile opens the encoders and the muxer in an
 * Output, then feeds pictures and sound in time order, each frame passing through Drain from
 * encoder to muxer. The encoders are flushed with a null frame before the trailer is written.
 * Failures travel up as short strings, and an empty string means success.
 */
#include "core/vv/media_player/ffplay/tests/support/test_media.h"

#include <cmath>
#include <cstring>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/time.h>
#include <libswscale/swscale.h>
}

namespace vv::test {

namespace {

// Also the video time base, 1/25, so a picture's pts is simply its index.
constexpr int kFps = 25;
constexpr int kSampleRate = 48000;

// Owns the muxer and the encoders, so every early return in MakeMediaFile releases them. The two
// streams belong to `format` and are freed with it.
struct Output {
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* video_stream = nullptr;
  AVStream* audio_stream = nullptr;
  ~Output() {
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    // Null if the muxer was never made. `pb` stays null until the file is opened, and it must be
    // closed first because freeing the context does not close it.
    if (format) {
      if (format->pb)
        avio_closep(&format->pb);
      avformat_free_context(format);
    }
  }
};

// Sends one frame, or null to start the flush, then writes every packet the encoder has ready. No
// packet at all is normal, since an encoder may hold frames back.
std::string Drain(Output& out,
                  AVCodecContext* codec,
                  AVStream* stream,
                  AVFrame* frame,
                  const MediaSpec& spec,
                  int64_t start_us) {
  if (avcodec_send_frame(codec, frame) < 0)
    return "send frame";
  AVPacket* packet = av_packet_alloc();
  for (;;) {
    int ret = avcodec_receive_packet(codec, packet);
    // EAGAIN means the encoder wants another frame, EOF that a flush is complete; neither is an
    // error.
    if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
      break;
    if (ret < 0) {
      av_packet_free(&packet);
      return "receive packet";
    }
    // Runs before the rescale below, while pts is still in the encoder's time base: pts 25 at 1/25
    // is due 1,000,000 us after `start_us`. A late packet goes out at once.
    if (spec.paced && packet->pts != AV_NOPTS_VALUE) {
      int64_t due = start_us + av_rescale_q(packet->pts, codec->time_base,
                                            AVRational{1, 1000000});
      int64_t now = av_gettime_relative();
      if (due > now)
        av_usleep(static_cast<unsigned>(due - now));
    }
    // The muxer may have replaced the stream's time base when the header was written. With MPEG-TS
    // at 1/90000, pts 1 at 1/25 becomes 3600.
    av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
    packet->stream_index = stream->index;
    // The call takes over the packet's data and leaves it blank, so the same packet serves the
    // next round.
    if (av_interleaved_write_frame(out.format, packet) < 0) {
      av_packet_free(&packet);
      return "write packet";
    }
  }
  av_packet_free(&packet);
  return "";
}

}  // namespace

std::string MakeMediaFile(const std::string& path, const MediaSpec& spec) {
  Output out;
  if (avformat_alloc_output_context2(&out.format, nullptr, spec.container,
                                     path.c_str()) < 0)
    return "no muxer";
  if (spec.video_encoder) {
    const AVCodec* codec = avcodec_find_encoder_by_name(spec.video_encoder);
    if (!codec)
      return std::string("no encoder ") + spec.video_encoder;
    out.video = avcodec_alloc_context3(codec);
    out.video->width = spec.width;
    out.video->height = spec.height;
    out.video->time_base = {1, kFps};
    out.video->framerate = {kFps, 1};
    out.video->gop_size = 5;
    out.video->pix_fmt = spec.pixel_format >= 0
                             ? static_cast<AVPixelFormat>(spec.pixel_format)
                             : codec->pix_fmts[0];
    // Such containers keep the codec headers in the stream parameters instead of the packets. The
    // flag has to be set before avcodec_open2, which produces those headers for the copy below.
    if (out.format->oformat->flags & AVFMT_GLOBALHEADER)
      out.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(out.video, codec, nullptr) < 0)
      return "open video";
    out.video_stream = avformat_new_stream(out.format, nullptr);
    avcodec_parameters_from_context(out.video_stream->codecpar, out.video);
    out.video_stream->time_base = out.video->time_base;
  }
  if (spec.audio_encoder) {
    const AVCodec* codec = avcodec_find_encoder_by_name(spec.audio_encoder);
    if (!codec)
      return std::string("no encoder ") + spec.audio_encoder;
    out.audio = avcodec_alloc_context3(codec);
    out.audio->sample_rate = kSampleRate;
    out.audio->sample_fmt = codec->sample_fmts[0];
    av_channel_layout_default(&out.audio->ch_layout, 2);
    out.audio->bit_rate = 128000;
    out.audio->time_base = {1, kSampleRate};
    // Without this, avcodec_open2 refuses encoders that FFmpeg marks as experimental.
    out.audio->strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;
    if (out.format->oformat->flags & AVFMT_GLOBALHEADER)
      out.audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(out.audio, codec, nullptr) < 0)
      return "open audio";
    out.audio_stream = avformat_new_stream(out.format, nullptr);
    avcodec_parameters_from_context(out.audio_stream->codecpar, out.audio);
    out.audio_stream->time_base = out.audio->time_base;
  }
  if (avio_open(&out.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0)
    return "open file";
  if (avformat_write_header(out.format, nullptr) < 0)
    return "header";

  AVFrame* picture = nullptr;
  if (out.video) {
    picture = av_frame_alloc();
    picture->format = out.video->pix_fmt;
    picture->width = spec.width;
    picture->height = spec.height;
    av_frame_get_buffer(picture, 0);
    // The plain colour is built once as packed RGB and converted once to the encoder's pixel
    // format; every picture of the clip reuses the result.
    std::vector<uint8_t> rgb(static_cast<size_t>(spec.width) * spec.height * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) {
      rgb[i] = static_cast<uint8_t>(spec.colour.r);
      rgb[i + 1] = static_cast<uint8_t>(spec.colour.g);
      rgb[i + 2] = static_cast<uint8_t>(spec.colour.b);
    }
    SwsContext* sws = sws_getContext(
        spec.width, spec.height, AV_PIX_FMT_RGB24, spec.width, spec.height,
        out.video->pix_fmt, SWS_BICUBIC, nullptr, nullptr, nullptr);
    const uint8_t* src[1] = {rgb.data()};
    int src_stride[1] = {spec.width * 3};
    sws_scale(sws, src, src_stride, 0, spec.height, picture->data,
              picture->linesize);
    sws_freeContext(sws);
  }
  AVFrame* sound = nullptr;
  int frame_samples = 0;
  if (out.audio) {
    // Zero means the encoder takes any number of samples, as PCM ones do.
    frame_samples = out.audio->frame_size > 0 ? out.audio->frame_size : 1024;
    sound = av_frame_alloc();
    sound->format = out.audio->sample_fmt;
    sound->nb_samples = frame_samples;
    sound->sample_rate = kSampleRate;
    av_channel_layout_copy(&sound->ch_layout, &out.audio->ch_layout);
    av_frame_get_buffer(sound, 0);
  }

  const int64_t start_us = av_gettime_relative();
  const int pictures = static_cast<int>(spec.seconds * kFps);
  // Sound goes out in whole frames and may run past this: for 2 s, 96000 samples in frames of 1024
  // take 94 frames, or 96256 samples.
  const int64_t samples_total =
      static_cast<int64_t>(spec.seconds * kSampleRate);
  int picture_index = 0;
  int64_t sample_index = 0;
  std::string error;
  while (error.empty() && ((out.video && picture_index < pictures) ||
                           (out.audio && sample_index < samples_total))) {
    // Picks whichever stream is behind, a tie going to the picture. With 1024-sample frames,
    // picture 0 goes first, then sound at 0 and 0.021 s, then picture 1 (0.040 s) as sound has
    // reached 0.043 s. Once one stream is done, the other runs alone.
    bool video_next = out.video && picture_index < pictures &&
                      (!out.audio || sample_index >= samples_total ||
                       static_cast<double>(picture_index) / kFps <=
                           static_cast<double>(sample_index) / kSampleRate);
    if (video_next) {
      av_frame_make_writable(picture);
      picture->pts = picture_index++;
      error = Drain(out, out.video, out.video_stream, picture, spec, start_us);
    } else {
      // The encoder may still hold a reference to the last buffer, so the samples must not be
      // overwritten in place.
      av_frame_make_writable(sound);
      for (int i = 0; i < frame_samples; i++) {
        // The phase comes from the absolute sample index, so the sine runs on unbroken across
        // frames. At half amplitude LevelDb gives about -9 dB.
        double value =
            0.5 * sin(2 * M_PI * 440.0 * static_cast<double>(sample_index + i) /
                      kSampleRate);
        for (int c = 0; c < 2; c++) {
          // Packed formats put both channels in plane 0, so frame 3 of channel 1 is at index 7;
          // planar ones have a plane per channel.
          switch (out.audio->sample_fmt) {
            case AV_SAMPLE_FMT_S16:
              reinterpret_cast<int16_t*>(sound->data[0])[2 * i + c] =
                  static_cast<int16_t>(value * 32767);
              break;
            case AV_SAMPLE_FMT_S16P:
              reinterpret_cast<int16_t*>(sound->data[c])[i] =
                  static_cast<int16_t>(value * 32767);
              break;
            case AV_SAMPLE_FMT_S32P:
              reinterpret_cast<int32_t*>(sound->data[c])[i] =
                  static_cast<int32_t>(value * 2147483647.0);
              break;
            case AV_SAMPLE_FMT_FLT:
              reinterpret_cast<float*>(sound->data[0])[2 * i + c] =
                  static_cast<float>(value);
              break;
            case AV_SAMPLE_FMT_FLTP:
              reinterpret_cast<float*>(sound->data[c])[i] =
                  static_cast<float>(value);
              break;
            default:
              error = "sample format";
          }
        }
      }
      sound->pts = sample_index;
      sample_index += frame_samples;
      if (error.empty())
        error = Drain(out, out.audio, out.audio_stream, sound, spec, start_us);
    }
  }
  // Packets the encoders still hold come out only on a null frame, and they must be written before
  // the trailer.
  if (error.empty() && out.video)
    error = Drain(out, out.video, out.video_stream, nullptr, spec, start_us);
  if (error.empty() && out.audio)
    error = Drain(out, out.audio, out.audio_stream, nullptr, spec, start_us);
  av_frame_free(&picture);
  av_frame_free(&sound);
  if (error.empty() && av_write_trailer(out.format) < 0)
    error = "trailer";
  return error;
}

// A direct DFT whose cost grows with the square of `count`. Results are multiples of sample_rate /
// count: 4800 samples at 48000 Hz give 10 Hz steps, and 440 Hz falls on bin 44. Bin 0 is skipped
// so a constant offset cannot win; silence gives 0.
double DominantFrequency(const int16_t* samples, int count, int sample_rate) {
  double best = 0;
  int best_bin = 0;
  for (int k = 1; k < count / 2; k++) {
    double re = 0, im = 0;
    for (int n = 0; n < count; n++) {
      double angle = 2 * M_PI * k * n / count;
      re += samples[n] * cos(angle);
      im -= samples[n] * sin(angle);
    }
    // The squared magnitude ranks the bins the same way, so no root is taken.
    double magnitude = re * re + im * im;
    if (magnitude > best) {
      best = magnitude;
      best_bin = k;
    }
  }
  return static_cast<double>(best_bin) * sample_rate / count;
}

double LevelDb(const int16_t* samples, int count) {
  double sum = 0;
  for (int i = 0; i < count; i++)
    sum += static_cast<double>(samples[i]) * samples[i];
  double rms = sqrt(sum / count) / 32768.0;
  // Silence would make the logarithm infinite; the floor gives -180 dB instead.
  return 20 * log10(rms > 0 ? rms : 1e-9);
}

}  // namespace vv::test
