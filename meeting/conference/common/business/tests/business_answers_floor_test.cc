// Floor, rights and role answers and pushes against the loopback access
// server: the requester gets the answer, the others the push, and the
// flag words, the sync state, the keynote mode and the callbacks follow;
// then the edge cases of the flag shapes, roles, muting, screen sharing
// and voice sending, pushed by the server's hook.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "meeting/common/error_codes.h"
#include "meeting/conference/common/attendee_wrapper.h"
#include "meeting/conference/common/business/tests/support/answer_test_fixture.h"

namespace conf {
namespace {

using BusinessFloorAnswerTest = BusinessAnswerTest;

constexpr uint32_t kKeynote = kAttendeeKeynoteSpeaker;
constexpr uint32_t kSharing = kAttendeeScreenSharing;

TEST_F(BusinessFloorAnswerTest, RequestsAnswerTheRequesterAndPushTheOthers) {
  RunSteps({
      {"apply speech",
       kGuest,
       ByHandler([](BusinessHandler& h) { return h.ApplySpeak(true); }),
       591,
       {"25 0 guest 0 1 1"},
       594,
       {kHost, kThird},
       {"27 guest 0 1 1"},
       [](BusinessAnswerTest* t) {
         EXPECT_EQ(t->guest_->answers.events.back(), "speak guest 0");
         EXPECT_EQ(t->host_->Find("guest")->flags(), 1u);
       }},
      {"grant speech",
       kHost,
       ByHandler([](BusinessHandler& h) {
         return h.ControlAttendeeSpeak("guest", true);
       }),
       593,
       {"26 0 guest 1 2 1"},
       594,
       {kGuest, kThird},
       {"27 guest 1 2 1"},
       [](BusinessAnswerTest* t) {
         EXPECT_EQ(t->guest_->own().flags(), kAttendeeSpeaking);
         EXPECT_EQ(t->guest_->answers.events.back(), "speak guest 1");
         EXPECT_EQ(t->third_->Find("guest")->flags(), kAttendeeSpeaking);
       }},
      {"apply data operation",
       kGuest,
       ByHandler([](BusinessHandler& h) { return h.ApplyDataOperation(true); }),
       617,
       {"28 0 guest 2 6 1"},
       620,
       {kHost, kThird},
       {"30 guest 2 6 1"},
       nullptr},
      {"grant data operation",
       kHost,
       ByHandler([](BusinessHandler& h) {
         return h.SetAttendeeFlag3("guest", true);
       }),
       619,
       {"29 0 guest 6 10 1"},
       620,
       {kGuest, kThird},
       {"30 guest 6 10 1"},
       [](BusinessAnswerTest* t) {
         // Only the attendee whose right changed hears of its rights.
         EXPECT_EQ(t->guest_->answers.events.back(), "rights 1");
         EXPECT_TRUE(t->third_->answers.events.empty());
       }},
      {"grant sync right",
       kHost,
       ByHandler([](BusinessHandler& h) {
         return h.AuthorizeSyncRight("third", true);
       }),
       624,
       {"32 0 third 0 32 1"},
       625,
       {kGuest, kThird},
       {"33 third 0 32 1"},
       [](BusinessAnswerTest* t) {
         for (BusinessTestClient* c :
              {t->host_.get(), t->guest_.get(), t->third_.get()}) {
           EXPECT_TRUE(c->store.GetSyncState().Get().syncing());
           EXPECT_EQ(c->store.GetSyncState().Get().syncer(), "third");
         }
         EXPECT_EQ(t->third_->answers.events.back(), "sync right 1");
       }},
      {"keynote speaker",
       kHost,
       ByHandler(
           [](BusinessHandler& h) { return h.ApplyKeynoteSpeaker(true); }),
       811,
       {Event(22, 0, "host", 0, kKeynote, true), "9"},
       814,
       {kGuest, kThird},
       {Event(24, "host", 0, kKeynote, true), "9"},
       [](BusinessAnswerTest* t) {
         for (BusinessTestClient* c :
              {t->host_.get(), t->guest_.get(), t->third_.get()}) {
           EXPECT_TRUE(c->store.GetRunState().IsKeynoteMode());
           EXPECT_EQ(c->store.GetRunState().Get().keynote_speaker_model_oper(),
                     "host");
         }
       }},
      {"temporary administrator",
       kHost,
       ByHandler([](BusinessHandler& h) {
         return h.SendAttendeeSwitch631("guest", true);
       }),
       632,
       {"37 0 guest 10 10 1"},
       635,
       {kGuest, kThird},
       {"39 guest 10 10 1"},
       [](BusinessAnswerTest* t) {
         EXPECT_EQ(t->host_->Find("guest")->role(), 2u);
         EXPECT_EQ(t->guest_->own().role(), 2u);
         EXPECT_EQ(t->third_->Find("guest")->role(), 2u);
       }},
      {"screen share",
       kHost,
       ByHandler([](BusinessHandler& h) { return h.RequestScreenShare(true); }),
       653,
       {Event(70, 0, kKeynote, kKeynote | kSharing), "9"},
       654,
       {kGuest, kThird},
       {Event(71, "host", kKeynote, kKeynote | kSharing), "9"},
       [](BusinessAnswerTest* t) {
         EXPECT_EQ(t->host_->answers.events.back(), "share started host");
         EXPECT_EQ(t->third_->answers.events.back(), "share started host");
         EXPECT_TRUE(t->guest_->store.GetRunState().IsScreenSharing());
       }},
      {"authorize screen share",
       kHost,
       ByHandler([](BusinessHandler& h) {
         return h.AuthorizeScreenShare("guest", true);
       }),
       679,
       {"89 0 guest 1"},
       680,
       {kGuest},
       {"90 host guest 1"},
       nullptr},
      {"voice sending",
       kGuest,
       ByHandler([](BusinessHandler& h) { return h.SetVoiceActive(true); }),
       827,
       {},
       828,
       {kHost, kThird},
       {},
       [](BusinessAnswerTest* t) {
         const std::string& event = t->guest_->answers.events.back();
         EXPECT_EQ(event.rfind("voice on guest ", 0), 0u) << event;
         EXPECT_EQ(t->host_->answers.events.back(), event);
       }},
  });
  // The third attendee heard of the share grant too, about somebody else.
  third_->calls.clear();
  ASSERT_TRUE(third_->connector.Deliver(680));
  EXPECT_TRUE(third_->calls.empty());
}

TEST_F(BusinessFloorAnswerTest, PushedFlagWordsAndTheirEdgeCases) {
  using testserver::BodyWriter;
  RunPushCases(
      guest_.get(),
      {
          {"failed apply changes nothing",
           591,
           BodyWriter().I32(common::ENTRY_CONFERENCE_STATE).Bool(true),
           {"25 -2008 guest 0 0 1"},
           {},
           nullptr},
          {"a speech push about the own account",
           594,
           BodyWriter().Record(Who("guest")).U32(kAttendeeSpeaking).Bool(true),
           {"27 guest 0 2 1"},
           {"speak guest 1"},
           [](BusinessAnswerTest* t) {
             EXPECT_EQ(t->guest_->store.local_speak_changes, 1);
             EXPECT_EQ(t->guest_->own().flags(), kAttendeeSpeaking);
           }},
          {"a push about nobody",
           594,
           BodyWriter().Record(Who("ghost")).U32(kAttendeeSpeaking).Bool(true),
           {},
           {},
           nullptr},
          {"sync right pushed to the host",
           625,
           BodyWriter().Record(Who("host")).U32(kAttendeeSync).Bool(true),
           {"33 host 0 32 1"},
           {},
           [](BusinessAnswerTest* t) {
             EXPECT_EQ(t->guest_->store.GetSyncState().Get().syncer(), "host");
             EXPECT_TRUE(t->guest_->store.GetSyncState().Get().syncing());
           }},
          {"an attendee that never had it leaves sync alone",
           625,
           BodyWriter().Record(Who("third")).U32(0).Bool(false),
           {"33 third 0 0 0"},
           {},
           [](BusinessAnswerTest* t) {
             EXPECT_TRUE(t->guest_->store.GetSyncState().Get().syncing());
           }},
          {"the holder losing it turns sync off",
           625,
           BodyWriter().Record(Who("host")).U32(0).Bool(false),
           {Event(33, "host", kAttendeeSync, 0, false)},
           {},
           [](BusinessAnswerTest* t) {
             EXPECT_FALSE(t->guest_->store.GetSyncState().Get().syncing());
           }},
          {"a grant turns sync on whatever the flag word",
           624,
           BodyWriter().I32(0).Bool(true).Record(Who("third")).U32(0),
           {"32 0 third 0 0 1"},
           {},
           [](BusinessAnswerTest* t) {
             EXPECT_EQ(t->guest_->store.GetSyncState().Get().syncer(), "third");
           }},
          {"a role pushed to an administrator is not taken",
           635,
           BodyWriter()
               .Record(Who("third"))
               .U32(kAttendeeApplyingTempAdministrator)
               .Byte(3),
           {Event(39, "third", 0, kAttendeeApplyingTempAdministrator, true)},
           {},
           [](BusinessAnswerTest* t) {
             EXPECT_EQ(t->guest_->Find("third")->role(), 0u);
           }},
          {"a role pushed to an ordinary attendee",
           635,
           BodyWriter().Record(Who("third")).U32(0).Byte(3),
           {Event(39, "third", kAttendeeApplyingTempAdministrator, 0, true)},
           {},
           [](BusinessAnswerTest* t) {
             EXPECT_EQ(t->guest_->Find("third")->role(), 3u);
           }},
          // The run state stays; its sync right, granted above, ends.
          {"keynote pushed off for a non-holder",
           814,
           BodyWriter().Record(Who("third")).U32(0).Bool(false),
           {"10", "24 third 0 0 0"},
           {"rights 0"},
           nullptr},
          {"keynote pushed on",
           814,
           BodyWriter()
               .Record(Who("third"))
               .U32(kKeynote | kAttendeeSpeaking)
               .Bool(true),
           {"27 third 0 1048578 1", "24 third 0 1048578 1", "9"},
           {"rights 0", "speak third 1"},
           [](BusinessAnswerTest* t) {
             EXPECT_EQ(t->guest_->store.GetRunState()
                           .Get()
                           .keynote_speaker_model_oper(),
                       "third");
           }},
          {"own keynote answer takes the mode",
           811,
           BodyWriter().I32(0).Bool(true).Record(Who("guest")).U32(kKeynote),
           {Event(25, 0, "guest", kAttendeeSpeaking, kKeynote, false),
            Event(22, 0, "guest", kAttendeeSpeaking, kKeynote, true), "9"},
           {"rights 1", "speak guest 0"},
           [](BusinessAnswerTest* t) {
             EXPECT_EQ(t->guest_->store.GetRunState()
                           .Get()
                           .keynote_speaker_model_oper(),
                       "guest");
           }},
          {"own keynote answer while still applying keeps the mode",
           811,
           BodyWriter()
               .I32(0)
               .Bool(true)
               .Record(Who("guest"))
               .U32(kAttendeeApplyingKeynoteSpeaker),
           {Event(22, 0, "guest", kKeynote, kAttendeeApplyingKeynoteSpeaker,
                  true)},
           {"rights 0"},
           [](BusinessAnswerTest* t) {
             EXPECT_TRUE(t->guest_->store.GetRunState().IsKeynoteMode());
             EXPECT_EQ(t->guest_->store.GetRunState()
                           .Get()
                           .keynote_speaker_model_oper(),
                       "guest");
           }},
          {"a mute answer about somebody who left",
           709,
           BodyWriter().I32(0).Str("ghost").Bool(true).Bool(true).Record(
               Who("ghost")),
           {},
           {},
           nullptr},
          {"a failed mute answer",
           709,
           BodyWriter()
               .I32(common::ADMIN_PRIVILEGE)
               .Str("third")
               .Bool(true)
               .Bool(true),
           {"112 -2027 third 1 1 0 0"},
           {},
           nullptr},
          {"the own microphone muted by the host",
           710,
           BodyWriter()
               .Record(Who("host"))
               .Record(Who("guest"))
               .Bool(true)
               .Bool(true),
           {Event(113, "host", "guest", true, true,
                  kAttendeeApplyingKeynoteSpeaker,
                  kAttendeeApplyingKeynoteSpeaker | kAttendeeMicrophoneMuted)},
           {},
           [](BusinessAnswerTest* t) {
             EXPECT_TRUE(t->guest_->own().flags() & kAttendeeMicrophoneMuted);
           }},
          {"a loudspeaker answer",
           709,
           BodyWriter().I32(0).Str("third").Bool(false).Bool(true).Record(
               Who("third")),
           {Event(112, 0, "third", false, true, kKeynote | kAttendeeSpeaking,
                  kKeynote | kAttendeeSpeaking | kAttendeeSpeakerMuted)},
           {},
           nullptr},
          {"voice of an attendee nobody lists",
           828,
           BodyWriter().Record(Who("ghost")).Bool(false).Record([] {
             ConfVoiceSpeaker s;
             s.set_stream_id(7);
             s.set_account("ghost");
             return s;
           }()),
           {},
           {"voice off ghost 7"},
           nullptr},
          {"a share push about nobody still replaces the run state",
           654,
           BodyWriter()
               .Record(Who("ghost"))
               .U32(kSharing)
               .Bool(true)
               .Record(ConfScreenSharer())
               .Record([] {
                 ConfRunState s;
                 s.set_mode_flags(kRunStateScreenSharing);
                 return s;
               }()),
           {},
           {},
           [](BusinessAnswerTest* t) {
             EXPECT_TRUE(t->guest_->store.GetRunState().IsScreenSharing());
           }},
          {"a share grant for somebody else",
           680,
           BodyWriter().Record(Who("host")).Str("third").Bool(true),
           {},
           {},
           nullptr},
      });
}

TEST_F(BusinessFloorAnswerTest, OwnAndTargetAnswersAndTheirEffects) {
  using testserver::BodyWriter;
  constexpr uint32_t kData = kAttendeeDataOperation;
  constexpr uint32_t kAdmin = kAttendeeApplyingTempAdministrator;
  RunPushCases(
      guest_.get(),
      {
          {"applying for data operation",
           617,
           BodyWriter()
               .I32(0)
               .Bool(true)
               .Record(Who("guest"))
               .U32(kAttendeeApplyingDataOperation),
           {Event(28, 0, "guest", 0, kAttendeeApplyingDataOperation, true)},
           {},
           nullptr},
          {"data operation granted at once",
           617,
           BodyWriter().I32(0).Bool(true).Record(Who("guest")).U32(kData),
           {Event(28, 0, "guest", kAttendeeApplyingDataOperation, kData, true)},
           {"rights 1"},
           nullptr},
          {"the own sync right",
           622,
           BodyWriter()
               .I32(0)
               .Bool(true)
               .Record(Who("guest"))
               .U32(kData | kAttendeeSync),
           {Event(31, 0, "guest", kData, kData | kAttendeeSync, true)},
           {"sync right 1"},
           [](BusinessAnswerTest* t) {
             EXPECT_EQ(t->guest_->store.GetSyncState().Get().syncer(), "guest");
           }},
          {"given up",
           622,
           BodyWriter().I32(0).Bool(false).Record(Who("guest")).U32(kData),
           {Event(31, 0, "guest", kData | kAttendeeSync, kData, false)},
           {"sync right 0"},
           [](BusinessAnswerTest* t) {
             EXPECT_FALSE(t->guest_->store.GetSyncState().Get().syncing());
           }},
          {"the administrator status",
           630,
           BodyWriter()
               .I32(0)
               .Bool(true)
               .Record(Who("guest"))
               .U32(kData | kAdmin),
           {Event(36, 0, "guest", kData, kData | kAdmin, true)},
           {"rights 1"},
           nullptr},
          {"temporary administrator by code",
           634,
           BodyWriter().I32(0).Record(Who("guest")),
           {"38 0 guest"},
           {"rights 1"},
           [](BusinessAnswerTest* t) {
             EXPECT_EQ(t->guest_->own().role(), 2u);
           }},
          {"a wrong code",
           634,
           BodyWriter().I32(common::PASSWORD),
           {Event(38, common::PASSWORD, "guest")},
           {},
           nullptr},
          {"keynote speaker granted to the third",
           813,
           BodyWriter().I32(0).Bool(true).Record(Who("third")).U32(kKeynote),
           {Event(23, 0, "third", 0, kKeynote, true), "9"},
           {"rights 1"},
           [](BusinessAnswerTest* t) {
             EXPECT_EQ(t->guest_->store.GetRunState()
                           .Get()
                           .keynote_speaker_model_oper(),
                       "third");
           }},
          {"a keynote grant that failed",
           813,
           BodyWriter().I32(-1).Bool(false).Record(Who("third")),
           {Event(23, -1, "third", kKeynote, kKeynote, false)},
           {},
           nullptr},
          {"a keynote grant about nobody",
           813,
           BodyWriter().I32(0).Bool(true).Record(Who("ghost")).U32(kKeynote),
           {},
           {},
           nullptr},
          {"a failed temporary administrator",
           632,
           BodyWriter()
               .I32(common::ADMIN_PRIVILEGE)
               .Bool(true)
               .Record(Who("third")),
           {Event(37, common::ADMIN_PRIVILEGE, "third", kKeynote, kKeynote,
                  true)},
           {},
           [](BusinessAnswerTest* t) {
             EXPECT_EQ(t->guest_->Find("third")->role(), 0u);
           }},
          {"a speech answer about nobody",
           593,
           BodyWriter().I32(0).Bool(true).Record(Who("ghost")).U32(2),
           {},
           {},
           nullptr},
          {"a refused share grant",
           679,
           BodyWriter().I32(common::ADMIN_PRIVILEGE).Str("third").Bool(true),
           {"89 -2027 third 1"},
           {},
           nullptr},
          {"a refused share",
           653,
           BodyWriter().I32(common::DESKTOPSHARE_STATE).Bool(true),
           {Event(70, common::DESKTOPSHARE_STATE, kData | kAdmin,
                  kData | kAdmin)},
           {},
           nullptr},
          {"voice sending refused",
           827,
           BodyWriter().I32(-1).Bool(true),
           {},
           {},
           nullptr},
      });
}

}  // namespace
}  // namespace conf
