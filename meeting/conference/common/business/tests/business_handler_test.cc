// The business handler against the loopback access server: choosing the
// server, entering with and without a password, refusals, the waiting
// room, relocation, the "wait" retry schedule on the test clock,
// keep-alive, reconnecting and leaving.
#include "meeting/conference/common/business/business_handler.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "meeting/common/error_codes.h"
#include "meeting/conference/common/business/entry_proof.h"
#include "meeting/conference/common/business/tests/support/business_test_client.h"
#include "net/net_errors.h"

namespace conf {
namespace {

using BusinessHandlerTest = BusinessServerTest;

TEST_F(BusinessHandlerTest, EntersWithThePasswordAndLeaves) {
  BusinessTestClient client;
  EXPECT_EQ(client.handler.EntryConference(Info("alice")), 0);
  EXPECT_EQ(client.handler.entry_state(), kEntryEntering);
  ASSERT_TRUE(client.connector.Deliver(kCmdEntryAnswer));
  EXPECT_TRUE(client.handler.IsEntered());
  EXPECT_EQ(client.entry_results, std::vector<int32_t>{0});
  EXPECT_EQ(client.own().base().account(), "alice");
  EXPECT_NE(client.own().base().sequence(), 0u);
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
  // The room is gone from the store.
  EXPECT_FALSE(client.store.IsEntered());
  EXPECT_TRUE(client.own().base().account().empty());
  EXPECT_EQ(client.observer.events.back(), "stopwork");
}

TEST_F(BusinessHandlerTest, EntersARoomWithoutPassword) {
  testserver::RoomDescription room;
  Start(room);
  BusinessTestClient client;
  EntryConfInfo info = Info("bob", "");
  info.client_version = "3.1.4";
  info.client_language = "de";
  info.video_closed = 1;
  ASSERT_EQ(client.handler.EntryConference(info), 0);
  ASSERT_TRUE(client.connector.Deliver(kCmdEntryAnswer));
  EXPECT_TRUE(client.handler.IsEntered());
  // The entry record went through the store into the request.
  const std::optional<ConfAttendee> record = server_->FindAttendee("bob");
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->client_version(), "3.1.4");
  EXPECT_EQ(record->client_language(), "de");
  EXPECT_TRUE(record->video_closed());
  EXPECT_EQ(record->lan_address(), "[127.0.0.1]:0");
}

TEST_F(BusinessHandlerTest, TheSpeedTestChoosesTheServerAndUdpFallsBackToTcp) {
  struct Case {
    int32_t use_tcp;
    // Each test asked for: probes and transport.
    std::vector<std::pair<int32_t, bool>> tests;
  } kCases[] = {
      // Reliable UDP first: nothing comes back, so the next tick connects
      // to the one server directly over TCP.
      {0, {{8, true}}},
      {1, {{8, false}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.use_tcp);
    BusinessTestClient client;
    EntryConfInfo info = Info("carl");
    info.use_tcp = c.use_tcp;
    ASSERT_EQ(client.handler.EntryConference(info), 0);
    ASSERT_TRUE(client.connector.Deliver(kCmdEntryAnswer));
    EXPECT_TRUE(client.handler.IsEntered());
    std::vector<std::pair<int32_t, bool>> tests;
    for (const auto& test : client.connector.speed_tests())
      tests.emplace_back(test.rounds, test.udp);
    EXPECT_EQ(tests, c.tests);
    EXPECT_FALSE(client.handler.use_udp());
    EXPECT_EQ(client.handler.current_server().port, server_->access_port());
    ASSERT_EQ(client.handler.ExitConference(false), common::FAILED);
  }
}

// A reliable-UDP echo on the server's port (another program's, or a server
// that serves reliable UDP) answers the probes, but the client cannot make
// a reliable-UDP business session: it enters over TCP instead of asking for
// that session again every second.
TEST_F(BusinessHandlerTest, AnsweredUdpProbesWithoutAUdpSessionEnterOverTcp) {
  BusinessTestClient client;
  client.connector.set_udp_answered_without_session(true);
  EntryConfInfo info = Info("carl");
  info.use_tcp = 0;
  ASSERT_EQ(client.handler.EntryConference(info), 0);
  ASSERT_TRUE(client.connector.Deliver(kCmdEntryAnswer));
  EXPECT_TRUE(client.handler.IsEntered());
  ASSERT_EQ(client.connector.speed_tests().size(), 1u);
  EXPECT_TRUE(client.connector.speed_tests()[0].udp);
  EXPECT_FALSE(client.handler.use_udp());
  EXPECT_EQ(client.connector.connected_ports(),
            std::vector<int32_t>{server_->access_port()});
  ASSERT_EQ(client.handler.ExitConference(false), common::FAILED);
}

TEST_F(BusinessHandlerTest, TheBestOfSeveralServersIsTaken) {
  BusinessTestClient client;
  // The first group names a host that does not resolve, the second a port
  // that loses every probe; the third server answers.
  const std::string list =
      "[no.such.host]:1;[127.0.0.1]:9;" + server_->access_address_list();
  client.connector.set_unreachable_port(9);
  EntryConfInfo info = Info("dora");
  info.server_addresses = list;
  ASSERT_EQ(client.handler.EntryConference(info), 0);
  ASSERT_TRUE(client.connector.Deliver(kCmdEntryAnswer));
  EXPECT_TRUE(client.handler.IsEntered());
  ASSERT_EQ(client.connector.resolutions().size(), 1u);
  EXPECT_EQ(
      client.connector.resolutions()[0],
      (std::vector<std::string>{"no.such.host", "127.0.0.1", "127.0.0.1"}));
  ASSERT_EQ(client.connector.speed_tests().size(), 1u);
  EXPECT_EQ(client.connector.speed_tests()[0].servers.size(), 2u);
  EXPECT_EQ(client.connector.connected_ports(),
            std::vector<int32_t>{server_->access_port()});
}

TEST_F(BusinessHandlerTest, AListThatResolvesToNothingEndsTheEntry) {
  BusinessTestClient client;
  EntryConfInfo info = Info("ed");
  info.server_addresses = "[no.such.host]:1";
  ASSERT_EQ(client.handler.EntryConference(info), 0);
  EXPECT_TRUE(client.connector.Pump());
  EXPECT_EQ(client.entry_results, std::vector<int32_t>{-803});
  EXPECT_EQ(client.handler.entry_state(), kEntryIdle);
  EXPECT_TRUE(client.connector.speed_tests().empty());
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
    BusinessTestClient client;
    ASSERT_EQ(client.handler.EntryConference(Info(c.account, c.password)), 0);
    ASSERT_TRUE(client.connector.Deliver(kCmdEntryAnswer));
    EXPECT_EQ(client.entry_results, std::vector<int32_t>{c.code}) << c.account;
    EXPECT_EQ(client.handler.entry_state(), kEntryIdle);
    EXPECT_FALSE(client.connector.connected());
  }
}

TEST_F(BusinessHandlerTest, BadEntryRecordsAreRefusedAtOnce) {
  BusinessTestClient client;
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
    EXPECT_TRUE(client.connector.resolutions().empty());
    EXPECT_TRUE(client.connector.sent().empty());
  }
}

TEST_F(BusinessHandlerTest, WaitingRoomThenAdmitted) {
  testserver::RoomDescription room;
  room.waiting_room = true;
  Start(room);
  BusinessTestClient client;
  ASSERT_EQ(client.handler.EntryConference(Info("dave", "")), 0);
  ASSERT_TRUE(client.connector.Deliver(kCmdEntryAnswer));
  EXPECT_EQ(client.entry_results, std::vector<int32_t>{-2043});
  EXPECT_EQ(client.handler.entry_state(), kEntryEntering);
  EXPECT_FALSE(client.handler.IsEntered());
  EXPECT_FALSE(client.store.IsEntered());
  EXPECT_EQ(server_->WaitingAccounts(), std::vector<std::string>{"dave"});
  ASSERT_TRUE(server_->Admit("dave"));
  ASSERT_TRUE(client.connector.Deliver(kCmdEntryAnswer));
  EXPECT_TRUE(client.handler.IsEntered());
  EXPECT_TRUE(client.store.IsEntered());
  EXPECT_EQ(client.entry_results, (std::vector<int32_t>{-2043, 0}));
}

TEST_F(BusinessHandlerTest, RelocationGoesToTheOtherServer) {
  testserver::RoomDescription room;
  Start(room);
  testserver::TestServer other(room);
  std::string error;
  ASSERT_TRUE(other.Start(testserver::ServerOptions(), &error)) << error;
  ASSERT_TRUE(server_->RelocateNextEntry(other.access_address_list()));
  BusinessTestClient client;
  ASSERT_EQ(client.handler.EntryConference(Info("erin", "")), 0);
  ASSERT_TRUE(client.connector.Deliver(kCmdEntryAnswer));
  // The first server sent the list; the handler resolved and tested it
  // anew and went to the second one.
  EXPECT_TRUE(client.entry_results.empty());
  ASSERT_TRUE(client.connector.Deliver(kCmdEntryAnswer));
  EXPECT_TRUE(client.handler.IsEntered());
  EXPECT_EQ(
      client.connector.connected_ports(),
      (std::vector<int32_t>{server_->access_port(), other.access_port()}));
  EXPECT_EQ(client.connector.resolutions().size(), 2u);
  EXPECT_EQ(other.Accounts(), std::vector<std::string>{"erin"});
  EXPECT_TRUE(server_->Accounts().empty());
}

TEST_F(BusinessHandlerTest, AnUnreachableRelocationStartsOverAfterTenSeconds) {
  // A re-entry keeps trying (the room is still held); the server sends it
  // to a list where nothing listens.
  BusinessTestClient client(/*auto_reconnect=*/true);
  Enter(&client, "fay");
  ASSERT_TRUE(server_->RelocateNextEntry("[127.0.0.1]:9"));
  ASSERT_TRUE(server_->RemoveAttendee("fay"));
  ASSERT_TRUE(client.connector.DeliverServerClose());
  ASSERT_TRUE(client.connector.Deliver(kCmdEntryAnswer));
  EXPECT_EQ(client.handler.entry_state(), kEntryEntering);
  // Port 9 refuses every second; ten seconds after the first refusal the
  // entry starts over from the entry's own list.
  client.connector.AdvanceSeconds(12);
  EXPECT_EQ(client.connector.resolutions().size(), 3u);
  ASSERT_TRUE(client.connector.Deliver(kCmdEntryAnswer));
  EXPECT_TRUE(client.handler.IsEntered());
  EXPECT_EQ(server_->Accounts(), std::vector<std::string>{"fay"});
}

TEST_F(BusinessHandlerTest, ANonMainServerIsSkippedByTheNextSelection) {
  testserver::TestServer other(room_);
  std::string error;
  ASSERT_TRUE(other.Start(testserver::ServerOptions(), &error)) << error;
  BusinessTestClient client;
  EntryConfInfo info = Info("gwen");
  info.server_addresses =
      "[127.0.0.2]:" + std::to_string(server_->access_port()) +
      ";[127.0.0.1]:" + std::to_string(other.access_port());
  ASSERT_EQ(client.handler.EntryConference(info), 0);
  client.connector.PumpUntilConnected();
  ASSERT_EQ(client.handler.current_server().address, "127.0.0.2");
  // The first server says it is not the main one.
  const std::string no_main("\xff\xff\xf8\x07", 4);
  client.handler.OnPdu(kCmdEntryAnswer,
                       reinterpret_cast<const uint8_t*>(no_main.data()),
                       no_main.size());
  EXPECT_EQ(client.handler.entry_state(), kEntryEntering);
  EXPECT_FALSE(client.connector.connected());
  EXPECT_TRUE(client.entry_results.empty());
  // The next tick tests only the other group and enters there.
  ASSERT_TRUE(client.connector.Deliver(kCmdEntryAnswer));
  EXPECT_TRUE(client.handler.IsEntered());
  EXPECT_EQ(client.handler.current_server().port, other.access_port());
  ASSERT_EQ(client.connector.speed_tests().size(), 2u);
  EXPECT_EQ(client.connector.speed_tests()[1].servers.size(), 1u);
  EXPECT_EQ(other.Accounts(), std::vector<std::string>{"gwen"});
}

TEST_F(BusinessHandlerTest, ANonMainServerThatIsTheOnlyOneIsTriedAgain) {
  BusinessTestClient client;
  ASSERT_EQ(client.handler.EntryConference(Info("hugo")), 0);
  client.connector.PumpUntilConnected();
  const std::string no_main("\xff\xff\xf8\x07", 4);
  client.handler.OnPdu(kCmdEntryAnswer,
                       reinterpret_cast<const uint8_t*>(no_main.data()),
                       no_main.size());
  EXPECT_FALSE(client.connector.connected());
  // One tick finds nothing but the avoided server and forgets it; the
  // next one selects it again.
  client.connector.AdvanceSeconds(1);
  EXPECT_FALSE(client.connector.connected());
  ASSERT_TRUE(client.connector.Deliver(kCmdEntryAnswer));
  EXPECT_TRUE(client.handler.IsEntered());
  EXPECT_EQ(client.connector.connected_ports().size(), 2u);
}

TEST_F(BusinessHandlerTest, WaitAnswersRetryOnScheduleThenTimeOut) {
  testserver::RoomDescription room;
  room.wait_answers = 100;
  Start(room);
  BusinessTestClient client;
  ASSERT_EQ(client.handler.EntryConference(Info("frank", "")), 0);
  ASSERT_TRUE(client.connector.Deliver(kCmdEntryAnswer));
  EXPECT_EQ(client.entry_results, std::vector<int32_t>{common::WAIT});
  // After request n the next one is due 2n + 2 seconds later, on the same
  // connection.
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
  EXPECT_EQ(client.connector.connected_ports().size(), 1u);
}

TEST_F(BusinessHandlerTest, KeepAliveAfterFiveIdleSeconds) {
  BusinessTestClient client;
  Enter(&client, "gina");
  // The first tick reports the flow statistics; 5 s after that send the
  // idle session sends a keep-alive.
  client.connector.AdvanceSeconds(1);
  ASSERT_EQ(client.connector.sent().back(), kCmdFlowStatistics);
  client.connector.AdvanceSeconds(4);
  EXPECT_EQ(client.connector.sent().back(), kCmdFlowStatistics);
  EXPECT_TRUE(client.connector.Silent(kCmdKeepAliveAnswer));
  client.connector.AdvanceSeconds(1);
  ASSERT_FALSE(client.connector.sent().empty());
  EXPECT_EQ(client.connector.sent().back(), kCmdKeepAlive);
  ASSERT_TRUE(client.connector.Deliver(kCmdKeepAliveAnswer));
  EXPECT_TRUE(client.handler.IsEntered());
}

TEST_F(BusinessHandlerTest, LatencyIsProbedEveryFifthTickWhileOn) {
  BusinessTestClient client;
  EXPECT_EQ(client.handler.GetLatency(), -1);
  Enter(&client, "lena");
  const size_t tests = client.connector.speed_tests().size();
  client.handler.EnableLatencyProbe(true);
  ASSERT_EQ(client.connector.speed_tests().size(), tests + 1);
  const auto& probe = client.connector.speed_tests().back();
  EXPECT_EQ(probe.rounds, 1);
  ASSERT_EQ(probe.servers.size(), 1u);
  EXPECT_EQ(probe.servers[0].port, server_->access_port());
  client.connector.Pump();
  // The loopback connector's first server answers in 1 ms.
  EXPECT_EQ(client.handler.GetLatency(), 1);
  // One more probe within five ticks, none after it is switched off.
  client.connector.AdvanceSeconds(5);
  EXPECT_EQ(client.connector.speed_tests().size(), tests + 2);
  client.handler.EnableLatencyProbe(false);
  EXPECT_EQ(client.handler.GetLatency(), -1);
  client.connector.AdvanceSeconds(10);
  EXPECT_EQ(client.connector.speed_tests().size(), tests + 2);
  EXPECT_TRUE(client.handler.IsEntered());
}

TEST_F(BusinessHandlerTest, FlowStatisticsEveryTwentiethTickUnlessTurnedOff) {
  for (const bool disabled : {false, true}) {
    SCOPED_TRACE(disabled);
    BusinessTestClient client;
    // Not entered: nothing to report.
    EXPECT_EQ(client.handler.SendFlowStatistics(),
              common::ENTRY_CONFERENCE_STATE);
    Enter(&client, "otto");
    if (disabled) {
      QConfStartupOptions options = client.store.GetStartupOptions();
      options.Mutable()->set_disable_flow_statistics(true);
      client.store.SetStartupOptions(options);
    }
    auto reports = [&client] {
      const std::vector<uint16_t>& sent = client.connector.sent();
      return std::count(sent.begin(), sent.end(), kCmdFlowStatistics);
    };
    // The first tick (count 0) reports at once, the 21st again.
    client.connector.AdvanceSeconds(1);
    EXPECT_EQ(reports(), disabled ? 0 : 1);
    client.connector.AdvanceSeconds(19);
    EXPECT_EQ(reports(), disabled ? 0 : 1);
    client.connector.AdvanceSeconds(1);
    EXPECT_EQ(reports(), disabled ? 0 : 2);
    if (!disabled) {
      EXPECT_TRUE(ServerReceived(server_.get(), "otto", kCmdFlowStatistics, 2));
    }
  }
}

TEST_F(BusinessHandlerTest, AFailedSendIsReported) {
  BusinessTestClient client;
  Enter(&client, "hank");
  client.connector.set_fail_sends(true);
  EXPECT_EQ(client.handler.ApplySpeak(true), common::FAILED);
  // A leave that could not be sent is not waited for.
  EXPECT_EQ(client.handler.ExitConference(true), common::FAILED);
  EXPECT_EQ(client.handler.entry_state(), kEntryIdle);
  client.connector.AdvanceSeconds(6);
  EXPECT_TRUE(client.exit_results.empty());
}

TEST_F(BusinessHandlerTest, LostConnectionWithAndWithoutAutoReconnect) {
  for (const bool auto_reconnect : {false, true}) {
    SCOPED_TRACE(auto_reconnect);
    BusinessTestClient client(auto_reconnect);
    Enter(&client, "ivan");
    ASSERT_TRUE(server_->EndRoom());
    ASSERT_TRUE(client.connector.DeliverServerClose());
    EXPECT_EQ(client.lost.size(), 1u);
    if (!auto_reconnect) {
      EXPECT_EQ(client.handler.entry_state(), kEntryIdle);
      client.connector.AdvanceSeconds(2);
      EXPECT_FALSE(client.connector.connected());
      EXPECT_EQ(client.connector.connected_ports().size(), 1u);
      continue;
    }
    EXPECT_EQ(client.handler.entry_state(), kEntryEntering);
    // The next tick tests the server again, connects and enters anew.
    ASSERT_TRUE(client.connector.Deliver(kCmdEntryAnswer));
    EXPECT_TRUE(client.handler.IsEntered());
    EXPECT_EQ(client.connector.connected_ports().size(), 2u);
    EXPECT_EQ(client.observer.events,
              (std::vector<std::string>{"startwork", "entered", "lost",
                                        "reentry", "entered"}));
    // After a re-entry the data modules select their servers by mode 0.
    ASSERT_EQ(client.observer.startwork.size(), 2u);
    EXPECT_EQ(client.observer.startwork[1].data_server_select_type, 0);
    EXPECT_EQ(client.handler.ExitConference(false), common::FAILED);
    EXPECT_EQ(client.observer.events.back(), "stopwork");
  }
}

TEST_F(BusinessHandlerTest, LeaveWithoutAnswerTimesOut) {
  BusinessTestClient client;
  Enter(&client, "judy");
  ASSERT_EQ(client.handler.ExitConference(true), 0);
  // The answer is never handed over: after 5 s the leave ends with -2012.
  client.connector.AdvanceSeconds(4);
  EXPECT_TRUE(client.exit_results.empty());
  client.connector.AdvanceSeconds(1);
  EXPECT_EQ(client.exit_results, std::vector<int32_t>{common::OPER_TIMEOUT});
  EXPECT_EQ(client.handler.entry_state(), kEntryIdle);
}

TEST_F(BusinessHandlerTest, LeavingWhileStillSelectingCancelsTheTest) {
  BusinessTestClient client;
  ASSERT_EQ(client.handler.EntryConference(Info("kurt")), 0);
  // Resolved; the speed test is running when the user leaves.
  ASSERT_TRUE(client.connector.PumpOne());
  ASSERT_EQ(client.handler.connect_phase(), 1);
  EXPECT_EQ(client.handler.ExitConference(true), common::FAILED);
  EXPECT_EQ(client.handler.connect_phase(), 0);
  client.connector.AdvanceSeconds(3);
  EXPECT_TRUE(client.connector.connected_ports().empty());
  EXPECT_TRUE(client.entry_results.empty());
}

TEST_F(BusinessHandlerTest, AnUnreadableEntryAnswerEndsTheEntry) {
  BusinessTestClient client;
  struct Case {
    const char* name;
    std::string body;
  } kCases[] = {
      {"empty", std::string()},
      {"a cut result", std::string("\0\0\0", 3)},
      // Result 0, then an own record claiming more than there is.
      {"a cut own record", std::string("\0\0\0\0\0\0\x10\0ab", 10)},
      // -2048 with a string length past the end.
      {"a cut relocation", std::string("\xff\xff\xf8\x00\x20x", 6)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    client.entry_results.clear();
    ASSERT_EQ(client.handler.EntryConference(Info("kim")), 0);
    client.connector.PumpUntilConnected();
    ASSERT_EQ(client.handler.session_state(), kBusinessSessionConnected);
    // An attendee record that cannot be read while entering changes
    // nothing.
    const std::string arrival("\xff\xff\xff\xff", 4);
    client.handler.OnPdu(kCmdAttendeeEntered,
                         reinterpret_cast<const uint8_t*>(arrival.data()),
                         arrival.size());
    EXPECT_EQ(client.handler.entry_state(), kEntryEntering);
    EXPECT_TRUE(client.entry_results.empty());

    client.handler.OnPdu(kCmdEntryAnswer,
                         reinterpret_cast<const uint8_t*>(c.body.data()),
                         c.body.size());
    // The user hears why; the client left and holds no room.
    EXPECT_EQ(client.entry_results,
              std::vector<int32_t>{net::ERR_INVALID_RESPONSE});
    EXPECT_EQ(client.handler.entry_state(), kEntryIdle);
    EXPECT_EQ(client.handler.session_state(), kBusinessSessionNone);
    EXPECT_FALSE(client.store.IsEntered());
    EXPECT_EQ(client.store.GetAttendeeCount(), 0);
    EXPECT_EQ(client.connector.sent().back(), kCmdLeaveRequest);
    EXPECT_FALSE(client.connector.connected());
  }
  // The next entry works.
  ASSERT_EQ(client.handler.EntryConference(Info("kim")), 0);
  ASSERT_TRUE(client.connector.Deliver(kCmdEntryAnswer));
  EXPECT_TRUE(client.handler.IsEntered());
}

TEST_F(BusinessHandlerTest, AnEntryAnswerCutByTheServerEndsInACleanLeave) {
  struct Case {
    const char* name;
    const char* account;
    size_t cut;
  } kCases[] = {
      {"inside the vote count", "lena", 3},
      {"inside the access-server state", "mia", 7},
  };
  BusinessTestClient host;
  Enter(&host, "host");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    BusinessTestClient client;
    ASSERT_TRUE(server_->CutNextEntryAnswer(c.cut));
    ASSERT_EQ(client.handler.EntryConference(Info(c.account)), 0);
    ASSERT_TRUE(client.connector.Deliver(kCmdEntryAnswer));
    EXPECT_EQ(client.entry_results,
              std::vector<int32_t>{net::ERR_INVALID_RESPONSE});
    EXPECT_EQ(client.handler.entry_state(), kEntryIdle);
    EXPECT_FALSE(client.handler.IsEntered());
    EXPECT_FALSE(client.store.IsEntered());
    EXPECT_EQ(client.store.GetAttendeeCount(), 0);
    EXPECT_FALSE(client.connector.connected());
    // The server had taken the client in; the leave took it out again, and
    // the host saw it come and go.
    EXPECT_TRUE(ServerReceived(server_.get(), c.account, kCmdLeaveRequest));
    ASSERT_TRUE(host.connector.Deliver(kCmdAttendeeEntered));
    ASSERT_TRUE(host.connector.Deliver(kCmdAttendeeLeft));
    EXPECT_EQ(host.left.back(), c.account);
    EXPECT_EQ(server_->Accounts(), std::vector<std::string>{"host"});
    // Entering again is taken at once and works.
    ASSERT_EQ(client.handler.EntryConference(Info(c.account)), 0);
    ASSERT_TRUE(client.connector.Deliver(kCmdEntryAnswer));
    EXPECT_TRUE(client.handler.IsEntered());
    EXPECT_EQ(client.entry_results.back(), 0);
    EXPECT_EQ(client.store.GetAttendeeCount(), 1);
    EXPECT_EQ(client.handler.ExitConference(false), common::FAILED);
    ASSERT_TRUE(host.connector.Deliver(kCmdAttendeeEntered));
    ASSERT_TRUE(host.connector.Deliver(kCmdAttendeeLeft));
  }
}

TEST_F(BusinessHandlerTest, AReEntryWhoseAnswerIsCutEndsTheConference) {
  BusinessTestClient client(/*auto_reconnect=*/true);
  Enter(&client, "nina");
  client.handler.OnError(-101);
  ASSERT_EQ(client.handler.entry_state(), kEntryEntering);
  ASSERT_TRUE(server_->CutNextEntryAnswer(3));
  ASSERT_TRUE(client.connector.Deliver(kCmdEntryAnswer));
  EXPECT_EQ(client.entry_results.back(), net::ERR_INVALID_RESPONSE);
  EXPECT_EQ(client.handler.entry_state(), kEntryIdle);
  EXPECT_FALSE(client.store.IsEntered());
  EXPECT_EQ(client.observer.events.back(), "stopwork");
  EXPECT_TRUE(ServerReceived(server_.get(), "nina", kCmdLeaveRequest));
  // No further attempt follows.
  client.connector.AdvanceSeconds(3);
  EXPECT_FALSE(client.connector.connected());
}

}  // namespace
}  // namespace conf
