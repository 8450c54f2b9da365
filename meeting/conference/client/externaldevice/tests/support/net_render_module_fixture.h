// The net-render module on a real network engine over loopback, beside a
// net-render host of the tests' own and a fake of the conference around
// the module. Devices are added by address, so no discovery (and no
// private network) is needed; the service clock is a manual one, so the
// one-second checks run when a test advances it.
#ifndef MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_TESTS_SUPPORT_NET_RENDER_MODULE_FIXTURE_H_
#define MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_TESTS_SUPPORT_NET_RENDER_MODULE_FIXTURE_H_

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "base/thread.h"
#include "core/aio/manual_service_clock.h"
#include "core/aio/shared_data.h"
#include "meeting/conference/client/externaldevice/external_device_module.h"
#include "meeting/conference/client/externaldevice/tests/support/fake_conference_media.h"
#include "meeting/conference/client/externaldevice/tests/support/net_render_test_host.h"

namespace conf {
namespace test {

// Reads the fields of a body the client sent, as the tests' host would.
class BodyReader {
 public:
  explicit BodyReader(const std::string& body) : body_(body) {}
  // Strings shorter than 128 bytes, as the tests use.
  std::string String();
  uint32_t UInt32();
  uint8_t Byte();
  std::string Rest();
  bool ok() const { return ok_; }

 private:
  const std::string body_;
  size_t at_ = 0;
  bool ok_ = true;
};

class NetRenderModuleFixture : public ::testing::Test {
 protected:
  NetRenderModuleFixture();
  ~NetRenderModuleFixture() override;

  // Opens the host (`datagram_audio`: its audio socket is raw datagrams)
  // and registers both with the engine.
  void Start(bool datagram_audio = false);
  void TearDown() override;

  // A device of the host, by address: its id or -1.
  int32_t AddHostDevice(int32_t kind,
                        int32_t format,
                        const std::string& name,
                        bool datagram_audio = false,
                        int32_t sample_rate = 0,
                        int32_t channels = 0);
  // One check of the module: the wanted connections are opened; then
  // waits until `n` connections reported a successful connect.
  bool ConnectPeers(size_t n);
  // Every task posted to the user-interface thread so far has run.
  void FlushUi();
  // Polls `done` until it holds, for at most 30 seconds.
  static bool WaitFor(const std::function<bool()>& done);

  uint16_t kModuleService = 30;
  uint16_t kHostService = 31;
  aio::ManualServiceClock clock_;
  FakeConferenceMedia media_;
  std::unique_ptr<IoESharedData> engine_;
  base::Thread ui_{"ui"};
  std::unique_ptr<NetRenderTestHost> host_ =
      std::make_unique<NetRenderTestHost>();
  std::unique_ptr<ExternalDeviceModule> module_;

 private:
  void OnConnectResult(const ExternalDeviceModule::PeerState& peer,
                       bool video,
                       int32_t result);

  std::mutex mutex_;
  std::condition_variable changed_;
  size_t connected_ = 0;
  bool registered_ = false;
};

// A frame of an own or remote video whose payload is `bytes`.
MediaStream Frame(const std::string& bytes, bool key_frame);

}  // namespace test
}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_TESTS_SUPPORT_NET_RENDER_MODULE_FIXTURE_H_
