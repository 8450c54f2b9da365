// The answers and pushes against the loopback access server: two clients
// seeing each other arrive and leave, the room in each client's store,
// speech applied for, granted and revoked, the edge cases of pushes 578
// and 581, the plain acknowledgements, ignored ids and states, and the
// reconciliation and restored settings of a re-entry.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "meeting/common/error_codes.h"
#include "meeting/conference/common/attendee_wrapper.h"
#include "meeting/conference/common/business/body_reader.h"
#include "meeting/conference/common/business/business_handler.h"
#include "meeting/conference/common/business/tests/support/business_test_client.h"

namespace conf {
namespace {

using BusinessDispatchTest = BusinessServerTest;

// Hands `body` (as the business body writer built it) to the handler.
void Hand(BusinessTestClient* client,
          uint16_t command,
          const BusinessBodyWriter& body) {
  const std::string bytes = body.packet().substr(8);
  client->handler.OnPdu(command, reinterpret_cast<const uint8_t*>(bytes.data()),
                        bytes.size());
}

ConfAttendeeBase Identity(const std::string& account, uint32_t sequence = 0) {
  ConfAttendeeBase identity;
  identity.set_account(account);
  identity.set_sequence(sequence);
  return identity;
}

TEST_F(BusinessDispatchTest, TwoClientsSeeEachOtherArriveAndLeave) {
  BusinessTestClient host;
  BusinessTestClient guest;
  Enter(&host, "host");
  Enter(&guest, "guest");
  // The guest's entry answer carried the host.
  EXPECT_NE(guest.Find("host"), nullptr);
  EXPECT_EQ(guest.arrived, std::vector<std::string>{"host"});
  EXPECT_EQ(guest.store.GetRunState().Get().attendee_count(), 2u);

  const int run_state_changes = host.run_state_changes;
  ASSERT_TRUE(host.connector.Deliver(kCmdAttendeeEntered));
  EXPECT_EQ(host.arrived, std::vector<std::string>{"guest"});
  ASSERT_NE(host.Find("guest"), nullptr);
  EXPECT_EQ(host.Find("guest")->name(), "guest name");
  EXPECT_EQ(host.store.GetRunState().Get().attendee_count(), 2u);
  EXPECT_EQ(host.run_state_changes, run_state_changes + 1);
  EXPECT_EQ(host.observer.events.back(), "arrived guest");

  EXPECT_EQ(guest.handler.ExitConference(false), common::FAILED);
  EXPECT_TRUE(guest.exit_results.empty());
  ASSERT_TRUE(host.connector.Deliver(kCmdAttendeeLeft));
  EXPECT_EQ(host.left, std::vector<std::string>{"guest"});
  EXPECT_EQ(host.Find("guest"), nullptr);
  // The run state came with the push.
  EXPECT_EQ(host.store.GetRunState().Get().attendee_count(), 1u);
  EXPECT_EQ(host.observer.events.back(), "left guest");
}

TEST_F(BusinessDispatchTest, TheEntryLoadsTheRoomIntoTheStore) {
  BusinessTestClient client;
  Enter(&client, "host");
  EXPECT_TRUE(client.store.IsEntered());
  EXPECT_EQ(client.own().base().account(), "host");
  EXPECT_EQ(client.own().role(), 2u);
  EXPECT_EQ(client.own().name(), "host name");
  EXPECT_EQ(client.store.GetAttribute().Get().conf_id(), room_.conference_id);
  EXPECT_EQ(client.store.GetRunState().Get().attendee_count(), 1u);
  EXPECT_EQ(client.own_attendee_calls, 1);
  EXPECT_EQ(client.observer.events,
            (std::vector<std::string>{"startwork", "entered"}));
  ASSERT_EQ(client.observer.startwork.size(), 1u);
  const StartworkInfo& info = client.observer.startwork[0];
  EXPECT_EQ(info.password_digest, "5ebe2294ecd0e0f08eab7690d2a6ee69");
  EXPECT_EQ(info.own.Get().base().account(), "host");
  EXPECT_EQ(info.attribute.Get().conf_id(), room_.conference_id);
}

TEST_F(BusinessDispatchTest, SpeechAppliedGrantedAndRevoked) {
  BusinessTestClient host;
  BusinessTestClient guest;
  Enter(&host, "host");
  Enter(&guest, "guest");
  ASSERT_TRUE(host.connector.Deliver(kCmdAttendeeEntered));

  EXPECT_EQ(guest.handler.ApplySpeak(true), 0);
  ASSERT_TRUE(guest.connector.Deliver(kCmdApplySpeakAnswer));
  EXPECT_EQ(guest.apply_results, std::vector<int32_t>{0});
  EXPECT_EQ(guest.own().flags() & 3u, kAttendeeApplyingSpeak);
  // Applying is not speaking yet: the observers get the speaking bit.
  EXPECT_EQ(guest.observer.events.back(), "speak guest 0");
  EXPECT_EQ(guest.handler.ApplySpeak(true), common::SPEAK_STATE);
  ASSERT_TRUE(host.connector.Deliver(kCmdSpeakChanged));
  EXPECT_EQ(host.Find("guest")->flags() & 3u, kAttendeeApplyingSpeak);

  EXPECT_EQ(host.handler.ControlAttendeeSpeak("guest", true), 0);
  ASSERT_TRUE(host.connector.Deliver(kCmdControlSpeakAnswer));
  EXPECT_EQ(host.control_results, std::vector<int32_t>{0});
  // The answer carries the target's new flag word.
  EXPECT_EQ(host.Find("guest")->flags() & 3u, kAttendeeSpeaking);
  ASSERT_TRUE(guest.connector.Deliver(kCmdSpeakChanged));
  EXPECT_EQ(guest.own().flags() & 3u, kAttendeeSpeaking);

  EXPECT_EQ(host.handler.ControlAttendeeSpeak("guest", false), 0);
  ASSERT_TRUE(host.connector.Deliver(kCmdControlSpeakAnswer));
  ASSERT_TRUE(guest.connector.Deliver(kCmdSpeakChanged));
  EXPECT_EQ(guest.own().flags() & 3u, 0u);
  EXPECT_EQ(guest.observer.events.back(), "speak guest 0");
  // Changes of the own record go to the store's local operation only.
  EXPECT_EQ(guest.store.local_speak_changes, 3);
  EXPECT_TRUE(guest.store.remote_speak_changes.empty());
  EXPECT_EQ(host.store.local_speak_changes, 0);
  // The push after the application, then the grant's and the revocation's
  // answers.
  EXPECT_EQ(host.store.remote_speak_changes,
            (std::vector<std::string>{"guest", "guest", "guest"}));
}

TEST_F(BusinessDispatchTest, ArrivalOfAKnownAccountKeepsItsRecord) {
  BusinessTestClient client;
  Enter(&client, "host");
  ConfAttendee bob;
  bob.mutable_base()->set_account("bob");
  bob.set_name("Bob");
  BusinessBodyWriter first;
  first.Record(bob);
  Hand(&client, kCmdAttendeeEntered, first);
  bob.set_name("Robert");
  BusinessBodyWriter again;
  again.Record(bob);
  Hand(&client, kCmdAttendeeEntered, again);
  // Counted and announced twice, stored once.
  EXPECT_EQ(client.arrived, (std::vector<std::string>{"bob", "bob"}));
  EXPECT_EQ(client.store.GetRunState().Get().attendee_count(), 3u);
  ASSERT_NE(client.Find("bob"), nullptr);
  EXPECT_EQ(client.Find("bob")->name(), "Bob");
  EXPECT_EQ(client.store.GetAttendeeCount(), 1);
}

TEST_F(BusinessDispatchTest, LeavePushVariants) {
  struct Case {
    const char* name;
    bool known;
    bool with_run_state;
    uint32_t flags;
    bool callbacks;
    uint32_t count_after;
    bool syncing_after;
  } kCases[] = {
      // Unknown: a received run state is stored silently.
      {"unknown", false, true, 0, false, 7, true},
      // Known without run state: the stored one stays; callback 9 still.
      {"known", true, false, 0, true, 1, true},
      // The holder of the sync right: synchronisation ends for everybody.
      {"syncer", true, true, kAttendeeSync, true, 7, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    BusinessTestClient client;
    Enter(&client, "host");
    if (c.known) {
      ConfAttendee zed;
      zed.mutable_base()->set_account("zed");
      zed.set_flags(c.flags);
      client.store.AddAttendee(QConfAttendee(zed));
    }
    QConfSyncState sync = client.store.GetSyncState();
    sync.Mutable()->set_syncing(true);
    client.store.SetSyncState(sync);
    const QConfRunState before = client.store.GetRunState();
    const int run_state_changes = client.run_state_changes;

    BusinessBodyWriter body;
    body.Record(Identity("zed"));
    if (c.with_run_state) {
      ConfRunState run_state;
      run_state.set_attendee_count(7);
      body.Record(run_state);
    }
    Hand(&client, kCmdAttendeeLeft, body);
    EXPECT_EQ(client.left.size(), c.callbacks ? 1u : 0u);
    EXPECT_EQ(client.run_state_changes - run_state_changes,
              c.callbacks ? 1 : 0);
    EXPECT_EQ(client.Find("zed"), nullptr);
    EXPECT_EQ(client.store.GetRunState().Get().attendee_count(), c.count_after);
    if (!c.with_run_state) {
      EXPECT_EQ(&client.store.GetRunState().Get(), &before.Get());
    }
    EXPECT_EQ(client.store.GetSyncState().Get().syncing(), c.syncing_after);
  }
}

TEST_F(BusinessDispatchTest, AcknowledgementsRefreshTheOwnIdentityOnSuccess) {
  BusinessTestClient client;
  Enter(&client, "host");
  const uint16_t kAcks[] = {602, 605, 608, 611, 614, 640, 716, 768, 771, 779};
  uint32_t sequence = 500;
  for (const uint16_t command : kAcks) {
    SCOPED_TRACE(command);
    const uint32_t before = client.own().base().sequence();
    BusinessBodyWriter refused;
    refused.I32(-2000).Record(Identity("host", 9999));
    Hand(&client, command, refused);
    EXPECT_EQ(client.own().base().sequence(), before);
    BusinessBodyWriter ok;
    ok.I32(0).Record(Identity("host", ++sequence));
    Hand(&client, command, ok);
    EXPECT_EQ(client.own().base().sequence(), sequence);
  }
}

TEST_F(BusinessDispatchTest, IgnoredIdsAndStatesChangeNothing) {
  BusinessTestClient client;
  ASSERT_EQ(client.handler.EntryConference(Info("host")), 0);
  client.connector.PumpUntilConnected();
  // Pushes that need an entered room are dropped while entering.
  ConfAttendee bob;
  bob.mutable_base()->set_account("bob");
  BusinessBodyWriter arrival;
  arrival.Record(bob);
  Hand(&client, kCmdAttendeeEntered, arrival);
  EXPECT_EQ(client.store.GetAttendeeCount(), 0);
  EXPECT_TRUE(client.arrived.empty());

  ASSERT_TRUE(client.connector.Deliver(kCmdEntryAnswer));
  const ConfAttendee own = client.own();
  // Request ids, the keep-alive answer and ids outside 577-832.
  for (const uint16_t command : {576, 579, 582, 583, 833, 0, 65535}) {
    SCOPED_TRACE(command);
    Hand(&client, command, arrival);
    EXPECT_TRUE(client.handler.IsEntered());
    EXPECT_EQ(client.store.GetAttendeeCount(), 0);
    EXPECT_EQ(client.own().SerializeAsString(), own.SerializeAsString());
  }
  EXPECT_TRUE(client.arrived.empty());
  // 832 is in the range; 578 still works.
  Hand(&client, 832, arrival);
  Hand(&client, kCmdAttendeeEntered, arrival);
  EXPECT_EQ(client.arrived, std::vector<std::string>{"bob"});
}

TEST_F(BusinessDispatchTest, ReEntryReconcilesTheAttendees) {
  BusinessTestClient client(/*auto_reconnect=*/true);
  Enter(&client, "host");
  for (const char* account : {"bob", "carl", "dave"}) {
    ConfAttendee attendee;
    attendee.mutable_base()->set_account(account);
    ASSERT_TRUE(server_->AddAttendee(attendee));
    ASSERT_TRUE(client.connector.Deliver(kCmdAttendeeEntered));
  }
  // The connection breaks; meanwhile bob leaves, carl comes back with a new
  // identity and erin arrives.
  client.handler.OnError(-101);
  EXPECT_EQ(client.handler.entry_state(), kEntryEntering);
  ASSERT_TRUE(server_->RemoveAttendee("bob"));
  ASSERT_TRUE(server_->RemoveAttendee("carl"));
  for (const char* account : {"carl", "erin"}) {
    ConfAttendee attendee;
    attendee.mutable_base()->set_account(account);
    ASSERT_TRUE(server_->AddAttendee(attendee));
  }
  client.arrived.clear();
  client.observer.events.clear();
  ASSERT_TRUE(client.connector.Deliver(kCmdEntryAnswer));
  ASSERT_TRUE(client.handler.IsEntered());
  EXPECT_EQ(client.left, std::vector<std::string>{"bob"});
  EXPECT_EQ(client.changed, std::vector<std::vector<std::string>>{{"carl"}});
  EXPECT_EQ(client.arrived, std::vector<std::string>{"erin"});
  EXPECT_EQ(client.observer.events,
            (std::vector<std::string>{"reentry", "left bob", "arrived erin",
                                      "entered"}));
  EXPECT_EQ(client.store.GetAttendeeCount(), 3);
}

TEST_F(BusinessDispatchTest, ARoomLockLostByTheReEntryIsSetAgain) {
  BusinessTestClient client(/*auto_reconnect=*/true);
  Enter(&client, "host");
  // A first entry restores nothing.
  EXPECT_EQ(client.connector.sent(), std::vector<uint16_t>{kCmdEntryRequest});
  // The own attendee had locked the room (as a push would have told).
  QConfRunState locked = client.store.GetRunState();
  locked.SetMode(kRunStateLocked, true);
  locked.SetLockOper("host");
  client.store.SetRunState(locked);
  // Someone asked to come in while the lock held.
  ASSERT_TRUE(server_->Push("host", 815, testserver::BodyWriter().Str("late")));
  ASSERT_TRUE(client.connector.Deliver(815));
  ASSERT_EQ(client.handler.lock_request_list(),
            std::vector<std::string>{"late"});
  client.handler.OnError(-101);
  ASSERT_TRUE(client.connector.Deliver(kCmdEntryAnswer));
  ASSERT_TRUE(client.handler.IsEntered());
  // 646 (lock, on) went out with the waiting accounts, and the server
  // locked the room for it.
  EXPECT_EQ(client.connector.sent().back(), 646);
  const std::string list =
      BusinessBodyWriter().StrList({"late"}).packet().substr(8);
  const std::string& packet = client.connector.last_packet();
  ASSERT_GT(packet.size(), list.size());
  EXPECT_EQ(packet.substr(packet.size() - 8 - list.size()),
            BusinessBodyWriter().I32(0).I32(1).packet().substr(8) + list);
  ASSERT_TRUE(ServerAnswered(server_.get(), 647, 0, 1));
  // Whoever comes now waits for admission.
  BusinessTestClient other;
  ASSERT_EQ(other.handler.EntryConference(Info("other")), 0);
  ASSERT_TRUE(other.connector.Deliver(kCmdEntryAnswer));
  EXPECT_EQ(other.entry_results, std::vector<int32_t>{-2043});
}

TEST_F(BusinessDispatchTest, OwnVideoDevicesSurviveTheAnswerAndArePublished) {
  struct Case {
    const char* name;
    // Devices in the answer's own record.
    std::vector<uint32_t> returned;
    bool published;
  } kCases[] = {
      {"server lost them", {}, true},
      {"another device", {9}, true},
      {"the same", {5}, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    BusinessTestClient client;
    ASSERT_EQ(client.handler.EntryConference(Info("vic")), 0);
    client.connector.PumpUntilConnected();
    ASSERT_EQ(client.handler.session_state(), kBusinessSessionConnected);
    QConfAttendee own = client.store.GetOwnAttendee();
    own.Mutable()->add_video_devices()->set_device_id(5);
    own.Mutable()->set_main_video_device(5);
    client.store.SetOwnAttendee(own);

    ConfAttendee answer_own;
    answer_own.mutable_base()->set_account("vic");
    answer_own.mutable_base()->set_sequence(42);
    for (const uint32_t id : c.returned)
      answer_own.add_video_devices()->set_device_id(id);
    Hand(&client, kCmdEntryAnswer, AcceptedEntryAnswer(answer_own));
    ASSERT_TRUE(client.handler.IsEntered());
    // The client's devices stay; the server's identity is taken.
    ASSERT_EQ(client.own().video_devices_size(), 1);
    EXPECT_EQ(client.own().video_devices(0).device_id(), 5u);
    EXPECT_EQ(client.own().base().sequence(), 42u);
    EXPECT_EQ(client.connector.sent().back() == kCmdVideoDeviceList,
              c.published);
  }
}

}  // namespace
}  // namespace conf
