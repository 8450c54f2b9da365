// The desktop-share playback track's OnSessionData over arbitrary recorded
// objects (the first byte's low bit is the key flag, the rest the payload:
// a u32 data kind, then a frame or encoded video), while a share plays into
// a capturer lent to a host without a provider, with a window watching.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/message_loop.h"
#include "meeting/conference/client/screenshare/screen_shared_playback.h"
#include "meeting/conference/client/screenshare/tests/support/screen_share_probe.h"
#include "meeting/screenshare/core/desktop_frame_decoder.h"

namespace {

class NoProviderHost : public conf::ScreenSharePlaybackHost {
 public:
  vv::DesktopCaptureInterface* CurrentCaptureDevice() override {
    return nullptr;
  }
  void LendCaptureDevice(ss::PlaybackCaptureInterface* /*device*/) override {}
  void ReturnCaptureDevice() override {}
};

struct Fixture {
  Fixture()
      : track(conf::ScreenSharedPlayback::LocalShare(),
              &host,
              ss::CreateDesktopFrameDecoder()) {
    track.Attach(0, &window);
    track.OnSessionBegin(1, 4, 0, "ann", "Ann");
  }

  base::MessageLoop loop;
  NoProviderHost host;
  conf::PictureWindow window;
  conf::ScreenSharedPlayback track;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture* fixture = new Fixture();
  if (size == 0)
    return 0;
  fixture->track.OnSessionData(static_cast<uint32_t>(1), 0, 0, data + 1,
                               static_cast<uint32_t>(size - 1),
                               (data[0] & 1) ? 1 : 0);
  return 0;
}
