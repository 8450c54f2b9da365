#include "meeting/conference/client/externaldevice/tests/support/net_render_module_fixture.h"

#include <chrono>
#include <thread>

#include "base/bind.h"
#include "base/ref_counted_memory.h"
#include "base/waitable_event.h"
#include "core/aio/tests/service_test_handler.h"

namespace conf {
namespace test {

std::string BodyReader::String() {
  if (at_ >= body_.size()) {
    ok_ = false;
    return std::string();
  }
  const size_t n = static_cast<uint8_t>(body_[at_++]);
  if (n >= 128 || at_ + n > body_.size()) {
    ok_ = false;
    return std::string();
  }
  std::string out = body_.substr(at_, n);
  at_ += n;
  return out;
}

uint32_t BodyReader::UInt32() {
  if (at_ + 4 > body_.size()) {
    ok_ = false;
    return 0;
  }
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i)
    value = (value << 8) | static_cast<uint8_t>(body_[at_++]);
  return value;
}

uint8_t BodyReader::Byte() {
  if (at_ >= body_.size()) {
    ok_ = false;
    return 0;
  }
  return static_cast<uint8_t>(body_[at_++]);
}

std::string BodyReader::Rest() {
  std::string out = body_.substr(std::min(at_, body_.size()));
  at_ = body_.size();
  return out;
}

NetRenderModuleFixture::NetRenderModuleFixture() = default;
NetRenderModuleFixture::~NetRenderModuleFixture() = default;

void NetRenderModuleFixture::Start(bool datagram_audio) {
  IoESharedData::SetServiceClockForTesting(&clock_);
  engine_ = std::make_unique<IoESharedData>();
  aio::EngineOptions options = aio::test::NativeOnlyOptions();
  options.rudp_drives = 1;
  options.rudp_table_size = 256;
  ASSERT_TRUE(engine_->Initialize(options));
  ASSERT_TRUE(ui_.Start());
  media_.SetOwn("abc", "Alice");
  media_.AddAttendee("bob", "Bob");
  media_.AddAttendee("carol", "Carol");
  module_ = std::make_unique<ExternalDeviceModule>(
      nullptr, ui_.task_runner(), &clock_,
      base::BindRepeating(&MachineDiscoveryInterfaces), &media_);
  module_->SetOwnAccount("abc");
  module_->SetConnectResultCallbackForTesting(base::BindRepeating(
      &NetRenderModuleFixture::OnConnectResult, base::Unretained(this)));
  ASSERT_TRUE(engine_->RegisterHandler(host_.get(), kHostService, true, 64));
  ASSERT_TRUE(
      engine_->RegisterHandler(module_.get(), kModuleService, true, 64));
  registered_ = true;
  ASSERT_TRUE(datagram_audio ? host_->OpenWithDatagramAudio(
                                   net::IPAddress::IPv4Localhost())
                             : host_->Open(net::IPAddress::IPv4Localhost(), 0));
}

void NetRenderModuleFixture::TearDown() {
  if (engine_) {
    if (registered_) {
      engine_->DeRegisterHandler(kModuleService);
      engine_->DeRegisterHandler(kHostService);
    }
    engine_->Uninitialize();
  }
  ui_.Stop();
  module_.reset();
  IoESharedData::SetServiceClockForTesting(nullptr);
}

int32_t NetRenderModuleFixture::AddHostDevice(int32_t kind,
                                              int32_t format,
                                              const std::string& name,
                                              bool datagram_audio,
                                              int32_t sample_rate,
                                              int32_t channels) {
  ExternalDeviceInfo info;
  info.kind = kind;
  info.format = format;
  info.name = name;
  info.sample_rate = sample_rate;
  info.channels = channels;
  info.address = "127.0.0.1";
  info.port = host_->video_port();
  return module_->AddPeerDevice(info, 0, false, datagram_audio);
}

void NetRenderModuleFixture::OnConnectResult(
    const ExternalDeviceModule::PeerState& /*peer*/,
    bool /*video*/,
    int32_t result) {
  std::lock_guard<std::mutex> hold(mutex_);
  if (result == 0 || result == -1)
    ++connected_;
  changed_.notify_all();
}

bool NetRenderModuleFixture::ConnectPeers(size_t n) {
  clock_.Advance(base::TimeDelta::FromSeconds(1));
  std::unique_lock<std::mutex> hold(mutex_);
  return changed_.wait_for(hold, std::chrono::seconds(30),
                           [&] { return connected_ >= n; });
}

void NetRenderModuleFixture::FlushUi() {
  base::WaitableEvent done(base::WaitableEvent::ResetPolicy::MANUAL,
                           base::WaitableEvent::InitialState::NOT_SIGNALED);
  ui_.task_runner()->PostTask(
      FROM_HERE,
      base::BindOnce(&base::WaitableEvent::Signal, base::Unretained(&done)));
  done.Wait();
}

bool NetRenderModuleFixture::WaitFor(const std::function<bool()>& done) {
  const auto until =
      std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

MediaStream Frame(const std::string& bytes, bool key_frame) {
  MediaStream frame;
  std::string copy = bytes;
  frame.payload = base::RefCountedString::TakeString(&copy);
  frame.key_frame = key_frame;
  return frame;
}

}  // namespace test
}  // namespace conf
