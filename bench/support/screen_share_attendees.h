// The screen-share side of a benchmark room: a sharer whose screen is a
// desktop of numbered pictures that the benchmark captures at a set rate,
// each picture carrying its number in a strip of black and white blocks,
// and a viewer window that takes, for each number seen first, the time
// since it was captured. Everything but the window's decoded pictures runs
// on the modules' creating thread.
#ifndef BENCH_SUPPORT_SCREEN_SHARE_ATTENDEES_H_
#define BENCH_SUPPORT_SCREEN_SHARE_ATTENDEES_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "base/lock.h"
#include "base/time.h"
#include "base/waitable_event.h"
#include "bench/support/conference_room.h"
#include "bench/support/latency_samples.h"
#include "meeting/conference/client/screenshare/client_screenshare_module_impl.h"
#include "meeting/screenshare/core/decoder_observer.h"
#include "meeting/screenshare/core/tests/support/fake_capture_device.h"

namespace bench {

// The sharer's screen: `width` x `height` pictures, each with a number in
// its top strip; the capture times of the numbers, any thread.
class NumberedDesktop {
 public:
  static constexpr int kBits = 16;
  static constexpr int kBlock = 32;

  NumberedDesktop(int width, int height);
  ~NumberedDesktop();

  ss::test::FakeCaptureDevice* device() { return &device_; }
  // Captures the next picture: as a desktop frame to the device's capture
  // callback (JPEG tiles) or as an I420 frame to its sinks (video).
  void Capture(bool video);
  // When the picture numbered `number` was captured, or null.
  base::TimeTicks CaptureTime(int number) const;

 private:
  void Paint(uint8_t* pixels, int stride, int number) const;

  const int width_;
  const int height_;
  ss::test::FakeCaptureDevice device_;
  int next_ = 0;
  mutable base::Lock lock_;
  std::map<int, base::TimeTicks> captured_;
};

// A window on the share that reads each picture's number.
class ShareLatencyWindow : public ss::DecoderObserver {
 public:
  ShareLatencyWindow(const NumberedDesktop* desktop, base::WaitableEvent* wake);

  int GetObserverType() override { return kPixels; }
  void OnDeskFrameDecodedARGBData(
      std::unique_ptr<base::CopyOnWriteBuffer> pixels,
      int width,
      int height) override;
  void OnDeskFrameDecodedVideoFrame(
      std::unique_ptr<vv::VideoFrame> /*frame*/) override {}

  LatencySamples& latencies() { return latencies_; }
  int pictures() const;
  int unreadable() const;

 private:
  const NumberedDesktop* const desktop_;
  base::WaitableEvent* const wake_;
  mutable base::Lock lock_;
  int pictures_ = 0;
  int unreadable_ = 0;
  int last_number_ = -1;
  LatencySamples latencies_;
};

// `account`'s screen-share module in the room over `screen`, at work (its
// channel logs in on its own); null when the engine refused it.
conf::ScreenShareModuleImpl* JoinScreenShare(
    ConferenceRoom* room,
    const std::string& account,
    vv::DesktopCaptureInterface* screen);

}  // namespace bench

#endif  // BENCH_SUPPORT_SCREEN_SHARE_ATTENDEES_H_
