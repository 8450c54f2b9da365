#include "core/vv/record/tests/support/record_test_sources.h"

#include <algorithm>

#include "core/vv/media_file/tests/support/media_file_probe.h"
#include "core/vv/video/video_frame.h"
#include "core/vv/video/video_frame_buffer.h"
#include "core/vv/video/video_sink_interface.h"
#include "core/vv/voice/audio_sink_interface.h"

namespace vv {

TestCapture::TestCapture(std::vector<VideoFormat> formats)
    : formats_(std::move(formats)) {}

TestCapture::~TestCapture() = default;

void TestCapture::AddOrUpdateVideoSink(VideoSinkInterface* sink,
                                       const VideoSinkWants&) {
  base::AutoLock hold(lock_);
  if (std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end())
    sinks_.push_back(sink);
}

void TestCapture::RemoveVideoSink(VideoSinkInterface* sink) {
  base::AutoLock hold(lock_);
  std::erase(sinks_, sink);
}

void TestCapture::AddObserver(Observer* observer) {
  observers.push_back(observer);
}

void TestCapture::RemoveObserver(Observer* observer) {
  std::erase(observers, observer);
}

scoped_refptr<base::SingleThreadTaskRunner>
TestCapture::GetCaptureTaskRunner() {
  return nullptr;
}

void TestCapture::Deliver(int width, int height, uint8_t luma) {
  const uint8_t grey[3] = {luma, 128, 128};
  DeliverColour(width, height, grey);
}

void TestCapture::DeliverColour(int width, int height, const uint8_t yuv[3]) {
  const VideoFrame frame(SolidPicture(width, height, yuv[0], yuv[1], yuv[2]),
                         kVideoRotation_0, 0);
  base::AutoLock hold(lock_);
  for (VideoSinkInterface* sink : sinks_)
    sink->OnFrame(frame);
}

void TestCapture::SizeChanged(int width, int height) {
  for (Observer* observer : observers)
    observer->OnFrameSizeChanged(width, height);
}

bool TestCapture::HasSinks() {
  base::AutoLock hold(lock_);
  return !sinks_.empty();
}

TestVideoSource::TestVideoSource() = default;
TestVideoSource::~TestVideoSource() = default;

void TestVideoSource::AddOrUpdateVideoSink(VideoSinkInterface* sink,
                                           const VideoSinkWants&) {
  base::AutoLock hold(lock_);
  if (std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end())
    sinks_.push_back(sink);
}

void TestVideoSource::RemoveVideoSink(VideoSinkInterface* sink) {
  base::AutoLock hold(lock_);
  std::erase(sinks_, sink);
}

void TestVideoSource::Deliver(const uint8_t yuv[3], int width, int height) {
  const VideoFrame frame(SolidPicture(width, height, yuv[0], yuv[1], yuv[2]),
                         kVideoRotation_0, 0);
  base::AutoLock hold(lock_);
  for (VideoSinkInterface* sink : sinks_)
    sink->OnFrame(frame);
}

bool TestVideoSource::HasSinks() {
  base::AutoLock hold(lock_);
  return !sinks_.empty();
}

TestAudioSource::TestAudioSource(double frequency, int rate, int channels)
    : frequency_(frequency), rate_(rate), channels_(channels) {}

TestAudioSource::~TestAudioSource() = default;

void TestAudioSource::AddAudioSink(AudioSinkInterface* sink) {
  base::AutoLock hold(lock_);
  sinks_.push_back(sink);
}

void TestAudioSource::RemoveAudioSink(AudioSinkInterface* sink) {
  base::AutoLock hold(lock_);
  std::erase(sinks_, sink);
}

void TestAudioSource::Push(int blocks) {
  const int frames = rate_ / 100;
  for (int b = 0; b < blocks; ++b) {
    scoped_refptr<base::RefCountedBytes> block =
        SineBlock(frames, rate_, channels_, frequency_, position_);
    position_ += frames;
    base::AutoLock hold(lock_);
    for (AudioSinkInterface* sink : sinks_)
      sink->OnData(block->front_as<int16_t>(), frames, rate_, channels_, 0);
  }
}

bool TestAudioSource::HasSinks() {
  base::AutoLock hold(lock_);
  return !sinks_.empty();
}

}  // namespace vv
