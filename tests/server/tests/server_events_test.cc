// The servers' event record: counting, waiting and its bound.
#include <thread>

#include <gtest/gtest.h>
#include "tests/server/server_events.h"

namespace testserver {
namespace {

ServerEvent Received(uint16_t command) {
  ServerEvent event;
  event.command = command;
  return event;
}

// Five events go into a record of three: 1 and 2 are dropped, and 3, 4 and 5 remain, oldest first.
// Count sees only what is kept, so it finds nothing below 3.
TEST(ServerEventsTest, KeepsTheNewestWithinItsCapacity) {
  ServerEvents events(3);
  for (uint16_t command = 1; command <= 5; ++command)
    events.Add(Received(command));
  const std::vector<ServerEvent> kept = events.Snapshot();
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0].command, 3);
  EXPECT_EQ(kept[2].command, 5);
  EXPECT_EQ(events.Count([](const ServerEvent& e) { return e.command < 3; }),
            0u);
}

TEST(ServerEventsTest, WaitsForEventsFromAnotherThread) {
  ServerEvents events;
  const auto is_seven = [](const ServerEvent& e) { return e.command == 7; };
  // With nothing recorded yet, the wait must run out and return false.
  EXPECT_FALSE(
      events.WaitFor(is_seven, 1, base::TimeDelta::FromMilliseconds(10)));
  std::thread adder([&] {
    events.Add(Received(6));
    events.Add(Received(7));
    events.Add(Received(7));
  });
  // Needs both sevens; the 6 does not match. The wait may begin before or after the thread adds
  // them, and must succeed either way.
  EXPECT_TRUE(events.WaitFor(is_seven, 2, base::TimeDelta::FromSeconds(30)));
  adder.join();
  EXPECT_EQ(events.Count(is_seven), 2u);
}

}  // namespace
}  // namespace testserver
