/*
 * Plays scripted request steps against three test clients that have entered the same room. For
 * each step the chosen client's handler sends the request, the scripted answer is delivered to
 * that client, and a push, if the step has one, is delivered to the other two. Each client's
 * callback log is read only from a position taken just before the delivery, so one step's
 * callbacks don't count in the next.
 */
#include "meeting/conference/common/business/tests/support/room_steps.h"

#include <string>
#include <vector>

#include "gmock/gmock.h"

namespace conf {

void ThreeClientRoomTest::SetUp() {
  BusinessServerTest::SetUp();
  EnterThree(&host_, &guest_, &third_);
  if (HasFatalFailure())
    return;
}

namespace {

// The callbacks a client heard since it had heard `before`, without the
// room-state callbacks 8, 9 and 10 that an answer or push may also cause.
std::vector<std::string> NewCalls(const BusinessTestClient& client,
                                  size_t before) {
  std::vector<std::string> calls;
  for (size_t i = before; i < client.calls.size(); ++i) {
    const std::string& call = client.calls[i];
    if (call != "8" && call != "9" && call != "10")
      calls.push_back(call);
  }
  return calls;
}

}  // namespace

void ThreeClientRoomTest::Run(const RoomStep* steps, size_t count) {
  // This order gives RoomStep::who its meaning, and who must be 0, 1 or 2.
  BusinessTestClient* clients[] = {&host_, &guest_, &third_};
  for (size_t i = 0; i < count; ++i) {
    const RoomStep& step = steps[i];
    SCOPED_TRACE(step.name);
    BusinessTestClient* sender = clients[step.who];
    ASSERT_EQ(step.request(&sender->handler), 0);
    // Taken after the request, so callbacks logged while sending are not counted as the answer's.
    size_t before = sender->calls.size();
    ASSERT_TRUE(sender->connector.Deliver(step.answer));
    EXPECT_THAT(NewCalls(*sender, before),
                testing::ElementsAre(step.answer_line));
    if (!step.push)
      continue;
    for (BusinessTestClient* other : clients) {
      if (other == sender)
        continue;
      before = other->calls.size();
      ASSERT_TRUE(other->connector.Deliver(step.push));
      EXPECT_THAT(NewCalls(*other, before),
                  testing::ElementsAre(step.push_line));
    }
  }
}

}  // namespace conf
