// Answers and pushes whose bodies end early: each one of the table, cut
// by a byte and sent by the loopback server's hook, leaves the store, the
// lock requests, the callbacks and the observers as they were, and is
// logged.
#include <atomic>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "base/logging.h"
#include "meeting/conference/common/attendee_wrapper.h"
#include "meeting/conference/common/business/tests/support/answer_test_fixture.h"

namespace conf {
namespace {

using BusinessMalformedAnswerTest = BusinessAnswerTest;
using testserver::BodyWriter;

std::atomic<int> g_dropped_lines{0};

bool CountDroppedLines(logging::LogSeverity,
                       const char*,
                       int,
                       size_t,
                       const std::string& line) {
  if (line.find("business_mgr OnPdu dropped") != std::string::npos)
    ++g_dropped_lines;
  return false;
}

// Everything the answers and pushes may change, as bytes.
std::string Snapshot(BusinessTestClient* c) {
  std::string out = c->store.GetOwnAttendee().Get().SerializeAsString();
  for (const QConfAttendee& attendee : c->store.ListAttendees())
    out += attendee.Get().SerializeAsString();
  out += c->store.GetRunState().Get().SerializeAsString();
  out += c->store.GetSyncState().Get().SerializeAsString();
  out += c->store.GetAttribute().Get().SerializeAsString();
  out += c->store.GetAccessServerRunState().Get().SerializeAsString();
  for (const std::string& account : c->handler.lock_request_list())
    out += account;
  return out;
}

TEST_F(BusinessMalformedAnswerTest, ABodyCutShortChangesNothing) {
  ConfRunState locked;
  locked.set_mode_flags(kRunStateLocked | kRunStateKeynoteMode);
  locked.set_lock_oper("guest");
  ConfAttribute attribute;
  attribute.set_conf_id(room_.conference_id);
  attribute.set_name("renamed");
  ConfDataServerRunState server;
  server.mutable_server_attribute()->set_type(1);
  server.mutable_server_attribute()->set_id(2);
  ConfSyncState_Data layout;
  layout.add_frames()->set_frame_index(3);
  VideoDeviceState device;
  device.set_device_id(1);
  ConfTextMessage text;
  text.set_version("v");
  ConfVoiceSpeaker speaker;
  speaker.set_account("host");
  const ConfAttendeeBase host = Who("host");
  const ConfAttendeeBase guest = Who("guest");
  struct Case {
    uint16_t command;
    BodyWriter body;
  } cases[] = {
      {591, BodyWriter().I32(0).Bool(true).Record(guest).U32(2)},
      {593, BodyWriter().I32(0).Bool(true).Record(host).U32(2)},
      {594, BodyWriter().Record(host).U32(2).Bool(true)},
      {625, BodyWriter().Record(host).U32(32).Bool(true)},
      {635, BodyWriter().Record(host).U32(0).Byte(2)},
      {653, BodyWriter()
                .I32(0)
                .Bool(true)
                .Record(guest)
                .U32(0x800)
                .Record(ConfScreenSharer())
                .Record(locked)},
      {654, BodyWriter()
                .Record(host)
                .U32(0x800)
                .Bool(true)
                .Record(ConfScreenSharer())
                .Record(locked)},
      {709, BodyWriter().I32(0).Str("host").Bool(true).Bool(true).Record(host)},
      {710, BodyWriter().Record(host).Record(guest).Bool(true).Bool(true)},
      {811, BodyWriter().I32(0).Bool(true).Record(guest).U32(0x100000)},
      {814, BodyWriter().Record(host).U32(0x100000).Bool(true)},
      {828, BodyWriter().Record(host).Bool(true).Record(speaker)},
      {585, BodyWriter().Record(attribute).Record(locked)},
      {647, BodyWriter().I32(0).I32(0).I32(1).Record(locked).StrList({"w"})},
      {648, BodyWriter().Record(host).I32(0).I32(1).Record(locked)},
      {651, BodyWriter().Record(host).Record(locked)},
      {697, BodyWriter().I32(0).Str("subtitles")},
      {807, BodyWriter().Str("host").Bool(true)},
      {815, BodyWriter().Str("late")},
      {603, BodyWriter().Record(host).U32(1)},
      {612, BodyWriter().Record(host).I32(1).Record(device).U32(1)},
      {641, BodyWriter().Record(host).Str("nick")},
      {772,
       BodyWriter().Record(host).U32(1).I32(90).Bool(false).Bool(true).Bool(
           true)},
      {689, BodyWriter().Record(host).Record(guest)},
      {691, BodyWriter().I32(0).Record(host).Bool(true).Record(guest)},
      {692, BodyWriter().Record(host).Record(guest).Bool(true)},
      {714, BodyWriter().Record(host).Record(guest)},
      {584, BodyWriter().Record(ConfAccessServerRunState())},
      {587, BodyWriter().Record(server)},
      {589, BodyWriter().U32(1).I32(0).I32(9)},
      {628, BodyWriter().Record(host).Record(layout)},
      {643, BodyWriter().Record(host).Record(guest).Record(text)},
      {820, BodyWriter().Record(host).Record(guest).I32(3).Raw("abc")},
      {822, BodyWriter().Record(host).I32(3).Raw("abc")},
      {824, BodyWriter().Record(host).Record(ConfRemoteMonitor())},
  };
  const logging::LogMessageHandlerFunction previous =
      logging::GetLogMessageHandler();
  logging::SetLogMessageHandler(&CountDroppedLines);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const std::string body = c.body.body();
    ASSERT_FALSE(body.empty());
    guest_->calls.clear();
    guest_->answers.events.clear();
    const std::string before = Snapshot(guest_.get());
    const int dropped = g_dropped_lines;
    BodyWriter cut;
    cut.Raw(body.substr(0, body.size() - 1));
    PushTo(guest_.get(), c.command, cut);
    EXPECT_EQ(Snapshot(guest_.get()), before);
    EXPECT_TRUE(guest_->calls.empty()) << guest_->calls[0];
    EXPECT_TRUE(guest_->answers.events.empty());
    EXPECT_EQ(g_dropped_lines, dropped + 1);
  }
  logging::SetLogMessageHandler(previous);
  // The whole bodies do change the store.
  const std::string before = Snapshot(guest_.get());
  PushTo(guest_.get(), 594, cases[2].body);
  EXPECT_NE(Snapshot(guest_.get()), before);
}

}  // namespace
}  // namespace conf
