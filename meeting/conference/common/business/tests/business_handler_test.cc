// The business handler against the loopback access server: entering with
// and without a password, refusals, the waiting room, relocation, the
// "wait" retry schedule on the test clock, keep-alive, two clients seeing
// each other arrive and leave, speech, reconnecting and leaving.
#include "meeting/conference/common/business/business_handler.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "base/simple_test_tick_clock.h"
#include "meeting/common/error_codes.h"
#include "meeting/conference/common/business/entry_proof.h"
#include "meeting/conference/common/business/tests/support/loopback_business_connector.h"
#include "tests/server/test_server.h"

namespace conf {
namespace {

// One client: a handler, its loopback connection and what its callbacks
// reported.
struct BusinessClient {
  explicit BusinessClient(bool auto_reconnect = false)
      : connector(&clock),
        handler(&connector, &clock, Settings(auto_reconnect)) {
    clock.Advance(base::TimeDelta::FromSeconds(100));
    connector.set_handler(&handler);
    BusinessCallbacks callbacks;
    callbacks.on_entry_result = [this](int32_t r) {
      entry_results.push_back(r);
    };
    callbacks.on_exit_result = [this](int32_t r) { exit_results.push_back(r); };
    callbacks.on_connection_lost = [this](int32_t r) { lost.push_back(r); };
    callbacks.on_attendee_entered = [this](const ConfAttendee& a) {
      arrived.push_back(a.base().account());
    };
    callbacks.on_attendee_left = [this](const std::string& a) {
      left.push_back(a);
    };
    callbacks.on_apply_speak = [this](int32_t r, bool) {
      apply_results.push_back(r);
    };
    callbacks.on_control_speak = [this](int32_t r) {
      control_results.push_back(r);
    };
    handler.SetCallbacks(callbacks);
  }
  static BusinessSettings Settings(bool auto_reconnect) {
    BusinessSettings settings;
    settings.auto_reconnect = auto_reconnect;
    return settings;
  }

  base::SimpleTestTickClock clock;
  LoopbackBusinessConnector connector;
  BusinessHandler handler;
  std::vector<int32_t> entry_results;
  std::vector<int32_t> exit_results;
  std::vector<int32_t> lost;
  std::vector<std::string> arrived;
  std::vector<std::string> left;
  std::vector<int32_t> apply_results;
  std::vector<int32_t> control_results;
};

// What the business observers heard, in order.
class RecordingObserver : public BusinessObserver {
 public:
  void OnStartwork(bool reentry) override {
    events.push_back(reentry ? "reentry" : "startwork");
  }
  void OnStopwork() override { events.push_back("stopwork"); }
  void OnConnectionLost() override { events.push_back("lost"); }
  std::vector<std::string> events;
};

class BusinessHandlerTest : public ::testing::Test {
 protected:
  void Start(const testserver::RoomDescription& room) {
    room_ = room;
    server_ = std::make_unique<testserver::TestServer>(room_);
    std::string error;
    ASSERT_TRUE(server_->Start(testserver::ServerOptions(), &error)) << error;
  }
  void SetUp() override {
    testserver::RoomDescription room;
    room.password = "secret";
    room.roles["host"] = 2;
    Start(room);
  }

  EntryConfInfo Info(const std::string& account,
                     const std::string& password = "secret") {
    EntryConfInfo info;
    info.conference_id = static_cast<int32_t>(room_.conference_id);
    info.server_addresses = server_->access_address_list();
    info.token = room_.token;
    info.password = password;
    info.account = account;
    info.nickname = account + " name";
    return info;
  }

  // Enters `client` as `account`; the entry answer has been handled.
  void Enter(BusinessClient* client, const std::string& account) {
    ASSERT_EQ(client->handler.EntryConference(Info(account)), 0);
    ASSERT_TRUE(client->connector.Deliver(kCmdEntryAnswer));
    ASSERT_TRUE(client->handler.IsEntered()) << account;
  }

  testserver::RoomDescription room_;
  std::unique_ptr<testserver::TestServer> server_;
};

TEST_F(BusinessHandlerTest, EntersWithThePasswordAndLeaves) {
  BusinessClient client;
  EXPECT_EQ(client.handler.EntryConference(Info("alice")), 0);
  EXPECT_EQ(client.handler.entry_state(), kEntryEntering);
  ASSERT_TRUE(client.connector.Deliver(kCmdEntryAnswer));
  EXPECT_TRUE(client.handler.IsEntered());
  EXPECT_EQ(client.entry_results, std::vector<int32_t>{0});
  EXPECT_EQ(client.handler.own().base().account(), "alice");
  EXPECT_NE(client.handler.own().base().sequence(), 0u);
  EXPECT_EQ(server_->Accounts(), std::vector<std::string>{"alice"});

  // The proof on the wire is the one computed by openssl for this room.
  const std::string& packet = client.connector.last_entry_packet();
  ASSERT_GE(packet.size(), 8u + 16u);
  EXPECT_EQ(packet.substr(packet.size() - 20, 4), std::string("\0\0\0\x10", 4));
  std::string expected;
  ASSERT_TRUE(ComputeEntryProof(room_.token, "5ebe2294ecd0e0f08eab7690d2a6ee69",
                                &expected));
  EXPECT_EQ(packet.substr(packet.size() - 16), expected);

  // A second entry while entered is refused; so is a second leave.
  EXPECT_EQ(client.handler.EntryConference(Info("alice")),
            common::ENTRY_CONFERENCE_STATE);
  EXPECT_EQ(client.handler.ExitConference(true), 0);
  EXPECT_EQ(client.handler.entry_state(), kEntryLeaving);
  EXPECT_EQ(client.handler.ExitConference(true),
            common::ENTRY_CONFERENCE_STATE);
  ASSERT_TRUE(client.connector.Deliver(kCmdLeaveAnswer));
  EXPECT_EQ(client.exit_results, std::vector<int32_t>{0});
  EXPECT_EQ(client.handler.entry_state(), kEntryIdle);
  EXPECT_FALSE(client.connector.connected());
}

TEST_F(BusinessHandlerTest, EntersARoomWithoutPassword) {
  testserver::RoomDescription room;
  Start(room);
  BusinessClient client;
  ASSERT_EQ(client.handler.EntryConference(Info("bob", "")), 0);
  ASSERT_TRUE(client.connector.Deliver(kCmdEntryAnswer));
  EXPECT_TRUE(client.handler.IsEntered());
}

TEST_F(BusinessHandlerTest, RefusalsEndTheEntry) {
  testserver::RoomDescription room;
  room.password = "secret";
  room.refuse["banned"] = -2019;
  Start(room);
  struct Case {
    const char* account;
    const char* password;
    int32_t code;
  } kCases[] = {
      {"carol", "wrong", common::PASSWORD},
      {"banned", "secret", -2019},
  };
  for (const Case& c : kCases) {
    BusinessClient client;
    ASSERT_EQ(client.handler.EntryConference(Info(c.account, c.password)), 0);
    ASSERT_TRUE(client.connector.Deliver(kCmdEntryAnswer));
    EXPECT_EQ(client.entry_results, std::vector<int32_t>{c.code}) << c.account;
    EXPECT_EQ(client.handler.entry_state(), kEntryIdle);
    EXPECT_FALSE(client.connector.connected());
  }
}

TEST_F(BusinessHandlerTest, BadEntryRecordsAreRefusedAtOnce) {
  BusinessClient client;
  EntryConfInfo bad_type = Info("a");
  bad_type.user_type = -1;
  EntryConfInfo no_servers = Info("a");
  no_servers.server_addresses = " ; ";
  EntryConfInfo short_token = Info("a");
  short_token.token = "short";
  EntryConfInfo short_digest = Info("a");
  short_digest.plain_password = 0;
  short_digest.password = "abc";
  struct Case {
    const EntryConfInfo* info;
    int32_t code;
  } kCases[] = {
      {&bad_type, common::USER_TYPE},
      {&no_servers, -108},
      {&short_token, common::PASSWORD},
      {&short_digest, common::PASSWORD},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(client.handler.EntryConference(*c.info), c.code);
    EXPECT_EQ(client.handler.entry_state(), kEntryIdle);
    EXPECT_TRUE(client.connector.sent().empty());
  }
}

TEST_F(BusinessHandlerTest, WaitingRoomThenAdmitted) {
  testserver::RoomDescription room;
  room.waiting_room = true;
  Start(room);
  BusinessClient client;
  ASSERT_EQ(client.handler.EntryConference(Info("dave", "")), 0);
  ASSERT_TRUE(client.connector.Deliver(kCmdEntryAnswer));
  EXPECT_EQ(client.entry_results, std::vector<int32_t>{-2043});
  EXPECT_EQ(client.handler.entry_state(), kEntryEntering);
  EXPECT_FALSE(client.handler.IsEntered());
  ASSERT_TRUE(server_->Admit("dave"));
  ASSERT_TRUE(client.connector.Deliver(kCmdEntryAnswer));
  EXPECT_TRUE(client.handler.IsEntered());
  EXPECT_EQ(client.entry_results, (std::vector<int32_t>{-2043, 0}));
}

TEST_F(BusinessHandlerTest, RelocationGoesToTheOtherServer) {
  testserver::RoomDescription room;
  Start(room);
  testserver::TestServer other(room);
  std::string error;
  ASSERT_TRUE(other.Start(testserver::ServerOptions(), &error)) << error;
  ASSERT_TRUE(server_->RelocateNextEntry(other.access_address_list()));
  BusinessClient client;
  ASSERT_EQ(client.handler.EntryConference(Info("erin", "")), 0);
  ASSERT_TRUE(client.connector.Deliver(kCmdEntryAnswer));
  // The first server sent the list; the handler went to the second one.
  EXPECT_TRUE(client.entry_results.empty());
  ASSERT_TRUE(client.connector.Deliver(kCmdEntryAnswer));
  EXPECT_TRUE(client.handler.IsEntered());
  EXPECT_EQ(
      client.connector.connected_ports(),
      (std::vector<int32_t>{server_->access_port(), other.access_port()}));
  EXPECT_EQ(other.Accounts(), std::vector<std::string>{"erin"});
  EXPECT_TRUE(server_->Accounts().empty());
}

TEST_F(BusinessHandlerTest, WaitAnswersRetryOnScheduleThenTimeOut) {
  testserver::RoomDescription room;
  room.wait_answers = 100;
  Start(room);
  BusinessClient client;
  ASSERT_EQ(client.handler.EntryConference(Info("frank", "")), 0);
  ASSERT_TRUE(client.connector.Deliver(kCmdEntryAnswer));
  EXPECT_EQ(client.entry_results, std::vector<int32_t>{common::WAIT});
  // After request n the next one is due 2n + 2 seconds later.
  for (int n = 1; n <= 9; ++n) {
    const int delay = 2 * n + 2;
    const size_t sent = client.connector.sent().size();
    client.connector.AdvanceSeconds(delay - 1);
    EXPECT_EQ(client.handler.reconnect_times(), n) << "early resend " << n;
    client.connector.AdvanceSeconds(1);
    EXPECT_EQ(client.handler.reconnect_times(), n + 1) << n;
    EXPECT_GT(client.connector.sent().size(), sent);
    ASSERT_TRUE(client.connector.Deliver(kCmdEntryAnswer)) << n;
  }
  // The tenth wait answer ends the entry; callback 3 heard -2005 only once.
  EXPECT_EQ(client.entry_results,
            (std::vector<int32_t>{common::WAIT, common::OPER_TIMEOUT}));
  EXPECT_EQ(client.handler.entry_state(), kEntryIdle);
  EXPECT_FALSE(client.connector.connected());
}

TEST_F(BusinessHandlerTest, KeepAliveAfterFiveIdleSeconds) {
  BusinessClient client;
  Enter(&client, "gina");
  client.connector.AdvanceSeconds(4);
  EXPECT_TRUE(client.connector.Silent(kCmdKeepAliveAnswer));
  client.connector.AdvanceSeconds(1);
  ASSERT_FALSE(client.connector.sent().empty());
  EXPECT_EQ(client.connector.sent().back(), kCmdKeepAlive);
  ASSERT_TRUE(client.connector.Deliver(kCmdKeepAliveAnswer));
  EXPECT_TRUE(client.handler.IsEntered());
}

TEST_F(BusinessHandlerTest, TwoClientsSeeEachOtherArriveAndLeave) {
  BusinessClient host;
  BusinessClient guest;
  Enter(&host, "host");
  Enter(&guest, "guest");
  EXPECT_NE(guest.handler.FindAttendee("host"), nullptr);
  ASSERT_TRUE(host.connector.Deliver(kCmdAttendeeEntered));
  EXPECT_EQ(host.arrived, std::vector<std::string>{"guest"});
  EXPECT_NE(host.handler.FindAttendee("guest"), nullptr);

  EXPECT_EQ(guest.handler.ExitConference(false), common::FAILED);
  EXPECT_TRUE(guest.exit_results.empty());
  ASSERT_TRUE(host.connector.Deliver(kCmdAttendeeLeft));
  EXPECT_EQ(host.left, std::vector<std::string>{"guest"});
  EXPECT_EQ(host.handler.FindAttendee("guest"), nullptr);
}

TEST_F(BusinessHandlerTest, SpeechAppliedGrantedAndRevoked) {
  BusinessClient host;
  BusinessClient guest;
  Enter(&host, "host");
  Enter(&guest, "guest");
  ASSERT_TRUE(host.connector.Deliver(kCmdAttendeeEntered));

  // Guards before anything is sent.
  const size_t sent = guest.connector.sent().size();
  EXPECT_EQ(guest.handler.ApplySpeak(false), common::SPEAK_STATE);
  EXPECT_EQ(guest.handler.ControlAttendeeSpeak("nobody", true),
            common::ADMIN_PRIVILEGE);
  EXPECT_EQ(host.handler.ControlAttendeeSpeak("nobody", true),
            common::USER_NO_EXIST);
  EXPECT_EQ(host.handler.ControlAttendeeSpeak("guest", false),
            common::SPEAK_STATE);
  EXPECT_EQ(guest.connector.sent().size(), sent);

  EXPECT_EQ(guest.handler.ApplySpeak(true), 0);
  ASSERT_TRUE(guest.connector.Deliver(kCmdApplySpeakAnswer));
  EXPECT_EQ(guest.apply_results, std::vector<int32_t>{0});
  EXPECT_EQ(guest.handler.own().flags() & 3u, kFlagApplyingSpeech);
  EXPECT_EQ(guest.handler.ApplySpeak(true), common::SPEAK_STATE);
  ASSERT_TRUE(host.connector.Deliver(kCmdSpeakChanged));
  EXPECT_EQ(host.handler.FindAttendee("guest")->flags() & 3u,
            kFlagApplyingSpeech);

  EXPECT_EQ(host.handler.ControlAttendeeSpeak("guest", true), 0);
  ASSERT_TRUE(host.connector.Deliver(kCmdControlSpeakAnswer));
  EXPECT_EQ(host.control_results, std::vector<int32_t>{0});
  ASSERT_TRUE(guest.connector.Deliver(kCmdSpeakChanged));
  EXPECT_EQ(guest.handler.own().flags() & 3u, kFlagSpeaking);

  EXPECT_EQ(host.handler.ControlAttendeeSpeak("guest", false), 0);
  ASSERT_TRUE(host.connector.Deliver(kCmdControlSpeakAnswer));
  ASSERT_TRUE(guest.connector.Deliver(kCmdSpeakChanged));
  EXPECT_EQ(guest.handler.own().flags() & 3u, 0u);
}

TEST_F(BusinessHandlerTest, AFailedSendIsReported) {
  BusinessClient client;
  Enter(&client, "hank");
  client.connector.set_fail_sends(true);
  EXPECT_EQ(client.handler.ApplySpeak(true), common::FAILED);
  // A leave that could not be sent is not waited for.
  EXPECT_EQ(client.handler.ExitConference(true), common::FAILED);
  EXPECT_EQ(client.handler.entry_state(), kEntryIdle);
  client.connector.AdvanceSeconds(6);
  EXPECT_TRUE(client.exit_results.empty());
}

TEST_F(BusinessHandlerTest, NotEnteredRequestsAreRefused) {
  BusinessClient client;
  EXPECT_EQ(client.handler.ApplySpeak(true), common::ENTRY_CONFERENCE_STATE);
  EXPECT_EQ(client.handler.ExitConference(true),
            common::ENTRY_CONFERENCE_STATE);
  EXPECT_TRUE(client.connector.sent().empty());
}

TEST_F(BusinessHandlerTest, LostConnectionWithAndWithoutAutoReconnect) {
  for (const bool auto_reconnect : {false, true}) {
    BusinessClient client(auto_reconnect);
    RecordingObserver observer;
    client.handler.AddObserver(&observer);
    Enter(&client, "ivan");
    ASSERT_TRUE(server_->EndRoom());
    ASSERT_TRUE(client.connector.DeliverServerClose()) << auto_reconnect;
    EXPECT_EQ(client.lost.size(), 1u);
    if (!auto_reconnect) {
      EXPECT_EQ(client.handler.entry_state(), kEntryIdle);
      client.connector.AdvanceSeconds(2);
      EXPECT_FALSE(client.connector.connected());
      continue;
    }
    EXPECT_EQ(client.handler.entry_state(), kEntryEntering);
    // The next tick connects again and enters anew.
    client.connector.AdvanceSeconds(1);
    ASSERT_TRUE(client.connector.Deliver(kCmdEntryAnswer));
    EXPECT_TRUE(client.handler.IsEntered());
    EXPECT_EQ(client.connector.connected_ports().size(), 2u);
    EXPECT_EQ(observer.events,
              (std::vector<std::string>{"startwork", "lost", "reentry"}));
    EXPECT_EQ(client.handler.ExitConference(false), common::FAILED);
    EXPECT_EQ(observer.events.back(), "stopwork");
    client.handler.RemoveObserver(&observer);
  }
}

TEST_F(BusinessHandlerTest, LeaveWithoutAnswerTimesOut) {
  BusinessClient client;
  Enter(&client, "judy");
  client.connector.set_fail_sends(false);
  ASSERT_EQ(client.handler.ExitConference(true), 0);
  // The answer is never handed over: after 5 s the leave ends with -2012.
  client.connector.AdvanceSeconds(4);
  EXPECT_TRUE(client.exit_results.empty());
  client.connector.AdvanceSeconds(1);
  EXPECT_EQ(client.exit_results, std::vector<int32_t>{common::OPER_TIMEOUT});
  EXPECT_EQ(client.handler.entry_state(), kEntryIdle);
}

TEST_F(BusinessHandlerTest, ShortOrMalformedAnswersChangeNothing) {
  BusinessClient client;
  ASSERT_EQ(client.handler.EntryConference(Info("kim")), 0);
  client.connector.DeliverConnect();
  struct Case {
    uint16_t command;
    std::string body;
  } kCases[] = {
      {kCmdEntryAnswer, std::string()},
      {kCmdEntryAnswer, std::string("\0\0\0", 3)},
      // Result 0, then an own record claiming more than there is.
      {kCmdEntryAnswer, std::string("\0\0\0\0\0\0\x10\0ab", 10)},
      // -2048 with a string length past the end.
      {kCmdEntryAnswer, std::string("\xff\xff\xf8\x00\x20x", 6)},
      {kCmdAttendeeEntered, std::string("\xff\xff\xff\xff", 4)},
  };
  for (const Case& c : kCases) {
    client.handler.OnPdu(c.command,
                         reinterpret_cast<const uint8_t*>(c.body.data()),
                         c.body.size());
    EXPECT_EQ(client.handler.entry_state(), kEntryEntering);
    EXPECT_FALSE(client.handler.IsEntered());
    EXPECT_TRUE(client.handler.attendees().empty());
    EXPECT_TRUE(client.entry_results.empty());
  }
  // The real answer still enters.
  ASSERT_TRUE(client.connector.Deliver(kCmdEntryAnswer));
  EXPECT_TRUE(client.handler.IsEntered());
}

}  // namespace
}  // namespace conf
