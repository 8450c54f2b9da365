// The FFmpeg player's cost against plain decoding: the process CPU time of
// playing a 10 s 1280 x 720 H.264/AAC file in real time through the player
// to I420 frames at a sink (made by the program's media library) and 10-ms
// sound blocks, and of decoding the same file with send_packet/receive_frame
// (converted to I420 where the decoder gives another layout), in one run.
// Goal: the player at most 1.3 times the decoding ("cpu_ratio"). The same
// decoding paced to the file's time ("paced_ratio") shows how much of that
// any real-time playback costs; beside it the player against that paced
// decoding ("player_over_paced") and against the ffmpeg program playing the
// same file at its pace with -re ("player_over_ffmpeg_re"), the fair arms.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "base/callback.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "core/vv/media_player/ffmpeg_player.h"
#include "core/vv/media_player/ffplay/ffplay_host.h"
#include "core/vv/media_player/ffplay/tests/support/test_media.h"
#include "core/vv/video/video_frame.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/time.h>
#include <libswscale/swscale.h>
}

namespace {

double CpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) /
             1e6;
}

double ProcessCpuSeconds() {
  return CpuSeconds(RUSAGE_SELF);
}

// The ffmpeg program playing the file at its own pace (-re) into nothing,
// its pictures converted to I420 and its sound to 16-bit samples: the CPU
// time the program used, or -1 when it could not run.
double FFmpegAtPace(const std::string& path) {
  std::vector<std::string> args = {
      "ffmpeg",   "-nostdin", "-loglevel", "quiet",     "-re", "-i",   path,
      "-pix_fmt", "yuv420p",  "-c:a",      "pcm_s16le", "-f",  "null", "-"};
  std::vector<char*> argv;
  for (std::string& arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  const double before = CpuSeconds(RUSAGE_CHILDREN);
  pid_t child = -1;
  if (posix_spawnp(&child, "ffmpeg", nullptr, nullptr, argv.data(), environ) !=
      0) {
    return -1;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR)
      return -1;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  return CpuSeconds(RUSAGE_CHILDREN) - before;
}

class CountingSink : public vv::VideoSinkInterface,
                     public vv::AudioSinkInterface {
 public:
  void OnFrame(const vv::VideoFrame&) override { frames++; }
  void OnDiscardedFrame() override {}
  void OnData(const int16_t*, int, int, int, int) override { blocks++; }
  std::atomic<int> frames{0};
  std::atomic<int> blocks{0};
};

// Ends the run loop at the playback's end (or error), so the owner thread
// sleeps between the player's events as the program's does.
class Ended : public vv::MediaPlayInterface::Observer {
 public:
  explicit Ended(base::OnceClosure quit) : quit_(std::move(quit)) {}
  void OnOpened(uint16_t, int32_t result) override {
    if (result != 0)
      Finish();
  }
  void OnError(uint16_t, int32_t) override { Finish(); }
  void OnVideoAvailable(uint16_t) override {}
  void OnAudioAvailable(uint16_t) override {}
  void OnDurationChanged(uint16_t, int64_t) override {}
  void OnPositionChanged(uint16_t, int64_t) override {}
  void OnEnded(uint16_t) override { Finish(); }

 private:
  void Finish() {
    if (quit_)
      std::move(quit_).Run();
  }
  base::OnceClosure quit_;
};

// Through the program's media library, whose frames share the buffers they
// are made from as the program's do (the tests' library copies every frame).
double PlayThroughPlayer(const std::string& path) {
  base::MessageLoop loop;
  const double start = ProcessCpuSeconds();
  {
    vv::FFMpegPlayer player(false);
    CountingSink sink;
    player.AddOrUpdateVideoSink(&sink, vv::VideoSinkWants());
    player.AddAudioSink(&sink);
    base::RunLoop run;
    Ended ended(run.QuitClosure());
    if (player.OpenFile(path, &ended, base::TimeDelta::FromSeconds(1)) == 0)
      run.Run();
    player.RemoveVideoSink(&sink);
    player.RemoveAudioSink(&sink);
  }
  const double used = ProcessCpuSeconds() - start;
  return used;
}

// With `paced`, each packet is decoded no earlier than its time from the
// start, as a real-time player must: the decoder then runs in short bursts
// on cold caches, which costs more than decoding the file in one go.
double DecodeDirectly(const std::string& path, bool paced) {
  const double start = ProcessCpuSeconds();
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0)
    return 0;
  avformat_find_stream_info(format, nullptr);
  AVCodecContext* codecs[16] = {};
  for (unsigned i = 0; i < format->nb_streams && i < 16; i++) {
    const AVCodec* codec =
        avcodec_find_decoder(format->streams[i]->codecpar->codec_id);
    codecs[i] = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(codecs[i], format->streams[i]->codecpar);
    AVDictionary* options = nullptr;
    av_dict_set(&options, "threads", "auto", 0);
    avcodec_open2(codecs[i], codec, &options);
    av_dict_free(&options);
  }
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  AVFrame* i420 = av_frame_alloc();
  SwsContext* sws = nullptr;
  auto drain = [&](AVCodecContext* codec) {
    while (avcodec_receive_frame(codec, frame) >= 0) {
      if (codec->codec_type == AVMEDIA_TYPE_VIDEO &&
          frame->format != AV_PIX_FMT_YUV420P) {
        sws = sws_getCachedContext(sws, frame->width, frame->height,
                                   static_cast<AVPixelFormat>(frame->format),
                                   frame->width, frame->height,
                                   AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr,
                                   nullptr, nullptr);
        i420->format = AV_PIX_FMT_YUV420P;
        i420->width = frame->width;
        i420->height = frame->height;
        if (!i420->data[0])
          av_frame_get_buffer(i420, 0);
        sws_scale(sws, frame->data, frame->linesize, 0, frame->height,
                  i420->data, i420->linesize);
      }
      av_frame_unref(frame);
    }
  };
  const int64_t start_us = av_gettime_relative();
  while (av_read_frame(format, packet) >= 0) {
    AVCodecContext* codec =
        packet->stream_index < 16 ? codecs[packet->stream_index] : nullptr;
    if (paced && packet->dts != AV_NOPTS_VALUE) {
      const int64_t due =
          start_us +
          av_rescale_q(packet->dts,
                       format->streams[packet->stream_index]->time_base,
                       AVRational{1, 1000000});
      const int64_t now = av_gettime_relative();
      if (due > now)
        av_usleep(static_cast<unsigned>(due - now));
    }
    if (codec && avcodec_send_packet(codec, packet) >= 0)
      drain(codec);
    av_packet_unref(packet);
  }
  for (AVCodecContext* codec : codecs) {
    if (!codec)
      continue;
    avcodec_send_packet(codec, nullptr);
    drain(codec);
  }
  sws_freeContext(sws);
  av_frame_free(&i420);
  av_frame_free(&frame);
  av_packet_free(&packet);
  for (AVCodecContext*& codec : codecs)
    avcodec_free_context(&codec);
  avformat_close_input(&format);
  return ProcessCpuSeconds() - start;
}

// Sets up the player and writes the file into a folder of its own; empty
// (the benchmark skipped) when that fails.
std::string MakeBenchFile(benchmark::State& state,
                          const vv::test::MediaSpec& spec) {
  av_log_set_level(AV_LOG_QUIET);
  vv::InitFFmpegPlayer();
  char pattern[] = "/tmp/media_player_bench_XXXXXX";
  if (!mkdtemp(pattern)) {
    state.SkipWithError("no folder");
    return "";
  }
  const std::string path = std::string(pattern) + "/media.mp4";
  if (!vv::test::MakeMediaFile(path, spec).empty()) {
    state.SkipWithError("could not make the file");
    return "";
  }
  return path;
}

void BM_PlayerAgainstDecoding(benchmark::State& state) {
  vv::test::MediaSpec spec{"mp4", "libx264", -1, 1280, 720, "aac"};
  spec.seconds = 10;
  const std::string path = MakeBenchFile(state, spec);
  if (path.empty())
    return;
  const std::string pattern = std::filesystem::path(path).parent_path();
  double player = 0, decoding = 0, paced = 0, ffmpeg_re = 0;
  for (auto _ : state) {
    player += PlayThroughPlayer(path);
    // The decoding takes a third of a second, so one neighbour's burst on
    // the core moves it a lot: the middle of three runs is the figure.
    double runs[3];
    for (double& run : runs)
      run = DecodeDirectly(path, false);
    std::sort(std::begin(runs), std::end(runs));
    decoding += runs[1];
    // Not part of the goal: what decoding alone costs at the file's pace,
    // the floor under any real-time player of the file.
    paced += DecodeDirectly(path, true);
    // Nor is this: a real-time player that exists, over the same file.
    const double program = FFmpegAtPace(path);
    if (program < 0 || ffmpeg_re < 0)
      ffmpeg_re = -1;
    else
      ffmpeg_re += program;
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["player_cpu_s"] = player / iterations;
  state.counters["decode_cpu_s"] = decoding / iterations;
  state.counters["cpu_ratio"] = decoding > 0 ? player / decoding : 0;
  state.counters["paced_decode_cpu_s"] = paced / iterations;
  state.counters["paced_ratio"] = decoding > 0 ? paced / decoding : 0;
  state.counters["player_over_paced"] = paced > 0 ? player / paced : 0;
  if (ffmpeg_re >= 0) {
    state.counters["ffmpeg_re_cpu_s"] = ffmpeg_re / iterations;
    state.counters["player_over_ffmpeg_re"] =
        ffmpeg_re > 0 ? player / ffmpeg_re : 0;
  } else {
    state.SetLabel("the ffmpeg program did not run");
  }
  std::filesystem::remove_all(pattern);
}
BENCHMARK(BM_PlayerAgainstDecoding)->Iterations(1)->Unit(benchmark::kSecond);

// The process's resident peak in MiB since the last reset.
double ResidentPeakMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0)
      return static_cast<double>(std::stoll(line.substr(6))) / 1024.0;
  }
  return 0;
}

// Lets the peak follow from here on.
void ResetResidentPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

// The resident peak while the player plays (or refuses) a file of ten
// pictures of the given size, made before the peak is followed. Goal: under
// 400 MiB for each, 8192 x 4320 being refused and 4096 x 2304, the largest
// pictures played, played.
void BM_LargePicturesPeak(benchmark::State& state) {
  vv::test::MediaSpec spec{"mp4",
                           "libx264",
                           -1,
                           static_cast<int>(state.range(0)),
                           static_cast<int>(state.range(1)),
                           nullptr};
  spec.seconds = 0.4;
  const std::string path = MakeBenchFile(state, spec);
  if (path.empty())
    return;
  const std::string pattern = std::filesystem::path(path).parent_path();
  double peak = 0;
  for (auto _ : state) {
    ResetResidentPeak();
    PlayThroughPlayer(path);
    peak = std::max(peak, ResidentPeakMiB());
  }
  state.counters["peak_mib"] = peak;
  state.counters["file_kib"] =
      static_cast<double>(std::filesystem::file_size(path)) / 1024.0;
  std::filesystem::remove_all(pattern);
}
BENCHMARK(BM_LargePicturesPeak)
    ->ArgNames({"width", "height"})
    ->Args({8192, 4320})
    ->Args({4096, 2304})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
