// Sources the recorders' tests drive: a desktop capture that hands out the
// pictures and size notices the test gives it, a video source of solid
// pictures and an audio source of a sine tone, each delivering on the
// calling thread.
#ifndef CORE_VV_RECORD_TESTS_SUPPORT_RECORD_TEST_SOURCES_H_
#define CORE_VV_RECORD_TESTS_SUPPORT_RECORD_TEST_SOURCES_H_

#include <cstdint>
#include <vector>

#include "base/lock.h"
#include "core/vv/desktop_capturer/desktop_capture_impl.h"
#include "core/vv/video/video_source_interface.h"
#include "core/vv/voice/audio_source_interface.h"

namespace vv {

class TestCapture : public DesktopCaptureInterface {
 public:
  explicit TestCapture(std::vector<VideoFormat> formats);
  ~TestCapture() override;

  void AddOrUpdateVideoSink(VideoSinkInterface* sink,
                            const VideoSinkWants& wants) override;
  void RemoveVideoSink(VideoSinkInterface* sink) override;
  void AddAudioSink(AudioSinkInterface*) override {}
  void RemoveAudioSink(AudioSinkInterface*) override {}
  DeviceName GetDeviceName() override { return {}; }
  AudioFormat GetFormat() override { return {}; }
  AudioSourceInterface* GetAudioSource() override { return nullptr; }
  void SetVolume(double) override {}
  double GetVolume() override { return 1; }
  int GetDeviceId() override { return 1; }
  uint16_t GetId() override { return 1; }
  void AddObserver(Observer* observer) override;
  void RemoveObserver(Observer* observer) override;
  void SetFrameRate(int) override {}
  int GetFrameRate() override { return 15; }
  void SetCallback(Callback*) override {}
  void SetExcludedWindow(int) override {}
  bool SelectSource(int) override { return true; }
  void SetCaptureFlags(bool) override {}
  bool IsWindowCapture() override { return false; }
  scoped_refptr<base::SingleThreadTaskRunner> GetCaptureTaskRunner() override;
  int GetVideoKind() override { return 0; }
  DeviceName GetVideoDeviceName() override { return {}; }
  std::vector<VideoFormat> GetVideoFormats() override { return formats_; }
  VideoSourceInterface* GetVideoSource() override { return this; }

  // A picture of one grey level.
  void Deliver(int width, int height, uint8_t luma);
  // A picture of one colour.
  void DeliverColour(int width, int height, const uint8_t yuv[3]);
  void SizeChanged(int width, int height);
  bool HasSinks();

  std::vector<Observer*> observers;

 private:
  const std::vector<VideoFormat> formats_;
  base::Lock lock_;
  std::vector<VideoSinkInterface*> sinks_;
};

class TestVideoSource : public VideoSourceInterface {
 public:
  TestVideoSource();
  ~TestVideoSource();

  void AddOrUpdateVideoSink(VideoSinkInterface* sink,
                            const VideoSinkWants& wants) override;
  void RemoveVideoSink(VideoSinkInterface* sink) override;
  void Deliver(const uint8_t yuv[3], int width = 320, int height = 240);
  bool HasSinks();

 private:
  base::Lock lock_;
  std::vector<VideoSinkInterface*> sinks_;
};

class TestAudioSource : public AudioSourceInterface {
 public:
  TestAudioSource(double frequency, int rate, int channels);
  ~TestAudioSource() override;

  void AddAudioSink(AudioSinkInterface* sink) override;
  void RemoveAudioSink(AudioSinkInterface* sink) override;
  // `blocks` of 10 ms of the tone, phase-continuous.
  void Push(int blocks);
  bool HasSinks();

 private:
  const double frequency_;
  const int rate_;
  const int channels_;
  int64_t position_ = 0;
  base::Lock lock_;
  std::vector<AudioSinkInterface*> sinks_;
};

}  // namespace vv

#endif  // CORE_VV_RECORD_TESTS_SUPPORT_RECORD_TEST_SOURCES_H_
