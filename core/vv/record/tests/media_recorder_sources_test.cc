// The conference media recorder over the media engine's own sources: the
// engine's fake camera (through the real media library's capture), painted
// in a tint of its own, beside a test source of another colour, with a
// wave-file microphone's tone, into an mp4 and an flv that FFmpeg reads
// back with each cell's colour and the tone. The sources run in real time.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/callback_helpers.h"
#include "base/location.h"
#include "base/lock.h"
#include "base/run_loop.h"
#include "base/scoped_temp_dir.h"
#include "core/vv/include/media_record_interface.h"
#include "core/vv/media_file/tests/support/media_file_probe.h"
#include "core/vv/record/media_record_file.h"
#include "core/vv/video/tests/support/pattern_camera.h"
#include "core/vv/video/tests/support/video_pipeline_environment.h"
#include "core/vv/video/video_capture_interface.h"
#include "core/vv/video/video_engine.h"
#include "core/vv/video/video_frame.h"
#include "core/vv/voice/audio_wave_file_input_device.h"
#include "core/vv/voice/tests/support/wave_file_source.h"
#include "core/vv/vv_thread_pool.h"
#include "gtest/gtest.h"

extern "C" {
#include <libavutil/log.h>
}

namespace vv {
namespace {

constexpr pipeline_testing::PictureTint kSourcesCameraTint{70, 190};
constexpr uint8_t kSourcesBlue[3] = {41, 240, 110};
constexpr double kSourcesToneHz = 440;

// The tone's frequency as the median of tenth-of-a-second windows' zero
// crossings: a real-time microphone on a busy machine leaves short gaps in
// the mix (the mixer fills an empty queue with silence), which upset a
// count over the whole track but only the few windows they fall in.
double MedianWindowFrequency(const std::vector<float>& sound, int rate) {
  const size_t window = static_cast<size_t>(rate) / 10;
  std::vector<double> found;
  for (size_t begin = window * 2; begin + window * 3 <= sound.size();
       begin += window) {
    int crossings = 0;
    for (size_t i = begin + 1; i < begin + window; ++i)
      crossings += (sound[i - 1] < 0) != (sound[i] < 0) ? 1 : 0;
    found.push_back(crossings / 2.0 * 10);
  }
  if (found.empty())
    return 0;
  std::nth_element(found.begin(), found.begin() + found.size() / 2,
                   found.end());
  return found[found.size() / 2];
}

class SourcesSolidSource : public VideoSourceInterface {
 public:
  void AddOrUpdateVideoSink(VideoSinkInterface* sink,
                            const VideoSinkWants&) override {
    base::AutoLock hold(lock_);
    sink_ = sink;
  }
  void RemoveVideoSink(VideoSinkInterface*) override {
    base::AutoLock hold(lock_);
    sink_ = nullptr;
  }
  void Deliver() {
    const VideoFrame frame(SolidPicture(320, 240, kSourcesBlue[0],
                                        kSourcesBlue[1], kSourcesBlue[2]),
                           kVideoRotation_0, 0);
    base::AutoLock hold(lock_);
    if (sink_)
      sink_->OnFrame(frame);
  }

 private:
  base::Lock lock_;
  VideoSinkInterface* sink_ = nullptr;
};

// Counts the sound blocks the recording hands on.
class SourcesBlockCounter : public MediaRecordSink {
 public:
  void OnStart(Source*, const MediaRecordFormat&) override {}
  void OnStop() override {}
  void OnVideoFrame(const VideoFrame&, const base::TimeTicks&) override {
    base::AutoLock hold(lock_);
    ++pictures_;
  }
  void OnAudioData(const scoped_refptr<base::RefCountedBytes>&,
                   int,
                   int,
                   int,
                   const base::TimeTicks&) override {
    base::AutoLock hold(lock_);
    ++blocks_;
  }
  void OnEncodedVideoFrame(const EncodedVideoFrame&,
                           const std::vector<uint64_t>&) override {}
  int blocks() {
    base::AutoLock hold(lock_);
    return blocks_;
  }
  int pictures() {
    base::AutoLock hold(lock_);
    return pictures_;
  }

 private:
  base::Lock lock_;
  int blocks_ = 0;
  int pictures_ = 0;
};

class MediaRecorderSourcesTest : public testing::Test {
 protected:
  void SetUp() override {
    av_log_set_level(AV_LOG_ERROR);
    ASSERT_TRUE(CreateThreadPools());
  }
  void TearDown() override {
    base::RunLoop().RunUntilIdle();
    DestroyThreadPools();
  }
  // The writer's close runs on the recorder pool after the stop.
  static void WaitForTheWriter() {
    int module = 0;
    auto runner = GetRecorderThreadPool()->RegisterModule(&module);
    base::RunLoop closed;
    runner->PostTaskAndReply(FROM_HERE, base::DoNothing(),
                             closed.QuitClosure());
    closed.Run();
    GetRecorderThreadPool()->DeRegisterModule(&module);
  }

  pipeline_testing::VideoPipelineEnvironment env_{
      std::make_shared<pipeline_testing::PatternCamera>(kSourcesCameraTint)};
};

TEST_F(MediaRecorderSourcesTest, TheEngineCameraAndAMicrophoneIntoMp4AndFlv) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const std::string wave = dir.GetPath().Append("tone.wav").value();
  ASSERT_TRUE(test::WriteToneWave(wave, kSourcesToneHz, -12, 48000, 2, 1.0));
  struct Case {
    int32_t kind;
    const char* name;
  } kCases[] = {{0, "sources.mp4"}, {1, "sources.flv"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<VideoCaptureInterface> camera =
        env_.video_engine()->CreateCapturer(env_.CameraName());
    ASSERT_TRUE(camera);
    std::unique_ptr<AudioWaveFileInputDeviceInterface> microphone =
        CreateAudioWaveFileInputDevice(wave, /*loop=*/true,
                                       /*recording=*/true);
    ASSERT_TRUE(microphone);
    SourcesSolidSource blue;
    std::unique_ptr<MediaRecordInterface> recorder = CreateMediaRecorder();
    recorder->AddVideoSource(camera->AsVideoSource());
    recorder->AddVideoSource(&blue);
    recorder->AddAudioSource(microphone.get());
    MediaRecordFileParams params;
    params.path = dir.GetPath().Append(c.name).value();
    params.kind = c.kind;
    std::unique_ptr<MediaRecordFileInterface> file =
        CreateMediaRecordFile(params);
    SourcesBlockCounter counter;
    recorder->AddSink(file.get());
    recorder->AddSink(&counter);
    ASSERT_EQ(0, recorder->Start({48000, 2, 15, 320, 240}));
    ASSERT_EQ(camera->Start({640, 480, 30.0f, 9}, 1, 5000),
              kVideoCaptureStarting);
    // Two seconds of sound, the camera running in real time beside it.
    ASSERT_TRUE(env_.RunUntil(
        [&] {
          blue.Deliver();
          return counter.blocks() >= 200 && counter.pictures() >= 20;
        },
        base::TimeDelta::FromSeconds(20)));
    recorder->Stop();
    camera->Stop();
    recorder->RemoveSink(file.get());
    recorder->RemoveSink(&counter);
    recorder->RemoveAudioSource(microphone.get());
    recorder->RemoveVideoSource(&blue);
    recorder->RemoveVideoSource(camera->AsVideoSource());
    ASSERT_EQ(1u, file->GetFiles().size());
    EXPECT_EQ(0, file->GetFiles()[0].result);
    WaitForTheWriter();

    const ProbedMedia media =
        ProbeMediaFile(params.path, {{80, 60}, {240, 60}});
    ASSERT_TRUE(media.opened);
    EXPECT_EQ(320, media.width);
    EXPECT_EQ(240, media.height);
    EXPECT_GT(media.video_frames, 10);
    ASSERT_EQ(3u, media.points.size());
    // The camera's cell: its tint (its pictures' luma is a pattern).
    EXPECT_NEAR(kSourcesCameraTint.u, media.points[1][1], 20);
    EXPECT_NEAR(kSourcesCameraTint.v, media.points[1][2], 20);
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(kSourcesBlue[i], media.points[2][i], 20) << "plane " << i;
    EXPECT_EQ(48000, media.sample_rate);
    EXPECT_GT(media.sound.size(), 48000u);
    EXPECT_NEAR(kSourcesToneHz, MedianWindowFrequency(media.sound, 48000), 15);
  }
}

}  // namespace
}  // namespace vv
