#include "meeting/conference/common/business/tests/support/room_steps.h"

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

void ThreeClientRoomTest::Run(const RoomStep* steps, size_t count) {
  BusinessTestClient* clients[] = {&host_, &guest_, &third_};
  for (size_t i = 0; i < count; ++i) {
    const RoomStep& step = steps[i];
    SCOPED_TRACE(step.name);
    BusinessTestClient* sender = clients[step.who];
    ASSERT_EQ(step.request(&sender->handler), 0);
    ASSERT_TRUE(sender->connector.Deliver(step.answer));
    ASSERT_FALSE(sender->calls.empty());
    EXPECT_EQ(sender->calls.back(), step.answer_line);
    if (!step.push)
      continue;
    for (BusinessTestClient* other : clients) {
      if (other == sender)
        continue;
      ASSERT_TRUE(other->connector.Deliver(step.push));
      ASSERT_FALSE(other->calls.empty());
      EXPECT_EQ(other->calls.back(), step.push_line);
    }
  }
}

}  // namespace conf
