// Layout sync, text message, relay and remote monitor answers and pushes:
// the host's layout reaches the others, text to all and to one, relay to
// one and to all, and a remote monitor query answered by the client asked,
// all through the loopback access server; then the local recording of
// layouts and texts, the relay length check and the other edge cases.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include "meeting/common/error_codes.h"
#include "meeting/conference/common/business/body_reader.h"
#include "meeting/conference/common/business/tests/support/answer_test_fixture.h"

namespace conf {
namespace {

using BusinessContentAnswerTest = BusinessAnswerTest;
using testserver::BodyWriter;

// Numbers the frames from 0, so Layout(2) has the frames 0 and 1. The tests tell layouts apart by
// their frame count alone, which is why neighbouring cases use different counts.
ConfSyncState_Data Layout(int frames) {
  ConfSyncState_Data data;
  for (int i = 0; i < frames; ++i)
    data.add_frames()->set_frame_index(static_cast<uint32_t>(i));
  return data;
}

// The version field carries the visible text here: Text("hi") is what shows up as "hi" in the
// expected call "60 guest hi".
ConfTextMessage Text(const std::string& version) {
  ConfTextMessage message;
  message.set_version(version);
  return message;
}

// What the handler copied into the local recording: (stream, bytes).
class LayoutTextSink : public BusinessRecordSink {
 public:
  // Takes a copy of the bytes, so the entries can still be compared after the block has been
  // released. Length and start are passed explicitly because the entries are binary and may
  // contain zero bytes.
  void Write(int32_t stream_id,
             scoped_refptr<base::RefCountedMemory> block,
             int32_t count) override {
    // Every write has to hand over exactly one entry; a batch would break the one-to-one match
    // between calls and entries.
    EXPECT_EQ(count, 1);
    entries.emplace_back(
        stream_id, std::string(reinterpret_cast<const char*>(block->front()),
                               block->size()));
  }
  // Kept in the order of the writes. The tests mostly compare the whole vector, so an extra,
  // missing or misplaced entry fails as well as a wrong one.
  std::vector<std::pair<int32_t, std::string>> entries;
};

// Gives the bytes expected in the recording: the packet without its first 8 bytes, leaving just
// the body. A recorded entry has the same layout as a body but no packet header.
std::string Entry(const BusinessBodyWriter& entry) {
  return entry.packet().substr(8);
}

// The order matters: the host must take the sync right before it sends a layout, and it still
// holds the right when the recording is checked after the steps.
TEST_F(BusinessContentAnswerTest, ContentReachesTheOthers) {
  RunSteps({
      {"the host takes the sync right",
       kHost,
       ByHandler([](BusinessHandler& h) { return h.ApplySyncRight(true); }),
       622,
       {"31 0 host 0 32 1"},
       625,
       {kGuest, kThird},
       {"33 host 0 32 1"},
       [](BusinessAnswerTest* t) {
         // The whole list is compared, so taking the right must raise this one event at the host
         // and nothing else.
         EXPECT_EQ(t->host_->answers.events,
                   std::vector<std::string>{"sync right 1"});
       }},
      {"the host's layout",
       kHost,
       ByHandler(
           [](BusinessHandler& h) { return h.SendRoomCommand626(Layout(2)); }),
       627,
       {"34 0"},
       628,
       {kGuest, kThird},
       {"35 host 2"},
       [](BusinessAnswerTest* t) {
         // The host is included because it is not among the receivers of push 628: its own store
         // has to be filled on the way of its request and answer 627.
         for (BusinessTestClient* c :
              {t->host_.get(), t->guest_.get(), t->third_.get()}) {
           EXPECT_EQ(c->store.GetSyncState().Get().data().frames_size(), 2);
           EXPECT_EQ(c->store.GetSyncState().Get().syncer(), "host");
         }
       }},
      {"text to all",
       kGuest,
       [](BusinessAnswerTest*, BusinessTestClient* c) {
         // The request holds only the message; the sender's name is added on the way. The answer
         // and the push are the same command 645, so the guest gets its own text back just as the
         // others get it.
         return SendRaw(c, 644, BodyWriter().Record(Text("hi")));
       },
       645,
       {"60 guest hi"},
       645,
       {kHost, kThird},
       {"60 guest hi"},
       nullptr},
      {"private text",
       kGuest,
       [](BusinessAnswerTest* t, BusinessTestClient* c) {
         // The receiver comes first, then the message. The sender gets no answer, hence the 0 and
         // the empty list, while the receiver's call names both ends: "59 guest third psst".
         return SendRaw(
             c, 642,
             BodyWriter().Record(t->third_->own().base()).Record(Text("psst")));
       },
       0,
       {},
       643,
       {kThird},
       {"59 guest third psst"},
       [](BusinessAnswerTest* t) {
         // A private text must not reach the one client that is neither sender nor receiver.
         EXPECT_TRUE(t->host_->connector.Silent(643));
       }},
      {"relay to one",
       kGuest,
       [](BusinessAnswerTest* t, BusinessTestClient* c) {
         // The receiver stands in front of the content, and the content arrives unchanged. As with
         // a private text, the sender gets no answer.
         return SendRaw(
             c, 819,
             BodyWriter().Record(t->third_->own().base()).Bytes("setting"));
       },
       0,
       {},
       820,
       {kThird},
       {"61 guest third setting"},
       nullptr},
      {"relay to all",
       kGuest,
       [](BusinessAnswerTest*, BusinessTestClient* c) {
         // Without a receiver record in the body, the content goes to everybody but the sender.
         return SendRaw(c, 821, BodyWriter().Bytes("all of you"));
       },
       0,
       {},
       822,
       {kHost, kThird},
       {"62 guest all of you"},
       nullptr},
      {"remote monitor",
       kHost,
       [](BusinessAnswerTest* t, BusinessTestClient* c) {
         // The query reaches the guest under the same number 823 with which the host sent it. It
         // causes no callback at the guest, so the expected list is empty and the check looks at
         // what the guest sent.
         return SendRaw(c, 823, BodyWriter().Record(t->guest_->own().base()));
       },
       0,
       {},
       823,
       {kGuest},
       {},
       [](BusinessAnswerTest* t) {
         // The guest answered by itself; its report reaches the host.
         EXPECT_EQ(t->guest_->connector.sent().back(), kCmdRemoteMonitorReport);
         // The report comes as a further command after the one the step waited for, so it has to
         // be delivered by hand before the host's calls can be compared.
         ASSERT_TRUE(t->host_->connector.Deliver(824));
         EXPECT_EQ(t->host_->calls, std::vector<std::string>{"63 guest ''"});
       }},
  });

  // The own layout goes into a running recording as it is sent.
  LayoutTextSink sink;
  // The second argument is the stream for texts, the third the one for layouts; -1 stands for no
  // stream. Both handlers write to one sink, and the numbers 3 and 4 tell whose layout was
  // written.
  host_->handler.SetRecorder(&sink, -1, 3);
  guest_->handler.SetRecorder(&sink, -1, 4);
  ASSERT_EQ(host_->handler.SendRoomCommand626(Layout(1)), 0);
  // The host holds the sync right, so the guest's layout is refused before it is sent, and a
  // refused layout must not be recorded either.
  EXPECT_EQ(guest_->handler.SendRoomCommand626(Layout(1)),
            common::SYNC_OP_STATE);
  // Exactly one entry, under stream 3: the host's layout is there and stream 4 stayed empty.
  EXPECT_EQ(sink.entries,
            (std::vector<std::pair<int32_t, std::string>>{
                {3, Entry(BusinessBodyWriter().Record(Layout(1)))}}));
  // The sink is a local of this test while the clients belong to the fixture, so the handlers must
  // let go of it before it is destroyed.
  host_->handler.SetRecorder(nullptr, -1, -1);
  guest_->handler.SetRecorder(nullptr, -1, -1);
}

TEST_F(BusinessContentAnswerTest, SentTextsAreRecordedAsTheyWentOut) {
  LayoutTextSink sink;
  guest_->handler.SetRecorder(&sink, 5, 6);
  // A recorded text begins with the sender's display name, not with the account.
  const std::string own_name = guest_->own().name();
  struct Case {
    const char* name;
    // Empty: to everybody.
    const char* receiver;
    const char* version;
    int32_t result;
  } kCases[] = {
      {"to everybody", "", "all", 0},
      {"to one", "host", "one", 0},
      {"to nobody in the room", "ghost", "lost", common::USER_NO_EXIST},
  };
  // Grows along with the loop, so each round checks the whole recording so far. After the three
  // cases it holds two entries, for "all" and "one".
  std::vector<std::pair<int32_t, std::string>> expected;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string receiver = c.receiver;
    const ConfTextMessage message = Text(c.version);
    // Sending to everybody and to one person are two different calls; the empty receiver picks the
    // first.
    EXPECT_EQ(receiver.empty()
                  ? guest_->handler.SendTextMessage(message)
                  : guest_->handler.SendPrivateTextMessage(receiver, message),
              c.result);
    // A text to "ghost" fails with USER_NO_EXIST and adds nothing, so the comparison below also
    // proves that a failed send leaves no trace in the recording.
    if (c.result == 0) {
      // The receiver by the name the room knows it by.
      const std::string to =
          receiver.empty() ? std::string() : guest_->Find(receiver)->name();
      // Stream 5 is the text stream. The entry is the sender's name, the receiver's name and the
      // message; for a text to everybody the receiver's name is empty but still written, so both
      // kinds have the same layout.
      expected.emplace_back(
          5, Entry(BusinessBodyWriter().Str(own_name).Str(to).Record(message)));
    }
    EXPECT_EQ(sink.entries, expected);
  }
  // Paused, a text goes out and is not recorded.
  guest_->handler.SetRecordPaused(true);
  // The result 0 shows that the pause affects the recording and not the sending.
  EXPECT_EQ(guest_->handler.SendTextMessage(Text("quiet")), 0);
  EXPECT_EQ(sink.entries, expected);
  guest_->handler.SetRecorder(nullptr, -1, -1);
  // The host received the texts.
  ASSERT_TRUE(host_->connector.Deliver(645));
  ASSERT_TRUE(host_->connector.Deliver(643));
}

// The guest records texts on stream 5 and layouts on stream 6 through all cases, so the sink adds
// up what they leave. The relay cases write the length and the content separately, which lets the
// two disagree.
TEST_F(BusinessContentAnswerTest, RecordingRelayLengthsAndEdgeCases) {
  LayoutTextSink sink;
  guest_->handler.SetRecorder(&sink, 5, 6);
  const std::string host_name = guest_->Find("host")->name();
  const std::string own_name = guest_->own().name();
  // Makes a check for one case. The expected entries are captured by value, because the parameter
  // is gone by the time the check runs; the sink is captured by reference, because it has to be
  // read as it is then.
  auto entries = [&sink](std::vector<std::pair<int32_t, std::string>> e) {
    return [&sink, e](BusinessAnswerTest*) { EXPECT_EQ(sink.entries, e); };
  };
  RunPushCases(
      guest_.get(),
      {
          {"a layout is stored and recorded",
           628,
           BodyWriter().Record(Who("host")).Record(Layout(1)),
           {"35 host 1"},
           {},
           entries({{6, Entry(BusinessBodyWriter().Record(Layout(1)))}})},
          {"a layout of nobody",
           628,
           BodyWriter().Record(Who("ghost")).Record(Layout(3)),
           {},
           {},
           [](BusinessAnswerTest* t) {
             // The rejected layout had 3 frames. The count of 1 is the host's layout from the
             // first case.
             EXPECT_EQ(
                 t->guest_->store.GetSyncState().Get().data().frames_size(), 1);
           }},
          {"a failed layout answer",
           627,
           BodyWriter().I32(-1),
           {"34 -1"},
           {},
           nullptr},
          {"a layout answer without the layout",
           627,
           BodyWriter().I32(0),
           {"34 0"},
           {},
           [](BusinessAnswerTest* t) {
             // The result is reported even though no layout follows it, but nothing may be stored:
             // an empty layout in place of the old one would give 0 frames.
             EXPECT_EQ(
                 t->guest_->store.GetSyncState().Get().data().frames_size(), 1);
           }},
          {"text to all is recorded",
           645,
           BodyWriter().Record(Who("host")).Record(Text("t1")),
           {"60 host t1"},
           {},
           nullptr},
          {"private text is recorded",
           643,
           BodyWriter()
               .Record(Who("host"))
               .Record(Who("guest"))
               .Record(Text("t2")),
           {"59 host guest t2"},
           {},
           nullptr},
          {"text of a sender who left is not",
           643,
           BodyWriter()
               .Record(Who("ghost"))
               .Record(Who("guest"))
               .Record(Text("t3")),
           {"59 ghost guest t3"},
           {},
           nullptr},
          {"answer 809",
           809,
           BodyWriter().U32(4).I32(0).Raw("rest"),
           {"143 4 rest"},
           {},
           nullptr},
          {"answer 809 without a rest",
           809,
           BodyWriter().U32(4).I32(0),
           {"143 4 ''"},
           {},
           nullptr},
          {"a relay length that lies is dropped",
           820,
           BodyWriter()
               .Record(Who("host"))
               .Record(Who("guest"))
               .I32(100)
               .Raw("short"),
           {},
           {},
           nullptr},
          {"a negative relay length is dropped",
           822,
           BodyWriter().Record(Who("host")).I32(-1).Raw("x"),
           {},
           {},
           nullptr},
          {"a relay to all",
           822,
           BodyWriter().Record(Who("host")).I32(3).Raw("abc"),
           {"62 host abc"},
           {},
           nullptr},
          {"a report",
           824,
           BodyWriter().Record(Who("third")).Record([] {
             // The record is built by a lambda called on the spot, so the report can stand inside
             // the table. The address set here is what "63 third wb" ends with.
             ConfRemoteMonitor report;
             report.set_whiteboard_server_address("wb");
             return report;
           }()),
           {"63 third wb"},
           {},
           nullptr},
      });
  // One layout and two texts. The text from "ghost" raised its callback but has no entry, as no
  // name can be looked up for its sender. This is an assertion because the lines below index into
  // the entries.
  ASSERT_EQ(sink.entries.size(), 3u);
  EXPECT_EQ(sink.entries[1],
            std::make_pair(
                5, Entry(BusinessBodyWriter().Str(host_name).Str("").Record(
                       Text("t1")))));
  // A private text names both ends: the host as sender and the guest itself as receiver.
  EXPECT_EQ(
      sink.entries[2],
      std::make_pair(
          5, Entry(BusinessBodyWriter().Str(host_name).Str(own_name).Record(
                 Text("t2")))));

  // Paused, layouts are stored and not recorded.
  guest_->handler.SetRecordPaused(true);
  // The layout has 4 frames where the store has 1, so the new count proves that it was stored
  // despite the pause.
  PushTo(guest_.get(), 628, BodyWriter().Record(Who("host")).Record(Layout(4)));
  EXPECT_EQ(guest_->store.GetSyncState().Get().data().frames_size(), 4);
  EXPECT_EQ(sink.entries.size(), 3u);
  // Without a layout stream nothing is recorded either.
  guest_->handler.SetRecordPaused(false);
  // The pause is lifted first, so the missing layout stream is the only thing left that can keep
  // this layout out. The text stream 5 stays set.
  guest_->handler.SetRecorder(&sink, 5, -1);
  PushTo(guest_.get(), 628, BodyWriter().Record(Who("host")).Record(Layout(2)));
  EXPECT_EQ(sink.entries.size(), 3u);
  guest_->handler.SetRecorder(nullptr, -1, -1);

  // A query while leaving is still answered.
  ASSERT_EQ(guest_->handler.ExitConference(true), 0);
  // The handler takes the command number and the body apart, so the first 8 bytes of the packet
  // are cut off as in Entry().
  const std::string query =
      BusinessBodyWriter().Record(Who("host")).packet().substr(8);
  guest_->handler.OnPdu(823, reinterpret_cast<const uint8_t*>(query.data()),
                        query.size());
  // Being the last command sent, the report must have gone out after anything that leaving the
  // room itself sent.
  EXPECT_EQ(guest_->connector.sent().back(), kCmdRemoteMonitorReport);
}

}  // namespace
}  // namespace conf
