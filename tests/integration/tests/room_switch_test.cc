// A headless client moving between the rooms of a running group
// discussion, each client a process of its own on the loopback servers:
// "enter" while in a room switches rooms at once (the old room hears the
// client leave, the new one hears it arrive, and the server seats it
// there), and after a waited "exit" the next "enter" enters once the leave
// has been answered.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/time.h"
#include "tests/integration/tests/support/client_process.h"
#include "tests/integration/tests/support/room_entry_step.h"
#include "tests/server/test_server.h"

namespace integration {
namespace {

using nlohmann::json;

class RoomSwitchTest : public testing::Test {
 protected:
  void SetUp() override {
    room_.conference_id = 0x00001234;
    room_.password = "secret";
    room_.roles["host"] = 4;
    server_ = std::make_unique<testserver::TestServer>(room_);
    std::string error;
    ASSERT_TRUE(server_->Start(testserver::ServerOptions(), &error)) << error;
    for (ClientProcess* client : {&host_, &bob_}) {
      ASSERT_TRUE(client->Start({})) << client->Transcript();
      ASSERT_TRUE(Enter(*client, room_.conference_id).has_value());
      ASSERT_TRUE(client->WaitFor(Event("entry_result", {{"result", 0}})))
          << client->Transcript();
    }
    // Bob's arrival, so that later waits see only what follows.
    ASSERT_TRUE(
        host_.WaitFor(Event("attendees_added", {{"accounts", {"bob"}}})))
        << host_.Transcript();
  }

  uint32_t Red() const { return (1u << 24) | room_.conference_id; }
  uint32_t Blue() const { return (2u << 24) | room_.conference_id; }

  std::optional<json> Enter(ClientProcess& client, uint32_t room) {
    json step = RoomEntryStep(*server_, room_, client.name());
    step["conference_id"] = room;
    std::optional<json> answer = client.Step(step);
    EXPECT_TRUE(answer && answer->value("result", -1) == 0)
        << (answer ? answer->dump() : "no answer") << "\n"
        << client.Transcript();
    return answer;
  }

  testserver::RoomDescription room_;
  std::unique_ptr<testserver::TestServer> server_;
  ClientProcess host_{"host"};
  ClientProcess bob_{"bob"};
};

TEST_F(RoomSwitchTest, EnterInARoomSwitchesRooms) {
  const json groups = json::array(
      {{{"id", Red()}, {"name", "Red"}, {"accounts", {"bob"}}},
       {{"id", Blue()}, {"name", "Blue"}, {"accounts", json::array()}}});
  ASSERT_EQ(0, host_.Step({{"op", "start_group"}, {"groups", groups}})
                   ->value("result", -1));
  ASSERT_TRUE(bob_.WaitFor(Event("group_started_push")));
  struct Case {
    const char* name;
    uint32_t room;
    // What the host, in the main venue, hears of bob: "attendees_added",
    // "attendees_removed" or nothing (a move between two groups).
    const char* host_hears;
  } const kCases[] = {
      {"into a group", Red(), "attendees_removed"},
      {"from a group into another", Blue(), nullptr},
      {"back to the main venue", room_.conference_id, "attendees_added"},
      {"out of the main venue again", Red(), "attendees_removed"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::optional<json> answer = Enter(bob_, c.room);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->value("switched", false)) << *answer;
    ASSERT_TRUE(bob_.WaitFor(Event("entry_result", {{"result", 0}})))
        << bob_.Transcript();
    EXPECT_TRUE(bob_.WaitFor(
        Event("own_attendee", {{"account", "bob"}, {"room", c.room}})))
        << bob_.Transcript();
    EXPECT_EQ(c.room, server_->RoomOf("bob"));
    if (c.host_hears) {
      EXPECT_TRUE(host_.WaitFor(Event(c.host_hears, {{"accounts", {"bob"}}})))
          << host_.Transcript();
    }
  }
  // The host never heard of bob twice in a row.
  EXPECT_FALSE(host_.WaitFor(Event("attendees_added", {{"accounts", {"bob"}}}),
                             base::TimeDelta()));
}

TEST_F(RoomSwitchTest, AfterAWaitedExitTheNextEnterEnters) {
  const json groups =
      json::array({{{"id", Red()}, {"name", "Red"}, {"accounts", {"bob"}}}});
  ASSERT_EQ(0, host_.Step({{"op", "start_group"}, {"groups", groups}})
                   ->value("result", -1));
  ASSERT_TRUE(bob_.WaitFor(Event("group_started_push")));
  for (const uint32_t room : {Red(), room_.conference_id}) {
    SCOPED_TRACE(room);
    const std::optional<json> left = bob_.Step({{"op", "exit"}});
    ASSERT_TRUE(left);
    EXPECT_EQ(0, left->value("result", -1)) << *left;
    ASSERT_TRUE(bob_.WaitFor(Event("exit_result", {{"result", 0}})))
        << bob_.Transcript();
    const std::optional<json> answer = Enter(bob_, room);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->contains("switched")) << *answer;
    ASSERT_TRUE(bob_.WaitFor(Event("entry_result", {{"result", 0}})))
        << bob_.Transcript();
    EXPECT_EQ(room, server_->RoomOf("bob"));
  }
  EXPECT_TRUE(host_.WaitFor(Event("attendees_added", {{"accounts", {"bob"}}})))
      << host_.Transcript();
}

}  // namespace
}  // namespace integration
