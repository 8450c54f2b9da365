/*
 * Runs video modules against a test server, with accounts ann and bob entered in the room. SetUp
 * builds the server, the client engine and the services in turn and keeps each account's entry
 * answer; AddModule and StartAndWait use those answers to make a module and bring its channels up.
 * StartAnnSendingToBob joins these steps into an open camera announced to both modules. The waits
 * go through RunUntil, and VideoReceived reads the server's own event log.
 */
#include "meeting/conference/client/video/tests/support/video_room_test.h"

#include "meeting/conference/client/common/record_user_filter.h"
#include "meeting/conference/common/conf_shared_data.h"
#include "meeting/conference/common/media_data/stream_cipher_config.h"

namespace conf {

VideoRoomTest::VideoRoomTest() = default;

VideoRoomTest::VideoRoomTest(vv::pipeline_testing::PictureTint tint)
    : env_(std::make_shared<vv::pipeline_testing::PatternCamera>(tint)) {}
VideoRoomTest::~VideoRoomTest() = default;

void VideoRoomTest::SetUp() {
  ASSERT_TRUE(SetStreamCipherIv(kTestIv));
  // Set first, because both the server and the accounts' entry are given this room.
  room_.password = "pass";
  server_ = std::make_unique<testserver::TestServer>(room_);
  std::string error;
  ASSERT_TRUE(server_->Start(testserver::ServerOptions(), &error)) << error;
  ASSERT_TRUE(
      EnterAccounts(*server_, room_, {"ann", "bob"}, &business_, &answers_));
  engine_ = StartClientEngine();
  ASSERT_TRUE(engine_);
  services_ = std::make_unique<aio::ServiceFactory>(engine_.get());
}

// gtest calls this even after a failed assertion has cut SetUp short, hence the null checks. The
// handlers are deregistered before the modules they point to are destroyed, and the modules go
// before the shared data they were given. The client engine is uninitialized only after the
// services built on it are gone.
void VideoRoomTest::TearDown() {
  if (services_)
    services_->DeRegisterAllModule();
  services_.reset();
  modules_.clear();
  shared_data_.clear();
  if (engine_)
    engine_->Uninitialize();
  engine_.reset();
  business_.clear();
  server_.reset();
  ClearStreamCipherIv();
}

VideoModuleImpl* VideoRoomTest::AddModule(const std::string& account,
                                          const base::TickClock* clock,
                                          vv::VideoEngineInterface* engine) {
  // Held by pointer, so its address stays good for the module when a later AddModule grows the
  // vector. `account` must be one entered in SetUp, or there is no answer to build from.
  shared_data_.push_back(std::make_unique<RoomSharedData>(answers_[account]));
  // The room's start-up options, as the business module keeps them.
  QConfStartupOptions options;
  *options.Mutable() = answers_[account].startup_options;
  shared_data_.back()->SetStartupOptions(options);
  auto module = std::make_unique<VideoModuleImpl>(
      shared_data_.back().get(), engine ? engine : env_.video_engine(),
      clock ? clock : base::DefaultTickClock::GetInstance());
  VideoModuleImpl* raw = module.get();
  // The number passed grows with the modules already added, 40 for the first and 41 for the
  // second, so push_back must come after.
  EXPECT_TRUE(services_->RegisterHandler(
      raw, static_cast<uint8_t>(40 + modules_.size()), true, 64));
  modules_.push_back(std::move(module));
  return raw;
}

bool VideoRoomTest::StartAnnSendingToBob(VideoModuleImpl** ann,
                                         VideoModuleImpl** bob) {
  *ann = AddModule("ann");
  *bob = AddModule("bob");
  // Both pointers are already set if this returns false. The camera opens only once the channels
  // of both modules are up.
  if (!StartAndWait(*ann, "ann") || !StartAndWait(*bob, "bob"))
    return false;
  // The smaller layers are asked for, so each viewer gets its own size.
  (*ann)->local()->SetSendMode(true);
  if ((*ann)->local()->OpenLocalVideo(CameraId(), CameraParam()) != 0)
    return false;
  (*ann)->OnVideoShowerAdded(AnnShower());
  (*bob)->OnVideoShowerAdded(AnnShower());
  return true;
}

bool VideoRoomTest::StartAndWait(VideoModuleImpl* module,
                                 const std::string& account) {
  module->OnStartwork(StartInfoFor(room_, answers_[account]));
  return RunUntil([module] {
    for (int32_t i = 0; i < kVideoChannelCount; ++i) {
      if (!module->IsChannelAuthenticated(i))
        return false;
    }
    return true;
  });
}

uint32_t VideoRoomTest::CameraId() {
  const std::vector<vv::VideoDeviceInfo> devices =
      env_.video_engine()->GetVideoDeviceModule()->GetDevices();
  for (const vv::VideoDeviceInfo& device : devices) {
    if (device.name == env_.CameraName())
      return device.identity.value;
  }
  // Records a failure without ending the test, so the caller goes on with 0.
  ADD_FAILURE() << "no fake camera";
  return 0;
}

LocalVideoParam VideoRoomTest::CameraParam() const {
  LocalVideoParam param;
  param.capture_width = 640;
  param.capture_height = 480;
  param.capture_frame_rate = 30.0f;
  param.capture_mode = 9;
  param.encode_width = 640;
  param.encode_height = 480;
  param.encode_frame_rate = 30;
  return param;
}

ConfVideoShower VideoRoomTest::AnnShower() {
  ConfVideoShower shower;
  shower.set_stream_id(kAnnShower);
  shower.set_device(CameraId());
  shower.set_account("ann");
  return shower;
}

std::string VideoRoomTest::Token(const std::string& account) {
  return answers_[account].attribute.token();
}

size_t VideoRoomTest::VideoReceived(uint16_t command,
                                    const std::string& account) const {
  return server_->events().Count([&](const testserver::ServerEvent& event) {
    return event.type == testserver::ServerEvent::kReceived &&
           event.role == testserver::kVideoServer && event.command == command &&
           event.account == account;
  });
}

bool VideoRoomTest::WaitVideoReceived(uint16_t command,
                                      const std::string& account,
                                      size_t count) {
  // The count covers the whole log, not just events after this call: to wait for one more after 3,
  // ask for 4.
  return RunUntil([&] { return VideoReceived(command, account) >= count; });
}

void VideoRoomTest::SetSpeaking(VideoModuleImpl* module,
                                const std::string& account,
                                bool speaking) {
  auto* data = static_cast<BasicConfSharedData*>(module->shared_data());
  // The room's fixture names only the own attendee: others are added.
  std::optional<QConfAttendee> found = data->FindAttendee(account);
  QConfAttendee attendee;
  if (found)
    attendee = *found;
  else
    attendee.Mutable()->mutable_base()->set_account(account);
  // The flag is cleared first and then set if asked for, which leaves the other flags as they
  // were.
  uint32_t flags = attendee.Get().flags() & ~kAttendeeSpeakingFlag;
  if (speaking)
    flags |= kAttendeeSpeakingFlag;
  attendee.Mutable()->set_flags(flags);
  if (account == data->GetOwnAttendee().Get().base().account())
    data->SetOwnAttendee(attendee);
  else if (found)
    ASSERT_TRUE(data->UpdateAttendee(attendee));
  else
    ASSERT_TRUE(data->AddAttendee(attendee));
  // Told last, when the shared data already holds the new flag, so a module that looks the
  // attendee up finds the change. A failed assertion above returns before this, and the module is
  // not told.
  module->OnSpeakStateChanged(account, speaking);
}

}  // namespace conf
