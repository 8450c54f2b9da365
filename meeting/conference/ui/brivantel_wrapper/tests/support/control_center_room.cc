#include "meeting/conference/ui/brivantel_wrapper/tests/support/control_center_room.h"

#include <stdlib.h>

#include "base/file_util.h"
#include "core/jrtc/camera_factory_maker.h"
#include "core/vv/video/tests/support/pattern_camera_maker.h"
#include "meeting/conference/common/business/business_commands.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/shown_notices.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace conf {

void ControlCenterRoomTest::SetUp() {
  EnsureUiThread();
  ASSERT_TRUE(dir_.CreateUniqueTempDir());
  const base::FilePath root = dir_.GetPath().AppendASCII("program");
  ASSERT_TRUE(base::CreateDirectory(root.AppendASCII("conf")));
  setenv("XDG_CONFIG_HOME", dir_.GetPath().AppendASCII("xdg").value().c_str(),
         1);
  setenv("XDG_DATA_HOME", dir_.GetPath().AppendASCII("data").value().c_str(),
         1);
  ConfDataCenter::SetProgramRootForTesting(root);
  WriteConf("conference_config.json",
            R"({"version":"7.1","user_path":{"config_type":0,"data_type":0}})");
  WriteConf("conference_default.json", R"({"version":"7.1"})");

  room_.password = "secret";
  room_.roles["chair"] = 2;
  room_.roles["bob"] = 0;
  DescribeRoom(&room_);
  server_ = std::make_unique<testserver::TestServer>(room_);
  testserver::ServerOptions options;
  // The peer reads only when a test waits for it; its silence is no loss.
  options.receive_timeout = base::TimeDelta::FromMinutes(10);
  std::string error;
  ASSERT_TRUE(server_->Start(options, &error)) << error;

  // The engine's video module lists one pattern camera of its own.
  jrtc::SetCameraFactoryMaker(vv::pipeline_testing::PatternCameraMaker());
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(true);
  data_center->parameters()->language = "en";
  data_center->parameters()->room_id = room_.conference_id;
  ASSERT_TRUE(data_center->Init(nullptr));
  ASSERT_NE(control(), nullptr);
}

void ControlCenterRoomTest::TearDown() {
  CloseNotices();
  if (ConfDataCenter* data_center = ConfDataCenter::GetInstance(false))
    data_center->Uninit();
  peer_.reset();
  ConfDataCenter::DestroyInstance();
  ConfDataCenter::SetProgramRootForTesting(std::nullopt);
  jrtc::SetCameraFactoryMaker(jrtc::CameraFactoryMaker());
  if (server_)
    server_->Stop();
}

void ControlCenterRoomTest::WriteConf(const char* name,
                                      const std::string& text) {
  ASSERT_TRUE(base::WriteFile(
      dir_.GetPath().AppendASCII("program").AppendASCII("conf").AppendASCII(
          name),
      text));
}

void ControlCenterRoomTest::Enter(const std::string& self,
                                  const std::string& other) {
  self_ = self;
  other_ = !other.empty() ? other : self == "chair" ? "bob" : "chair";
  peer_ = std::make_unique<BusinessTestClient>();
  ASSERT_EQ(0, peer_->handler.EntryConference(EntryInfo(other_)));
  ASSERT_TRUE(peer_->connector.Deliver(kCmdEntryAnswer));
  ASSERT_EQ(0, business()->EntryConference(EntryInfo(self_)));
  ASSERT_TRUE(WaitFor([&] {
    return center()->GetSelfAccount() == self_ && Seen(other_).has_value();
  })) << "the entry did not arrive";
  ASSERT_TRUE(peer_->connector.Deliver(kCmdAttendeeEntered));
}

EntryConfInfo ControlCenterRoomTest::EntryInfo(
    const std::string& account) const {
  EntryConfInfo entry;
  entry.conference_id = static_cast<int32_t>(room_.conference_id);
  entry.server_addresses = server_->access_address_list();
  entry.token = room_.token;
  entry.password = room_.password;
  entry.account = account;
  entry.nickname = account + " name";
  return entry;
}

bool ControlCenterRoomTest::WaitFor(const std::function<bool()>& done) {
  return PumpUntil(done, base::TimeDelta::FromSeconds(20));
}

std::optional<QConfAttendee> ControlCenterRoomTest::Seen(
    const std::string& account) {
  return center()->FindAttendee(account);
}

void ControlCenterRoomTest::SetRoom(int32_t kind, int32_t value) {
  ASSERT_TRUE(server_->SetRoomAttribute(kind, value));
  ASSERT_TRUE(WaitFor([&] {
    const ConfRunState& state = OwnRunState().Get();
    if (kind == 7)
      return static_cast<int32_t>(state.preview_video_permission()) == value;
    static constexpr uint32_t kBits[] = {1u << 1,  1u << 0, 1u << 2, 1u << 3,
                                         1u << 7,  1u << 5, 1u << 6, 0,
                                         1u << 15, 1u << 17};
    return ((state.mode_flags() & kBits[kind]) != 0) == (value != 0);
  })) << "room attribute "
      << kind << " did not reach the client";
}

void ControlCenterRoomTest::SetFlags(const std::string& account,
                                     uint32_t flags) {
  ASSERT_TRUE(server_->SetAttendeeFlags(account, flags));
  ASSERT_TRUE(WaitFor([&] {
    const std::optional<QConfAttendee> seen = Seen(account);
    return seen && seen->Get().flags() == flags;
  })) << "the flags of "
      << account << " did not reach the client";
}

size_t ControlCenterRoomTest::Received(const std::string& account,
                                       uint16_t command) {
  return server_->events().Count([&](const testserver::ServerEvent& e) {
    return e.type == testserver::ServerEvent::kReceived &&
           e.command == command && e.account == account;
  });
}

void ControlCenterRoomTest::SyncWithServer() {
  const size_t before = Received(self_, kCmdRunState816);
  ASSERT_EQ(0, business()->SendRunStateRequest816());
  ASSERT_TRUE(
      WaitFor([&] { return Received(self_, kCmdRunState816) > before; }));
}

}  // namespace conf
