// Room attribute, room switch, room operation and waiting-room answers and
// pushes: the lock, the speech mode and a kick-out against the loopback
// access server, then the room records, run-state answers, subtitles, the
// conference launcher, the lock requests and the waiting room pushed by
// the server's hook.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "meeting/common/error_codes.h"
#include "meeting/conference/common/business/tests/support/answer_test_fixture.h"

namespace conf {
namespace {

using BusinessRoomAnswerTest = BusinessAnswerTest;
using testserver::BodyWriter;

// Sets the whole word of mode flags, not one bit of it. The cases below each pass a different
// number, such as 4, 8 or 16, so the stored value tells which answer or push was taken last. The
// lock holder stays empty unless a case is about the lock.
ConfRunState RoomRunState(uint32_t mode, const std::string& lock_oper = "") {
  ConfRunState state;
  state.set_mode_flags(mode);
  state.set_lock_oper(lock_oper);
  return state;
}

// The steps share one room and run in order. The kick-out has to come last, because the third
// client is a receiver of the pushes in the lock and speech mode steps before it.
TEST_F(BusinessRoomAnswerTest, RoomRequestsAnswerTheRequesterAndPushTheOthers) {
  RunSteps({
      {"lock the room",
       kHost,
       [](BusinessAnswerTest*, BusinessTestClient* c) {
         // The body is the switch, its new value and a list of strings. The answer "64 0 0 1"
         // gives the result first and then repeats switch 0 and value 1. Only the lock step sends
         // a list.
         return SendRaw(c, 646, BodyWriter().I32(0).I32(1).StrList({}));
       },
       647,
       {"64 0 0 1", "9"},
       648,
       {kGuest, kThird},
       {"65 host 0 1", "9"},
       [](BusinessAnswerTest* t) {
         for (BusinessTestClient* c :
              {t->host_.get(), t->guest_.get(), t->third_.get()}) {
           // All three stores are checked because they are filled by two paths: the host learns of
           // the lock from its answer 647, the others from push 648. Both have to leave the same
           // state and the same holder.
           EXPECT_TRUE(c->store.GetRunState().IsLocked());
           EXPECT_EQ(c->store.GetRunState().Get().lock_oper(), "host");
         }
         // The host now holds the lock and sent an empty list with it, so no request may be
         // pending.
         EXPECT_TRUE(t->host_->handler.lock_request_list().empty());
       }},
      {"speech mode",
       kHost,
       [](BusinessAnswerTest*, BusinessTestClient* c) {
         // Switch 1 set to 1, with no list behind it. The handler has to cope with a body that
         // ends here.
         return SendRaw(c, 646, BodyWriter().I32(1).I32(1));
       },
       647,
       {"64 0 1 1", "9"},
       648,
       {kGuest, kThird},
       {"65 host 1 1", "9"},
       [](BusinessAnswerTest* t) {
         // The speech mode is a right of everybody's.
         EXPECT_EQ(t->host_->answers.events.size(), 1u);
         // The count is exact: the lock step before must not have left an event behind, and the
         // switch may raise just one.
         EXPECT_EQ(t->guest_->answers.events.size(), 1u);
         // Searching backwards from position 0 can match only at the start, so this is a prefix
         // test. The text behind "rights" is left open.
         EXPECT_EQ(t->guest_->answers.events[0].rfind("rights", 0), 0u);
       }},
      {"an ordinary attendee is refused",
       kGuest,
       [](BusinessAnswerTest*, BusinessTestClient* c) {
         // The refusal -2027 stands in front of the same 2 and 1 that were sent. There is no "9"
         // among the calls, as no run state changed, and the command 0 with empty lists stands for
         // no push to the others.
         return SendRaw(c, 646, BodyWriter().I32(2).I32(1));
       },
       647,
       {"64 -2027 2 1"},
       0,
       {},
       {},
       nullptr},
      {"kick out",
       kHost,
       [](BusinessAnswerTest* t, BusinessTestClient* c) {
         // The target goes out as a full attendee record, followed by the operation 0. Both come
         // back in "56 0 third 0", and the target alone gets push 638.
         return SendRaw(c, 636,
                        BodyWriter().Record(t->third_->own().base()).I32(0));
       },
       637,
       {"56 0 third 0"},
       638,
       {kThird},
       {"57 host third 0"},
       [](BusinessAnswerTest* t) {
         // The others hear of it as a leave.
         ASSERT_TRUE(t->guest_->connector.Deliver(kCmdAttendeeLeft));
         // The lookup is only meaningful after the leave has been delivered, since that is what
         // takes the attendee out of the guest's room. Hence the assertion on the delivery before
         // it.
         EXPECT_EQ(t->guest_->Find("third"), nullptr);
       }},
  });
}

// The cases build on each other: the attribute, the run state, the launcher and the lock left by
// one are what the next starts from. Moving or removing a case can break those after it.
TEST_F(BusinessRoomAnswerTest, RoomPushesAndTheirEdgeCases) {
  ConfAttribute renamed;
  renamed.set_conf_id(room_.conference_id);
  renamed.set_name("renamed");
  // Copied from the valid attribute so that the room id decides. The name differs too, so that a
  // record stored by mistake would show up as "other".
  ConfAttribute other_room = renamed;
  other_room.set_conf_id(room_.conference_id + 1);
  other_room.set_name("other");
  // Only the account is set on the waiting attendees, which is what the expected call "144 0
  // w1,w2" lists, in the order of the body.
  ConfWaitEntryAttendee w1;
  w1.set_account("w1");
  ConfWaitEntryAttendee w2;
  w2.set_account("w2");
  const uint32_t id = room_.conference_id;
  // The pushes go to the guest alone, so "guest" in an expected call or in a store below means the
  // client itself. The first list of a case holds the expected callbacks, the second the expected
  // events.
  RunPushCases(
      guest_.get(),
      {
          {"attributes of this room",
           585,
           BodyWriter().Record(renamed).Record(RoomRunState(4)),
           {"8", "9"},
           {"attribute Test room renamed 0 4"},
           [](BusinessAnswerTest* t) {
             // One body carries two records, the attribute and the run state, and both must reach
             // their stores.
             EXPECT_EQ(t->guest_->store.GetAttribute().Get().name(), "renamed");
             EXPECT_EQ(t->guest_->store.GetRunState().Get().mode_flags(), 4u);
           }},
          {"attributes of another room",
           585,
           BodyWriter().Record(other_room).Record(RoomRunState(8)),
           {},
           {},
           [](BusinessAnswerTest* t) {
             // The foreign room id must discard the run state as well as the attribute: the flags
             // stay 4 and do not become the 8 that came with it.
             EXPECT_EQ(t->guest_->store.GetAttribute().Get().name(), "renamed");
             EXPECT_EQ(t->guest_->store.GetRunState().Get().mode_flags(), 4u);
           }},
          {"another room deleted",
           586,
           BodyWriter().U32(id + 1),
           {},
           {},
           nullptr},
          {"this room deleted",
           586,
           BodyWriter().U32(id),
           {Event(12, id)},
           {},
           nullptr},
          {"answer 775",
           775,
           BodyWriter().U32(id).I32(5),
           {Event(11, id, 5)},
           {},
           nullptr},
          {"room notice",
           773,
           BodyWriter().Str("A").Str("B").I32(1).I32(9),
           {"7 A B 1 9"},
           {},
           nullptr},
          {"run-state answer 650",
           650,
           BodyWriter().I32(0).Record(RoomRunState(8)),
           {"68 0", "9"},
           {},
           nullptr},
          {"failed run-state answer 650",
           650,
           BodyWriter().I32(-1),
           {"68 -1"},
           {},
           [](BusinessAnswerTest* t) {
             // A failed answer ends after its result, so there is no run state to read. The 8
             // stored by the case before has to survive, and the "9" that goes with a changed run
             // state is not expected.
             EXPECT_EQ(t->guest_->store.GetRunState().Get().mode_flags(), 8u);
           }},
          {"run-state push 651",
           651,
           BodyWriter().Record(Who("host")).Record(RoomRunState(16)),
           {"69 host", "9"},
           {},
           nullptr},
          {"run-state answer 817",
           817,
           BodyWriter().I32(0).I32(3).Record(RoomRunState(32)),
           {"66 0", "9"},
           {},
           nullptr},
          {"run-state push 818",
           818,
           BodyWriter().Record(Who("host")).I32(1).Record(RoomRunState(0)),
           {"67 host", "9"},
           {},
           nullptr},
          {"own subtitles",
           697,
           BodyWriter().I32(0).Str("hello"),
           {"110 0 hello", "9"},
           {},
           [](BusinessAnswerTest* t) {
             EXPECT_EQ(t->guest_->store.GetRunState().Get().subtitles(),
                       "hello");
             // Answer 697 holds a result and the text but no attendee, so the handler has to enter
             // its own account as the one who set the subtitles.
             EXPECT_EQ(t->guest_->store.GetRunState()
                           .Get()
                           .fullscreen_subtitles_oper(),
                       "guest");
           }},
          {"the host's subtitles",
           698,
           BodyWriter().Record(Who("host")).Str("bye"),
           {"111 host bye", "9"},
           {},
           [](BusinessAnswerTest* t) {
             // Push 698 does name its sender, and that account replaces "guest", left by the case
             // before.
             EXPECT_EQ(t->guest_->store.GetRunState()
                           .Get()
                           .fullscreen_subtitles_oper(),
                       "host");
           }},
          {"subtitles of nobody",
           698,
           BodyWriter().Record(Who("ghost")).Str("x"),
           {},
           {},
           nullptr},
          {"launcher refused",
           806,
           BodyWriter().I32(-5).Bool(true),
           {"5 -5 1"},
           {},
           nullptr},
          {"launcher taken",
           806,
           BodyWriter().I32(0).Bool(true),
           {"5 0 1", "9"},
           {},
           [](BusinessAnswerTest* t) {
             // The answer holds a result and a switch but no account; on success the client enters
             // itself as the launcher. The refusal with -5 before it is reported without the "9"
             // of a changed run state.
             EXPECT_EQ(
                 t->guest_->store.GetRunState().Get().conference_launcher(),
                 "guest");
           }},
          {"a bare off names the former launcher",
           807,
           BodyWriter().Str("").Bool(false),
           {"6 guest 0", "9"},
           {},
           [](BusinessAnswerTest* t) {
             // The body has an empty account, yet the callback says "guest", which can only come
             // from the stored launcher of the case before. The handler therefore has to read that
             // name before it clears it.
             EXPECT_EQ(
                 t->guest_->store.GetRunState().Get().conference_launcher(),
                 "");
           }},
          {"another launcher",
           807,
           BodyWriter().Str("host").Bool(true),
           {"6 host 1", "9"},
           {},
           nullptr},
          {"room operation answer without the operation",
           637,
           BodyWriter().I32(0).Record(Who("third")),
           {"56 0 third 0"},
           {},
           nullptr},
          {"room operation on somebody else",
           638,
           BodyWriter().Record(Who("host")).Record(Who("third")).I32(0),
           {},
           {},
           nullptr},
          {"waiting room",
           830,
           BodyWriter().I32(0).I32(2).Record(w1).Record(w2),
           {"144 0 w1,w2"},
           {},
           nullptr},
          {"waiting room refused",
           830,
           BodyWriter().I32(-1),
           {"144 -1 ''"},
           {},
           nullptr},
          {"text to the waiting",
           832,
           BodyWriter().Str("wait"),
           {"145 wait"},
           {},
           nullptr},
          {"locked by the host",
           648,
           BodyWriter()
               .Record(Who("host"))
               .I32(0)
               .I32(1)
               .Record(RoomRunState(kRunStateLocked, "host")),
           {"65 host 0 1", "9"},
           {},
           nullptr},
          {"a lock request while another holds the lock",
           815,
           BodyWriter().Str("late"),
           {},
           {},
           [](BusinessAnswerTest* t) {
             // The host holds the lock at this point, so the request from "late" is not the
             // guest's to keep and the list stays empty.
             EXPECT_TRUE(t->guest_->handler.lock_request_list().empty());
           }},
          {"locked by the guest",
           648,
           BodyWriter()
               .Record(Who("guest"))
               .I32(0)
               .I32(1)
               .Record(RoomRunState(kRunStateLocked, "guest")),
           {"65 guest 0 1", "9"},
           {},
           nullptr},
          {"a lock request", 815, BodyWriter().Str("late"), {}, {}, nullptr},
          {"the same lock request again",
           815,
           BodyWriter().Str("late"),
           {},
           {},
           [](BusinessAnswerTest* t) {
             // The guest holds the lock now and collects the requests. Duplicates are not merged:
             // two pushes from the same account give two entries.
             EXPECT_EQ(t->guest_->handler.lock_request_list(),
                       (std::vector<std::string>{"late", "late"}));
           }},
          {"unlocked",
           647,
           BodyWriter().I32(0).I32(0).I32(0).Record(RoomRunState(0)),
           {"64 0 0 0", "9"},
           {},
           [](BusinessAnswerTest* t) {
             // Unlocking drops the pending requests, here both entries of "late". The body ends
             // after the run state, so the list has to be cleared without being told.
             EXPECT_TRUE(t->guest_->handler.lock_request_list().empty());
           }},
          {"locked with the waiting list",
           647,
           BodyWriter()
               .I32(0)
               .I32(0)
               .I32(1)
               .Record(RoomRunState(kRunStateLocked, "guest"))
               .StrList({"w1"}),
           {"64 0 0 1", "9"},
           {},
           [](BusinessAnswerTest* t) {
             // An answer that locks may carry a list behind the run state, and this becomes the
             // list of requests. As it was emptied by the case before, "w1" is all that may be in
             // it.
             EXPECT_EQ(t->guest_->handler.lock_request_list(),
                       std::vector<std::string>{"w1"});
           }},
      });
}

}  // namespace
}  // namespace conf
