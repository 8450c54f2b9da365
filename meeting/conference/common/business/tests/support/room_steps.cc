#include "meeting/conference/common/business/tests/support/room_steps.h"

#include <string>
#include <vector>

#include "gmock/gmock.h"

namespace conf {

void ThreeClientRoomTest::SetUp() {
  BusinessServerTest::SetUp();
  Enter(&host_, "host");
  Enter(&guest_, "guest");
  ASSERT_TRUE(host_.connector.Deliver(kCmdAttendeeEntered));
  Enter(&third_, "third");
  ASSERT_TRUE(host_.connector.Deliver(kCmdAttendeeEntered));
  ASSERT_TRUE(guest_.connector.Deliver(kCmdAttendeeEntered));
}

namespace {

// The callbacks a client heard since it had heard `before`: one answer or
// push may also change the run state, which its own callback reports.
std::vector<std::string> NewCalls(const BusinessTestClient& client,
                                  size_t before) {
  return {client.calls.begin() + static_cast<std::ptrdiff_t>(before),
          client.calls.end()};
}

}  // namespace

void ThreeClientRoomTest::Run(const RoomStep* steps, size_t count) {
  BusinessTestClient* clients[] = {&host_, &guest_, &third_};
  for (size_t i = 0; i < count; ++i) {
    const RoomStep& step = steps[i];
    SCOPED_TRACE(step.name);
    BusinessTestClient* sender = clients[step.who];
    ASSERT_EQ(step.request(&sender->handler), 0);
    size_t before = sender->calls.size();
    ASSERT_TRUE(sender->connector.Deliver(step.answer));
    EXPECT_THAT(NewCalls(*sender, before), testing::Contains(step.answer_line));
    if (!step.push)
      continue;
    for (BusinessTestClient* other : clients) {
      if (other == sender)
        continue;
      before = other->calls.size();
      ASSERT_TRUE(other->connector.Deliver(step.push));
      EXPECT_THAT(NewCalls(*other, before), testing::Contains(step.push_line));
    }
  }
}

}  // namespace conf
