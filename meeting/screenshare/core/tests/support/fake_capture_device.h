// Test helper: a desktop capture device that captures nothing. It records
// what is attached to it (sinks with their wishes, the capture callback,
// observers) and lets the test deliver images, frames and notices.
#ifndef MEETING_SCREENSHARE_CORE_TESTS_SUPPORT_FAKE_CAPTURE_DEVICE_H_
#define MEETING_SCREENSHARE_CORE_TESTS_SUPPORT_FAKE_CAPTURE_DEVICE_H_

#include <algorithm>
#include <vector>

#include "core/vv/desktop_capturer/desktop_capture_impl.h"

namespace ss::test {

class FakeCaptureDevice final : public vv::DesktopCaptureInterface {
 public:
  FakeCaptureDevice(int width, int height, int frame_rate)
      : width_(width), height_(height), frame_rate_(frame_rate) {}

  // vv::VideoSourceInterface:
  void AddOrUpdateVideoSink(vv::VideoSinkInterface* sink,
                            const vv::VideoSinkWants& wants) override {
    if (std::find(sinks.begin(), sinks.end(), sink) == sinks.end())
      sinks.push_back(sink);
    last_wants = wants;
  }
  void RemoveVideoSink(vv::VideoSinkInterface* sink) override {
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
  }
  // vv::AudioSourceInterface:
  void AddAudioSink(vv::AudioSinkInterface*) override {}
  void RemoveAudioSink(vv::AudioSinkInterface*) override {}
  // vv::ExternalAudioDeviceInterface:
  uint16_t GetId() override { return 1; }
  vv::DeviceName GetDeviceName() override { return {}; }
  vv::AudioFormat GetFormat() override { return {}; }
  vv::AudioSourceInterface* GetAudioSource() override { return this; }
  void SetVolume(double) override {}
  double GetVolume() override { return 0; }
  // vv::DesktopCaptureInterface:
  int GetDeviceId() override { return 1; }
  void AddObserver(Observer* observer) override {
    observers.push_back(observer);
  }
  void RemoveObserver(Observer* observer) override {
    observers.erase(std::remove(observers.begin(), observers.end(), observer),
                    observers.end());
  }
  void SetFrameRate(int frame_rate) override { frame_rate_ = frame_rate; }
  int GetFrameRate() override { return frame_rate_; }
  void SetCallback(Callback* callback) override { this->callback = callback; }
  void SetExcludedWindow(int window) override { excluded_window = window; }
  bool SelectSource(int source_id) override {
    selected_source = source_id;
    return source_id >= 0;
  }
  void SetCaptureFlags(bool) override {}
  bool IsWindowCapture() override { return window_capture; }
  scoped_refptr<base::SingleThreadTaskRunner> GetCaptureTaskRunner() override {
    return nullptr;
  }
  int GetVideoKind() override { return 0; }
  vv::DeviceName GetVideoDeviceName() override { return {}; }
  std::vector<vv::VideoFormat> GetVideoFormats() override {
    return {
        vv::VideoFormat{width_, height_, static_cast<float>(frame_rate_), 1}};
  }
  vv::VideoSourceInterface* GetVideoSource() override { return this; }

  // What the device would do when it captures.
  void Capture(jrtc::DesktopFrame* image, int result = 0) {
    if (callback)
      callback->OnCaptureResult(this, result, image);
  }
  void Deliver(const vv::VideoFrame& frame) {
    for (vv::VideoSinkInterface* sink : sinks)
      sink->OnFrame(frame);
  }
  void ChangeFrameRate(int frame_rate) {
    frame_rate_ = frame_rate;
    for (Observer* observer : observers)
      observer->OnFrameRateChanged(frame_rate);
  }

  std::vector<vv::VideoSinkInterface*> sinks;
  vv::VideoSinkWants last_wants;
  Callback* callback = nullptr;
  std::vector<Observer*> observers;
  int excluded_window = 0;
  int selected_source = -1;
  bool window_capture = false;

 private:
  int width_;
  int height_;
  int frame_rate_;
};

}  // namespace ss::test

#endif  // MEETING_SCREENSHARE_CORE_TESTS_SUPPORT_FAKE_CAPTURE_DEVICE_H_
