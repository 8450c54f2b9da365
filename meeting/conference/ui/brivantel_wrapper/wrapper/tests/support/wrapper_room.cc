#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/wrapper_room.h"

#include <algorithm>

#include "core/jrtc/camera_factory_maker.h"
#include "core/vv/video/tests/support/pattern_camera_maker.h"
#include "meeting/conference/common/business/business_commands.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace conf {
namespace {

constexpr char kMarker[] = "--end of row--";

}  // namespace

void WrapperRoomTest::SetUp() {
  EnsureUiThread();
  room_.password = "secret";
  room_.roles["chair"] = 2;
  room_.roles["bob"] = 0;
  DescribeRoom(&room_);
  server_ = std::make_unique<testserver::TestServer>(room_);
  testserver::ServerOptions options;
  // Bob reads only when a test waits for him, and sends nothing on his
  // own; the server must not take his silence for a lost connection.
  options.receive_timeout = base::TimeDelta::FromMinutes(10);
  std::string error;
  ASSERT_TRUE(server_->Start(options, &error)) << error;
  ASSERT_TRUE(gateway_.Start());
  jrtc::SetCameraFactoryMaker(vv::pipeline_testing::PatternCameraMaker());
  engine_ = new EngineImpl();
  engine_->AddRef();
  ASSERT_TRUE(base()->Init(&gateway_));
  host_.self_account = "chair";
  host_.engine = base();
  wrapper_ = std::make_unique<ConfBusinessWrapper>(business(), &host_);
  wrapper_->AddObserver(&observer_);
}

void WrapperRoomTest::TearDown() {
  bob_.reset();
  wrapper_.reset();
  if (engine_) {
    base()->Shutdown();
    Engine* holder = engine_;
    EXPECT_TRUE(ReleaseEngine(&holder));
    engine_ = nullptr;
  }
  jrtc::SetCameraFactoryMaker(jrtc::CameraFactoryMaker());
  gateway_.Stop();
  if (server_)
    server_->Stop();
}

EntryConfInfo WrapperRoomTest::Info(const std::string& account) const {
  EntryConfInfo info;
  info.conference_id = static_cast<int32_t>(room_.conference_id);
  info.server_addresses = server_->access_address_list();
  info.token = room_.token;
  info.password = room_.password;
  info.account = account;
  info.nickname = account + " name";
  return info;
}

void WrapperRoomTest::EnterBoth() {
  bob_ = std::make_unique<BusinessTestClient>();
  ASSERT_EQ(0, bob_->handler.EntryConference(Info("bob")));
  ASSERT_TRUE(bob_->connector.Deliver(kCmdEntryAnswer));
  const size_t from = observer_.lines.size();
  ASSERT_EQ(0, business()->EntryConference(Info("chair")));
  ASSERT_TRUE(WaitForLine("OnEnterConference 0", from));
  ASSERT_TRUE(bob_->connector.Deliver(kCmdAttendeeEntered));
}

bool WrapperRoomTest::WaitForLine(const std::string& line,
                                  size_t from,
                                  base::TimeDelta timeout) {
  return PumpUntil(
      [&] {
        const auto& lines = observer_.lines;
        return std::find(lines.begin() + static_cast<std::ptrdiff_t>(
                                             std::min(from, lines.size())),
                         lines.end(), line) != lines.end();
      },
      timeout);
}

void WrapperRoomTest::RunRow(const Row& row) {
  SCOPED_TRACE(row.name);
  const size_t from = observer_.lines.size();
  row.trigger(this);
  // Whatever the server sent for the trigger comes before the marker on
  // the one connection; once the last expected call is seen, the server
  // has handled the trigger.
  if (!row.expected.empty()) {
    EXPECT_TRUE(WaitForLine(row.expected.back(), from,
                            base::TimeDelta::FromSeconds(10)));
  }
  PushToChair(kCmdLastBusinessAnswer, testserver::BodyWriter().Str(kMarker));
  ASSERT_TRUE(
      WaitForLine(std::string("OnWaitingRoomMessage ") + kMarker, from));
  std::vector<std::string> got(
      observer_.lines.begin() + static_cast<std::ptrdiff_t>(from),
      observer_.lines.end() - 1);
  EXPECT_EQ(row.expected, got);
  if (row.check)
    row.check(this);
}

void WrapperRoomTest::RunRows(const std::vector<Row>& rows) {
  for (const Row& row : rows)
    RunRow(row);
}

void WrapperRoomTest::PushToChair(uint16_t command,
                                  const testserver::BodyWriter& body) {
  ASSERT_TRUE(server_->Push("chair", command, body));
}

size_t WrapperRoomTest::ServerReceivedCount(const std::string& account,
                                            uint16_t command) {
  return server_->events().Count([&](const testserver::ServerEvent& e) {
    return e.type == testserver::ServerEvent::kReceived &&
           e.command == command && e.account == account;
  });
}

std::string WrapperRoomTest::VoteChoices(uint64_t vote_id) const {
  std::string text;
  for (const QConfVote& vote : host_.votes) {
    if (vote->vote_id() != vote_id)
      continue;
    for (const ConfVote::Result& cast : vote->result_list()) {
      std::string choices;
      for (uint32_t choice : cast.choice_list())
        choices += (choices.empty() ? "" : ",") + std::to_string(choice);
      text += choices + "|";
    }
  }
  return text;
}

ConfAttendee WrapperRoomTest::Attendee(const std::string& account) {
  ConfAttendee attendee;
  attendee.mutable_base()->set_account(account);
  attendee.set_name(account + " name");
  return attendee;
}

ConfAttendeeBase WrapperRoomTest::Who(const std::string& account) {
  ConfAttendeeBase who;
  who.set_account(account);
  return who;
}

ConfTextMessage WrapperRoomTest::TextMessage(const std::string& face) {
  ConfTextMessage message;
  message.set_font_facename(face);
  return message;
}

}  // namespace conf
