// The media file writer with FFmpeg's real encoders and containers: what
// comes out is read back and decoded.

#include "core/vv/media_file/ffmpeg_media_file_writer.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/bind.h"
#include "base/file_util.h"
#include "base/lock.h"
#include "base/scoped_temp_dir.h"
#include "base/tick_clock.h"
#include "base/time.h"
#include "base/waitable_event.h"
#include "core/jrtc/api/tests/support/test_media_library.h"
#include "core/vv/media_file/tests/support/media_file_probe.h"
#include "core/vv/media_file/tests/support/rtmp_copy.h"
#include "core/vv/media_file/tests/support/silent_listener.h"
#include "core/vv/video/video_frame.h"
#include "core/vv/vv_thread_pool.h"
#include "gtest/gtest.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}

namespace vv {
namespace {

// Red in limited-range BT.601.
constexpr uint8_t kRedY = 81, kRedU = 90, kRedV = 240;

class ManualTickClock : public base::TickClock {
 public:
  base::TimeTicks NowTicks() const override {
    base::AutoLock hold(lock_);
    return now_;
  }
  void Advance(base::TimeDelta delta) {
    base::AutoLock hold(lock_);
    now_ += delta;
  }

 private:
  mutable base::Lock lock_;
  base::TimeTicks now_ = base::TimeTicks() + base::TimeDelta::FromSeconds(1);
};

// What the writer's callbacks reported, from its multiplexer thread.
struct Reports {
  base::WaitableEvent opened_event;
  std::atomic<int> opened_result{-1};
  std::atomic<int> errors{0};
  std::atomic<int> splits{0};
};

// One H.264 access unit as a sender's encoder gives it.
struct EncodedPicture {
  scoped_refptr<base::RefCountedMemory> bytes;
  bool key = false;
};

// `pictures` solid pictures encoded with `encoder` ("libx264": Annex B
// form, without B-frames; "libvpx": VP8), a key frame (with its parameter
// sets) every `key_interval`.
std::vector<EncodedPicture> EncodeSolidPictures(const char* encoder,
                                                int width,
                                                int height,
                                                int frame_rate,
                                                int pictures,
                                                int key_interval) {
  std::vector<EncodedPicture> out;
  const AVCodec* codec = avcodec_find_encoder_by_name(encoder);
  if (!codec)
    return out;
  AVCodecContext* c = avcodec_alloc_context3(codec);
  c->width = width;
  c->height = height;
  c->time_base = AVRational{1, frame_rate};
  c->framerate = AVRational{frame_rate, 1};
  c->pix_fmt = AV_PIX_FMT_YUV420P;
  c->gop_size = key_interval;
  c->max_b_frames = 0;
  c->bit_rate = 500000;
  if (std::string(encoder) == "libx264") {
    av_opt_set(c->priv_data, "tune", "zerolatency", 0);
  } else {
    av_opt_set(c->priv_data, "deadline", "realtime", 0);
    av_opt_set(c->priv_data, "lag-in-frames", "0", 0);
  }
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  if (avcodec_open2(c, codec, nullptr) >= 0) {
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    av_frame_get_buffer(frame, 0);
    auto drain = [&] {
      while (avcodec_receive_packet(c, packet) >= 0) {
        out.push_back({base::MakeRefCounted<base::RefCountedBytes>(
                           packet->data, static_cast<size_t>(packet->size)),
                       (packet->flags & AV_PKT_FLAG_KEY) != 0});
        av_packet_unref(packet);
      }
    };
    for (int i = 0; i < pictures; ++i) {
      av_frame_make_writable(frame);
      for (int plane = 0; plane < 3; ++plane) {
        const int rows = plane ? height / 2 : height;
        const uint8_t value = plane == 0 ? kRedY : plane == 1 ? kRedU : kRedV;
        for (int y = 0; y < rows; ++y) {
          std::memset(frame->data[plane] + y * frame->linesize[plane], value,
                      plane ? width / 2 : width);
        }
      }
      frame->pts = i;
      if (avcodec_send_frame(c, frame) >= 0)
        drain();
    }
    if (avcodec_send_frame(c, nullptr) >= 0)
      drain();
  }
  av_packet_free(&packet);
  av_frame_free(&frame);
  avcodec_free_context(&c);
  return out;
}

// Buffers whose rows are wider than their pictures, as capture devices
// give them: 96 bytes past each luma row, 40 past each chroma row.
class WideStrideBuffer : public jrtc::I420BufferInterface {
 public:
  WideStrideBuffer(int width, int height)
      : width_(width),
        height_(height),
        stride_y_(width + 96),
        stride_uv_((width + 1) / 2 + 40),
        data_(static_cast<size_t>(stride_y_) * height +
              2 * static_cast<size_t>(stride_uv_) * ((height + 1) / 2)) {}
  int width() const override { return width_; }
  int height() const override { return height_; }
  const uint8_t* DataY() const override { return data_.data(); }
  const uint8_t* DataU() const override {
    return data_.data() + static_cast<size_t>(stride_y_) * height_;
  }
  const uint8_t* DataV() const override {
    return DataU() + static_cast<size_t>(stride_uv_) * ((height_ + 1) / 2);
  }
  uint8_t* MutableDataY() override { return const_cast<uint8_t*>(DataY()); }
  uint8_t* MutableDataU() override { return const_cast<uint8_t*>(DataU()); }
  uint8_t* MutableDataV() override { return const_cast<uint8_t*>(DataV()); }
  int StrideY() const override { return stride_y_; }
  int StrideU() const override { return stride_uv_; }
  int StrideV() const override { return stride_uv_; }
  // A frame made from this buffer keeps a copy with the same strides.
  jrtc::VideoFrameBuffer* Share() const override {
    return new WideStrideBuffer(*this);
  }
  // Only ever a source of the writer's pictures.
  void CropAndScaleFrom(const jrtc::I420BufferInterface& /*source*/,
                        int /*offset_x*/,
                        int /*offset_y*/,
                        int /*crop_width*/,
                        int /*crop_height*/) override {
    ADD_FAILURE() << "a wide-stride buffer is never scaled into";
  }

 private:
  WideStrideBuffer(const WideStrideBuffer&) = default;

  const int width_, height_, stride_y_, stride_uv_;
  std::vector<uint8_t> data_;
};

// Whether Picture() gives wide-stride buffers; set while a WidePictures
// lives.
bool g_wide_pictures = false;

// While one lives, the fixture's pictures are wide-stride buffers.
class WidePictures {
 public:
  WidePictures() { g_wide_pictures = true; }
  ~WidePictures() { g_wide_pictures = false; }
  WidePictures(const WidePictures&) = delete;
  WidePictures& operator=(const WidePictures&) = delete;
};

// A picture of one colour, in the library's own buffer or, under a
// WidePictures, in a wide-stride one.
scoped_refptr<I420Buffer> Picture(int width,
                                  int height,
                                  uint8_t y,
                                  uint8_t u,
                                  uint8_t v) {
  if (!g_wide_pictures)
    return SolidPicture(width, height, y, u, v);
  scoped_refptr<I420Buffer> buffer =
      I420Buffer::Wrap(new WideStrideBuffer(width, height));
  PaintSolid(buffer.get(), y, u, v);
  return buffer;
}

class FFMpegMediaFileWriterTest : public testing::Test {
 protected:
  void SetUp() override {
    av_log_set_level(AV_LOG_ERROR);
    ASSERT_TRUE(CreateThreadPools());
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
  }
  void TearDown() override {
    DestroyThreadPools();
    FFMpegMediaFileWriter::SetLiveTimeoutForTesting(
        base::TimeDelta::FromSeconds(10));
  }

  std::string PathOf(const std::string& name) {
    return dir_.GetPath().Append(name).value();
  }

  std::unique_ptr<FFMpegMediaFileWriter> MakeWriter(Reports* reports) {
    return std::make_unique<FFMpegMediaFileWriter>(
        base::BindRepeating(
            [](Reports* r, const std::string&, int32_t) { ++r->errors; },
            reports),
        base::BindRepeating([](Reports* r) { ++r->splits; }, reports));
  }

  // A writer whose file `path` of `kind` is open; null when it did not
  // open.
  std::unique_ptr<FFMpegMediaFileWriter> OpenWriter(
      Reports* reports,
      const std::string& path,
      int32_t kind,
      const MediaRecordFormat& format) {
    auto writer = MakeWriter(reports);
    MediaRecordFileParams params;
    params.path = path;
    params.kind = kind;
    if (!writer->Initialize(params, format, OpenedInto(reports)))
      return nullptr;
    reports->opened_event.Wait();
    return reports->opened_result == 0 ? std::move(writer) : nullptr;
  }

  static MediaFileWriter::OpenedCallback OpenedInto(Reports* reports) {
    return base::BindOnce(
        [](Reports* r, const std::string&, int32_t result) {
          r->opened_result = result;
          r->opened_event.Signal();
        },
        reports);
  }

  // Sends `seconds` of red pictures (the last one `last_yuv` when given)
  // and a 440 Hz tone, each picture encoded before the next is given so
  // that none is dropped.
  static void Feed(FFMpegMediaFileWriter* writer,
                   const MediaRecordFormat& format,
                   double seconds,
                   const uint8_t* last_yuv = nullptr) {
    const int pictures =
        static_cast<int>(std::lround(seconds * format.frame_rate));
    const int block = format.sample_rate / 100;
    int64_t samples = 0;
    for (int i = 0; i < pictures; ++i) {
      const bool own = last_yuv && i == pictures - 1;
      const VideoFrame frame(
          Picture(format.width, format.height, own ? last_yuv[0] : kRedY,
                  own ? last_yuv[1] : kRedU, own ? last_yuv[2] : kRedV),
          kVideoRotation_0, 0);
      writer->OnVideoFrame(frame, base::TimeTicks());
      const int64_t due =
          static_cast<int64_t>(i + 1) * format.sample_rate / format.frame_rate;
      while (samples < due) {
        writer->OnAudioFrame(
            SineBlock(block, format.sample_rate, format.channels, 440, samples),
            block, format.sample_rate, format.channels, base::TimeTicks());
        samples += block;
      }
      writer->FlushForTesting();
    }
  }

  // Returns once the multiplexer thread has run everything queued so far
  // (after a writer's deletion: its close).
  static void WaitForMultiplexer() {
    int module = 0;
    scoped_refptr<base::SingleThreadTaskRunner> runner =
        GetRecorderThreadPool()->RegisterModule(&module);
    base::WaitableEvent done;
    runner->PostTask(FROM_HERE, base::BindOnce(&base::WaitableEvent::Signal,
                                               base::Unretained(&done)));
    done.Wait();
    GetRecorderThreadPool()->DeRegisterModule(&module);
  }

  jrtc::TestMediaLibrary library_;
  base::ScopedTempDir dir_;
};

TEST_F(FFMpegMediaFileWriterTest, ThreeSecondsOfRedAndATonePlayBack) {
  struct Case {
    int32_t kind;
    MediaRecordFormat format;
    const char* name;
    const char* video_codec;
    const char* audio_codec;
    int opened;
  } kCases[] = {
      {0, {16000, 1, 15, 320, 240}, "a.mp4", "h264", "aac", 0},
      {0, {48000, 2, 30, 1280, 720}, "b.mp4", "h264", "aac", 0},
      {4, {48000, 2, 15, 320, 240}, "c.mp4", "h264", "aac", 0},
      {5, {48000, 2, 15, 320, 240}, "g.mkv", "h264", "vorbis", 0},
      {5, {16000, 1, 30, 1280, 720}, "h.mkv", "h264", "vorbis", 0},
      {1, {48000, 2, 15, 320, 240}, "d.flv", "flv1", "mp3", 0},
      {1, {44100, 1, 30, 1280, 720}, "e.flv", "flv1", "mp3", 0},
      // The flv container keeps mp3 only at 44.1 kHz and its halves, and
      // 48 kHz; the header is refused.
      {1, {16000, 1, 15, 320, 240}, "f.flv", "", "", 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Reports reports;
    const std::string path = PathOf(c.name);
    auto writer = MakeWriter(&reports);
    MediaRecordFileParams params;
    params.path = path;
    params.kind = c.kind;
    ASSERT_TRUE(writer->Initialize(params, c.format, OpenedInto(&reports)));
    // Pictures may come before the header is written.
    Feed(writer.get(), c.format, 3);
    reports.opened_event.Wait();
    EXPECT_EQ(c.opened, reports.opened_result);
    writer.reset();
    WaitForMultiplexer();
    EXPECT_EQ(0, reports.errors);
    EXPECT_EQ(0, reports.splits);
    if (c.opened != 0) {
      EXPECT_FALSE(ProbeMediaFile(path).opened);
      continue;
    }

    const ProbedMedia media = ProbeMediaFile(path);
    ASSERT_TRUE(media.opened);
    ASSERT_EQ(2u, media.codecs.size());
    EXPECT_EQ(c.video_codec, media.codecs[0]);
    EXPECT_EQ(c.audio_codec, media.codecs[1]);
    EXPECT_EQ(c.format.width, media.width);
    EXPECT_EQ(c.format.height, media.height);
    EXPECT_NEAR(c.format.frame_rate, media.frame_rate, 0.5);
    EXPECT_EQ(c.format.sample_rate, media.sample_rate);
    EXPECT_EQ(c.format.channels, media.channels);
    // Every picture is there, the encoder's look-ahead included.
    EXPECT_NEAR(3 * c.format.frame_rate, media.video_frames, 1);
    EXPECT_NEAR(3.0, media.video_seconds, 1.0 / c.format.frame_rate);
    ASSERT_FALSE(media.points.empty());
    EXPECT_NEAR(kRedY, media.points[0][0], 20);
    EXPECT_NEAR(kRedU, media.points[0][1], 20);
    EXPECT_NEAR(kRedV, media.points[0][2], 20);
    EXPECT_NEAR(440, ToneFrequency(media.sound, media.sample_rate), 10);
    // The sound runs to the end: within one encoder frame and the
    // encoder's delay of three seconds.
    EXPECT_NEAR(3.0, media.sound.size() / double(media.sample_rate), 0.1);

    const std::string probe = RunFfprobe(path);
    const size_t video = probe.find("codec_type=video");
    const size_t audio = probe.find("codec_type=audio");
    ASSERT_NE(std::string::npos, video) << probe;
    ASSERT_NE(std::string::npos, audio) << probe;
    EXPECT_LT(video, audio);
    EXPECT_NE(std::string::npos,
              probe.find(std::string("codec_name=") + c.video_codec));
  }
}

TEST_F(FFMpegMediaFileWriterTest, ASlowRecordingPlaysToItsLastPicture) {
  struct Case {
    int32_t kind;
    MediaRecordFormat format;
    const char* name;
  } kCases[] = {
      {0, {44100, 1, 1, 320, 240}, "slow.mp4"},
      {0, {44100, 1, 15, 320, 240}, "fast.mp4"},
      {1, {44100, 1, 1, 320, 240}, "slow.flv"},
  };
  // Red pictures, then one grey: a player that drops the end shows red.
  constexpr int kPictures = 4;
  constexpr uint8_t kGrey[3] = {200, 128, 128};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Reports reports;
    const std::string path = PathOf(c.name);
    auto writer = OpenWriter(&reports, path, c.kind, c.format);
    ASSERT_TRUE(writer);
    Feed(writer.get(), c.format, double(kPictures) / c.format.frame_rate,
         kGrey);
    writer.reset();
    WaitForMultiplexer();

    const ProbedMedia media = ProbeMediaFile(path);
    ASSERT_TRUE(media.opened);
    EXPECT_EQ(kPictures, media.video_frames);
    ASSERT_FALSE(media.points.empty());
    EXPECT_NEAR(kGrey[0], media.points[0][0], 20) << "the last picture shows";
    EXPECT_NEAR(double(kPictures) / c.format.frame_rate, media.video_seconds,
                0.5 / c.format.frame_rate);
  }
}

// A player learns an flv file's picture rate from the file's metadata; a
// few pictures behind the first sound give it too little to guess from.
TEST_F(FFMpegMediaFileWriterTest, AnFlvFileNamesItsPictureRate) {
  const MediaRecordFormat format{44100, 1, 30, 320, 240};
  Reports reports;
  const std::string path = PathOf("rate.flv");
  auto writer = OpenWriter(&reports, path, 1, format);
  ASSERT_TRUE(writer);
  const int block = format.sample_rate / 100;
  for (int i = 0; i < 10; ++i) {
    writer->OnAudioFrame(SineBlock(block, format.sample_rate, format.channels,
                                   440, int64_t{i} * block),
                         block, format.sample_rate, format.channels,
                         base::TimeTicks());
  }
  writer->FlushForTesting();
  Feed(writer.get(), format, 4.0 / format.frame_rate);
  writer.reset();
  WaitForMultiplexer();

  const ProbedMedia media = ProbeMediaFile(path);
  ASSERT_TRUE(media.opened);
  EXPECT_EQ(4, media.video_frames);
  EXPECT_DOUBLE_EQ(format.frame_rate, media.frame_rate);
}

TEST_F(FFMpegMediaFileWriterTest, PicturesStayWithTheSoundWhenSomeAreDropped) {
  // Six seconds taken on a loaded machine: the sound's blocks all arrive,
  // but from second 1 to 4 only every third picture reaches the encoder.
  struct Case {
    int32_t kind;
    MediaRecordFormat format;
    const char* name;
    // When the sound starts after the first picture.
    double sound_delay;
  } kCases[] = {
      {0, {44100, 1, 15, 320, 240}, "load.mp4", 0},
      {1, {44100, 1, 30, 320, 240}, "load.flv", 0},
      {0, {48000, 2, 15, 320, 240}, "late_sound.mp4", 0.5},
  };
  constexpr double kSeconds = 6;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Reports reports;
    const std::string path = PathOf(c.name);
    auto writer = OpenWriter(&reports, path, c.kind, c.format);
    ASSERT_TRUE(writer);
    const base::TimeTicks start =
        base::TimeTicks() + base::TimeDelta::FromSeconds(100);
    const auto at = [&](double seconds) {
      return start +
             base::TimeDelta::FromMicroseconds(std::llround(seconds * 1000000));
    };
    const int block = c.format.sample_rate / 100;
    const int pictures = static_cast<int>(kSeconds * c.format.frame_rate);
    int64_t samples = 0;
    int given = 0;
    for (int i = 0; i < pictures; ++i) {
      const double taken = double(i) / c.format.frame_rate;
      const bool dropped = taken >= 1 && taken < 4 && i % 3 != 0;
      if (!dropped) {
        writer->OnVideoFrame(VideoFrame(Picture(320, 240, kRedY, kRedU, kRedV),
                                        kVideoRotation_0, 0),
                             at(taken));
        ++given;
      }
      // The sound up to the next picture.
      const double next = double(i + 1) / c.format.frame_rate;
      while (c.sound_delay + double(samples) / c.format.sample_rate < next) {
        writer->OnAudioFrame(
            SineBlock(block, c.format.sample_rate, c.format.channels, 440,
                      samples),
            block, c.format.sample_rate, c.format.channels,
            at(c.sound_delay + double(samples) / c.format.sample_rate));
        samples += block;
      }
      writer->FlushForTesting();
    }
    writer.reset();
    WaitForMultiplexer();

    const ProbedMedia media = ProbeMediaFile(path);
    ASSERT_TRUE(media.opened);
    EXPECT_NEAR(given, media.video_frames, 1);
    const PacketEnds ends = ProbePacketEnds(path);
    ASSERT_GT(ends.video, 0) << "ffprobe reads the pictures";
    ASSERT_GT(ends.audio, 0) << "ffprobe reads the sound";
    EXPECT_NEAR(kSeconds, ends.video, 0.1);
    EXPECT_NEAR(ends.audio, ends.video, 0.1)
        << "sound and picture end together";
  }
}

TEST_F(FFMpegMediaFileWriterTest, ThePictureGivenJustBeforeTheCloseIsKept) {
  const MediaRecordFormat format{44100, 1, 15, 320, 240};
  constexpr uint8_t kGrey[3] = {200, 128, 128};
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    Reports reports;
    const std::string path = PathOf("close.mp4");
    auto writer = MakeWriter(&reports);
    MediaRecordFileParams params;
    params.path = path;
    ASSERT_TRUE(writer->Initialize(params, format, OpenedInto(&reports)));
    reports.opened_event.Wait();
    Feed(writer.get(), format, 1);
    // Given and closed at once: the encoder thread has no time for it.
    writer->OnVideoFrame(
        VideoFrame(SolidPicture(320, 240, kGrey[0], kGrey[1], kGrey[2]),
                   kVideoRotation_0, 0),
        base::TimeTicks());
    writer.reset();
    WaitForMultiplexer();
    const ProbedMedia media = ProbeMediaFile(path);
    ASSERT_TRUE(media.opened);
    EXPECT_EQ(16, media.video_frames);
    ASSERT_FALSE(media.points.empty());
    EXPECT_NEAR(kGrey[0], media.points[0][0], 20);
  }
}

TEST_F(FFMpegMediaFileWriterTest, SplitLimitsFireOnceAndOnlyWhenSet) {
  struct Case {
    int32_t kind;
    int32_t split_mode;
    int64_t split_limit;
    base::TimeDelta advance;
    int splits;
  } kCases[] = {
      {0, 0, 16 * 1024, {}, 1},
      {1, 0, 16 * 1024, {}, 1},
      {0, 0, -1, {}, 0},
      {0, 0, 0, {}, 0},
      {3, 0, 1, {}, 0},
      {0, 1, 1, base::TimeDelta::FromSeconds(59), 0},
      {0, 1, 1, base::TimeDelta::FromSeconds(60), 1},
  };
  const MediaRecordFormat format{44100, 1, 15, 320, 240};
  int n = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "case " << n);
    Reports reports;
    ManualTickClock clock;
    auto writer = MakeWriter(&reports);
    writer->SetTickClockForTesting(&clock);
    MediaRecordFileParams params;
    // A live stream to a file: flv through FFmpeg's file protocol.
    params.path = PathOf("split" + std::to_string(n++) + ".flv");
    params.kind = c.kind;
    params.split_mode = c.split_mode;
    params.split_limit = c.split_limit;
    ASSERT_TRUE(writer->Initialize(params, format, OpenedInto(&reports)));
    reports.opened_event.Wait();
    ASSERT_EQ(0, reports.opened_result);
    clock.Advance(c.advance);
    Feed(writer.get(), format, 2);
    EXPECT_EQ(c.splits, reports.splits);
    writer.reset();
    WaitForMultiplexer();
    EXPECT_EQ(c.splits, reports.splits);
  }
}

// What the writer has written reaches the disk once a second, not only when
// the file's write buffer fills (minutes of a small or still recording):
// a crash leaves a file at most a second behind.
TEST_F(FFMpegMediaFileWriterTest, WrittenMediaReachesTheDiskOnceASecond) {
  const MediaRecordFormat format{44100, 1, 15, 320, 240};
  const struct {
    int32_t kind;
    const char* name;
  } kCases[] = {{0, "second.mp4"}, {1, "second.flv"}, {5, "second.mkv"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Reports reports;
    ManualTickClock clock;
    auto writer = MakeWriter(&reports);
    writer->SetTickClockForTesting(&clock);
    MediaRecordFileParams params;
    params.path = PathOf(c.name);
    params.kind = c.kind;
    ASSERT_TRUE(writer->Initialize(params, format, OpenedInto(&reports)));
    reports.opened_event.Wait();
    ASSERT_EQ(0, reports.opened_result);
    const base::FilePath path(params.path);
    // Four seconds of red and a tone, far less than the buffer holds, while
    // the clock stands: their packets are written, not yet on the disk.
    Feed(writer.get(), format, 4);
    int64_t before = 0;
    ASSERT_TRUE(base::GetFileSize(path, &before));
    clock.Advance(base::TimeDelta::FromSeconds(1));
    Feed(writer.get(), format, 0.5);
    int64_t after = 0;
    ASSERT_TRUE(base::GetFileSize(path, &after));
    EXPECT_GT(after, before + 1024) << "before " << before;
    writer.reset();
    WaitForMultiplexer();
    EXPECT_EQ(0, reports.errors);
  }
}

TEST_F(FFMpegMediaFileWriterTest, FailuresAndEdgesLoseNothingElse) {
  const MediaRecordFormat format{16000, 1, 15, 320, 240};
  {
    // An unwritable folder: the open fails, nothing is written.
    Reports reports;
    auto writer = MakeWriter(&reports);
    MediaRecordFileParams params;
    params.path = PathOf("missing/folder/x.mp4");
    ASSERT_TRUE(writer->Initialize(params, format, OpenedInto(&reports)));
    reports.opened_event.Wait();
    EXPECT_EQ(1, reports.opened_result);
    Feed(writer.get(), format, 0.5);
    writer.reset();
    WaitForMultiplexer();
    EXPECT_FALSE(base::PathExists(base::FilePath(params.path)));
    EXPECT_EQ(0, reports.errors);
  }
  {
    // A live stream that cannot be reached reports 2.
    Reports reports;
    auto writer = MakeWriter(&reports);
    MediaRecordFileParams params;
    params.path = PathOf("missing/live.flv");
    params.kind = 3;
    ASSERT_TRUE(writer->Initialize(params, format, OpenedInto(&reports)));
    reports.opened_event.Wait();
    EXPECT_EQ(2, reports.opened_result);
  }
  {
    // Deleted right after Initialize: header and trailer, no pictures.
    Reports reports;
    auto writer = MakeWriter(&reports);
    MediaRecordFileParams params;
    params.path = PathOf("empty.mp4");
    ASSERT_TRUE(writer->Initialize(params, format, OpenedInto(&reports)));
    writer.reset();
    WaitForMultiplexer();
    EXPECT_EQ(0, reports.opened_result);
    const ProbedMedia media = ProbeMediaFile(params.path);
    EXPECT_TRUE(media.opened);
    EXPECT_EQ(0, media.video_frames);
  }
  {
    // Pictures before Initialize and of another size are dropped; sound of
    // another rate too.
    Reports reports;
    auto writer = MakeWriter(&reports);
    const VideoFrame early(SolidPicture(320, 240, 1, 2, 3), kVideoRotation_0,
                           0);
    writer->OnVideoFrame(early, base::TimeTicks());
    writer->OnAudioFrame(SineBlock(160, 16000, 1, 440, 0), 160, 16000, 1,
                         base::TimeTicks());
    MediaRecordFileParams params;
    params.path = PathOf("sizes.mp4");
    const MediaRecordFormat tall{16000, 1, 15, 640, 368};
    ASSERT_TRUE(writer->Initialize(params, tall, OpenedInto(&reports)));
    reports.opened_event.Wait();
    for (int i = 0; i < 10; ++i) {
      const VideoFrame frame(SolidPicture(640, 360, kRedY, kRedU, kRedV),
                             kVideoRotation_0, 0);
      writer->OnVideoFrame(frame, base::TimeTicks());
      writer->OnAudioFrame(SineBlock(480, 48000, 1, 440, 0), 480, 48000, 1,
                           base::TimeTicks());
      writer->FlushForTesting();
    }
    writer.reset();
    WaitForMultiplexer();
    const ProbedMedia media = ProbeMediaFile(params.path);
    EXPECT_TRUE(media.opened);
    EXPECT_EQ(0, media.video_frames);
    EXPECT_TRUE(media.sound.empty());
  }
  {
    // Without the engine's pools nothing can be set up.
    DestroyThreadPools();
    Reports reports;
    auto writer = MakeWriter(&reports);
    MediaRecordFileParams params;
    params.path = PathOf("nopools.mp4");
    EXPECT_FALSE(writer->Initialize(params, format, OpenedInto(&reports)));
    writer.reset();
    EXPECT_FALSE(base::PathExists(base::FilePath(params.path)));
    ASSERT_TRUE(CreateThreadPools());
  }
}

TEST_F(FFMpegMediaFileWriterTest, ALiveStreamReachesAnRtmpServer) {
  RtmpCopy server(PathOf("live.flv"));
  ASSERT_TRUE(server.Start()) << "ffmpeg did not listen";
  const std::string& address = server.address();
  const std::string& copy = server.copy();

  const MediaRecordFormat format{44100, 1, 15, 320, 240};
  Reports reports;
  auto writer = MakeWriter(&reports);
  MediaRecordFileParams params;
  params.path = address;
  params.kind = 3;
  params.split_limit = 1;  // never for a live stream
  ASSERT_TRUE(writer->Initialize(params, format, OpenedInto(&reports)));
  reports.opened_event.Wait();
  EXPECT_EQ(0, reports.opened_result);
  Feed(writer.get(), format, 3);
  writer.reset();
  WaitForMultiplexer();
  EXPECT_TRUE(server.Wait());
  EXPECT_EQ(0, reports.splits);

  const ProbedMedia media = ProbeMediaFile(copy);
  ASSERT_TRUE(media.opened);
  ASSERT_EQ(2u, media.codecs.size());
  EXPECT_EQ("flv1", media.codecs[0]);
  EXPECT_EQ("mp3", media.codecs[1]);
  EXPECT_EQ(320, media.width);
  EXPECT_NEAR(45, media.video_frames, 1);
  ASSERT_FALSE(media.points.empty());
  EXPECT_NEAR(kRedY, media.points[0][0], 20);
  EXPECT_NEAR(kRedV, media.points[0][2], 20);
  EXPECT_NEAR(440, ToneFrequency(media.sound, media.sample_rate), 10);
}

TEST_F(FFMpegMediaFileWriterTest, ALiveAddressThatNeverAnswersTimesOut) {
  SilentListener listener;
  ASSERT_TRUE(listener.Start());
  FFMpegMediaFileWriter::SetLiveTimeoutForTesting(
      base::TimeDelta::FromMilliseconds(300));

  const MediaRecordFormat format{44100, 1, 15, 320, 240};
  Reports reports;
  auto writer = MakeWriter(&reports);
  MediaRecordFileParams params;
  params.path = listener.address();
  params.kind = 3;
  ASSERT_TRUE(writer->Initialize(params, format, OpenedInto(&reports)));
  reports.opened_event.Wait();
  // The address took the connection and never answered: the live code.
  EXPECT_EQ(2, reports.opened_result);
  EXPECT_EQ(1, listener.accepted());
  // What comes afterwards is dropped without a word, and the close does
  // not wait on the silent address.
  Feed(writer.get(), format, 0.5);
  writer.reset();
  WaitForMultiplexer();
  EXPECT_EQ(0, reports.errors);

  // The multiplexer's thread is free for the writers behind it.
  Reports file_reports;
  auto file = MakeWriter(&file_reports);
  MediaRecordFileParams file_params;
  file_params.path = PathOf("after.mp4");
  ASSERT_TRUE(file->Initialize(file_params, format, OpenedInto(&file_reports)));
  file_reports.opened_event.Wait();
  EXPECT_EQ(0, file_reports.opened_result);
  Feed(file.get(), format, 1);
  file.reset();
  WaitForMultiplexer();
  const ProbedMedia media = ProbeMediaFile(PathOf("after.mp4"));
  ASSERT_TRUE(media.opened);
  EXPECT_NEAR(15, media.video_frames, 1);
}

TEST_F(FFMpegMediaFileWriterTest, WideSourceRowsAreCopiedRowByRow) {
  WidePictures wide;
  const MediaRecordFormat format{44100, 1, 15, 320, 240};
  ASSERT_GT(Picture(320, 240, 0, 0, 0)->StrideY(), 320);
  Reports reports;
  auto writer = MakeWriter(&reports);
  MediaRecordFileParams params;
  params.path = PathOf("wide.mp4");
  ASSERT_TRUE(writer->Initialize(params, format, OpenedInto(&reports)));
  Feed(writer.get(), format, 1);
  writer.reset();
  WaitForMultiplexer();
  const ProbedMedia media =
      ProbeMediaFile(params.path, {{2, 2}, {317, 237}, {160, 2}, {2, 237}});
  ASSERT_TRUE(media.opened);
  EXPECT_NEAR(15, media.video_frames, 1);
  ASSERT_EQ(5u, media.points.size());
  for (const std::vector<int>& point : media.points) {
    EXPECT_NEAR(kRedY, point[0], 20);
    EXPECT_NEAR(kRedU, point[1], 20);
    EXPECT_NEAR(kRedV, point[2], 20);
  }
}

TEST_F(FFMpegMediaFileWriterTest,
       EncodedPicturesGoIntoTheFileFromTheirKeyFrame) {
  struct Case {
    int32_t kind;
    MediaRecordFormat format;
    const char* name;
    const char* audio_codec;
    // Whether the pictures come with their 90 kHz timestamps, and the
    // first of them (the last ones wrap past 32 bits).
    bool timestamps;
    uint32_t first_timestamp;
    // What the pictures come as: copied H.264, or VP8 encoded again.
    const char* encoder;
  } kCases[] = {
      {0, {16000, 1, 15, 320, 240}, "a.mp4", "aac", true, 1000, "libx264"},
      {1,
       {48000, 2, 30, 640, 360},
       "b.flv",
       "mp3",
       true,
       0xffffffffu - 45000,
       "libx264"},
      {0, {48000, 2, 15, 320, 240}, "c.mp4", "aac", false, 0, "libx264"},
      {0, {48000, 2, 15, 320, 240}, "d.mp4", "aac", true, 7, "libvpx"},
      {1, {44100, 1, 15, 640, 360}, "e.flv", "mp3", true, 7, "libvpx"},
  };
  constexpr int kSeconds = 3;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const int pictures = kSeconds * c.format.frame_rate;
    const std::vector<EncodedPicture> encoded =
        EncodeSolidPictures(c.encoder, c.format.width, c.format.height,
                            c.format.frame_rate, pictures, c.format.frame_rate);
    ASSERT_EQ(static_cast<size_t>(pictures), encoded.size());
    ASSERT_TRUE(encoded.front().key);

    Reports reports;
    ManualTickClock clock;
    const std::string path = PathOf(c.name);
    auto writer = MakeWriter(&reports);
    writer->SetTickClockForTesting(&clock);
    MediaRecordFileParams params;
    params.path = path;
    params.kind = c.kind;
    params.encoded_video = 1;
    ASSERT_TRUE(writer->Initialize(params, c.format, OpenedInto(&reports)));
    reports.opened_event.Wait();
    ASSERT_EQ(0, reports.opened_result);

    // Before the first key frame with parameter sets nothing is written:
    // a delta picture, bytes that are no H.264, raw pictures.
    EncodedVideoFrame stray;
    stray.payload = encoded[1].bytes;
    writer->OnEncodedVideoFrame(stray, {});
    stray.key_frame = true;
    stray.payload = base::MakeRefCounted<base::RefCountedBytes>(
        std::vector<uint8_t>(64, 0xab));
    writer->OnEncodedVideoFrame(stray, {});
    writer->OnVideoFrame(
        VideoFrame(SolidPicture(c.format.width, c.format.height, 0, 0, 0),
                   kVideoRotation_0, 0),
        base::TimeTicks());

    const int block = c.format.sample_rate / 100;
    int64_t samples = 0;
    for (int i = 0; i < pictures; ++i) {
      EncodedVideoFrame frame;
      frame.key_frame = encoded[i].key;
      frame.payload = encoded[i].bytes;
      std::vector<uint64_t> records;
      if (c.timestamps) {
        const uint32_t timestamp = static_cast<uint32_t>(
            c.first_timestamp +
            static_cast<uint64_t>(i) * 90000 / c.format.frame_rate);
        // The upper half of the record is not the timestamp's.
        records.push_back(uint64_t{0x5a5a} << 32 | timestamp);
      }
      writer->OnEncodedVideoFrame(frame, records);
      clock.Advance(
          base::TimeDelta::FromMicroseconds(1000000 / c.format.frame_rate));
      const int64_t due = static_cast<int64_t>(i + 1) * c.format.sample_rate /
                          c.format.frame_rate;
      while (samples < due) {
        writer->OnAudioFrame(SineBlock(block, c.format.sample_rate,
                                       c.format.channels, 440, samples),
                             block, c.format.sample_rate, c.format.channels,
                             base::TimeTicks());
        samples += block;
      }
      writer->FlushForTesting();
    }
    writer.reset();
    WaitForMultiplexer();
    EXPECT_EQ(0, reports.errors);

    const ProbedMedia media = ProbeMediaFile(path);
    ASSERT_TRUE(media.opened);
    ASSERT_EQ(2u, media.codecs.size());
    EXPECT_EQ("h264", media.codecs[0]);
    EXPECT_EQ(c.audio_codec, media.codecs[1]);
    EXPECT_EQ(c.format.width, media.width);
    EXPECT_EQ(c.format.height, media.height);
    // Every picture given from the key frame on, none of the strays.
    EXPECT_EQ(pictures, media.video_frames);
    EXPECT_NEAR(kSeconds, media.video_seconds, 1.5 / c.format.frame_rate);
    ASSERT_FALSE(media.points.empty());
    EXPECT_NEAR(kRedY, media.points[0][0], 20);
    EXPECT_NEAR(kRedU, media.points[0][1], 20);
    EXPECT_NEAR(kRedV, media.points[0][2], 20);
    EXPECT_EQ(c.format.sample_rate, media.sample_rate);
    EXPECT_NEAR(440, ToneFrequency(media.sound, media.sample_rate), 10);
    EXPECT_NEAR(kSeconds, media.sound.size() / double(media.sample_rate), 0.1);

    const std::string probe = RunFfprobe(path);
    EXPECT_NE(std::string::npos, probe.find("codec_name=h264")) << probe;
    EXPECT_LT(probe.find("codec_type=video"), probe.find("codec_type=audio"));
  }
}

TEST_F(FFMpegMediaFileWriterTest, AnEncodedFileWithoutAKeyFrameHasNoHeader) {
  // Only delta pictures (and sound) reach it: the file is opened, nothing
  // is written into it, and closing writes no trailer.
  const MediaRecordFormat format{16000, 1, 15, 320, 240};
  const std::vector<EncodedPicture> encoded =
      EncodeSolidPictures("libx264", 320, 240, 15, 10, 100);
  ASSERT_EQ(10u, encoded.size());
  Reports reports;
  const std::string path = PathOf("none.mp4");
  auto writer = MakeWriter(&reports);
  MediaRecordFileParams params;
  params.path = path;
  params.encoded_video = 1;
  ASSERT_TRUE(writer->Initialize(params, format, OpenedInto(&reports)));
  reports.opened_event.Wait();
  EXPECT_EQ(0, reports.opened_result);
  for (size_t i = 1; i < encoded.size(); ++i) {
    EncodedVideoFrame frame;
    frame.payload = encoded[i].bytes;
    writer->OnEncodedVideoFrame(frame, {});
    writer->OnAudioFrame(SineBlock(160, 16000, 1, 440, i * 160), 160, 16000, 1,
                         base::TimeTicks());
  }
  writer->FlushForTesting();
  writer.reset();
  WaitForMultiplexer();
  EXPECT_EQ(0, reports.errors);
  int64_t size = -1;
  ASSERT_TRUE(base::GetFileSize(base::FilePath(path), &size));
  EXPECT_EQ(0, size);
}

}  // namespace
}  // namespace vv
