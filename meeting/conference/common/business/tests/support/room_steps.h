// Three clients entered in one room of the loopback access server (the
// host with role 2, a guest and a third attendee, each knowing the others)
// and a runner of request steps: each step's request is sent, the
// requester must log exactly the answer's callback line and every other
// client exactly the push's (the room-state callbacks 8, 9 and 10 aside).
#ifndef MEETING_CONFERENCE_COMMON_BUSINESS_TESTS_SUPPORT_ROOM_STEPS_H_
#define MEETING_CONFERENCE_COMMON_BUSINESS_TESTS_SUPPORT_ROOM_STEPS_H_

#include <cstddef>
#include <cstdint>
#include <functional>

#include "meeting/conference/common/business/tests/support/business_test_client.h"

namespace conf {

using RoomRequest = std::function<int32_t(BusinessHandler*)>;

struct RoomStep {
  const char* name;
  // 0 host, 1 guest, 2 third.
  int who;
  RoomRequest request;
  uint16_t answer;
  const char* answer_line;
  // 0: no push is delivered to the others.
  uint16_t push;
  const char* push_line;
};

class ThreeClientRoomTest : public BusinessServerTest {
 protected:
  void SetUp() override;
  void Run(const RoomStep* steps, size_t count);

  BusinessTestClient host_;
  BusinessTestClient guest_;
  BusinessTestClient third_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_BUSINESS_TESTS_SUPPORT_ROOM_STEPS_H_
