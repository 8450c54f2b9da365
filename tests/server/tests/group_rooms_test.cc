// The rooms of a group discussion over real loopback sockets: entries into
// a group's room, what stays inside it (arrivals, text, voice), the record's
// join state heard in every room, moves by the manager and by the members
// themselves, the end by hand and on the servers' clock, the shared files
// each room keeps of its own, and the refusals a test asks for.
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include "base/time.h"
#include "meeting/common/error_codes.h"
#include "meeting/conference/common/pb/conf_group.pb.h"
#include "meeting/conference/common/pb/conf_text_message.pb.h"
#include "meeting/conference/common/pb/conf_voice_speaker.pb.h"
#include "meeting/conference/common/pb/file_store.pb.h"
#include "tests/server/data_server.h"
#include "tests/server/test_server.h"
#include "tests/server/tests/support/entry_answer.h"
#include "tests/server/tests/support/wire_client.h"

namespace testserver {
namespace {

constexpr uint32_t kVenue = 0x00001234;
constexpr uint32_t kRed = 0x01001234;
constexpr uint32_t kBlue = 0x02001234;

BodyReader ReaderOf(const WireMessage& message) {
  return BodyReader(reinterpret_cast<const uint8_t*>(message.body.data()),
                    message.body.size());
}

int32_t Result(const WireMessage& message) {
  BodyReader reader = ReaderOf(message);
  return reader.I32();
}

// The accounts of the group `id` in `group` that have joined its room.
std::vector<std::string> JoinedIn(const conf::ConfGroup& group, uint32_t id) {
  std::vector<std::string> joined;
  for (const auto& grouping : group.grouping_list()) {
    if (grouping.group_id() != id)
      continue;
    for (const auto& info : grouping.attendee_list()) {
      if (info.joined())
        joined.push_back(info.account());
    }
  }
  return joined;
}

// A plan of two groups: red with ann and bob, blue with cat.
conf::ConfGroup Plan(bool self_select, bool allow_return, uint32_t minutes) {
  conf::ConfGroup group;
  group.set_allow_self_select(self_select);
  group.set_allow_return(allow_return);
  group.set_auto_end_minutes(minutes);
  const std::pair<uint32_t, std::vector<std::string>> groupings[] = {
      {kRed, {"ann", "bob"}}, {kBlue, {"cat"}}};
  for (const auto& [id, accounts] : groupings) {
    conf::ConfGroup::Grouping* grouping = group.add_grouping_list();
    grouping->set_group_id(id);
    grouping->set_name(id == kRed ? "Red" : "Blue");
    for (const std::string& account : accounts)
      grouping->add_attendee_list()->set_account(account);
  }
  return group;
}

class GroupRoomsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    room_.conference_id = kVenue;
    room_.password = "pass";
    room_.roles["host"] = 4;
    server_ = std::make_unique<TestServer>(room_);
    std::string error;
    ASSERT_TRUE(server_->Start(ServerOptions(), &error)) << error;
    const char* const accounts[] = {"host", "ann", "bob", "cat"};
    for (const char* account : accounts)
      ASSERT_TRUE(EnterInto(account, kVenue)) << account;
    // Each hears of those who came after it.
    for (size_t i = 0; i < std::size(accounts); ++i) {
      for (size_t later = i + 1; later < std::size(accounts); ++later)
        ASSERT_TRUE(Of(accounts[i])->Expect(578)) << accounts[i];
    }
  }

  // Enters `account` into `room_id` on a new business connection, which
  // replaces the account's old one; the answer.
  EntryAnswer Enter(const std::string& account, uint32_t room_id) {
    auto client = std::make_unique<WireClient>();
    EXPECT_TRUE(client->Connect(server_->access_port()));
    const EntryAnswer answer = EnterRoom(client.get(), room_, account, room_id);
    if (answer.result == 0) {
      identities_[account] = answer.own.base();
      // The old connection is kept to see the server close it.
      auto& slot = clients_[account];
      if (slot)
        replaced_.push_back(std::move(slot));
      slot = std::move(client);
    }
    return answer;
  }
  bool EnterInto(const std::string& account, uint32_t room_id) {
    return Enter(account, room_id).result == 0;
  }
  WireClient* Of(const std::string& account) {
    return clients_.at(account).get();
  }
  BodyWriter WithIdentity(const std::string& account) {
    BodyWriter body;
    body.Record(identities_.at(account));
    return body;
  }
  void Start(const conf::ConfGroup& plan) {
    BodyWriter start = WithIdentity("host");
    start.Record(plan);
    ASSERT_TRUE(Of("host")->Send(741, start));
    auto answer = Of("host")->Expect(742);
    ASSERT_TRUE(answer);
    ASSERT_EQ(Result(*answer), 0);
    for (const char* account : {"ann", "bob", "cat"})
      ASSERT_TRUE(Of(account)->Expect(743)) << account;
  }
  void Move(const std::string& by, const std::string& account, uint32_t to) {
    BodyWriter move = WithIdentity(by);
    move.I32(1).Str(account).U32(to);
    ASSERT_TRUE(Of(by)->Send(749, move));
  }
  // The next unasked record (748) `account` hears.
  std::optional<conf::ConfGroup> RecordHeardBy(const std::string& account) {
    auto message = Of(account)->Expect(748);
    if (!message)
      return std::nullopt;
    BodyReader reader = ReaderOf(*message);
    if (reader.I32() != 0)
      return std::nullopt;
    conf::ConfGroup group;
    reader.Record(&group);
    return group;
  }
  std::string Proof() const {
    return ComputeProof(room_.token, PasswordDigest(room_.password));
  }
  std::unique_ptr<WireClient> VoiceLogin(const std::string& account,
                                         int32_t expected) {
    auto client = std::make_unique<WireClient>();
    EXPECT_TRUE(client->Connect(server_->data_port(kVoiceServer)));
    const uint16_t login = LoginCommandOf(kVoiceServer);
    EXPECT_TRUE(
        client->Send(login, DataLogin(identities_.at(account), 1, 0, Proof())));
    auto answer = client->Expect(static_cast<uint16_t>(login + 1));
    EXPECT_TRUE(answer);
    if (answer) {
      EXPECT_EQ(Result(*answer), expected) << account;
    }
    return client;
  }

  RoomDescription room_;
  std::unique_ptr<TestServer> server_;
  std::map<std::string, std::unique_ptr<WireClient>> clients_;
  std::vector<std::unique_ptr<WireClient>> replaced_;
  std::map<std::string, conf::ConfAttendeeBase> identities_;
};

TEST_F(GroupRoomsTest, AGroupsRoomKeepsItsAttendeesApart) {
  // No discussion runs: a group id names no room.
  EXPECT_EQ(Enter("ann", kRed).result, common::ROOM_NO_EXIST);
  Start(Plan(false, false, 0));
  // Nor does an id outside the plan.
  EXPECT_EQ(Enter("ann", 0x03001234).result, common::ROOM_NO_EXIST);

  WireClient* old_ann = Of("ann");
  const EntryAnswer ann = Enter("ann", kRed);
  ASSERT_EQ(ann.result, 0);
  EXPECT_TRUE(ann.complete);
  // The group's room is a room of its own: nobody else in it yet, its id in
  // the attribute, the run state and the own identity.
  EXPECT_TRUE(ann.attendees.empty());
  EXPECT_EQ(ann.attribute.conf_id(), kRed);
  EXPECT_EQ(ann.run_state.value1(), kRed);
  EXPECT_EQ(ann.run_state.attendee_count(), 1u);
  EXPECT_EQ(ann.own.base().conf_id(), kRed);
  ASSERT_TRUE(ann.group);
  EXPECT_EQ(ann.group_record.grouping_list_size(), 2);
  EXPECT_TRUE(old_ann->WaitClosed());
  // The main venue hears of a leave, and every room of the join.
  for (const char* account : {"host", "bob", "cat"}) {
    auto left = Of(account)->Expect(581);
    ASSERT_TRUE(left) << account;
    BodyReader reader = ReaderOf(*left);
    conf::ConfAttendeeBase base;
    reader.Record(&base);
    EXPECT_EQ(base.account(), "ann");
  }
  for (const char* account : {"host", "ann", "bob", "cat"}) {
    auto record = RecordHeardBy(account);
    ASSERT_TRUE(record) << account;
    EXPECT_EQ(JoinedIn(*record, kRed), std::vector<std::string>{"ann"});
  }
  EXPECT_EQ(server_->RoomOf("ann"), kRed);
  EXPECT_EQ(server_->RoomOf("bob"), kVenue);

  // Bob follows: he finds ann; ann hears of him, the venue of his leave.
  const EntryAnswer bob = Enter("bob", kRed);
  ASSERT_EQ(bob.result, 0);
  ASSERT_EQ(bob.attendees.size(), 1u);
  EXPECT_EQ(bob.attendees[0].base().account(), "ann");
  EXPECT_EQ(bob.run_state.attendee_count(), 2u);
  EXPECT_TRUE(Of("ann")->Expect(578));
  EXPECT_TRUE(Of("host")->Expect(581));
  EXPECT_TRUE(Of("host")->Silent(578));

  // Text said in the group stays in it.
  conf::ConfTextMessage text;
  text.set_sender("ann");
  text.add_message_list()->set_content("in red");
  BodyWriter to_all = WithIdentity("ann");
  to_all.Record(text);
  ASSERT_TRUE(Of("ann")->Send(644, to_all));
  EXPECT_TRUE(Of("bob")->Expect(645));
  EXPECT_TRUE(Of("host")->Silent(645));
  EXPECT_TRUE(Of("cat")->Silent(645));

  // The record reaches the group's room too; the stop push as well.
  ASSERT_TRUE(Of("host")->Send(744, WithIdentity("host")));
  auto stopped = Of("host")->Expect(745);
  ASSERT_TRUE(stopped);
  EXPECT_EQ(Result(*stopped), 0);
  for (const char* account : {"ann", "bob", "cat"})
    EXPECT_TRUE(Of(account)->Expect(746)) << account;
  EXPECT_FALSE(server_->GroupRecord());
  // The group's room is gone for newcomers; its members come back.
  EXPECT_EQ(Enter("cat", kRed).result, common::ROOM_NO_EXIST);
  const EntryAnswer back = Enter("ann", kVenue);
  ASSERT_EQ(back.result, 0);
  EXPECT_EQ(back.attribute.conf_id(), kVenue);
  EXPECT_EQ(back.attendees.size(), 2u);  // host and cat
  EXPECT_TRUE(Of("host")->Expect(578));
  EXPECT_TRUE(Of("bob")->Expect(581));
  EXPECT_EQ(server_->RoomOf("ann"), kVenue);
}

// Each room shares files of its own: a file shared in a group reaches only
// that group and is listed there alone, and the venue's files stay the
// venue's.
TEST_F(GroupRoomsTest, EachRoomListsItsOwnSharedFiles) {
  Start(Plan(false, false, 0));
  ASSERT_TRUE(EnterInto("ann", kRed));
  const auto share = [&](const std::string& account, const std::string& name) {
    conf::FileStore file;
    file.set_filename(name);
    file.set_file_size(12);
    BodyWriter body = WithIdentity(account);
    body.Record(file).StrList({});
    EXPECT_TRUE(Of(account)->Send(784, body));
    auto answer = Of(account)->Expect(785);
    EXPECT_TRUE(answer);
    EXPECT_EQ(answer ? Result(*answer) : -1, 0) << name;
  };
  const auto listed = [&](const std::string& account) {
    std::vector<std::string> names;
    EXPECT_TRUE(Of(account)->Send(793, WithIdentity(account)));
    auto answer = Of(account)->Expect(794);
    if (!answer)
      return names;
    BodyReader reader = ReaderOf(*answer);
    EXPECT_EQ(reader.I32(), 0);
    const int32_t count = reader.I32();
    for (int32_t i = 0; i < count; ++i) {
      conf::FileStore file;
      reader.Record(&file);
      names.push_back(file.filename());
    }
    return names;
  };

  share("host", "venue.txt");
  for (const char* account : {"bob", "cat"})
    EXPECT_TRUE(Of(account)->Expect(786)) << account;
  EXPECT_TRUE(Of("ann")->Silent(786));
  share("ann", "red.txt");
  EXPECT_TRUE(Of("host")->Silent(786));
  EXPECT_TRUE(Of("cat")->Silent(786));

  EXPECT_EQ(listed("ann"), std::vector<std::string>{"red.txt"});
  EXPECT_EQ(listed("host"), std::vector<std::string>{"venue.txt"});
  // A name of the venue's is free in the group.
  share("ann", "venue.txt");
  EXPECT_EQ(listed("ann"), (std::vector<std::string>{"red.txt", "venue.txt"}));
  EXPECT_EQ(listed("bob"), std::vector<std::string>{"venue.txt"});
  // Back in the venue, ann finds the venue's files.
  ASSERT_TRUE(EnterInto("ann", kVenue));
  EXPECT_EQ(listed("ann"), std::vector<std::string>{"venue.txt"});
}

TEST_F(GroupRoomsTest, VoiceStaysInsideItsRoom) {
  Start(Plan(false, false, 0));
  ASSERT_TRUE(EnterInto("ann", kRed));
  ASSERT_TRUE(EnterInto("bob", kRed));
  // A channel logs in for the room its account sits in.
  conf::ConfAttendeeBase wrong = identities_.at("ann");
  wrong.set_conf_id(kVenue);
  {
    WireClient client;
    ASSERT_TRUE(client.Connect(server_->data_port(kVoiceServer)));
    const uint16_t login = LoginCommandOf(kVoiceServer);
    ASSERT_TRUE(client.Send(login, DataLogin(wrong, 1, 0, Proof())));
    auto answer = client.Expect(static_cast<uint16_t>(login + 1));
    ASSERT_TRUE(answer);
    EXPECT_EQ(Result(*answer), common::ROOM_NO_EXIST);
  }
  auto ann = VoiceLogin("ann", 0);
  auto bob = VoiceLogin("bob", 0);
  auto cat = VoiceLogin("cat", 0);
  conf::ConfVoiceSpeaker speaker;
  speaker.set_stream_id(7);
  speaker.set_account("ann");
  // A registration names the speaker's own room.
  BodyWriter elsewhere;
  elsewhere.U32(kVenue).Record(speaker);
  ASSERT_TRUE(ann->Send(900, elsewhere));
  auto refused = ann->Expect(901);
  ASSERT_TRUE(refused);
  EXPECT_NE(Result(*refused), 0);
  BodyWriter reg;
  reg.U32(kRed).Record(speaker);
  ASSERT_TRUE(ann->Send(900, reg));
  auto registered = ann->Expect(901);
  ASSERT_TRUE(registered);
  EXPECT_EQ(Result(*registered), 0);
  BodyWriter media;
  media.U32(kRed).U32(7).Raw(std::string("\x01\x00\x00\x00unit", 8));
  ASSERT_TRUE(ann->Send(904, media));
  auto heard = bob->Expect(904);
  ASSERT_TRUE(heard);
  EXPECT_EQ(heard->body, media.body());
  EXPECT_TRUE(cat->Silent(904));
}

TEST_F(GroupRoomsTest, TheManagersMovesReachEveryRoom) {
  Start(Plan(false, false, 0));
  ASSERT_TRUE(EnterInto("bob", kRed));
  auto joined = RecordHeardBy("host");
  ASSERT_TRUE(joined);
  EXPECT_EQ(JoinedIn(*joined, kRed), std::vector<std::string>{"bob"});
  // Bob sits in red's room; the manager in the venue moves him to blue.
  Move("host", "bob", kBlue);
  for (const char* account : {"host", "bob"}) {
    auto moved = Of(account)->Expect(750);
    ASSERT_TRUE(moved) << account;
    BodyReader reader = ReaderOf(*moved);
    EXPECT_EQ(reader.Str(), "bob");
    EXPECT_EQ(reader.U32(), kBlue);
  }
  auto record = server_->GroupRecord();
  ASSERT_TRUE(record);
  EXPECT_TRUE(JoinedIn(*record, kRed).empty());
  ASSERT_EQ(record->grouping_list(1).attendee_list_size(), 2);
  EXPECT_EQ(record->grouping_list(1).attendee_list(1).account(), "bob");
  EXPECT_FALSE(record->grouping_list(1).attendee_list(1).joined());
  // Entering blue's room marks him joined there.
  ASSERT_TRUE(EnterInto("bob", kBlue));
  auto heard = RecordHeardBy("host");
  ASSERT_TRUE(heard);
  EXPECT_EQ(JoinedIn(*heard, kBlue), std::vector<std::string>{"bob"});
  // Another member may not move anybody.
  Move("cat", "ann", kBlue);
  EXPECT_TRUE(Of("cat")->Silent(750));
  EXPECT_TRUE(Of("ann")->Silent(750));
}

struct SelfMoveCase {
  const char* name;
  bool self_select;
  bool allow_return;
  uint32_t to;
  bool moved;
} const kSelfMoveCases[] = {
    {"choosing a group, allowed", true, false, kBlue, true},
    {"choosing a group, not allowed", false, true, kBlue, false},
    {"returning, allowed", false, true, kVenue, true},
    {"returning, not allowed", true, false, kVenue, false},
};

TEST_F(GroupRoomsTest, MembersMoveThemselvesAsTheOptionsAllow) {
  for (const SelfMoveCase& c : kSelfMoveCases) {
    SCOPED_TRACE(c.name);
    Start(Plan(c.self_select, c.allow_return, 0));
    Move("ann", "ann", c.to);
    if (c.moved) {
      auto moved = Of("ann")->Expect(750);
      ASSERT_TRUE(moved);
      BodyReader reader = ReaderOf(*moved);
      EXPECT_EQ(reader.Str(), "ann");
      EXPECT_EQ(reader.U32(), c.to);
    } else {
      EXPECT_TRUE(Of("ann")->Silent(750));
    }
    auto record = server_->GroupRecord();
    ASSERT_TRUE(record);
    // Red keeps ann unless she moved.
    EXPECT_EQ(record->grouping_list(0).attendee_list_size(), c.moved ? 1 : 2);
    // Nobody moves somebody else without the privilege.
    Move("ann", "bob", kBlue);
    EXPECT_TRUE(Of("bob")->Silent(750));
    ASSERT_TRUE(Of("host")->Send(744, WithIdentity("host")));
    ASSERT_TRUE(Of("host")->Expect(745));
    for (const char* account : {"ann", "bob", "cat"})
      ASSERT_TRUE(Of(account)->Expect(746)) << account;
  }
}

TEST_F(GroupRoomsTest, TheDiscussionEndsOnTheServersClock) {
  Start(Plan(false, false, 5));
  ASSERT_TRUE(EnterInto("ann", kRed));
  ASSERT_TRUE(server_->AdvanceClock(base::TimeDelta::FromMinutes(4)));
  EXPECT_TRUE(Of("ann")->Silent(746));
  EXPECT_TRUE(server_->GroupRecord());
  ASSERT_TRUE(server_->AdvanceClock(base::TimeDelta::FromMinutes(1)));
  // The end reaches every room, as the creator's stop would.
  for (const char* account : {"ann", "bob", "cat"}) {
    auto push = Of(account)->Expect(746);
    ASSERT_TRUE(push) << account;
    BodyReader reader = ReaderOf(*push);
    EXPECT_EQ(reader.Str(), "host");
  }
  EXPECT_TRUE(Of("host")->Expect(746));
  EXPECT_FALSE(server_->GroupRecord());
  // A discussion without an end runs on.
  Start(Plan(false, false, 0));
  ASSERT_TRUE(server_->AdvanceClock(base::TimeDelta::FromMinutes(1000)));
  EXPECT_TRUE(Of("bob")->Silent(746));
  EXPECT_TRUE(server_->GroupRecord());
}

TEST_F(GroupRoomsTest, RefusalsATestAsksFor) {
  Start(Plan(false, false, 0));
  ASSERT_TRUE(server_->FailNextGroupEntry(common::FAILED));
  // An entry into the venue passes; the group entry gets the code, once.
  EXPECT_EQ(Enter("dan", kVenue).result, 0);
  EXPECT_EQ(Enter("ann", kRed).result, common::FAILED);
  EXPECT_EQ(server_->RoomOf("ann"), kVenue);
  ASSERT_EQ(Enter("ann", kRed).result, 0);

  ASSERT_TRUE(server_->FailNextReturn(common::ROOM_FULL));
  // Only the way back from a group is refused.
  EXPECT_EQ(Enter("eve", kVenue).result, 0);
  EXPECT_EQ(Enter("ann", kVenue).result, common::ROOM_FULL);
  EXPECT_EQ(server_->RoomOf("ann"), kRed);
  EXPECT_EQ(Enter("ann", kVenue).result, 0);
  EXPECT_FALSE(server_->FailNextGroupEntry(0));
}

}  // namespace
}  // namespace testserver
