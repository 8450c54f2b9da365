// Attendee video device, video viewer and nickname answers and pushes:
// opening and closing another attendee's video and the own device changes
// against the loopback access server, then the device pushes the server's
// hook sends and the viewer answers' edge cases.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "meeting/common/error_codes.h"
#include "meeting/conference/common/business/tests/support/answer_test_fixture.h"

namespace conf {
namespace {

using BusinessDeviceAnswerTest = BusinessAnswerTest;
using testserver::BodyWriter;

constexpr uint64_t kAllOnes = ~uint64_t{0};

ConfVideoShower Shower(const std::string& account, uint32_t device) {
  ConfVideoShower shower;
  shower.set_account(account);
  shower.set_device(device);
  return shower;
}

// Gives the client's own record two video devices, 1 the main one.
int32_t SendTwoDevices(BusinessTestClient* c) {
  QConfAttendee own = c->store.GetOwnAttendee();
  for (uint32_t id : {1u, 2u}) {
    VideoDeviceState* device = own.Mutable()->add_video_devices();
    device->set_device_id(id);
    device->set_name("camera " + std::to_string(id));
  }
  own.Mutable()->set_main_video_device(1);
  c->store.SetOwnAttendee(own);
  return c->handler.SendVideoDeviceList();
}

TEST_F(BusinessDeviceAnswerTest, VideoRequestsAnswerAndPush) {
  RunSteps({
      {"open the guest's video",
       kHost,
       ByHandler([](BusinessHandler& h) {
         return h.SendAttendeeValue595("guest", 1, 7);
       }),
       596,
       {"40 0 guest 1 7"},
       597,
       {kGuest},
       {"42 guest 1"},
       [](BusinessAnswerTest* t) {
         EXPECT_EQ(t->host_->answers.events,
                   std::vector<std::string>{"shower guest 1"});
         EXPECT_EQ(t->guest_->answers.events,
                   std::vector<std::string>{"shower guest 1"});
       }},
      {"close it",
       kHost,
       ByHandler([](BusinessHandler& h) {
         return h.CloseAttendeeVideo("guest", 1, 7);
       }),
       599,
       {"41 0 guest 1 7"},
       600,
       {kGuest},
       {"43 guest 1"},
       [](BusinessAnswerTest* t) {
         EXPECT_EQ(t->guest_->answers.events,
                   std::vector<std::string>{"video closed guest 1"});
       }},
      {"open for somebody who left",
       kHost,
       [](BusinessAnswerTest*, BusinessTestClient* c) {
         ConfAttendeeBase ghost;
         ghost.set_account("ghost");
         return SendRaw(c, 595, BodyWriter().Record(ghost).U32(1).U64(3));
       },
       596,
       {},
       0,
       {},
       {},
       nullptr},
      {"the device list",
       kGuest,
       [](BusinessAnswerTest*, BusinessTestClient* c) {
         return SendTwoDevices(c);
       },
       611,
       {},
       612,
       {kHost, kThird},
       {Event(50, "guest", 0, 2, kNoVideoDevice, 1)},
       [](BusinessAnswerTest* t) {
         EXPECT_EQ(t->host_->answers.events,
                   std::vector<std::string>{"device list guest"});
         EXPECT_EQ(t->host_->Find("guest")->video_devices_size(), 2);
       }},
      {"nickname",
       kGuest,
       ByRaw(639, BodyWriter().Str("Gee")),
       640,
       {},
       641,
       {kHost, kThird},
       {"58 guest guest name Gee"},
       [](BusinessAnswerTest* t) {
         EXPECT_EQ(t->third_->Find("guest")->name(), "Gee");
         EXPECT_EQ(t->third_->answers.events,
                   std::vector<std::string>{"nickname guest Gee"});
       }},
      {"main video",
       kGuest,
       ByRaw(601, BodyWriter().U32(2)),
       602,
       {},
       603,
       {kHost, kThird},
       {"47 guest 1 2"},
       [](BusinessAnswerTest* t) {
         EXPECT_EQ(t->host_->Find("guest")->main_video_device(), 2u);
       }},
      {"video shared",
       kGuest,
       ByRaw(604, BodyWriter().Bool(true)),
       605,
       {},
       606,
       {kHost, kThird},
       {"48 guest 1"},
       [](BusinessAnswerTest* t) {
         EXPECT_FALSE(t->host_->Find("guest")->video_closed());
       }},
      {"preview prohibited",
       kGuest,
       ByRaw(607, BodyWriter().U32(1).Bool(true)),
       608,
       {},
       609,
       {kHost, kThird},
       {"49 guest 1 1"},
       [](BusinessAnswerTest* t) {
         std::optional<QConfAttendee> guest =
             t->host_->store.FindAttendee("guest");
         EXPECT_TRUE(guest->IsVideoDevicePreviewProhibited(1));
       }},
      {"show name",
       kGuest,
       ByRaw(613, BodyWriter().U32(1).Str("cam")),
       614,
       {},
       615,
       {kHost, kThird},
       {"51 guest 1 cam"},
       nullptr},
  });

  auto guest = [this] { return *host_->store.FindAttendee("guest"); };
  RunPushCases(host_.get(),
               {
                   {"device name",
                    717,
                    BodyWriter().Record(Who("guest")).U32(1).Str("Front"),
                    {"52 guest 1 Front"},
                    {},
                    nullptr},
                   {"device level",
                    769,
                    BodyWriter().Record(Who("guest")).U32(1).I32(5),
                    {"53 guest 1 5"},
                    {},
                    nullptr},
                   {"device state",
                    772,
                    BodyWriter()
                        .Record(Who("guest"))
                        .U32(1)
                        .I32(90)
                        .Bool(true)
                        .Bool(true)
                        .Bool(false),
                    {"54 guest 1 90 1 0"},
                    {"device state guest 1 90 1 0"},
                    nullptr},
                   {"device preview",
                    780,
                    BodyWriter().Record(Who("guest")).U32(2).Bool(true),
                    {"55 guest 2 1"},
                    {"previewing guest 2 1"},
                    nullptr},
                   {"a device the attendee does not list",
                    615,
                    BodyWriter().Record(Who("guest")).U32(99).Str("x"),
                    {"51 guest 99 x"},
                    {"show name guest 99 x"},
                    nullptr},
                   {"a device push about nobody",
                    603,
                    BodyWriter().Record(Who("ghost")).U32(1),
                    {},
                    {},
                    nullptr},
               });
  const QConfAttendee stored = guest();
  EXPECT_EQ(stored.GetVideoDeviceName(1), "Front");
  EXPECT_EQ(stored.GetVideoDeviceLevel(1), 5u);
  EXPECT_EQ(stored.GetVideoDeviceRotation(1), 90);
  EXPECT_EQ(stored.GetVideoDeviceMirror(1), VideoDeviceMirror(true, false));
  EXPECT_TRUE(stored.IsVideoDevicePreviewing(2));
  EXPECT_EQ(stored.Get().video_devices_size(), 2);

  RunPushCases(host_.get(),
               {
                   {"rotation 45 clears the rotation",
                    772,
                    BodyWriter()
                        .Record(Who("guest"))
                        .U32(1)
                        .I32(45)
                        .Bool(false)
                        .Bool(false)
                        .Bool(false),
                    {"54 guest 1 45 0 0"},
                    {"device state guest 1 45 0 0"},
                    nullptr},
                   {"an empty device list",
                    612,
                    BodyWriter().Record(Who("guest")).I32(0).U32(5),
                    {"50 guest 2 0 2 5"},
                    {"device list guest"},
                    nullptr},
               });
  EXPECT_EQ(guest().Get().video_devices_size(), 0);
  EXPECT_EQ(guest().Get().main_video_device(), 5u);
}

TEST_F(BusinessDeviceAnswerTest, ViewerAnswersAndTheirEdgeCases) {
  RunPushCases(host_.get(),
               {
                   {"opened, the cookie all ones",
                    596,
                    BodyWriter()
                        .I32(0)
                        .Record(Who("guest"))
                        .Record(Shower("guest", 3))
                        .U64(kAllOnes),
                    {},
                    {"shower guest 3"},
                    nullptr},
                   {"failed, the cookie all ones",
                    596,
                    BodyWriter()
                        .I32(-1)
                        .Record(Who("guest"))
                        .Record(Shower("guest", 3))
                        .U64(kAllOnes),
                    {},
                    {"shower failed guest 3"},
                    nullptr},
                   {"failed, an ordinary cookie",
                    596,
                    BodyWriter()
                        .I32(-1)
                        .Record(Who("guest"))
                        .Record(Shower("guest", 3))
                        .U64(5),
                    {"40 -1 guest 3 5"},
                    {},
                    nullptr},
                   {"somebody else's video opened",
                    597,
                    BodyWriter().Record(Shower("guest", 1)),
                    {},
                    {},
                    nullptr},
                   {"somebody else's video closed",
                    600,
                    BodyWriter().Str("guest").U32(1),
                    {},
                    {},
                    nullptr},
                   {"answer 777",
                    777,
                    BodyWriter().I32(0).Str("t").U32(4).StrList({"a", "b"}),
                    {"45 0 t 4 2"},
                    {},
                    nullptr},
                   {"failed answer 777",
                    777,
                    BodyWriter().I32(-1).Str("t").U32(4),
                    {"45 -1 t 4 0"},
                    {},
                    nullptr},
                   {"viewers",
                    782,
                    BodyWriter()
                        .I32(0)
                        .Str("t")
                        .I32(2)
                        .Record(Shower("x", 1))
                        .Record(Shower("y", 2)),
                    {"46 0 t x,y"},
                    {"shower list t x,y"},
                    nullptr},
                   {"no viewers",
                    782,
                    BodyWriter().I32(-1).Str("t"),
                    {"46 -1 t ''"},
                    {},
                    nullptr},
                   {"a viewer request",
                    783,
                    BodyWriter().Str("A").Str("B").U32(3).Bool(true),
                    {"44 A B 3 1"},
                    {"shower request A B 3 1"},
                    nullptr},
               });
}

}  // namespace
}  // namespace conf
