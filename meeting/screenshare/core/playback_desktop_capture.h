// A desktop capture device without a screen behind it: it offers the images
// a screen-share decoder rebuilds from a recorded share in the two forms a
// desktop capture device offers captured screens, as I420 frames to its
// video sinks and as the media library's desktop frames to its capture
// callback. The playback track puts one into the screen-share provider in
// place of its capture device (the owner), so that the provider shares the
// played-back images like captured ones while source selection and the
// other settings still reach the real device.
//
// Threads: the decoder's callbacks come on the decoder's thread and only
// post; conversion and delivery run one image at a time on the capturer's
// own thread ("PlaybackDesktopCapturer"), with the lock held, so sinks and
// the callback change (on any thread) only between two deliveries. A sink
// or the callback must not change the sinks or the callback of the same
// capturer from inside its call.
#ifndef MEETING_SCREENSHARE_CORE_PLAYBACK_DESKTOP_CAPTURE_H_
#define MEETING_SCREENSHARE_CORE_PLAYBACK_DESKTOP_CAPTURE_H_

#include <memory>
#include <vector>

#include "base/lock.h"
#include "base/observer_list_threadsafe.h"
#include "base/thread.h"
#include "core/vv/desktop_capturer/desktop_capture_impl.h"
#include "meeting/screenshare/core/decoder_observer.h"

namespace ss {

// What every playback capture device shares: no native handle, device id
// 65535, silence as its audio face.
class PlaybackCaptureInterface : public vv::DesktopCaptureInterface,
                                 public DecoderObserver {
 public:
  static constexpr uint16_t kDeviceId = 65535;

  void* GetNativeCaptureHandle() override { return nullptr; }
  int GetDeviceId() override { return kDeviceId; }
  // vv::AudioSourceInterface: a playback capture has no sound.
  void AddAudioSink(vv::AudioSinkInterface* /*sink*/) override {}
  void RemoveAudioSink(vv::AudioSinkInterface* /*sink*/) override {}
  // vv::ExternalAudioDeviceInterface.
  uint16_t GetId() override { return kDeviceId; }
  vv::DeviceName GetDeviceName() override { return vv::DeviceName(); }
  vv::AudioFormat GetFormat() override { return vv::AudioFormat(); }
  vv::AudioSourceInterface* GetAudioSource() override { return this; }
  void SetVolume(double /*volume*/) override {}
  double GetVolume() override { return 1.0; }

  // Hands the latest decoded image to the sinks and the callback once
  // more, as a screen capturer hands over its unchanged screen: a played
  // share whose screen does not change offers no further image, and a
  // share registered after its image came, or a viewer who joins later,
  // would wait for one in vain. Nothing before the first image.
  virtual void DeliverLatestAgain() = 0;
};

class PlaybackDesktopCapturer : public PlaybackCaptureInterface {
 public:
  // `owner` (may be null) is the device whose place the capturer takes;
  // not owned. Starts the capturer's thread.
  explicit PlaybackDesktopCapturer(vv::DesktopCaptureInterface* owner);
  PlaybackDesktopCapturer(const PlaybackDesktopCapturer&) = delete;
  PlaybackDesktopCapturer& operator=(const PlaybackDesktopCapturer&) = delete;
  // Stops and joins the thread: images still posted are dropped.
  ~PlaybackDesktopCapturer() override;

  // vv::VideoSourceInterface: a sink is kept once, in order of addition;
  // the wishes are ignored.
  void AddOrUpdateVideoSink(vv::VideoSinkInterface* sink,
                            const vv::VideoSinkWants& wants) override;
  void RemoveVideoSink(vv::VideoSinkInterface* sink) override;

  // vv::DesktopCaptureInterface.
  void AddObserver(Observer* observer) override;
  void RemoveObserver(Observer* observer) override;
  // Only answers GetFrameRate: every decoded image is delivered once.
  void SetFrameRate(int frame_rate) override;
  int GetFrameRate() override;
  // A callback is taken only while none is set; null clears it.
  void SetCallback(Callback* callback) override;
  // Forwarded to the owner; without one nothing, false and true.
  void SetExcludedWindow(int window) override;
  bool SelectSource(int source_id) override;
  void SetCaptureFlags(bool on) override;
  bool IsWindowCapture() override;
  scoped_refptr<base::SingleThreadTaskRunner> GetCaptureTaskRunner() override;
  int GetVideoKind() override { return 1; }
  vv::DeviceName GetVideoDeviceName() override { return vv::DeviceName(); }
  std::vector<vv::VideoFormat> GetVideoFormats() override {
    return {vv::VideoFormat()};
  }
  vv::VideoSourceInterface* GetVideoSource() override { return this; }

  // DecoderObserver: pixels and video frames both (video frames are
  // carried to the capturer's thread and released there).
  int GetObserverType() override { return kPixelsAndVideo; }
  void OnDeskFrameDecodedARGBData(
      std::unique_ptr<base::CopyOnWriteBuffer> pixels,
      int width,
      int height) override;
  void OnDeskFrameDecodedVideoFrame(
      std::unique_ptr<vv::VideoFrame> frame) override;

  // PlaybackCaptureInterface.
  void DeliverLatestAgain() override;

 private:
  // On the capturer's thread.
  void Deliver(std::unique_ptr<base::CopyOnWriteBuffer> pixels,
               int width,
               int height);
  void DeliverLatest();

  vv::DesktopCaptureInterface* const owner_;
  std::atomic<int> frame_rate_{6};
  base::Thread thread_{"PlaybackDesktopCapturer"};
  const scoped_refptr<base::ObserverListThreadSafe<Observer>> observers_;
  base::Lock lock_;
  std::vector<vv::VideoSinkInterface*> sinks_;  // guarded by lock_
  Callback* callback_ = nullptr;                // guarded by lock_
  // The latest image delivered, sharing its pixels; the capturer's thread
  // only.
  std::unique_ptr<base::CopyOnWriteBuffer> latest_;
  int latest_width_ = 0;
  int latest_height_ = 0;
};

// A new capturer taking `owner`'s place.
std::unique_ptr<PlaybackDesktopCapturer> CreatePlaybackDesktopCapturer(
    vv::DesktopCaptureInterface* owner);

}  // namespace ss

#endif  // MEETING_SCREENSHARE_CORE_PLAYBACK_DESKTOP_CAPTURE_H_
