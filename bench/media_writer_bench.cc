// The media file writer against FFmpeg used directly: 300 pictures of
// 1280 x 720 I420 with 48 kHz stereo sound into an mp4, through the writer
// (its three threads, every picture encoded) and through the same encoder
// settings called in one loop. Goal: the writer at most 1.2 times the
// direct path. Both arms report wall time ("Time") and the CPU time of the
// whole process, every thread of the writer and of the encoders included
// ("CPU").

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/location.h"
#include "base/waitable_event.h"
#include "benchmark/benchmark.h"
#include "core/vv/media_file/ffmpeg_media_file_writer.h"
#include "core/vv/video/video_frame.h"
#include "core/vv/video/video_frame_buffer.h"
#include "core/vv/vv_thread_pool.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
}

namespace {

constexpr int kWidth = 1280, kHeight = 720, kRate = 30, kFrames = 300;
constexpr int kSampleRate = 48000, kChannels = 2;

std::string OutputPath(const char* name) {
  return std::string("/tmp/brv_media_writer_bench_") + name + ".mp4";
}

scoped_refptr<vv::I420Buffer> Picture(int index) {
  scoped_refptr<vv::I420Buffer> buffer =
      vv::I420Buffer::Create(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      buffer->MutableDataY()[y * buffer->StrideY() + x] =
          static_cast<uint8_t>(x + y + index * 3);
    }
  }
  std::memset(buffer->MutableDataU(), 90,
              buffer->StrideU() * buffer->ChromaHeight());
  std::memset(buffer->MutableDataV(), 240,
              buffer->StrideV() * buffer->ChromaHeight());
  return buffer;
}

std::vector<int16_t> Tone(int64_t first, int frames) {
  std::vector<int16_t> samples(static_cast<size_t>(frames) * kChannels);
  for (int i = 0; i < frames; ++i) {
    const auto v = static_cast<int16_t>(
        8000 * std::sin(2 * M_PI * 440 * double(first + i) / kSampleRate));
    samples[i * 2] = samples[i * 2 + 1] = v;
  }
  return samples;
}

void RecordThroughTheWriter(
    const std::vector<scoped_refptr<vv::I420Buffer>>& pictures) {
  vv::FFMpegMediaFileWriter writer{vv::MediaFileWriter::ErrorCallback(),
                                   vv::MediaFileWriter::NewFileCallback()};
  vv::MediaRecordFileParams params;
  params.path = OutputPath("writer");
  base::WaitableEvent opened;
  writer.Initialize(
      params, {kSampleRate, kChannels, kRate, kWidth, kHeight},
      base::BindOnce([](base::WaitableEvent* e, const std::string&,
                        int32_t) { e->Signal(); },
                     &opened));
  int64_t samples = 0;
  for (int i = 0; i < kFrames; ++i) {
    writer.OnVideoFrame(
        vv::VideoFrame(pictures[i % 2], vv::kVideoRotation_0, 0),
        base::TimeTicks());
    const int64_t due = int64_t{i + 1} * kSampleRate / kRate;
    for (; samples < due; samples += kSampleRate / 100) {
      const std::vector<int16_t> block = Tone(samples, kSampleRate / 100);
      writer.OnAudioFrame(
          base::MakeRefCounted<base::RefCountedBytes>(
              reinterpret_cast<const uint8_t*>(block.data()), block.size() * 2),
          kSampleRate / 100, kSampleRate, kChannels, base::TimeTicks());
    }
    writer.FlushForTesting();  // no picture dropped
  }
  opened.Wait();
  writer.FlushForTesting();
}

void BM_RecordingThroughTheWriter(benchmark::State& state) {
  vv::CreateThreadPools();
  std::vector<scoped_refptr<vv::I420Buffer>> pictures = {Picture(0),
                                                         Picture(1)};
  for (auto _ : state) {
    RecordThroughTheWriter(pictures);
    // The drain and the trailer run on the multiplexer's thread.
    int module = 0;
    scoped_refptr<base::SingleThreadTaskRunner> runner =
        vv::GetRecorderThreadPool()->RegisterModule(&module);
    base::WaitableEvent closed;
    runner->PostTask(FROM_HERE, base::BindOnce(&base::WaitableEvent::Signal,
                                               base::Unretained(&closed)));
    closed.Wait();
    vv::GetRecorderThreadPool()->DeRegisterModule(&module);
  }
  vv::DestroyThreadPools();
  pictures.clear();  // through the library that made them
  std::remove(OutputPath("writer").c_str());
}
BENCHMARK(BM_RecordingThroughTheWriter)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void WriteAll(AVCodecContext* codec, AVStream* stream, AVFormatContext* out) {
  AVPacket* packet = av_packet_alloc();
  while (avcodec_receive_packet(codec, packet) >= 0) {
    av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
    packet->stream_index = stream->index;
    av_interleaved_write_frame(out, packet);
  }
  av_packet_free(&packet);
}

void BM_RecordingWithFFmpegDirectly(benchmark::State& state) {
  std::vector<scoped_refptr<vv::I420Buffer>> pictures = {Picture(0),
                                                         Picture(1)};
  for (auto _ : state) {
    const std::string path = OutputPath("direct");
    AVFormatContext* out = nullptr;
    avformat_alloc_output_context2(&out, nullptr, "mp4", path.c_str());
    const AVCodec* vcodec = avcodec_find_encoder(out->oformat->video_codec);
    const AVCodec* acodec = avcodec_find_encoder(out->oformat->audio_codec);
    AVStream* vs = avformat_new_stream(out, nullptr);
    AVStream* as = avformat_new_stream(out, nullptr);
    AVCodecContext* v = avcodec_alloc_context3(vcodec);
    v->thread_type = FF_THREAD_SLICE;
    v->width = kWidth;
    v->height = kHeight;
    vs->time_base = v->time_base = AVRational{1, kRate};
    v->gop_size = 2 * kRate;
    v->pix_fmt = AV_PIX_FMT_YUV420P;
    v->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    avcodec_open2(v, vcodec, nullptr);
    avcodec_parameters_from_context(vs->codecpar, v);
    AVCodecContext* a = avcodec_alloc_context3(acodec);
    a->sample_fmt = acodec->sample_fmts[0];
    a->sample_rate = kSampleRate;
    a->bit_rate = 64000;
    av_channel_layout_default(&a->ch_layout, kChannels);
    as->time_base = a->time_base = AVRational{1, kSampleRate};
    a->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    avcodec_open2(a, acodec, nullptr);
    avcodec_parameters_from_context(as->codecpar, a);
    SwrContext* swr = nullptr;
    swr_alloc_set_opts2(&swr, &a->ch_layout, a->sample_fmt, kSampleRate,
                        &a->ch_layout, AV_SAMPLE_FMT_S16, kSampleRate, 0,
                        nullptr);
    swr_init(swr);
    if (avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) < 0 ||
        avformat_write_header(out, nullptr) < 0) {
      state.SkipWithError("the output cannot be opened");
      break;
    }

    AVFrame* picture = av_frame_alloc();
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = kWidth;
    picture->height = kHeight;
    av_frame_get_buffer(picture, 32);
    AVFrame* sound = av_frame_alloc();
    sound->format = a->sample_fmt;
    sound->sample_rate = kSampleRate;
    sound->nb_samples = a->frame_size;
    av_channel_layout_copy(&sound->ch_layout, &a->ch_layout);
    av_frame_get_buffer(sound, 0);
    int64_t samples = 0, encoded_samples = 0;
    for (int i = 0; i < kFrames; ++i) {
      const vv::I420Buffer& p = *pictures[i % 2];
      av_frame_make_writable(picture);
      av_image_copy_plane(picture->data[0], picture->linesize[0], p.DataY(),
                          p.StrideY(), kWidth, kHeight);
      av_image_copy_plane(picture->data[1], picture->linesize[1], p.DataU(),
                          p.StrideU(), p.ChromaWidth(), p.ChromaHeight());
      av_image_copy_plane(picture->data[2], picture->linesize[2], p.DataV(),
                          p.StrideV(), p.ChromaWidth(), p.ChromaHeight());
      picture->pts = i;
      avcodec_send_frame(v, picture);
      WriteAll(v, vs, out);
      const int64_t due = int64_t{i + 1} * kSampleRate / kRate;
      for (; samples + a->frame_size <= due; samples += a->frame_size) {
        const std::vector<int16_t> block = Tone(samples, a->frame_size);
        const uint8_t* in[] = {reinterpret_cast<const uint8_t*>(block.data())};
        av_frame_make_writable(sound);
        swr_convert(swr, sound->data, a->frame_size, in, a->frame_size);
        sound->pts = encoded_samples;
        encoded_samples += a->frame_size;
        avcodec_send_frame(a, sound);
        WriteAll(a, as, out);
      }
    }
    avcodec_send_frame(v, nullptr);
    WriteAll(v, vs, out);
    avcodec_send_frame(a, nullptr);
    WriteAll(a, as, out);
    av_write_trailer(out);
    av_frame_free(&picture);
    av_frame_free(&sound);
    swr_free(&swr);
    avcodec_free_context(&v);
    avcodec_free_context(&a);
    avio_closep(&out->pb);
    avformat_free_context(out);
  }
  pictures.clear();  // through the library that made them
  std::remove(OutputPath("direct").c_str());
}
BENCHMARK(BM_RecordingWithFFmpegDirectly)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
