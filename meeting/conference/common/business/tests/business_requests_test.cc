// The rights and administrator requests: every guard refuses before
// anything is sent, in its order (privilege, target, state, entered), and
// what passes reaches the loopback access server, which applies it.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "meeting/common/error_codes.h"
#include "meeting/conference/common/business/business_handler.h"
#include "meeting/conference/common/business/tests/support/business_test_client.h"

namespace conf {
namespace {

using BusinessRequestsTest = BusinessServerTest;

using Request = std::function<int32_t(BusinessHandler*)>;

// Three clients cover the guards: the host holds the privilege, the guest entered without it, and
// the idle one never enters. Where a request would fail several guards at once, the expected code
// shows which one answers first. For example, SetAttendeeFlag3 on "nobody" gives ADMIN_PRIVILEGE
// from the guest but USER_NO_EXIST from the host.
TEST_F(BusinessRequestsTest, GuardsRefuseBeforeAnythingIsSent) {
  BusinessTestClient host;
  BusinessTestClient guest;
  BusinessTestClient idle;
  Enter(&host, "host");
  Enter(&guest, "guest");
  // The host entered before the guest, so it learns of the guest from this notice. Without it the
  // host's rows that target "guest" would end at USER_NO_EXIST and never reach the state guards.
  ASSERT_TRUE(host.connector.Deliver(kCmdAttendeeEntered));
  struct Case {
    const char* name;
    BusinessTestClient* client;
    Request request;
    int32_t code;
  } kCases[] = {
      // Own state already as asked.
      {"cancel data op", &guest,
       [](BusinessHandler* h) { return h->ApplyDataOperation(false); },
       common::DATA_OP_STATE},
      {"cancel sync", &guest,
       [](BusinessHandler* h) { return h->ApplySyncRight(false); },
       common::SYNC_OP_STATE},
      {"layout without sync right", &guest,
       [](BusinessHandler* h) {
         return h->SendRoomCommand626(ConfSyncState_Data());
       },
       common::SYNC_OP_STATE},
      {"give up no status", &guest,
       [](BusinessHandler* h) { return h->RequestFlag6(false); },
       common::ADMIN_OP_STATE},
      {"take as privileged", &host,
       [](BusinessHandler* h) { return h->RequestFlag6(true); },
       common::ADMIN_OP_STATE},
      {"apply admin as privileged", &host,
       [](BusinessHandler* h) { return h->ApplyTempAdministrator("x"); },
       common::ADMIN_OP_STATE},
      // The privilege comes before the lookup.
      {"grant data op unprivileged", &guest,
       [](BusinessHandler* h) { return h->SetAttendeeFlag3("nobody", true); },
       common::ADMIN_PRIVILEGE},
      {"grant sync unprivileged", &guest,
       [](BusinessHandler* h) { return h->AuthorizeSyncRight("host", true); },
       common::ADMIN_PRIVILEGE},
      {"admin switch unprivileged", &guest,
       [](BusinessHandler* h) {
         // The target is privileged already, which a privileged caller is told with ADMIN_OP_STATE
         // further down. The guest gets ADMIN_PRIVILEGE for the same call, so the caller's
         // privilege is tested before the target's state as well.
         return h->SendAttendeeSwitch631("host", true);
       },
       common::ADMIN_PRIVILEGE},
      {"keynote unprivileged", &guest,
       [](BusinessHandler* h) { return h->SetSpeakerAuthority("host", true); },
       common::ADMIN_PRIVILEGE},
      {"screen share unprivileged", &guest,
       [](BusinessHandler* h) { return h->AuthorizeScreenShare("host", true); },
       common::ADMIN_PRIVILEGE},
      // Then the target.
      {"grant to nobody", &host,
       [](BusinessHandler* h) { return h->SetAttendeeFlag3("nobody", true); },
       common::USER_NO_EXIST},
      {"share for nobody", &host,
       [](BusinessHandler* h) {
         return h->AuthorizeScreenShare("nobody", true);
       },
       common::USER_NO_EXIST},
      // Then the target's state.
      {"revoke data op never applied", &host,
       [](BusinessHandler* h) { return h->SetAttendeeFlag3("guest", false); },
       common::DATA_OP_STATE},
      {"revoke sync never applied", &host,
       [](BusinessHandler* h) { return h->AuthorizeSyncRight("guest", false); },
       common::SYNC_OP_STATE},
      {"revoke keynote never held", &host,
       [](BusinessHandler* h) {
         // The host knows the guest, so the lookup passes. The guest holds no keynote right, so
         // taking it away would change nothing, and that is refused as a state error.
         return h->SetSpeakerAuthority("guest", false);
       },
       common::SPEAK_STATE},
      {"admin switch of the privileged", &host,
       [](BusinessHandler* h) {
         return h->SendAttendeeSwitch631("host", true);
       },
       common::ADMIN_OP_STATE},
      {"admin switch off never held", &host,
       [](BusinessHandler* h) {
         // The opposite of the row above: switching on what the target has and switching off what
         // it lacks both answer ADMIN_OP_STATE.
         return h->SendAttendeeSwitch631("guest", false);
       },
       common::ADMIN_OP_STATE},
      // Entered last: the state tests answer first while not entered.
      {"keynote not entered", &idle,
       [](BusinessHandler* h) { return h->ApplyKeynoteSpeaker(true); },
       common::ENTRY_CONFERENCE_STATE},
      {"screen share not entered", &idle,
       [](BusinessHandler* h) { return h->RequestScreenShare(true); },
       common::ENTRY_CONFERENCE_STATE},
      {"data op not entered", &idle,
       [](BusinessHandler* h) { return h->ApplyDataOperation(true); },
       common::ENTRY_CONFERENCE_STATE},
      {"layout not entered", &idle,
       [](BusinessHandler* h) {
         // An idle client has no sync right either, so this row stops at the state test and never
         // gets to ENTRY_CONFERENCE_STATE. The three rows above ask for true, which differs from
         // the idle state, and so they do reach the entered test.
         return h->SendRoomCommand626(ConfSyncState_Data());
       },
       common::SYNC_OP_STATE},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The rows share the three clients, so a request that got through here could change the state
    // that later rows count on.
    ExpectRefused(c.client, c.request, c.code);
  }
}

// The rows go in pairs, a request of the guest and then the host's request for the guest on the
// same matter, such as 616 and 618. They run in order on the same two clients, so the rights build
// up from row to row.
TEST_F(BusinessRequestsTest, PassingRequestsReachTheServer) {
  BusinessTestClient host;
  BusinessTestClient guest;
  Enter(&host, "host");
  Enter(&guest, "guest");
  ASSERT_TRUE(host.connector.Deliver(kCmdAttendeeEntered));
  struct Case {
    BusinessTestClient* client;
    const char* account;
    Request request;
    // The expected commands are plain numbers, so this table also pins the values that go over the
    // wire.
    uint16_t command;
  } kCases[] = {
      {&guest, "guest",
       [](BusinessHandler* h) { return h->ApplyDataOperation(true); }, 616},
      {&host, "host",
       [](BusinessHandler* h) { return h->SetAttendeeFlag3("guest", true); },
       618},
      {&guest, "guest",
       [](BusinessHandler* h) { return h->ApplySyncRight(true); }, 621},
      {&host, "host",
       [](BusinessHandler* h) { return h->AuthorizeSyncRight("guest", true); },
       623},
      {&guest, "guest",
       [](BusinessHandler* h) { return h->RequestFlag6(true); }, 629},
      {&host, "host",
       [](BusinessHandler* h) {
         return h->SendAttendeeSwitch631("guest", true);
       },
       631},
      {&guest, "guest",
       [](BusinessHandler* h) { return h->ApplyKeynoteSpeaker(true); }, 810},
      {&host, "host",
       [](BusinessHandler* h) { return h->SetSpeakerAuthority("guest", true); },
       812},
      {&guest, "guest",
       [](BusinessHandler* h) { return h->RequestScreenShare(true); }, 652},
      {&host, "host",
       [](BusinessHandler* h) {
         return h->AuthorizeScreenShare("guest", true);
       },
       678},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(c.request(&c.client->handler), 0);
    // Calling back() on an empty list is undefined, so the test has to stop here if nothing was
    // sent.
    ASSERT_FALSE(c.client->connector.sent().empty());
    EXPECT_EQ(c.client->connector.sent().back(), c.command);
    // A return of 0 and an entry in sent() speak only for the client's side. This checks the
    // arrival at the server, under the account that sent the command.
    EXPECT_TRUE(ServerReceived(server_.get(), c.account, c.command));
  }
  // The server applied the grants: data operation and keynote speaker.
  const std::optional<ConfAttendee> record = server_->FindAttendee("guest");
  ASSERT_TRUE(record.has_value());
  EXPECT_NE(record->flags() & kAttendeeDataOperation, 0u);
  EXPECT_NE(record->flags() & kAttendeeKeynoteSpeaker, 0u);
}

TEST_F(BusinessRequestsTest, VideosOfOtherAttendeesOpenAndClose) {
  BusinessTestClient host;
  BusinessTestClient guest;
  Enter(&host, "host");
  Enter(&guest, "guest");
  ASSERT_TRUE(host.connector.Deliver(kCmdAttendeeEntered));
  // A command of 0 marks a row that must be refused, and a null event means that the row checks no
  // observer event.
  struct Case {
    const char* name;
    Request request;
    int32_t code;
    uint16_t command;
    const char* event;
  } kCases[] = {
      {"open for nobody",
       [](BusinessHandler* h) {
         return h->SendAttendeeValue595("nobody", 1, 0);
       },
       common::USER_NO_EXIST, 0, nullptr},
      {"close for nobody",
       [](BusinessHandler* h) { return h->CloseAttendeeVideo("nobody", 1, 0); },
       common::USER_NO_EXIST, 0, nullptr},
      {"open",
       [](BusinessHandler* h) {
         return h->SendAttendeeValue595("guest", 1, 0);
       },
       0, kCmdOpenAttendeeVideo, nullptr},
      {"close",
       [](BusinessHandler* h) { return h->CloseAttendeeVideo("guest", 1, 0); },
       0, kCmdCloseAttendeeVideo, "video closed guest 1"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The rows share one host, so a refusal is measured against the counts taken just before the
    // request, not against empty lists.
    const size_t sent = host.connector.sent().size();
    const size_t events = host.observer.events.size();
    EXPECT_EQ(c.request(&host.handler), c.code);
    if (!c.command) {
      EXPECT_EQ(host.connector.sent().size(), sent);
      EXPECT_EQ(host.observer.events.size(), events);
      continue;
    }
    EXPECT_EQ(host.connector.sent().back(), c.command);
    EXPECT_TRUE(ServerReceived(server_.get(), "host", c.command));
    if (c.event) {
      EXPECT_EQ(host.observer.events.back(), c.event);
    }
  }
  // Not entered, the observers still hear of the closed video first.
  BusinessTestClient idle;
  // The idle store needs a record for "host", or the call would end at USER_NO_EXIST, as in the
  // "close for nobody" row, before it came to the entered test.
  idle.store.AddAttendee(host.store.GetOwnAttendee());
  EXPECT_EQ(idle.handler.CloseAttendeeVideo("host", 2, 0),
            common::ENTRY_CONFERENCE_STATE);
  EXPECT_EQ(idle.observer.events.back(), "video closed host 2");
  EXPECT_TRUE(idle.connector.sent().empty());
}

// The share is first set up on both sides, by a real request to the server and by hand in the
// client's store. ClearLocalScreenShare then has to undo the client's flag and run state, tell the
// observers and send the stop.
TEST_F(BusinessRequestsTest, ALocalScreenShareIsClearedThenStopped) {
  BusinessTestClient guest;
  Enter(&guest, "guest");
  ASSERT_EQ(guest.handler.RequestScreenShare(true), 0);
  ASSERT_TRUE(ServerAnswered(server_.get(), 653, 0, 1));
  // What the answer tells the client (its handling is not this test's).
  QConfAttendee own = guest.store.GetOwnAttendee();
  // The bit is added with an OR so that the flags the guest already has stay as they are.
  own.Mutable()->set_flags(own.Get().flags() | kAttendeeScreenSharing);
  guest.store.SetOwnAttendee(own);
  QConfRunState run_state = guest.store.GetRunState();
  run_state.SetMode(kRunStateScreenSharing, true);
  // The operator is the guest's own account, which makes this share the local one.
  run_state.SetScreenShareOper("guest");
  guest.store.SetRunState(run_state);
  // Read after the setup, so that the comparison below counts only what ClearLocalScreenShare
  // adds: exactly one step.
  const uint32_t sequence = guest.own().base().sequence();

  EXPECT_EQ(guest.handler.ClearLocalScreenShare(), 0);
  EXPECT_EQ(guest.own().flags() & kAttendeeScreenSharing, 0u);
  EXPECT_EQ(guest.own().base().sequence(), sequence + 1);
  EXPECT_FALSE(guest.store.GetRunState().IsScreenSharing());
  EXPECT_TRUE(guest.store.GetRunState().Get().screen_share_oper().empty());
  EXPECT_EQ(guest.connector.sent().back(), kCmdScreenShare);
  EXPECT_EQ(guest.observer.events.back(), "share stopped guest");
  // The server ended the share: its answer to the stop is a success.
  EXPECT_TRUE(ServerAnswered(server_.get(), 653, 0, 2));
  EXPECT_EQ(server_->FindAttendee("guest")->flags() & kAttendeeScreenSharing,
            0u);
}

// ApplyTempAdministrator returns 0 for both codes, because that only says the request went out.
// Whether the code was right shows in the server's answer 634 and in the role it records.
TEST_F(BusinessRequestsTest, TheAdministratorCodeGoesAsItsMd5Text) {
  BusinessTestClient guest;
  Enter(&guest, "guest");
  struct Case {
    const char* code;
    int32_t result;
    // The wrong code has to come first, while the recorded role is still 0. The accepted code
    // leaves it at 2, so in the other order a role of 0 would no longer be there to find.
    uint32_t role;
  } kCases[] = {
      {"wrong", common::PASSWORD, 0},
      {"letmein", common::OK, 2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(guest.handler.ApplyTempAdministrator(c.code), 0);
    EXPECT_TRUE(ServerAnswered(server_.get(), 634, c.result, 1));
    EXPECT_EQ(server_->FindAttendee("guest")->role(), c.role);
  }
}

}  // namespace
}  // namespace conf
