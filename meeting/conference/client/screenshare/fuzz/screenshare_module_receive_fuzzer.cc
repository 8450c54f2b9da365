// The screen-share module's receive path over arbitrary bodies of every
// screen-share id (1088 to 1102), on a module without network that shares
// its own screen and watches another attendee's share: the first byte
// picks the id, the rest is the body. Frames are painted by the share's
// decoder; remote-control records reach a provider that only records them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/message_loop.h"
#include "base/run_loop.h"
#include "core/jbase/byte_stream.h"
#include "meeting/conference/client/screenshare/client_screenshare_module_impl.h"
#include "meeting/conference/client/screenshare/screenshare_messages.h"
#include "meeting/conference/client/screenshare/tests/support/screen_share_probe.h"
#include "meeting/screenshare/core/tests/support/fake_capture_device.h"

namespace {

struct Fixture {
  Fixture() {
    conf::ScreenShareModuleImpl::Options options;
    options.provider_factory = conf::FakeProviderFactory(&log);
    module = std::make_unique<conf::ScreenShareModuleImpl>(&data, &screen,
                                                           &window, options);
    module->OnScreenSharerAdded(conf::Sharer("ann", 7));
    module->OnScreenSharerAdded(conf::Sharer("bob", 8));
    module->AddViewer("bob", &picture);
    Answer(conf::kScreenShareRegisterAnswer, conf::Sharer("ann", 7));
    Answer(conf::kScreenShareViewAnswer, conf::Sharer("bob", 8));
  }

  void Answer(uint16_t id, const conf::QConfScreenSharer& sharer) {
    const std::vector<uint8_t> body =
        conf::WrittenBytes([&](base::ByteStream& stream) {
          conf::WriteSharerAnswer(stream, 0, sharer.Get());
        });
    module->OnReceiveMessage(0, id, body.data(),
                             static_cast<uint32_t>(body.size()));
  }

  base::MessageLoop loop;
  conf::LocalSharedData data{"ann", "bob"};
  ss::test::FakeCaptureDevice screen{64, 64, 10};
  ss::test::FakeCaptureDevice window{64, 64, 10};
  conf::ProviderLog log;
  conf::PictureWindow picture;
  std::unique_ptr<conf::ScreenShareModuleImpl> module;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture* fixture = new Fixture();
  if (size == 0)
    return 0;
  const auto id = static_cast<uint16_t>(1088 + data[0] % 15);
  fixture->module->OnReceiveMessage(0, id, data + 1,
                                    static_cast<uint32_t>(size - 1));
  // Remote control is played by a task on this thread.
  base::RunLoop().RunUntilIdle();
  return 0;
}
