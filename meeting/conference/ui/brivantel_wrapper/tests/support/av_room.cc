#include "meeting/conference/ui/brivantel_wrapper/tests/support/av_room.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "base/file_util.h"
#include "core/jrtc/camera_factory_maker.h"
#include "meeting/conference/common/business/business_commands.h"
#include "meeting/conference/common/business/business_handler.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/three_cameras.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace conf {

void AvRoomTest::SetUp() {
  EnsureUiThread();
  if (!getenv("PULSE_SERVER"))
    GTEST_SKIP() << "no sound server (PULSE_SERVER is not set)";
  ASSERT_TRUE(dir_.CreateUniqueTempDir());
  root_ = dir_.GetPath().AppendASCII("program");
  ASSERT_TRUE(base::CreateDirectory(root_.AppendASCII("conf")));
  setenv("XDG_CONFIG_HOME", dir_.GetPath().AppendASCII("xdg").value().c_str(),
         1);
  setenv("XDG_DATA_HOME", dir_.GetPath().AppendASCII("data").value().c_str(),
         1);
  ASSERT_TRUE(base::WriteFile(
      root_.AppendASCII("conf").AppendASCII("conference_config.json"),
      R"({"version":"7.1","user_path":{"config_type":0,"data_type":0},)"
      R"("product":{"id":"brivantel","version":"7.1.0"}})"));
  ConfDataCenter::SetProgramRootForTesting(root_);

  room_.password = "secret";
  room_.roles["chair"] = 2;
  room_.roles["bob"] = 0;
  DescribeRoom(&room_);
  server_ = std::make_unique<testserver::TestServer>(room_);
  std::string error;
  ASSERT_TRUE(server_->Start(RoomServerOptions(), &error)) << error;

  jrtc::SetCameraFactoryMaker(ThreeCameras::Maker());
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(true);
  data_center->parameters()->room_id = room_.conference_id;
  data_center->parameters()->language = "en";
  ASSERT_TRUE(data_center->Init(nullptr));
  ASSERT_NE(control(), nullptr);
  // The sound server's devices reach the voice module after its start.
  ASSERT_TRUE(PumpUntil([&] {
    return !voice()->GetAudioOutputDevices().empty() &&
           !voice()->GetAudioInputDevices().empty();
  })) << "the sound server's devices did not arrive";
}

void AvRoomTest::TearDown() {
  chair_.reset();
  if (ConfDataCenter* data_center = ConfDataCenter::GetInstance(false)) {
    data_center->Uninit();
    ConfDataCenter::DestroyInstance();
  }
  ConfDataCenter::SetProgramRootForTesting(std::nullopt);
  jrtc::SetCameraFactoryMaker(jrtc::CameraFactoryMaker());
  if (server_)
    server_->Stop();
}

EntryConfInfo AvRoomTest::Info(const std::string& account) const {
  EntryConfInfo info;
  info.conference_id = static_cast<int32_t>(room_.conference_id);
  info.server_addresses = server_->access_address_list();
  info.token = room_.token;
  info.password = room_.password;
  info.account = account;
  info.nickname = account + " name";
  return info;
}

void AvRoomTest::EnterAsBobAfterChair() {
  chair_ = std::make_unique<BusinessTestClient>();
  ASSERT_EQ(0, chair_->handler.EntryConference(Info("chair")));
  ASSERT_TRUE(chair_->connector.Deliver(kCmdEntryAnswer));
  Enter("bob");
}

bool AvRoomTest::ChairSetsRoomAttribute(
    int32_t kind,
    int32_t value,
    const std::function<bool(const ConfRunState&)>& done) {
  if (!chair_ || chair_->handler.SetRoomAttribute(kind, value) != 0)
    return false;
  return PumpUntil([&] { return done(engine()->GetConfRunState().Get()); });
}

void AvRoomTest::Enter(const std::string& account) {
  const EntryConfInfo info = Info(account);
  ASSERT_EQ(0, center()->business_wrapper()->business()->EntryConference(info));
  ASSERT_TRUE(PumpUntil([&] {
    // Entered (the own record is there from the start of the entry).
    return engine()->GetBusinessState() == kEntryEntered &&
           center()->GetSelfAccount() == account &&
           Own().ListVideoDevices().size() ==
               static_cast<size_t>(ThreeCameras::kCount);
  })) << "the entry with the three cameras did not arrive";
}

QConfAttendee AvRoomTest::Own() {
  const std::string self = center()->GetSelfAccount();
  std::optional<QConfAttendee> own =
      self.empty() ? std::nullopt : center()->FindAttendee(self);
  return own ? *own : QConfAttendee();
}

std::string AvRoomTest::SavedText() {
  std::string text;
  base::ReadFileToString(settings()->user_file(), &text);
  return text;
}

namespace {
constexpr time_t kAgedSeconds = 1000000;
}  // namespace

void AvRoomTest::SaveAndAge() {
  ASSERT_TRUE(settings()->Save());
  const timespec times[2] = {{kAgedSeconds, 0}, {kAgedSeconds, 0}};
  ASSERT_EQ(0, utimensat(AT_FDCWD, settings()->user_file().value().c_str(),
                         times, 0));
}

bool AvRoomTest::SavedFileRewritten() {
  struct stat info {};
  if (stat(settings()->user_file().value().c_str(), &info) != 0)
    return false;
  return info.st_mtim.tv_sec != kAgedSeconds || info.st_mtim.tv_nsec != 0;
}

void AvRoomEnteredTest::SetUp() {
  AvRoomTest::SetUp();
  if (IsSkipped() || HasFatalFailure())
    return;
  Enter();
  if (HasFatalFailure())
    return;
  video()->GetLocalVideoDevices(&cameras_);
  ASSERT_EQ(cameras_.size(), static_cast<size_t>(ThreeCameras::kCount));
}

vv::DeviceIdentity AvRoomEnteredTest::Camera(size_t index) const {
  vv::DeviceIdentity device;
  device.value = cameras_[index].id;
  return device;
}

}  // namespace conf
