// The data servers over real loopback sockets: the channel login with its
// checks, keep-alive, the registrations of the media modules and the relay
// of media messages to the subscribers only, and bad input.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "meeting/conference/common/pb/conf_screen_sharer.pb.h"
#include "meeting/conference/common/pb/conf_video_shower.pb.h"
#include "meeting/conference/common/pb/conf_voice_speaker.pb.h"
#include "meeting/conference/common/pb/stream_state.pb.h"
#include "meeting/whiteboard/common/wb_doc_commands.h"
#include "tests/server/data_server.h"
#include "tests/server/test_server.h"
#include "tests/server/tests/support/entry_answer.h"
#include "tests/server/tests/support/whiteboard_wire.h"
#include "tests/server/tests/support/wire_client.h"

namespace testserver {
namespace {

class DataServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    room_.password = "pass";
    server_ = std::make_unique<TestServer>(room_);
    std::string error;
    ASSERT_TRUE(server_->Start(ServerOptions(), &error)) << error;
    ASSERT_TRUE(EnterAccounts(server_->access_port(), room_,
                              {"ann", "bob", "cat"}, &business_, &identities_));
  }

  std::string Proof() const {
    return ComputeProof(room_.token, PasswordDigest(room_.password));
  }

  // A channel of `kind` logged in as `account`.
  std::unique_ptr<WireClient> LoggedIn(int32_t kind,
                                       const std::string& account,
                                       int32_t channel = 0) {
    auto client = std::make_unique<WireClient>();
    EXPECT_TRUE(client->Connect(server_->data_port(kind)));
    const uint16_t login = LoginCommandOf(kind);
    EXPECT_TRUE(client->Send(
        login,
        DataLogin(identities_[account], ServerId(kind), channel, Proof())));
    auto answer = client->Expect(static_cast<uint16_t>(login + 1));
    EXPECT_TRUE(answer);
    if (answer) {
      EXPECT_EQ(Result(*answer), 0) << account;
    }
    return client;
  }

  static uint32_t ServerId(int32_t kind) {
    return static_cast<uint32_t>(kind + 1);
  }
  static int32_t Result(const WireMessage& message) {
    BodyReader reader(reinterpret_cast<const uint8_t*>(message.body.data()),
                      message.body.size());
    return reader.I32();
  }

  RoomDescription room_;
  std::unique_ptr<TestServer> server_;
  std::vector<std::unique_ptr<WireClient>> business_;
  std::map<std::string, conf::ConfAttendeeBase> identities_;
};

struct LoginCase {
  const char* name;
  int32_t kind;
  const char* account;
  uint32_t server_id;
  uint32_t conf_id;
  int32_t channel;
  bool good_proof;
  int32_t result;
};

TEST_F(DataServerTest, LoginChecks) {
  const LoginCase kCases[] = {
      {"voice", kVoiceServer, "ann", 1, 1001, 0, true, 0},
      {"video channel 3", kVideoServer, "ann", 2, 1001, 3, true, 0},
      {"video channel 4", kVideoServer, "ann", 2, 1001, 4, true, -2000},
      {"whiteboard", kWhiteboardServer, "bob", 3, 1001, 0, true, 0},
      {"screen share", kScreenShareServer, "bob", 4, 1001, 0, true, 0},
      {"file share", kFileShareServer, "cat", 5, 1001, 0, true, 0},
      {"another server", kVoiceServer, "ann", 9, 1001, 0, true, -2007},
      {"another room", kVoiceServer, "ann", 1, 7, 0, true, -2013},
      {"not in the room", kVoiceServer, "zed", 1, 1001, 0, true, -2020},
      {"bad proof", kVoiceServer, "ann", 1, 1001, 0, false, -2004},
      {"negative channel", kVoiceServer, "ann", 1, 1001, -1, true, -2000},
  };
  for (const LoginCase& c : kCases) {
    SCOPED_TRACE(c.name);
    WireClient client;
    ASSERT_TRUE(client.Connect(server_->data_port(c.kind)));
    conf::ConfAttendeeBase identity = identities_[c.account];
    identity.set_account(c.account);
    identity.set_conf_id(c.conf_id);
    const std::string proof =
        c.good_proof ? Proof() : ComputeProof(room_.token, "wrong");
    const uint16_t login = LoginCommandOf(c.kind);
    ASSERT_TRUE(
        client.Send(login, DataLogin(identity, c.server_id, c.channel, proof)));
    auto answer = client.Expect(static_cast<uint16_t>(login + 1));
    ASSERT_TRUE(answer);
    BodyReader reader(reinterpret_cast<const uint8_t*>(answer->body.data()),
                      answer->body.size());
    EXPECT_EQ(reader.I32(), c.result);
    EXPECT_EQ(reader.I32(), 0);
    EXPECT_TRUE(reader.empty());
    // Keep-alives are answered in kind, logged in or not.
    ASSERT_TRUE(client.Send(static_cast<uint16_t>(login + 2), BodyWriter()));
    auto alive = client.Expect(static_cast<uint16_t>(login + 2));
    ASSERT_TRUE(alive);
    EXPECT_TRUE(alive->body.empty());
  }
}

TEST_F(DataServerTest, VoiceGoesToEveryOtherChannel) {
  auto ann = LoggedIn(kVoiceServer, "ann");
  auto bob = LoggedIn(kVoiceServer, "bob");
  auto cat = LoggedIn(kVoiceServer, "cat");
  EXPECT_EQ(server_->DataChannelCount(0), 3u);

  conf::ConfVoiceSpeaker speaker;
  speaker.set_stream_id(77);
  speaker.set_account("ann");
  BodyWriter reg;
  reg.U32(1001).Record(speaker);
  ASSERT_TRUE(ann->Send(900, reg));
  auto registered = ann->Expect(901);
  ASSERT_TRUE(registered);
  EXPECT_EQ(Result(*registered), 0);
  // Nobody registers somebody else's stream.
  conf::ConfVoiceSpeaker foreign = speaker;
  foreign.set_stream_id(78);
  BodyWriter steal;
  steal.U32(1001).Record(foreign);
  ASSERT_TRUE(bob->Send(900, steal));
  auto stolen = bob->Expect(901);
  ASSERT_TRUE(stolen);
  EXPECT_EQ(Result(*stolen), -2020);

  // A stream nobody registered is dropped; a registered one reaches every
  // other channel unchanged and not its sender.
  BodyWriter unregistered;
  unregistered.U32(1001).U32(78).Raw("lost");
  ASSERT_TRUE(bob->Send(904, unregistered));
  BodyWriter media;
  media.U32(1001).U32(77).Raw(std::string("\x01\x00\x00\x00unit", 8));
  ASSERT_TRUE(ann->Send(904, media));
  for (WireClient* listener : {bob.get(), cat.get()}) {
    auto heard = listener->Expect(904);
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->body, media.body());
  }
  EXPECT_TRUE(ann->Silent(904));
  EXPECT_TRUE(cat->Silent(904));

  // Unregistered, the stream stops.
  ASSERT_TRUE(ann->Send(902, reg));
  auto gone = ann->Expect(903);
  ASSERT_TRUE(gone);
  EXPECT_EQ(Result(*gone), 0);
  ASSERT_TRUE(ann->Send(904, media));
  EXPECT_TRUE(bob->Silent(904));
}

TEST_F(DataServerTest, VideoGoesToItsPreviewersOnly) {
  auto ann = LoggedIn(kVideoServer, "ann", 1);
  auto bob = LoggedIn(kVideoServer, "bob", 1);
  auto cat = LoggedIn(kVideoServer, "cat", 2);

  conf::ConfVideoShower shower;
  shower.set_stream_id(5);
  shower.set_device(1);
  shower.set_account("ann");
  BodyWriter reg;
  reg.U32(1001).I32(1).Record(shower).I32(7);
  ASSERT_TRUE(ann->Send(964, reg));
  auto registered = ann->Expect(965);
  ASSERT_TRUE(registered);
  BodyReader reader(reinterpret_cast<const uint8_t*>(registered->body.data()),
                    registered->body.size());
  EXPECT_EQ(reader.I32(), 0);
  EXPECT_EQ(reader.I32(), 0);
  conf::ConfVideoShower echoed;
  reader.Record(&echoed);
  EXPECT_EQ(echoed.stream_id(), 5u);

  BodyWriter preview;
  preview.U32(1001).I32(1).Record(shower).I32(0).I32(0);
  ASSERT_TRUE(bob->Send(968, preview));
  auto subscribed = bob->Expect(969);
  ASSERT_TRUE(subscribed);
  EXPECT_EQ(Result(*subscribed), 0);
  // The publisher hears of its new subscriber by its registration's answer
  // again; a subscription repeated is no new subscriber.
  auto told = ann->Expect(965);
  ASSERT_TRUE(told);
  EXPECT_EQ(Result(*told), 0);
  ASSERT_TRUE(bob->Send(968, preview));
  ASSERT_TRUE(bob->Expect(969));
  EXPECT_TRUE(ann->Silent(965));

  conf::StreamState state;
  state.set_conference_id(1001);
  state.set_stream_id(5);
  state.set_flags(1u << 25);
  BodyWriter frame;
  frame.Record(state).Raw("encrypted frame");
  ASSERT_TRUE(ann->Send(972, frame));
  auto seen = bob->Expect(972);
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->body, frame.body());
  EXPECT_TRUE(cat->Silent(972));
  EXPECT_TRUE(ann->Silent(972));
  // Only the shower's own client may send its frames.
  ASSERT_TRUE(cat->Send(972, frame));
  EXPECT_TRUE(bob->Silent(972));

  // Unsubscribed, the previewer gets nothing more.
  ASSERT_TRUE(bob->Send(970, preview));
  EXPECT_TRUE(bob->Expect(971));
  ASSERT_TRUE(ann->Send(972, frame));
  EXPECT_TRUE(bob->Silent(972));
}

TEST_F(DataServerTest, ScreenShareAndRemoteInput) {
  auto ann = LoggedIn(kScreenShareServer, "ann");
  auto bob = LoggedIn(kScreenShareServer, "bob");
  auto cat = LoggedIn(kScreenShareServer, "cat");
  // Only the share the room names may be registered.
  conf::ConfScreenSharer unnamed;
  unnamed.set_stream_id(9);
  unnamed.set_account("ann");
  BodyWriter refused;
  refused.U32(1001).Record(unnamed);
  ASSERT_TRUE(ann->Send(1094, refused));
  auto refusal = ann->Expect(1095);
  ASSERT_TRUE(refusal);
  EXPECT_EQ(Result(*refusal), -2032);
  const std::optional<conf::ConfScreenSharer> named =
      server_->StartScreenShare("ann");
  ASSERT_TRUE(named);
  const conf::ConfScreenSharer& sharer = *named;
  const uint32_t stream_id = sharer.stream_id();
  BodyWriter reg;
  reg.U32(1001).Record(sharer);
  ASSERT_TRUE(ann->Send(1094, reg));
  auto registered = ann->Expect(1095);
  ASSERT_TRUE(registered);
  EXPECT_EQ(Result(*registered), 0);
  ASSERT_TRUE(bob->Send(1098, reg));
  auto viewing = bob->Expect(1099);
  ASSERT_TRUE(viewing);
  EXPECT_EQ(Result(*viewing), 0);

  conf::StreamState state;
  state.set_conference_id(1001);
  state.set_stream_id(stream_id);
  BodyWriter frame;
  frame.Record(state).Raw("desktop");
  ASSERT_TRUE(ann->Send(1092, frame));
  auto seen = bob->Expect(1092);
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->body, frame.body());
  EXPECT_TRUE(cat->Silent(1092));
  size_t index = 0;
  while (room_.data_servers[index].kind != kScreenShareServer)
    ++index;
  const std::optional<ScreenRelayCount> relayed =
      server_->ScreenRelay(index, stream_id);
  ASSERT_TRUE(relayed);
  EXPECT_EQ(1u, relayed->messages);
  EXPECT_EQ(frame.body().size(), relayed->bytes);

  // The new viewer was told to the sharer by a repeated 1095.
  auto told = ann->Expect(1095);
  ASSERT_TRUE(told);
  EXPECT_EQ(Result(*told), 0);

  // A viewer's no-frame notice is kept, unanswered: the next answer bob
  // gets is that of his next request. The sharer is asked for a complete
  // picture by a repeated 1095, as for a new viewer; a notice of someone
  // who does not view the share asks nothing.
  ASSERT_TRUE(bob->Send(1102, reg));
  ASSERT_TRUE(bob->Send(1098, reg));
  auto again = bob->Expect(1099);
  ASSERT_TRUE(again);
  auto asked = ann->Expect(1095);
  ASSERT_TRUE(asked);
  EXPECT_EQ(Result(*asked), 0);
  ASSERT_TRUE(cat->Send(1102, reg));
  EXPECT_TRUE(ann->Silent(1095));
  const std::vector<NoFrameNotice> notices = server_->NoFrameNotices(index);
  ASSERT_EQ(2u, notices.size());
  EXPECT_EQ("bob", notices[0].viewer);
  EXPECT_EQ("ann", notices[0].sharer);
  EXPECT_EQ(stream_id, notices[0].stream_id);
  EXPECT_EQ("cat", notices[1].viewer);

  // A viewer's input reaches the sharer with the viewer's real account and
  // without the room id; a non-viewer's input goes nowhere.
  BodyWriter input;
  input.U32(1001).U32(stream_id).Str("someone else").Raw("click");
  ASSERT_TRUE(bob->Send(1093, input));
  auto delivered = ann->Expect(1093);
  ASSERT_TRUE(delivered);
  BodyReader reader(reinterpret_cast<const uint8_t*>(delivered->body.data()),
                    delivered->body.size());
  EXPECT_EQ(reader.U32(), stream_id);
  EXPECT_EQ(reader.Str(), "bob");
  EXPECT_EQ(reader.Rest(), "click");
  ASSERT_TRUE(cat->Send(1093, input));
  EXPECT_TRUE(ann->Silent(1093));
}

TEST_F(DataServerTest, WhiteboardCommandsGoToEveryOtherBoard) {
  auto ann = LoggedIn(kWhiteboardServer, "ann");
  auto bob = LoggedIn(kWhiteboardServer, "bob");
  // A command of ann's reaches bob as its bytes alone, without the account
  // and room id in front (whiteboard_store_test.cc has the store's rules).
  wb::SwitchDocCommand command;
  command.doc = wb::WBID(3, "ann");
  command.sender = command.origin = "ann";
  const std::string bytes = CommandBytes(command);
  ASSERT_TRUE(ann->Send(1030, WhiteboardBody("ann", 1001, bytes)));
  auto seen = bob->Expect(1030);
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->body, bytes);
  EXPECT_TRUE(ann->Silent(1030));
  // A body that is no command is dropped.
  BodyWriter raw;
  raw.Raw("draw a line");
  ASSERT_TRUE(ann->Send(1030, raw));
  EXPECT_TRUE(bob->Silent(1030));
}

TEST_F(DataServerTest, MalformedMessagesAreDropped) {
  WireClient client;
  ASSERT_TRUE(client.Connect(server_->data_port(kVoiceServer)));
  // A cut login, then media before any login: neither is answered or sent
  // on, and the connection still logs in afterwards.
  BodyWriter cut;
  cut.I32(0).U32(1000);
  ASSERT_TRUE(client.Send(896, cut));
  ASSERT_TRUE(server_->events().WaitFor(
      [](const ServerEvent& e) {
        return e.type == ServerEvent::kMalformed && e.role == kVoiceServer;
      },
      1, base::TimeDelta::FromSeconds(10)));
  auto bob = LoggedIn(kVoiceServer, "bob");
  BodyWriter media;
  media.U32(1001).U32(1).Raw("x");
  ASSERT_TRUE(client.Send(904, media));
  EXPECT_TRUE(bob->Silent(904));
  ASSERT_TRUE(client.Send(896, DataLogin(identities_["ann"], 1, 0, Proof())));
  auto answer = client.Expect(897);
  ASSERT_TRUE(answer);
  EXPECT_EQ(Result(*answer), 0);
  // A registration cut short by its record.
  BodyWriter short_reg;
  short_reg.U32(1001).U32(50).Raw("ab");
  ASSERT_TRUE(client.Send(900, short_reg));
  EXPECT_TRUE(client.Silent(901));
  ASSERT_TRUE(client.Send(898, BodyWriter()));
  EXPECT_TRUE(client.Expect(898));
}

}  // namespace
}  // namespace testserver

namespace testserver {
namespace {

TEST_F(DataServerTest, DataServersGoOfflineAndComeBack) {
  auto voice = LoggedIn(kVoiceServer, "ann");
  WireClient* ann = business_[0].get();
  ASSERT_TRUE(server_->SetDataServerOnline(0, false));
  EXPECT_FALSE(server_->SetDataServerOnline(0, false));
  auto offline = ann->Expect(588);
  ASSERT_TRUE(offline);
  BodyReader reader(reinterpret_cast<const uint8_t*>(offline->body.data()),
                    offline->body.size());
  conf::ConfDataServerRunState record;
  reader.Record(&record);
  EXPECT_EQ(record.server_attribute().type(), 0u);
  EXPECT_EQ(record.server_attribute().id(), 1u);
  // Its channels are hung up on and it takes no logins.
  EXPECT_TRUE(voice->WaitClosed());
  WireClient again;
  ASSERT_TRUE(again.Connect(server_->data_port(kVoiceServer)));
  ASSERT_TRUE(again.Send(896, DataLogin(identities_["ann"], 1, 0, Proof())));
  auto refused = again.Expect(897);
  ASSERT_TRUE(refused);
  EXPECT_EQ(Result(*refused), -2000);
  // A newcomer does not find it in the run state.
  WireClient late;
  ASSERT_TRUE(late.Connect(server_->access_port()));
  const EntryAnswer answer = EnterRoom(&late, room_, "dan");
  ASSERT_EQ(answer.result, 0);
  EXPECT_EQ(answer.access_state.data_servers_size(), kDataServerKindCount - 1);

  ASSERT_TRUE(server_->SetDataServerOnline(0, true));
  EXPECT_TRUE(ann->Expect(587));
  ASSERT_TRUE(server_->SetDataServerAttendeeCount(1, 12));
  auto count = ann->Expect(589);
  ASSERT_TRUE(count);
  BodyReader count_reader(reinterpret_cast<const uint8_t*>(count->body.data()),
                          count->body.size());
  EXPECT_EQ(count_reader.U32(), 2u);
  EXPECT_EQ(count_reader.I32(), kVideoServer);
  EXPECT_EQ(count_reader.I32(), 12);
  ASSERT_TRUE(server_->PushAccessServerState());
  auto state = ann->Expect(584);
  ASSERT_TRUE(state);
  BodyReader state_reader(reinterpret_cast<const uint8_t*>(state->body.data()),
                          state->body.size());
  conf::ConfAccessServerRunState run_state;
  state_reader.Record(&run_state);
  ASSERT_EQ(run_state.data_servers_size(), kDataServerKindCount);
  bool found = false;
  for (const auto& server : run_state.data_servers()) {
    if (server.server_attribute().type() == kVideoServer) {
      EXPECT_EQ(server.server_state().online_attendees(), 12u);
      found = true;
    }
  }
  EXPECT_TRUE(found);
  EXPECT_FALSE(server_->SetDataServerOnline(9, false));
}

}  // namespace
}  // namespace testserver

namespace testserver {
namespace {

TEST_F(DataServerTest, StreamTableStaysBounded) {
  auto ann = LoggedIn(kVideoServer, "ann");
  conf::ConfVideoShower shower;
  shower.set_account("ann");
  // Subscriptions to ids nobody sends fill the table up to its bound.
  int32_t refused = 0;
  for (uint32_t id = 1; id <= 4097; ++id) {
    shower.set_stream_id(id);
    BodyWriter preview;
    preview.U32(1001).I32(0).Record(shower).I32(0).I32(0);
    ASSERT_TRUE(ann->Send(968, preview));
    auto answer = ann->Expect(969);
    ASSERT_TRUE(answer);
    if (Result(*answer) != 0)
      ++refused;
  }
  EXPECT_EQ(refused, 1);
  // Dropping one makes room again.
  shower.set_stream_id(1);
  BodyWriter drop;
  drop.U32(1001).I32(0).Record(shower);
  ASSERT_TRUE(ann->Send(970, drop));
  EXPECT_TRUE(ann->Expect(971));
  shower.set_stream_id(5000);
  BodyWriter again;
  again.U32(1001).I32(0).Record(shower).I32(0).I32(0);
  ASSERT_TRUE(ann->Send(968, again));
  auto answer = ann->Expect(969);
  ASSERT_TRUE(answer);
  EXPECT_EQ(Result(*answer), 0);
}

TEST_F(DataServerTest, LoginWaitsAnswerWaitFirst) {
  ASSERT_TRUE(server_->SetDataServerLoginWaits(0, 1));  // voice, id 1
  WireClient client;
  ASSERT_TRUE(client.Connect(server_->data_port(kVoiceServer)));
  const uint16_t login = LoginCommandOf(kVoiceServer);
  for (int32_t expected : {-2005, 0}) {
    ASSERT_TRUE(client.Send(
        login,
        DataLogin(identities_["ann"], ServerId(kVoiceServer), 0, Proof())));
    auto answer = client.Expect(static_cast<uint16_t>(login + 1));
    ASSERT_TRUE(answer);
    EXPECT_EQ(expected, Result(*answer));
  }
  EXPECT_FALSE(server_->SetDataServerLoginWaits(99, 1));
}

}  // namespace
}  // namespace testserver
