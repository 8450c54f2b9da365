// Remote desktop control answers and pushes, sent by the loopback server's
// hook to the guest: requests for control of the own share, handing it
// over and taking it back, and the pushes that keep the sharer's and the
// controller's records of the others in step.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "meeting/common/error_codes.h"
#include "meeting/conference/common/attendee_wrapper.h"
#include "meeting/conference/common/business/tests/support/answer_test_fixture.h"

namespace conf {
namespace {

using BusinessRemoteControlAnswerTest = BusinessAnswerTest;
using testserver::BodyWriter;
using Accounts = std::vector<std::string>;

// The account `client` stores as controlling `sharer`, and whether the
// sharer's controlled bit is set ("" and false: nobody controls it).
std::string ControllerOf(BusinessTestClient* client,
                         const std::string& sharer) {
  const ConfAttendee* record = client->Find(sharer);
  const bool controlled = record->flags() & kAttendeeDesktopControlled;
  return record->remote_desktop_controller() + (controlled ? "+" : "");
}

Accounts SharersOf(BusinessTestClient* client, const std::string& controller) {
  const ConfAttendee* record = client->Find(controller);
  return Accounts(record->control_remote_desktop_sharers().begin(),
                  record->control_remote_desktop_sharers().end());
}

TEST_F(BusinessRemoteControlAnswerTest, BothSidesOfControlStayInStep) {
  BusinessTestClient* g = guest_.get();
  auto expect = [g](const std::string& sharer, const std::string& controller,
                    const std::string& of, const Accounts& sharers) {
    return [=](BusinessAnswerTest*) {
      EXPECT_EQ(ControllerOf(g, sharer), controller);
      EXPECT_EQ(SharersOf(g, of), sharers);
    };
  };
  RunPushCases(
      guest_.get(),
      {
          {"the own share starts",
           654,
           BodyWriter()
               .Record(Who("guest"))
               .U32(kAttendeeScreenSharing)
               .Bool(true)
               .Record(ConfScreenSharer())
               .Record(ConfRunState()),
           {"71 guest 0 2048", "9"},
           {"share started ''"},
           nullptr},
          {"a request for the own desktop",
           686,
           BodyWriter().Str("host").Str("guest"),
           {"75 host guest"},
           {},
           nullptr},
          {"a request for another desktop",
           686,
           BodyWriter().Str("host").Str("third"),
           {},
           {},
           nullptr},
          {"asked an account",
           685,
           BodyWriter().I32(0).Str("third"),
           {"74 0 third"},
           {},
           nullptr},
          {"allowed the host",
           691,
           BodyWriter()
               .I32(0)
               .Record(Who("host"))
               .Bool(true)
               .Record(Who("guest")),
           {"78 0 host 1"},
           {"controlled by host 1"},
           expect("guest", "host+", "host", {"guest"})},
          {"a request while controlled",
           686,
           BodyWriter().Str("third").Str("guest"),
           {},
           {},
           nullptr},
          {"taken back",
           694,
           BodyWriter().I32(0).Record(Who("host")).Record(Who("guest")),
           {"80 0 host"},
           {},
           expect("guest", "", "host", {})},
          {"rejected",
           691,
           BodyWriter().I32(0).Record(Who("host")).Bool(false),
           {"78 0 host 0"},
           {},
           expect("guest", "", "host", {})},
          {"allowed somebody who left",
           691,
           BodyWriter()
               .I32(0)
               .Record(Who("ghost"))
               .Bool(true)
               .Record(Who("guest")),
           {},
           {},
           expect("guest", "", "host", {})},
          {"handing over failed",
           713,
           BodyWriter().I32(-1).Record(Who("third")),
           {"82 -1 third"},
           {},
           expect("guest", "", "third", {})},
          {"handed over to the third",
           713,
           BodyWriter().I32(0).Record(Who("third")).Record(Who("guest")),
           {"82 0 third"},
           {"controlled by third 1"},
           expect("guest", "third+", "third", {"guest"})},
          {"the third stops",
           689,
           BodyWriter().Record(Who("third")).Record(Who("guest")),
           {"77 third guest"},
           {"controlled by third 0"},
           expect("guest", "", "third", {})},
          {"the host allows the guest",
           692,
           BodyWriter().Record(Who("host")).Record(Who("guest")).Bool(true),
           {"79 guest host 1"},
           {"controlling host 1"},
           expect("host", "guest+", "guest", {"host"})},
          {"the host rejects the third",
           692,
           BodyWriter().Record(Who("host")).Record(Who("third")).Bool(false),
           {"79 third host 0"},
           {},
           expect("host", "guest+", "third", {})},
          {"the host takes it back",
           695,
           BodyWriter().Record(Who("host")).Record(Who("guest")),
           {"81 guest host"},
           {"controlling host 0"},
           expect("host", "", "guest", {})},
          {"the host hands over to the third",
           714,
           BodyWriter().Record(Who("host")).Record(Who("third")),
           {"83 third host"},
           {},
           expect("host", "third+", "third", {"host"})},
          {"and again",
           714,
           BodyWriter().Record(Who("host")).Record(Who("third")),
           {"83 third host"},
           {},
           expect("host", "third+", "third", {"host", "host"})},
          {"one take-back removes one entry",
           695,
           BodyWriter().Record(Who("host")).Record(Who("third")),
           {"81 third host"},
           {},
           expect("host", "", "third", {"host"})},
          {"handed over to somebody who left",
           714,
           BodyWriter().Record(Who("host")).Record(Who("ghost")),
           {"83 ghost host"},
           {},
           expect("host", "ghost+", "third", {"host"})},
          {"a stop naming a sharer who left",
           689,
           BodyWriter().Record(Who("third")).Record(Who("ghost")),
           {},
           {},
           nullptr},
          {"the guest stops controlling the host",
           688,
           BodyWriter().I32(0).Str("host").Record(Who("host")),
           {"76 0 host"},
           {},
           expect("host", "", "third", {"host"})},
          {"stopping somebody who left",
           688,
           BodyWriter().I32(0).Str("ghost").Record(Who("ghost")),
           {},
           {},
           nullptr},
      });
}

TEST_F(BusinessRemoteControlAnswerTest, ControlRequestsAnswerAndPush) {
  // What the third attendee, who takes no part, stores of the guest's
  // desktop and of the host's list.
  auto third_sees = [](const std::string& controller, const Accounts& host) {
    return [=](BusinessAnswerTest* t) {
      EXPECT_EQ(ControllerOf(t->third_.get(), "guest"), controller);
      EXPECT_EQ(SharersOf(t->third_.get(), "host"), host);
    };
  };
  RunSteps({
      {"the guest shares its screen",
       kGuest,
       ByHandler([](BusinessHandler& h) { return h.RequestScreenShare(true); }),
       653,
       {"70 0 0 2048", "9"},
       654,
       {kHost, kThird},
       {"71 guest 0 2048", "9"},
       nullptr},
      {"asking somebody who left",
       kHost,
       ByRaw(684, BodyWriter().Str("ghost")),
       685,
       {"74 -2020 ghost"},
       0,
       {},
       {},
       nullptr},
      {"the host asks the guest",
       kHost,
       ByRaw(684, BodyWriter().Str("guest")),
       685,
       {"74 0 guest"},
       686,
       {kGuest},
       {"75 host guest"},
       nullptr},
      {"the guest allows it",
       kGuest,
       ByRaw(690, BodyWriter().Str("host").Bool(true)),
       691,
       {"78 0 host 1"},
       692,
       {kHost, kThird},
       {"79 host guest 1"},
       [third_sees](BusinessAnswerTest* t) {
         EXPECT_EQ(t->guest_->answers.events, Accounts{"controlled by host 1"});
         EXPECT_EQ(t->host_->answers.events, Accounts{"controlling guest 1"});
         EXPECT_EQ(ControllerOf(t->guest_.get(), "guest"), "host+");
         EXPECT_EQ(SharersOf(t->host_.get(), "host"), Accounts{"guest"});
         third_sees("host+", {"guest"})(t);
       }},
      {"the guest takes it back",
       kGuest,
       ByRaw(693, BodyWriter().Str("host")),
       694,
       {"80 0 host"},
       695,
       {kHost, kThird},
       {"81 host guest"},
       [third_sees](BusinessAnswerTest* t) {
         EXPECT_EQ(t->host_->answers.events, Accounts{"controlling guest 0"});
         EXPECT_EQ(ControllerOf(t->guest_.get(), "guest"), "");
         EXPECT_TRUE(SharersOf(t->host_.get(), "host").empty());
         third_sees("", {})(t);
       }},
      {"the guest hands it to the host",
       kGuest,
       ByRaw(712, BodyWriter().Str("host")),
       713,
       {"82 0 host"},
       714,
       {kHost, kThird},
       {"83 host guest"},
       third_sees("host+", {"guest"})},
      {"the host stops",
       kHost,
       ByRaw(687, BodyWriter().Str("guest")),
       688,
       {"76 0 guest"},
       689,
       {kGuest, kThird},
       {"77 host guest"},
       [third_sees](BusinessAnswerTest* t) {
         EXPECT_EQ(t->guest_->answers.events, Accounts{"controlled by host 0"});
         EXPECT_EQ(ControllerOf(t->host_.get(), "guest"), "");
         third_sees("", {})(t);
       }},
      {"the guest rejects a request",
       kGuest,
       ByRaw(690, BodyWriter().Str("third").Bool(false)),
       691,
       {"78 0 third 0"},
       692,
       {kHost, kThird},
       {"79 third guest 0"},
       third_sees("", {})},
  });
}

}  // namespace
}  // namespace conf
