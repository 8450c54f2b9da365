// A video engine over another that counts the encoders the send streams it
// makes set up, by encode size: one when a stream starts, one more for each
// new encoder setting of a started stream (its encoder is made again), and
// how many started streams of each size are alive. Everything else is the
// inner engine's. Any thread.
#ifndef MEETING_CONFERENCE_CLIENT_VIDEO_TESTS_SUPPORT_COUNTING_VIDEO_ENGINE_H_
#define MEETING_CONFERENCE_CLIENT_VIDEO_TESTS_SUPPORT_COUNTING_VIDEO_ENGINE_H_

#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "core/vv/video/video_engine.h"

namespace conf {

class CountingVideoEngine : public vv::VideoEngineInterface {
 public:
  // `inner` (not owned) outlives this engine and what it made.
  explicit CountingVideoEngine(vv::VideoEngineInterface* inner);
  ~CountingVideoEngine() override;

  // Encoders set up for `width` x `height` so far.
  int setups(int32_t width, int32_t height) const;
  // Started streams of that size that still exist.
  int running(int32_t width, int32_t height) const;

  std::unique_ptr<vv::VideoCaptureInterface> CreateCapturerForDevice(
      vv::ExternalVideoDeviceInterface* device) override;
  std::unique_ptr<vv::VideoCaptureInterface> CreateCapturer(
      const vv::DeviceName& device) override;
  std::unique_ptr<vv::VideoCaptureInterface> CreateExternalFrameCapturer(
      vv::VideoSourceInterface* source,
      vv::VideoCaptureRunner* runner,
      uint16_t device_id) override;
  std::unique_ptr<vv::VideoCaptureInterface> CreateExternalStreamCapturer(
      vv::MediaStreamInterface* stream,
      vv::VideoCaptureRunner* runner,
      uint16_t device_id) override;
  std::unique_ptr<vv::VideoSendStreamInterface> CreateSendStreamForDevice(
      vv::ExternalVideoDeviceInterface* device,
      vv::Transport* transport,
      int stream_mode,
      const vv::VideoCodec& codec) override;
  std::unique_ptr<vv::VideoSendStreamInterface> CreateSendStreamForCapturer(
      vv::VideoCaptureInterface* capturer,
      vv::Transport* transport,
      int stream_mode,
      const vv::VideoCodec& codec) override;
  std::unique_ptr<vv::VideoSendStreamInterface> CreateFrameSendStream(
      vv::VideoSourceInterface* source,
      vv::Transport* transport,
      int stream_mode,
      const vv::VideoCodec& codec) override;
  std::unique_ptr<vv::VideoSendStreamInterface> CreateStreamSendStream(
      vv::MediaStreamInterface* stream,
      vv::Transport* transport) override;
  std::unique_ptr<vv::VideoRecvStreamInterface> CreateRecvStream() override;
  std::unique_ptr<vv::VideoRenderInterface> CreateRenderer(
      void* window,
      int index,
      int fill_mode,
      const vv::RectF& region,
      bool flag) override;
  int SetEngineOption(int value) override;
  vv::VideoDeviceModuleInterface* GetVideoDeviceModule() override;
  vv::VideoCodecModuleInterface* GetVideoCodecModule() override;

 private:
  class Stream;
  using Size = std::pair<int32_t, int32_t>;

  std::unique_ptr<vv::VideoSendStreamInterface> Wrap(
      std::unique_ptr<vv::VideoSendStreamInterface> stream,
      const vv::VideoCodec& codec);
  void CountSetup(const Size& size);
  void CountRunning(const Size& size, int change);

  vv::VideoEngineInterface* const inner_;
  mutable std::mutex lock_;
  std::map<Size, int> setups_;
  std::map<Size, int> running_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_TESTS_SUPPORT_COUNTING_VIDEO_ENGINE_H_
