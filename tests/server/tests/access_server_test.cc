// The access server over real loopback sockets, driven by a client written
// from the message tables: entry with its checks and refusals, the waiting
// room, relocation, keep-alive, leave, arrivals and departures, speech,
// relays, the pushes a test triggers, and bad input.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include "core/jbase/byte_stream_exception.h"
#include "meeting/common/error_codes.h"
#include "meeting/common/keepalive_login_protocol.h"
#include "meeting/common/server_address_list.h"
#include "meeting/conference/common/pb/conf_flow_statistics.pb.h"
#include "meeting/conference/common/pb/conf_text_message.pb.h"
#include "meeting/conference/common/pb/conf_video_shower.pb.h"
#include "meeting/conference/common/pb/conf_wait_entry_attendee.pb.h"
#include "meeting/conference/common/pb/video_device_state.pb.h"
#include "tests/server/test_server.h"
#include "tests/server/tests/support/entry_answer.h"
#include "tests/server/tests/support/wire_client.h"

namespace testserver {
namespace {

RoomDescription SecretRoom() {
  RoomDescription room;
  room.conference_id = 1001;
  room.password = "secret";
  room.roles["host"] = 2;
  return room;
}

class AccessServerTest : public ::testing::Test {
 protected:
  void StartWith(const RoomDescription& room) {
    room_ = room;
    server_ = std::make_unique<TestServer>(room_);
    std::string error;
    ASSERT_TRUE(server_->Start(ServerOptions(), &error)) << error;
  }
  void SetUp() override { StartWith(SecretRoom()); }

  // A connected client that has entered as `account`.
  std::unique_ptr<WireClient> Entered(const std::string& account,
                                      EntryAnswer* answer_out = nullptr) {
    auto client = std::make_unique<WireClient>();
    EXPECT_TRUE(client->Connect(server_->access_port()));
    const EntryAnswer answer = EnterRoom(client.get(), room_, account);
    EXPECT_EQ(answer.result, 0) << account;
    EXPECT_TRUE(answer.complete) << account;
    if (answer_out)
      *answer_out = answer;
    return client;
  }
  BodyWriter WithIdentity(const std::string& account) {
    BodyWriter body;
    body.Record(MakeAttendee(account, room_.conference_id).base());
    return body;
  }

  RoomDescription room_;
  std::unique_ptr<TestServer> server_;
};

TEST_F(AccessServerTest, EntryAnswerCarriesTheRoom) {
  EntryAnswer first;
  auto host = Entered("host", &first);
  EXPECT_EQ(first.own.base().account(), "host");
  EXPECT_EQ(first.own.role(), 2u);
  EXPECT_NE(first.own.base().sequence(), 0u);
  EXPECT_TRUE(first.attendees.empty());
  EXPECT_EQ(first.attribute.conf_id(), 1001u);
  EXPECT_EQ(first.attribute.token(), room_.token);
  EXPECT_EQ(first.run_state.attendee_count(), 1u);
  EXPECT_EQ(first.votes, 0);
  EXPECT_FALSE(first.group);
  // The run state names the access server and one data server per kind,
  // each at the port it listens on.
  EXPECT_EQ(first.access_state.server_state().address(),
            server_->access_address_list());
  ASSERT_EQ(first.access_state.data_servers_size(), kDataServerKindCount);
  for (int kind = 0; kind < kDataServerKindCount; ++kind) {
    const conf::ConfDataServerRunState& data =
        first.access_state.data_servers(kind);
    EXPECT_EQ(data.server_attribute().type(), static_cast<uint32_t>(kind));
    EXPECT_EQ(data.server_state().state(), 8u);
    const auto groups =
        common::ParseServerAddressList(data.server_state().address(), 0);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].port, server_->data_port(kind));
    EXPECT_EQ(groups[0].hosts, std::vector<std::string>{"127.0.0.1"});
  }

  // The second attendee sees the first; the first hears of the second.
  EntryAnswer second;
  auto guest = Entered("guest", &second);
  ASSERT_EQ(second.attendees.size(), 1u);
  EXPECT_EQ(second.attendees[0].base().account(), "host");
  EXPECT_EQ(second.run_state.attendee_count(), 2u);
  EXPECT_GT(second.own.base().sequence(), first.own.base().sequence());
  auto arrival = host->Expect(578);
  ASSERT_TRUE(arrival);
  BodyReader reader(reinterpret_cast<const uint8_t*>(arrival->body.data()),
                    arrival->body.size());
  conf::ConfAttendee pushed;
  reader.Record(&pushed);
  EXPECT_EQ(pushed.base().account(), "guest");
  EXPECT_TRUE(reader.empty());
  // Nobody tells the newcomer of itself.
  EXPECT_TRUE(guest->Silent(578));
  EXPECT_EQ(server_->Accounts(), (std::vector<std::string>{"guest", "host"}));
}

struct RefusalCase {
  const char* name;
  std::function<void(RoomDescription*)> room;
  std::function<void(conf::ConfAttendee*, std::string* password)> client;
  int32_t code;
};

TEST_F(AccessServerTest, EntryRefusals) {
  const RefusalCase kCases[] = {
      {"wrong password", nullptr,
       [](conf::ConfAttendee*, std::string* password) { *password = "guess"; },
       -2004},
      {"another room", nullptr,
       [](conf::ConfAttendee* a, std::string*) {
         a->mutable_base()->set_conf_id(7);
       },
       -2013},
      {"no account", nullptr,
       [](conf::ConfAttendee* a, std::string*) {
         a->mutable_base()->clear_account();
       },
       -2003},
      {"refused account",
       [](RoomDescription* r) { r->refuse["guest"] = -2019; }, nullptr, -2019},
      {"room full", [](RoomDescription* r) { r->max_attendees = 1; }, nullptr,
       -2021},
  };
  for (const RefusalCase& c : kCases) {
    SCOPED_TRACE(c.name);
    RoomDescription room = SecretRoom();
    if (c.room)
      c.room(&room);
    server_.reset();
    StartWith(room);
    auto host = Entered("host");
    WireClient client;
    ASSERT_TRUE(client.Connect(server_->access_port()));
    conf::ConfAttendee attendee = MakeAttendee("guest", room.conference_id);
    std::string password = room.password;
    if (c.client)
      c.client(&attendee, &password);
    ASSERT_TRUE(client.Send(
        576, EntryRequest(attendee, room.token, PasswordDigest(password))));
    auto message = client.Expect(577);
    ASSERT_TRUE(message);
    const EntryAnswer answer = ParseEntryAnswer(message->body);
    EXPECT_EQ(answer.result, c.code);
    EXPECT_TRUE(answer.complete);
    // A refusal changes nothing in the room.
    EXPECT_TRUE(host->Silent(578));
    EXPECT_EQ(server_->Accounts(), std::vector<std::string>{"host"});
  }
}

TEST_F(AccessServerTest, WaitAnswersThenEntry) {
  RoomDescription room = SecretRoom();
  room.wait_answers = 2;
  server_.reset();
  StartWith(room);
  WireClient client;
  ASSERT_TRUE(client.Connect(server_->access_port()));
  EXPECT_EQ(EnterRoom(&client, room_, "guest").result, -2005);
  EXPECT_EQ(EnterRoom(&client, room_, "guest").result, -2005);
  // The same session asks again and gets in.
  EXPECT_EQ(EnterRoom(&client, room_, "guest").result, 0);
}

TEST_F(AccessServerTest, RelocationNamesTheNewServers) {
  ASSERT_TRUE(server_->RelocateNextEntry("[10.1.2.3]:5000"));
  WireClient client;
  ASSERT_TRUE(client.Connect(server_->access_port()));
  const EntryAnswer moved = EnterRoom(&client, room_, "guest");
  EXPECT_EQ(moved.result, -2048);
  EXPECT_EQ(moved.relocation, "[10.1.2.3]:5000");
  EXPECT_TRUE(moved.complete);
  // Only once: the next request enters.
  EXPECT_EQ(EnterRoom(&client, room_, "guest").result, 0);
}

TEST_F(AccessServerTest, LockedRoomHoldsEntriesForTheHost) {
  RoomDescription room = SecretRoom();
  room.waiting_room = true;
  server_.reset();
  StartWith(room);
  // Even the host waits; the test lets it in.
  WireClient host;
  ASSERT_TRUE(host.Connect(server_->access_port()));
  EXPECT_EQ(EnterRoom(&host, room_, "host").result, -2043);
  ASSERT_TRUE(server_->Admit("host"));
  auto admitted = host.Expect(577);
  ASSERT_TRUE(admitted);
  EXPECT_EQ(ParseEntryAnswer(admitted->body).result, 0);

  WireClient guest;
  ASSERT_TRUE(guest.Connect(server_->access_port()));
  EXPECT_EQ(EnterRoom(&guest, room_, "guest").result, -2043);
  // The host hears of the request and finds the guest in the list.
  auto request = host.Expect(815);
  ASSERT_TRUE(request);
  BodyReader pushed(reinterpret_cast<const uint8_t*>(request->body.data()),
                    request->body.size());
  EXPECT_EQ(pushed.Str(), "guest");
  ASSERT_TRUE(host.Send(829, WithIdentity("host")));
  auto list = host.Expect(830);
  ASSERT_TRUE(list);
  BodyReader reader(reinterpret_cast<const uint8_t*>(list->body.data()),
                    list->body.size());
  EXPECT_EQ(reader.I32(), 0);
  ASSERT_EQ(reader.I32(), 1);
  conf::ConfWaitEntryAttendee waiting;
  reader.Record(&waiting);
  EXPECT_EQ(waiting.account(), "guest");
  // The host writes to the waiting room; a waiting client stays alive.
  BodyWriter text = WithIdentity("host");
  text.Str("").Str("one moment");
  ASSERT_TRUE(host.Send(831, text));
  auto forwarded = guest.Expect(832);
  ASSERT_TRUE(forwarded);
  BodyReader text_reader(
      reinterpret_cast<const uint8_t*>(forwarded->body.data()),
      forwarded->body.size());
  EXPECT_EQ(text_reader.Str(), "one moment");
  ASSERT_TRUE(guest.Send(582, BodyWriter()));
  EXPECT_TRUE(guest.Expect(583));
  // Other requests are refused while waiting.
  ASSERT_TRUE(guest.Send(590, WithIdentity("guest").Bool(true)));
  auto refused = guest.Expect(591);
  ASSERT_TRUE(refused);
  EXPECT_EQ(ParseEntryAnswer(refused->body).result, -2008);

  EXPECT_EQ(server_->WaitingAccounts(), std::vector<std::string>{"guest"});
  ASSERT_TRUE(server_->Refuse("guest", -2044));
  auto answer = guest.Expect(577);
  ASSERT_TRUE(answer);
  EXPECT_EQ(ParseEntryAnswer(answer->body).result, -2044);
  EXPECT_TRUE(server_->WaitingAccounts().empty());
  EXPECT_FALSE(server_->Admit("guest"));
}

TEST_F(AccessServerTest, KeepAliveLeaveAndLostConnections) {
  auto host = Entered("host");
  auto guest = Entered("guest");
  auto third = Entered("third");
  ASSERT_TRUE(host->Send(582, BodyWriter()));
  auto alive = host->Expect(583);
  ASSERT_TRUE(alive);
  EXPECT_EQ(ParseEntryAnswer(alive->body).result, 0);

  // A leave is answered and told to the others with the new run state.
  ASSERT_TRUE(guest->Send(579, WithIdentity("guest")));
  auto left = guest->Expect(580);
  ASSERT_TRUE(left);
  EXPECT_TRUE(left->body.empty());
  for (WireClient* other : {host.get(), third.get()}) {
    auto push = other->Expect(581);
    ASSERT_TRUE(push);
    BodyReader reader(reinterpret_cast<const uint8_t*>(push->body.data()),
                      push->body.size());
    conf::ConfAttendeeBase who;
    reader.Record(&who);
    conf::ConfRunState run_state;
    reader.Record(&run_state);
    EXPECT_EQ(who.account(), "guest");
    EXPECT_EQ(run_state.attendee_count(), 2u);
  }
  EXPECT_TRUE(guest->Silent(581));

  // A connection that drops leaves the room the same way.
  third->Disconnect();
  auto dropped = host->Expect(581);
  ASSERT_TRUE(dropped);
  BodyReader reader(reinterpret_cast<const uint8_t*>(dropped->body.data()),
                    dropped->body.size());
  conf::ConfAttendeeBase who;
  reader.Record(&who);
  EXPECT_EQ(who.account(), "third");
  EXPECT_EQ(server_->Accounts(), std::vector<std::string>{"host"});
}

TEST_F(AccessServerTest, ReentryReplacesTheOldConnection) {
  auto host = Entered("host");
  auto guest = Entered("guest");
  ASSERT_TRUE(host->Expect(578));
  auto again = Entered("guest");
  // The old session is closed, the room keeps one guest and nobody hears
  // of a leave or an arrival.
  EXPECT_TRUE(guest->WaitClosed());
  EXPECT_TRUE(host->Silent(581));
  EXPECT_TRUE(host->Silent(578));
  EXPECT_EQ(server_->Accounts(), (std::vector<std::string>{"guest", "host"}));
}

uint32_t FlagsOf(const WireMessage& message, size_t skip_bool_and_result) {
  BodyReader reader(reinterpret_cast<const uint8_t*>(message.body.data()),
                    message.body.size());
  if (skip_bool_and_result) {
    reader.I32();
    reader.Bool();
  }
  conf::ConfAttendeeBase identity;
  reader.Record(&identity);
  return reader.U32();
}

TEST_F(AccessServerTest, SpeechApplyGrantAndRevoke) {
  auto host = Entered("host");
  auto guest = Entered("guest");
  auto third = Entered("third");

  // Applying sets the applying bit; the others see it in push 594.
  ASSERT_TRUE(guest->Send(590, WithIdentity("guest").Bool(true)));
  auto applied = guest->Expect(591);
  ASSERT_TRUE(applied);
  EXPECT_EQ(ParseEntryAnswer(applied->body).result, 0);
  EXPECT_EQ(FlagsOf(*applied, true), 0x1u);
  auto seen = host->Expect(594);
  ASSERT_TRUE(seen);
  EXPECT_EQ(FlagsOf(*seen, false), 0x1u);
  EXPECT_TRUE(third->Expect(594));
  EXPECT_TRUE(guest->Silent(594));
  // Applying again is refused.
  ASSERT_TRUE(guest->Send(590, WithIdentity("guest").Bool(true)));
  auto twice = guest->Expect(591);
  ASSERT_TRUE(twice);
  EXPECT_EQ(ParseEntryAnswer(twice->body).result, -2022);

  // An ordinary attendee may not grant.
  BodyWriter by_third = WithIdentity("third");
  by_third.Record(MakeAttendee("guest", 1001).base()).Bool(true);
  ASSERT_TRUE(third->Send(592, by_third));
  auto no_right = third->Expect(593);
  ASSERT_TRUE(no_right);
  EXPECT_EQ(ParseEntryAnswer(no_right->body).result, -2027);

  // The host grants: answer to the host, push 594 to everybody else.
  BodyWriter grant = WithIdentity("host");
  grant.Record(MakeAttendee("guest", 1001).base()).Bool(true);
  ASSERT_TRUE(host->Send(592, grant));
  auto granted = host->Expect(593);
  ASSERT_TRUE(granted);
  EXPECT_EQ(ParseEntryAnswer(granted->body).result, 0);
  EXPECT_EQ(FlagsOf(*granted, true), 0x2u);
  for (WireClient* other : {guest.get(), third.get()}) {
    auto push = other->Expect(594);
    ASSERT_TRUE(push);
    EXPECT_EQ(FlagsOf(*push, false), 0x2u);
  }
  EXPECT_EQ(server_->FindAttendee("guest")->flags(), 0x2u);

  // Granting again, and naming somebody who is not there, are refused.
  ASSERT_TRUE(host->Send(592, grant));
  auto again = host->Expect(593);
  ASSERT_TRUE(again);
  EXPECT_EQ(ParseEntryAnswer(again->body).result, -2022);
  BodyWriter nobody = WithIdentity("host");
  nobody.Record(MakeAttendee("nobody", 1001).base()).Bool(true);
  ASSERT_TRUE(host->Send(592, nobody));
  auto missing = host->Expect(593);
  ASSERT_TRUE(missing);
  EXPECT_EQ(ParseEntryAnswer(missing->body).result, -2020);

  // Revoking clears both bits.
  BodyWriter revoke = WithIdentity("host");
  revoke.Record(MakeAttendee("guest", 1001).base()).Bool(false);
  ASSERT_TRUE(host->Send(592, revoke));
  auto revoked = host->Expect(593);
  ASSERT_TRUE(revoked);
  EXPECT_EQ(FlagsOf(*revoked, true), 0u);
}

TEST_F(AccessServerTest, FreeSpeechGrantsOnApplying) {
  RoomDescription room = SecretRoom();
  room.free_speech = true;
  server_.reset();
  StartWith(room);
  auto guest = Entered("guest");
  ASSERT_TRUE(guest->Send(590, WithIdentity("guest").Bool(true)));
  auto applied = guest->Expect(591);
  ASSERT_TRUE(applied);
  EXPECT_EQ(FlagsOf(*applied, true), 0x2u);
}

// Prohibiting speech (attribute 5) withdraws the speech and applications
// of the unprivileged and refuses their applications until it is allowed
// again; the privileged keep speaking and may still apply.
TEST_F(AccessServerTest, ProhibitedSpeechEndsTheUnprivilegedSpeech) {
  auto host = Entered("host");
  auto guest = Entered("guest");
  auto third = Entered("third");
  // The host speaks, guest applies, third is granted.
  ASSERT_TRUE(host->Send(590, WithIdentity("host").Bool(true)));
  ASSERT_TRUE(host->Expect(591));
  ASSERT_TRUE(guest->Send(590, WithIdentity("guest").Bool(true)));
  ASSERT_TRUE(guest->Expect(591));
  BodyWriter grant = WithIdentity("host");
  grant.Record(MakeAttendee("third", 1001).base()).Bool(true);
  ASSERT_TRUE(host->Send(592, grant));
  ASSERT_TRUE(host->Expect(593));
  EXPECT_EQ(0x2u, server_->FindAttendee("host")->flags());
  EXPECT_EQ(0x1u, server_->FindAttendee("guest")->flags());
  EXPECT_EQ(0x2u, server_->FindAttendee("third")->flags());

  auto apply_result = [&](const std::string& account, WireClient* client) {
    EXPECT_TRUE(client->Send(590, WithIdentity(account).Bool(true)));
    const std::optional<WireMessage> answer = client->Expect(591);
    return answer ? ParseEntryAnswer(answer->body).result : 1;
  };
  BodyWriter prohibit = WithIdentity("host");
  prohibit.I32(5).I32(1);
  ASSERT_TRUE(host->Send(646, prohibit));
  ASSERT_TRUE(host->Expect(647));
  const conf::ConfRunState run_state = server_->RunState();
  EXPECT_NE(0u, run_state.mode_flags() & 0x20);
  EXPECT_EQ("host", run_state.disable_microphone_oper());
  EXPECT_EQ(0x2u, server_->FindAttendee("host")->flags());
  for (const char* account : {"guest", "third"}) {
    SCOPED_TRACE(account);
    EXPECT_EQ(0u, server_->FindAttendee(account)->flags());
  }
  // Each withdrawal reaches the room, the withdrawn included (after the
  // pushes of the applications and the grant, whose flags are not 0).
  for (WireClient* client : {host.get(), guest.get(), third.get()}) {
    int withdrawals = 0;
    for (int i = 0; i < 5 && withdrawals < 2; ++i) {
      const std::optional<WireMessage> push = client->Expect(594);
      ASSERT_TRUE(push);
      withdrawals += FlagsOf(*push, false) == 0 ? 1 : 0;
    }
    EXPECT_EQ(2, withdrawals);
  }
  EXPECT_EQ(common::ROOM_STATE, apply_result("guest", guest.get()));
  EXPECT_EQ(0u, server_->FindAttendee("guest")->flags());

  BodyWriter allow = WithIdentity("host");
  allow.I32(5).I32(0);
  ASSERT_TRUE(host->Send(646, allow));
  ASSERT_TRUE(host->Expect(647));
  EXPECT_EQ(0, apply_result("guest", guest.get()));
  EXPECT_EQ(0x1u, server_->FindAttendee("guest")->flags());
}

TEST_F(AccessServerTest, TextRelayAndVoiceSpeakers) {
  auto host = Entered("host");
  auto guest = Entered("guest");

  conf::ConfTextMessage text;
  text.set_sender("host");
  text.add_message_list()->set_content("hello");
  BodyWriter to_all = WithIdentity("host");
  to_all.Record(text);
  ASSERT_TRUE(host->Send(644, to_all));
  for (WireClient* client : {host.get(), guest.get()}) {
    auto push = client->Expect(645);
    ASSERT_TRUE(push);
    BodyReader reader(reinterpret_cast<const uint8_t*>(push->body.data()),
                      push->body.size());
    conf::ConfAttendeeBase sender;
    reader.Record(&sender);
    conf::ConfTextMessage received;
    reader.Record(&received);
    EXPECT_EQ(sender.account(), "host");
    EXPECT_EQ(received.message_list(0).content(), "hello");
  }

  // A relay block reaches its one target unchanged; one to all reaches the
  // others.
  const std::string block(5000, '\x5a');
  BodyWriter to_one = WithIdentity("host");
  to_one.Record(MakeAttendee("guest", 1001).base()).Bytes(block);
  ASSERT_TRUE(host->Send(819, to_one));
  auto relayed = guest->Expect(820);
  ASSERT_TRUE(relayed);
  BodyReader reader(reinterpret_cast<const uint8_t*>(relayed->body.data()),
                    relayed->body.size());
  conf::ConfAttendeeBase a;
  conf::ConfAttendeeBase b;
  reader.Record(&a);
  reader.Record(&b);
  EXPECT_EQ(a.account(), "host");
  EXPECT_EQ(b.account(), "guest");
  EXPECT_EQ(reader.Bytes(), block);
  BodyWriter to_others = WithIdentity("guest");
  to_others.Bytes("xyz");
  ASSERT_TRUE(guest->Send(821, to_others));
  EXPECT_TRUE(host->Expect(822));
  EXPECT_TRUE(guest->Silent(822));

  // Voice on: the speaker gets a stream id, the others hear of it, and a
  // later arrival finds the speaker in its entry answer.
  ASSERT_TRUE(guest->Send(826, WithIdentity("guest").Bool(true)));
  auto voice = guest->Expect(827);
  ASSERT_TRUE(voice);
  BodyReader voice_reader(reinterpret_cast<const uint8_t*>(voice->body.data()),
                          voice->body.size());
  EXPECT_EQ(voice_reader.I32(), 0);
  EXPECT_TRUE(voice_reader.Bool());
  conf::ConfVoiceSpeaker speaker;
  voice_reader.Record(&speaker);
  EXPECT_EQ(speaker.account(), "guest");
  EXPECT_NE(speaker.stream_id(), 0u);
  EXPECT_TRUE(host->Expect(828));
  EntryAnswer late;
  auto third = Entered("third", &late);
  ASSERT_EQ(late.speakers.size(), 1u);
  EXPECT_EQ(late.speakers[0].stream_id(), speaker.stream_id());
}

TEST_F(AccessServerTest, TriggeredPushes) {
  auto host = Entered("host");
  // An attendee without a connection arrives.
  ASSERT_TRUE(server_->AddAttendee(MakeAttendee("phantom", 1001)));
  EXPECT_FALSE(server_->AddAttendee(MakeAttendee("phantom", 1001)));
  EXPECT_TRUE(host->Expect(578));
  // Its right changes.
  ASSERT_TRUE(server_->SetAttendeeFlags("phantom", 0x2));
  auto right = host->Expect(594);
  ASSERT_TRUE(right);
  EXPECT_EQ(FlagsOf(*right, false), 0x2u);
  EXPECT_FALSE(server_->SetAttendeeFlags("nobody", 0x2));
  // Any push a test builds.
  BodyWriter notice;
  notice.Str("a").Str("b").I32(1).I32(2);
  ASSERT_TRUE(server_->Push("host", 773, notice));
  auto pushed = host->Expect(773);
  ASSERT_TRUE(pushed);
  EXPECT_EQ(pushed->body, notice.body());
  // It leaves.
  ASSERT_TRUE(server_->RemoveAttendee("phantom"));
  EXPECT_TRUE(host->Expect(581));
  // The room ends: push 586 with the room id, then the server hangs up.
  ASSERT_TRUE(server_->EndRoom());
  auto ended = host->Expect(586);
  ASSERT_TRUE(ended);
  BodyReader reader(reinterpret_cast<const uint8_t*>(ended->body.data()),
                    ended->body.size());
  EXPECT_EQ(reader.U32(), 1001u);
  EXPECT_TRUE(host->WaitClosed());
  EXPECT_TRUE(server_->Accounts().empty());
  // A test's end leaves the room open to entries.
  Entered("host");
}

// A role and the video devices changed by the test reach the others as the
// attendee's own request would, and the attendee itself only when asked.
TEST_F(AccessServerTest, TriggeredRoleAndVideoDevicePushes) {
  auto host = Entered("host");
  auto guest = Entered("guest");
  std::vector<conf::VideoDeviceState> devices(2);
  devices[0].set_device_id(5);
  devices[1].set_device_id(0x20001);
  ASSERT_TRUE(server_->SetAttendeeVideoDevices("guest", devices, 0x20001));
  auto list = host->Expect(612);
  ASSERT_TRUE(list);
  BodyReader reader(reinterpret_cast<const uint8_t*>(list->body.data()),
                    list->body.size());
  conf::ConfAttendeeBase identity;
  reader.Record(&identity);
  EXPECT_EQ(identity.account(), "guest");
  ASSERT_EQ(reader.I32(), 2);
  for (const conf::VideoDeviceState& expected : devices) {
    conf::VideoDeviceState device;
    reader.Record(&device);
    EXPECT_EQ(device.device_id(), expected.device_id());
  }
  EXPECT_EQ(reader.U32(), 0x20001u);
  EXPECT_TRUE(guest->Silent(612));
  ASSERT_TRUE(server_->SetAttendeeMainVideo("guest", 5, true));
  auto main = host->Expect(603);
  ASSERT_TRUE(main);
  BodyReader main_reader(reinterpret_cast<const uint8_t*>(main->body.data()),
                         main->body.size());
  main_reader.Record(&identity);
  EXPECT_EQ(main_reader.U32(), 5u);
  EXPECT_TRUE(guest->Expect(603));
  const std::optional<conf::ConfAttendee> record =
      server_->FindAttendee("guest");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->video_devices_size(), 2);
  EXPECT_EQ(record->main_video_device(), 5u);
  // The role goes to everybody, the attendee included.
  ASSERT_TRUE(server_->SetAttendeeRole("guest", 2));
  auto role = host->Expect(635);
  ASSERT_TRUE(role);
  BodyReader role_reader(reinterpret_cast<const uint8_t*>(role->body.data()),
                         role->body.size());
  role_reader.Record(&identity);
  role_reader.U32();
  EXPECT_EQ(role_reader.Byte(), 2);
  EXPECT_TRUE(guest->Expect(635));
  EXPECT_EQ(server_->FindAttendee("guest")->role(), 2u);
  EXPECT_FALSE(server_->SetAttendeeRole("nobody", 2));
  EXPECT_FALSE(server_->SetAttendeeMainVideo("nobody", 5));
  EXPECT_FALSE(server_->SetAttendeeVideoDevices("nobody", devices, 5));
}

struct MalformedCase {
  const char* name;
  uint16_t command;
  std::function<std::string()> body;
};

TEST_F(AccessServerTest, MalformedRequestsAreDroppedAndTheSessionGoesOn) {
  const MalformedCase kCases[] = {
      {"empty entry", 576, [] { return std::string(); }},
      {"entry cut in the record", 576,
       [] {
         BodyWriter body;
         body.I32(0).I32(-1).I32(12).U32(40).Raw("abc");
         return body.body();
       }},
      {"record length beyond the body", 576,
       [] {
         BodyWriter body;
         body.I32(0).I32(-1).I32(12).U32(0xFFFFFFF0u);
         return body.body();
       }},
      {"record that does not parse", 576,
       [] {
         BodyWriter body;
         body.I32(0).I32(-1).I32(12).Bytes("\xff\xff\xff").I32(16);
         return body.body();
       }},
      {"proof length beyond the body", 576,
       [] {
         BodyWriter body;
         body.I32(0)
             .I32(-1)
             .I32(12)
             .Record(MakeAttendee("x", 1001))
             .I32(1 << 30);
         return body.body();
       }},
  };
  WireClient client;
  ASSERT_TRUE(client.Connect(server_->access_port()));
  for (const MalformedCase& c : kCases) {
    SCOPED_TRACE(c.name);
    BodyWriter body;
    body.Raw(c.body());
    const size_t before = server_->events().Count(
        [](const ServerEvent& e) { return e.type == ServerEvent::kMalformed; });
    ASSERT_TRUE(client.Send(c.command, body));
    EXPECT_TRUE(server_->events().WaitFor(
        [](const ServerEvent& e) { return e.type == ServerEvent::kMalformed; },
        before + 1, base::TimeDelta::FromSeconds(10)));
  }
  // A request before any entry is answered -2008; then the same session
  // enters normally.
  ASSERT_TRUE(client.Send(590, WithIdentity("guest").Bool(true)));
  auto early = client.Expect(591);
  ASSERT_TRUE(early);
  EXPECT_EQ(ParseEntryAnswer(early->body).result, -2008);
  EXPECT_TRUE(client.Silent(577));
  EXPECT_EQ(EnterRoom(&client, room_, "guest").result, 0);
  // Cut requests of an entered attendee are dropped too.
  BodyWriter cut;
  cut.U32(3);
  ASSERT_TRUE(client.Send(592, cut));
  ASSERT_TRUE(client.Send(582, BodyWriter()));
  EXPECT_TRUE(client.Expect(583));
  EXPECT_TRUE(client.Silent(593));
}

TEST_F(AccessServerTest, BrokenFramesCloseOnlyTheirConnection) {
  auto host = Entered("host");
  WireClient bad;
  ASSERT_TRUE(bad.Connect(server_->access_port()));
  // A header whose checksum is wrong.
  ASSERT_TRUE(
      bad.SendRaw(std::string("\x02\x40\x00\x04\x01\x0c\x00\x00"
                              "abcd",
                              12)));
  EXPECT_TRUE(bad.WaitClosed());
  // The server goes on.
  auto guest = Entered("guest");
  EXPECT_TRUE(host->Expect(578));
}

}  // namespace
}  // namespace testserver

namespace testserver {
namespace {

struct RightCase {
  const char* name;
  uint16_t apply;
  uint16_t grant;
  uint32_t applying;
  uint32_t granted;
};

TEST_F(AccessServerTest, RightsAreAppliedForGrantedAndRevoked) {
  const RightCase kCases[] = {
      {"data operation", 616, 618, 0x4, 0x8},
      {"sync right", 621, 623, 0x10, 0x20},
      {"keynote speaker", 810, 812, 0x80000, 0x100000},
  };
  auto host = Entered("host");
  auto guest = Entered("guest");
  for (const RightCase& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(guest->Send(c.apply, WithIdentity("guest").Bool(true)));
    auto applied = guest->Expect(static_cast<uint16_t>(c.apply + 1));
    ASSERT_TRUE(applied);
    EXPECT_EQ(ParseEntryAnswer(applied->body).result, 0);
    EXPECT_EQ(FlagsOf(*applied, true), c.applying);
    auto seen = host->Expect(static_cast<uint16_t>(c.grant + 2));
    ASSERT_TRUE(seen);
    EXPECT_EQ(FlagsOf(*seen, false), c.applying);

    BodyWriter grant = WithIdentity("host");
    grant.Record(MakeAttendee("guest", 1001).base()).Bool(true);
    ASSERT_TRUE(host->Send(c.grant, grant));
    auto granted = host->Expect(static_cast<uint16_t>(c.grant + 1));
    ASSERT_TRUE(granted);
    EXPECT_EQ(ParseEntryAnswer(granted->body).result, 0);
    EXPECT_EQ(FlagsOf(*granted, true), c.granted);
    auto told = guest->Expect(static_cast<uint16_t>(c.grant + 2));
    ASSERT_TRUE(told);
    EXPECT_EQ(FlagsOf(*told, false), c.granted);

    // What the right means for the room shows in a newcomer's entry answer.
    EntryAnswer late;
    auto third = Entered("third", &late);
    if (c.granted == 0x20) {
      EXPECT_TRUE(late.sync_state.syncing());
      EXPECT_EQ(late.sync_state.syncer(), "guest");
    }
    if (c.granted == 0x100000) {
      EXPECT_NE(late.run_state.mode_flags() & 0x4000, 0u);
      EXPECT_EQ(late.run_state.keynote_speaker_model_oper(), "guest");
    }
    third.reset();
    EXPECT_TRUE(host->Expect(581));
    EXPECT_TRUE(guest->Expect(581));

    BodyWriter revoke = WithIdentity("host");
    revoke.Record(MakeAttendee("guest", 1001).base()).Bool(false);
    ASSERT_TRUE(host->Send(c.grant, revoke));
    auto revoked = host->Expect(static_cast<uint16_t>(c.grant + 1));
    ASSERT_TRUE(revoked);
    EXPECT_EQ(FlagsOf(*revoked, true), 0u);
    EXPECT_TRUE(guest->Expect(static_cast<uint16_t>(c.grant + 2)));
  }
  // Nothing of the rights is left in the room.
  EntryAnswer last;
  auto fourth = Entered("fourth", &last);
  EXPECT_FALSE(last.sync_state.syncing());
  EXPECT_EQ(last.run_state.mode_flags() & 0x4000, 0u);
}

TEST_F(AccessServerTest, OneScreenShareAtATime) {
  auto host = Entered("host");
  auto guest = Entered("guest");
  ASSERT_TRUE(guest->Send(652, WithIdentity("guest").Bool(true)));
  auto started = guest->Expect(653);
  ASSERT_TRUE(started);
  BodyReader reader(reinterpret_cast<const uint8_t*>(started->body.data()),
                    started->body.size());
  EXPECT_EQ(reader.I32(), 0);
  EXPECT_TRUE(reader.Bool());
  conf::ConfAttendeeBase identity;
  reader.Record(&identity);
  EXPECT_EQ(reader.U32(), 0x800u);
  conf::ConfScreenSharer sharer;
  reader.Record(&sharer);
  conf::ConfRunState run_state;
  reader.Record(&run_state);
  EXPECT_TRUE(reader.empty());
  EXPECT_EQ(sharer.account(), "guest");
  EXPECT_NE(sharer.stream_id(), 0u);
  EXPECT_NE(run_state.mode_flags() & 0x10000, 0u);
  EXPECT_EQ(run_state.screen_share_oper(), "guest");
  EXPECT_TRUE(host->Expect(654));

  ASSERT_TRUE(host->Send(652, WithIdentity("host").Bool(true)));
  auto busy = host->Expect(653);
  ASSERT_TRUE(busy);
  EXPECT_EQ(ParseEntryAnswer(busy->body).result, -2032);
  EntryAnswer late;
  auto third = Entered("third", &late);
  ASSERT_EQ(late.sharers, 1);
  EXPECT_EQ(late.screen_sharers[0].stream_id(), sharer.stream_id());

  // The sharer leaves: the share ends with it.
  guest->Disconnect();
  EXPECT_TRUE(host->Expect(581));
  ASSERT_TRUE(host->Send(652, WithIdentity("host").Bool(true)));
  auto free = host->Expect(653);
  ASSERT_TRUE(free);
  EXPECT_EQ(ParseEntryAnswer(free->body).result, 0);
}

TEST_F(AccessServerTest, LockingTheRoomHoldsNewcomersUntilUnlocked) {
  auto host = Entered("host");
  auto guest = Entered("guest");
  BodyWriter by_guest = WithIdentity("guest");
  by_guest.I32(0).I32(1).StrList({});
  ASSERT_TRUE(guest->Send(646, by_guest));
  auto refused = guest->Expect(647);
  ASSERT_TRUE(refused);
  EXPECT_EQ(ParseEntryAnswer(refused->body).result, -2027);

  BodyWriter lock = WithIdentity("host");
  lock.I32(0).I32(1).StrList({});
  ASSERT_TRUE(host->Send(646, lock));
  auto locked = host->Expect(647);
  ASSERT_TRUE(locked);
  BodyReader reader(reinterpret_cast<const uint8_t*>(locked->body.data()),
                    locked->body.size());
  EXPECT_EQ(reader.I32(), 0);
  EXPECT_EQ(reader.I32(), 0);
  EXPECT_EQ(reader.I32(), 1);
  conf::ConfRunState run_state;
  reader.Record(&run_state);
  EXPECT_NE(run_state.mode_flags() & 0x2, 0u);
  EXPECT_EQ(run_state.lock_oper(), "host");
  EXPECT_EQ(reader.I32(), 0);  // nobody waits yet
  EXPECT_TRUE(guest->Expect(648));

  WireClient late;
  ASSERT_TRUE(late.Connect(server_->access_port()));
  EXPECT_EQ(EnterRoom(&late, room_, "late").result, -2043);
  EXPECT_TRUE(host->Expect(815));

  BodyWriter unlock = WithIdentity("host");
  unlock.I32(0).I32(0);
  ASSERT_TRUE(host->Send(646, unlock));
  auto unlocked = host->Expect(647);
  ASSERT_TRUE(unlocked);
  EXPECT_EQ(ParseEntryAnswer(unlocked->body).result, 0);
  auto admitted = late.Expect(577);
  ASSERT_TRUE(admitted);
  EXPECT_EQ(ParseEntryAnswer(admitted->body).result, 0);
  EXPECT_TRUE(host->Expect(578));
}

// The privileged attendees hear of every start and end of a wait (773:
// account, name, left flag, value), the others of none; the names are
// those the waiting list gives.
TEST_F(AccessServerTest, PrivilegedAttendeesHearOfWaitingAttendees) {
  auto host = Entered("host");
  auto guest = Entered("guest");
  EXPECT_TRUE(host->Expect(578));
  BodyWriter lock = WithIdentity("host");
  lock.I32(0).I32(1).StrList({});
  ASSERT_TRUE(host->Send(646, lock));
  ASSERT_TRUE(host->Expect(647));
  struct Notice {
    std::string account;
    std::string name;
    int32_t left;
    int32_t value;
  };
  const auto next_notice = [&host]() -> std::optional<Notice> {
    auto message = host->Expect(773);
    if (!message)
      return std::nullopt;
    BodyReader reader(reinterpret_cast<const uint8_t*>(message->body.data()),
                      message->body.size());
    Notice notice;
    notice.account = reader.Str();
    notice.name = reader.Str();
    notice.left = reader.I32();
    notice.value = reader.I32();
    return notice;
  };
  WireClient first;
  WireClient second;
  WireClient third;
  struct Arrival {
    WireClient* client;
    const char* account;
  } const kArrivals[] = {
      {&first, "first"}, {&second, "second"}, {&third, "third"}};
  std::vector<std::string> names;
  for (const Arrival& a : kArrivals) {
    SCOPED_TRACE(a.account);
    ASSERT_TRUE(a.client->Connect(server_->access_port()));
    EXPECT_EQ(EnterRoom(a.client, room_, a.account).result, -2043);
    std::optional<Notice> notice = next_notice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(a.account, notice->account);
    EXPECT_EQ(0, notice->left);
    EXPECT_EQ(0, notice->value);
    names.push_back(notice->name);
  }
  // The names are the waiting list's.
  ASSERT_TRUE(host->Send(829, WithIdentity("host")));
  auto list = host->Expect(830);
  ASSERT_TRUE(list);
  BodyReader reader(reinterpret_cast<const uint8_t*>(list->body.data()),
                    list->body.size());
  EXPECT_EQ(reader.I32(), 0);
  ASSERT_EQ(reader.I32(), 3);
  for (const std::string& name : names) {
    conf::ConfWaitEntryAttendee entry;
    reader.Record(&entry);
    EXPECT_EQ(name, entry.name());
  }
  // Admitted, refused, gone: each ends the wait.
  ASSERT_TRUE(server_->Admit("first"));
  ASSERT_TRUE(server_->Refuse("second", -2044));
  third.Disconnect();
  for (const char* account : {"first", "second", "third"}) {
    SCOPED_TRACE(account);
    std::optional<Notice> notice = next_notice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(account, notice->account);
    EXPECT_EQ(1, notice->left);
  }
  EXPECT_TRUE(server_->WaitingAccounts().empty());
  // The ordinary attendee heard of none: its keep-alive answer comes after
  // anything the server sent it meanwhile.
  ASSERT_TRUE(guest->Send(582, BodyWriter()));
  ASSERT_TRUE(guest->Expect(583));
  EXPECT_TRUE(guest->Silent(773, base::TimeDelta()));
}

// 774 decides for a waiting account: only the privileged decide, an
// account that does not wait changes nothing, and the decision reaches the
// waiting client as its entry answer.
TEST_F(AccessServerTest, TheHostAdmitsOrRefusesWaitingAttendees) {
  auto host = Entered("host");
  auto guest = Entered("guest");
  EXPECT_TRUE(host->Expect(578));
  BodyWriter lock = WithIdentity("host");
  lock.I32(0).I32(1).StrList({});
  ASSERT_TRUE(host->Send(646, lock));
  ASSERT_TRUE(host->Expect(647));

  WireClient first;
  WireClient second;
  for (auto [client, account] :
       {std::pair<WireClient*, const char*>{&first, "first"},
        {&second, "second"}}) {
    ASSERT_TRUE(client->Connect(server_->access_port()));
    EXPECT_EQ(EnterRoom(client, room_, account).result, -2043) << account;
    EXPECT_TRUE(host->Expect(815)) << account;
  }
  const auto decide = [this](WireClient* by, const std::string& by_account,
                             const std::string& account, bool admit) {
    BodyWriter body = WithIdentity(by_account);
    body.Str(account).Bool(admit);
    return by->Send(774, body);
  };
  struct Case {
    const char* name;
    WireClient* by;
    const char* by_account;
    const char* account;
    bool admit;
    std::vector<std::string> waiting_after;
  } const kCases[] = {
      {"without the privilege",
       guest.get(),
       "guest",
       "first",
       true,
       {"first", "second"}},
      {"nobody by that name waits",
       host.get(),
       "host",
       "nobody",
       true,
       {"first", "second"}},
      {"admitted", host.get(), "host", "first", true, {"second"}},
      {"refused", host.get(), "host", "second", false, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(decide(c.by, c.by_account, c.account, c.admit));
    // A keep-alive answered after the request shows it was handled.
    ASSERT_TRUE(c.by->Send(582, BodyWriter()));
    ASSERT_TRUE(c.by->Expect(583));
    EXPECT_EQ(server_->WaitingAccounts(), c.waiting_after);
  }
  auto admitted = first.Expect(577);
  ASSERT_TRUE(admitted);
  EXPECT_EQ(ParseEntryAnswer(admitted->body).result, 0);
  auto arrived = host->Expect(578);
  ASSERT_TRUE(arrived);
  BodyReader reader(reinterpret_cast<const uint8_t*>(arrived->body.data()),
                    arrived->body.size());
  conf::ConfAttendee record;
  reader.Record(&record);
  EXPECT_EQ(record.base().account(), "first");
  auto refused = second.Expect(577);
  ASSERT_TRUE(refused);
  EXPECT_EQ(ParseEntryAnswer(refused->body).result, -2044);
  EXPECT_EQ(server_->Accounts(),
            (std::vector<std::string>{"first", "guest", "host"}));
}

TEST_F(AccessServerTest, RoomOperationsMuteAndNicknames) {
  auto host = Entered("host");
  auto guest = Entered("guest");
  auto third = Entered("third");

  // Muting another attendee takes the privilege; muting oneself does not.
  BodyWriter mute_host = WithIdentity("guest");
  mute_host.Str("host").Bool(true).Bool(true);
  ASSERT_TRUE(guest->Send(708, mute_host));
  auto no_right = guest->Expect(709);
  ASSERT_TRUE(no_right);
  EXPECT_EQ(ParseEntryAnswer(no_right->body).result, -2027);
  BodyWriter mute_guest = WithIdentity("host");
  mute_guest.Str("guest").Bool(true).Bool(true);
  ASSERT_TRUE(host->Send(708, mute_guest));
  auto muted = host->Expect(709);
  ASSERT_TRUE(muted);
  EXPECT_EQ(ParseEntryAnswer(muted->body).result, 0);
  EXPECT_TRUE(guest->Expect(710));
  EXPECT_EQ(server_->FindAttendee("guest")->flags() & 0x20000, 0x20000u);

  BodyWriter rename = WithIdentity("guest");
  rename.Str("Guest Star");
  ASSERT_TRUE(guest->Send(639, rename));
  auto renamed = guest->Expect(640);
  ASSERT_TRUE(renamed);
  EXPECT_EQ(ParseEntryAnswer(renamed->body).result, 0);
  auto heard = host->Expect(641);
  ASSERT_TRUE(heard);
  BodyReader name_reader(reinterpret_cast<const uint8_t*>(heard->body.data()),
                         heard->body.size());
  conf::ConfAttendeeBase who;
  name_reader.Record(&who);
  EXPECT_EQ(name_reader.Str(), "Guest Star");

  // The host puts the guest out: the guest is told and hung up on, the
  // others see it leave.
  BodyWriter kick = WithIdentity("host");
  kick.Record(MakeAttendee("guest", 1001).base()).I32(0);
  ASSERT_TRUE(host->Send(636, kick));
  auto done = host->Expect(637);
  ASSERT_TRUE(done);
  EXPECT_EQ(ParseEntryAnswer(done->body).result, 0);
  auto told = guest->Expect(638);
  ASSERT_TRUE(told);
  EXPECT_TRUE(guest->WaitClosed());
  EXPECT_TRUE(third->Expect(581));
  // Clearance empties the room but for the host.
  BodyWriter clear = WithIdentity("host");
  clear.U32(0).I32(3);
  ASSERT_TRUE(host->Send(636, clear));
  EXPECT_TRUE(third->Expect(638));
  EXPECT_TRUE(third->WaitClosed());
  EXPECT_EQ(server_->Accounts(), std::vector<std::string>{"host"});
  // Ending the room tells everybody and hangs up; the room is gone for
  // those who come later.
  BodyWriter end = WithIdentity("host");
  end.U32(0).I32(2);
  ASSERT_TRUE(host->Send(636, end));
  auto ended = host->Expect(637);
  ASSERT_TRUE(ended);
  EXPECT_EQ(ParseEntryAnswer(ended->body).result, 0);
  EXPECT_TRUE(host->Expect(586));
  EXPECT_TRUE(host->WaitClosed());
  EXPECT_TRUE(server_->Accounts().empty());
  WireClient late;
  ASSERT_TRUE(late.Connect(server_->access_port()));
  EXPECT_EQ(EnterRoom(&late, room_, "host").result, -2013);
  EXPECT_TRUE(server_->Accounts().empty());
}

}  // namespace
}  // namespace testserver

namespace testserver {
namespace {

TEST_F(AccessServerTest, ServerConnectionsLogInWithTheKeepaliveProtocol) {
  WireClient client;
  ASSERT_TRUE(client.Connect(server_->access_port()));
  common::KeepaliveLoginRequest request;
  request.peer_id = 23;
  request.local_id = 21;
  const std::vector<uint8_t> bytes =
      common::EncodeKeepaliveLoginRequest(request);
  BodyWriter login;
  login.Raw(bytes.data(), bytes.size());
  // A body one byte short (no login text) is dropped.
  BodyWriter cut;
  cut.Raw(bytes.data(), bytes.size() - 1);
  ASSERT_TRUE(client.Send(1, cut));
  EXPECT_TRUE(client.Silent(2));
  ASSERT_TRUE(client.Send(1, login));
  auto answer = client.Expect(2);
  ASSERT_TRUE(answer);
  EXPECT_EQ(common::ParseKeepaliveLoginAnswer(
                reinterpret_cast<const uint8_t*>(answer->body.data()),
                answer->body.size()),
            0);
  // Keep-alives are taken without an answer.
  ASSERT_TRUE(client.Send(0, BodyWriter()));
  EXPECT_TRUE(client.Silent(0));
  EXPECT_EQ(server_->events().Count([](const ServerEvent& e) {
    return e.type == ServerEvent::kMalformed && e.command == 1;
  }),
            1u);
}

}  // namespace
}  // namespace testserver

namespace testserver {
namespace {

TEST_F(AccessServerTest, CompressedEntryAndLargeRelaysInPieces) {
  auto host = Entered("host");
  // The client compresses its entry request.
  WireClient guest;
  ASSERT_TRUE(guest.Connect(server_->access_port()));
  ASSERT_TRUE(guest.SendCompressed(
      576, EntryRequest(MakeAttendee("guest", 1001), room_.token,
                        PasswordDigest(room_.password))));
  auto entered = guest.Expect(577);
  ASSERT_TRUE(entered);
  EXPECT_EQ(ParseEntryAnswer(entered->body).result, 0);
  // A block larger than one piece travels both ways in pieces.
  std::string block(200000, '\0');
  for (size_t i = 0; i < block.size(); ++i)
    block[i] = static_cast<char>(i * 7);
  BodyWriter relay;
  relay.Record(MakeAttendee("guest", 1001).base()).Bytes(block);
  ASSERT_TRUE(guest.Send(821, relay));
  auto received = host->Expect(822);
  ASSERT_TRUE(received);
  BodyReader reader(reinterpret_cast<const uint8_t*>(received->body.data()),
                    received->body.size());
  conf::ConfAttendeeBase sender;
  reader.Record(&sender);
  EXPECT_EQ(sender.account(), "guest");
  EXPECT_EQ(reader.Bytes(), block);
}

}  // namespace
}  // namespace testserver

namespace testserver {
namespace {

TEST_F(AccessServerTest, OwnVideoDevicesAreKeptAndPushed) {
  auto host = Entered("host");
  auto guest = Entered("guest");
  conf::VideoDeviceState camera;
  camera.set_device_id(1);
  camera.set_name("camera");
  conf::VideoDeviceState capture;
  capture.set_device_id(2);
  capture.set_name("capture");
  BodyWriter list = WithIdentity("guest");
  list.I32(2).Record(camera).Record(capture).U32(2);
  ASSERT_TRUE(guest->Send(610, list));
  auto answer = guest->Expect(611);
  ASSERT_TRUE(answer);
  EXPECT_EQ(ParseEntryAnswer(answer->body).result, 0);
  auto push = host->Expect(612);
  ASSERT_TRUE(push);
  BodyReader reader(reinterpret_cast<const uint8_t*>(push->body.data()),
                    push->body.size());
  conf::ConfAttendeeBase who;
  reader.Record(&who);
  EXPECT_EQ(who.account(), "guest");
  EXPECT_EQ(reader.I32(), 2);

  BodyWriter name = WithIdentity("guest");
  name.U32(2).Str("slides");
  ASSERT_TRUE(guest->Send(613, name));
  EXPECT_TRUE(host->Expect(615));
  BodyWriter share = WithIdentity("guest");
  share.Bool(false);
  ASSERT_TRUE(guest->Send(604, share));
  EXPECT_TRUE(host->Expect(606));
  // Flow statistics are taken without an answer.
  conf::ConfFlowStatistics statistics;
  BodyWriter report = WithIdentity("guest");
  report.Record(statistics);
  ASSERT_TRUE(guest->Send(825, report));
  EXPECT_TRUE(guest->Silent(826));

  const auto stored = server_->FindAttendee("guest");
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->video_devices_size(), 2);
  EXPECT_EQ(stored->video_devices(1).showtext(), "slides");
  EXPECT_EQ(stored->main_video_device(), 2u);
  EXPECT_TRUE(stored->video_closed());

  // A list whose count the body cannot hold is dropped.
  BodyWriter bad = WithIdentity("guest");
  bad.I32(1 << 20);
  ASSERT_TRUE(guest->Send(610, bad));
  EXPECT_TRUE(guest->Silent(611));
  EXPECT_EQ(server_->FindAttendee("guest")->video_devices_size(), 2);
}

}  // namespace
}  // namespace testserver

namespace testserver {
namespace {

TEST(AccessServerAddressTest, AnyAddressIsNamedAsLoopback) {
  TestServer server{SecretRoom()};
  ServerOptions options;
  options.address = "0.0.0.0";
  std::string error;
  ASSERT_TRUE(server.Start(options, &error)) << error;
  EXPECT_EQ(server.access_address_list(),
            "[127.0.0.1]:" + std::to_string(server.access_port()));
  WireClient client;
  ASSERT_TRUE(client.Connect(server.access_port()));
  const EntryAnswer answer = EnterRoom(&client, SecretRoom(), "guest");
  ASSERT_EQ(answer.result, 0);
  EXPECT_EQ(answer.access_state.server_state().address(),
            server.access_address_list());
  EXPECT_EQ(answer.access_state.data_servers(0).server_state().address(),
            "[127.0.0.1]:" + std::to_string(server.data_port(0)));
}

}  // namespace
}  // namespace testserver

namespace testserver {
namespace {

uint8_t RoleOf635(const WireMessage& message) {
  BodyReader reader(reinterpret_cast<const uint8_t*>(message.body.data()),
                    message.body.size());
  conf::ConfAttendeeBase who;
  reader.Record(&who);
  reader.U32();
  return reader.Byte();
}

TEST_F(AccessServerTest, TemporaryAdministrators) {
  RoomDescription room = SecretRoom();
  room.admin_code = "let me in";
  server_.reset();
  StartWith(room);
  auto host = Entered("host");
  auto guest = Entered("guest");
  auto third = Entered("third");

  BodyWriter wrong = WithIdentity("guest");
  wrong.Str(PasswordDigest("guess"));
  ASSERT_TRUE(guest->Send(633, wrong));
  auto refused = guest->Expect(634);
  ASSERT_TRUE(refused);
  EXPECT_EQ(ParseEntryAnswer(refused->body).result, -2004);
  BodyWriter right = WithIdentity("guest");
  right.Str(PasswordDigest("let me in"));
  ASSERT_TRUE(guest->Send(633, right));
  auto applied = guest->Expect(634);
  ASSERT_TRUE(applied);
  EXPECT_EQ(ParseEntryAnswer(applied->body).result, 0);
  auto told = host->Expect(635);
  ASSERT_TRUE(told);
  EXPECT_EQ(RoleOf635(*told), 2);
  EXPECT_EQ(server_->FindAttendee("guest")->role(), 2u);

  // The new administrator may grant speech.
  BodyWriter grant = WithIdentity("guest");
  grant.Record(MakeAttendee("third", 1001).base()).Bool(true);
  ASSERT_TRUE(guest->Send(592, grant));
  auto granted = guest->Expect(593);
  ASSERT_TRUE(granted);
  EXPECT_EQ(ParseEntryAnswer(granted->body).result, 0);

  // The host takes the role back.
  BodyWriter revoke = WithIdentity("host");
  revoke.Record(MakeAttendee("guest", 1001).base()).Bool(false);
  ASSERT_TRUE(host->Send(631, revoke));
  auto revoked = host->Expect(632);
  ASSERT_TRUE(revoked);
  EXPECT_EQ(ParseEntryAnswer(revoked->body).result, 0);
  auto back = third->Expect(635);
  ASSERT_TRUE(back);
  // The third attendee first heard of the guest's promotion.
  EXPECT_EQ(RoleOf635(*back), 2);
  auto demoted = third->Expect(635);
  ASSERT_TRUE(demoted);
  EXPECT_EQ(RoleOf635(*demoted), 0);
  EXPECT_EQ(server_->FindAttendee("guest")->role(), 0u);

  // The administrator status: taken once, then refused.
  ASSERT_TRUE(third->Send(629, WithIdentity("third").Bool(true)));
  auto status = third->Expect(630);
  ASSERT_TRUE(status);
  EXPECT_EQ(ParseEntryAnswer(status->body).result, 0);
  EXPECT_EQ(FlagsOf(*status, true) & 0x40, 0x40u);
  ASSERT_TRUE(third->Send(629, WithIdentity("third").Bool(true)));
  auto twice = third->Expect(630);
  ASSERT_TRUE(twice);
  EXPECT_EQ(ParseEntryAnswer(twice->body).result, -2025);
}

}  // namespace
}  // namespace testserver

namespace testserver {
namespace {

// Opening another attendee's video names the stream it is sent on; every
// viewer of one camera is given the same stream, another camera another.
TEST_F(AccessServerTest, EveryViewerOfOneCameraWatchesOneStream) {
  auto host = Entered("host");
  auto guest = Entered("guest");
  auto third = Entered("third");
  // `viewer` opens `account`'s `device`; the stream the answer names, or
  // 0 when it does not come or fails.
  auto open = [this](WireClient* viewer, const std::string& from,
                     const std::string& account, uint32_t device) -> uint32_t {
    BodyWriter body = WithIdentity(from);
    body.Record(MakeAttendee(account, room_.conference_id).base())
        .U32(device)
        .U64(0);
    if (!viewer->Send(595, body))
      return 0;
    auto answer = viewer->Expect(596);
    if (!answer)
      return 0;
    BodyReader reader(reinterpret_cast<const uint8_t*>(answer->body.data()),
                      answer->body.size());
    if (reader.I32() != 0)
      return 0;
    conf::ConfAttendeeBase target;
    reader.Record(&target);
    conf::ConfVideoShower shower;
    reader.Record(&shower);
    EXPECT_EQ(account, shower.account());
    EXPECT_EQ(device, shower.device());
    return shower.stream_id();
  };
  const uint32_t camera = open(host.get(), "host", "guest", 7);
  ASSERT_NE(0u, camera);
  EXPECT_TRUE(guest->Expect(597));
  EXPECT_EQ(camera, open(third.get(), "third", "guest", 7));
  EXPECT_TRUE(guest->Expect(597));
  const uint32_t other_device = open(third.get(), "third", "guest", 8);
  const uint32_t other_account = open(host.get(), "host", "third", 7);
  EXPECT_NE(0u, other_device);
  EXPECT_NE(0u, other_account);
  EXPECT_NE(camera, other_device);
  EXPECT_NE(camera, other_account);
  EXPECT_NE(other_device, other_account);
  // Opened again later, the camera is still on its stream.
  EXPECT_EQ(camera, open(host.get(), "host", "guest", 7));
}

}  // namespace
}  // namespace testserver
