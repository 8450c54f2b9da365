// The playback engine's controller for the track managers' tests: it keeps
// every request for data, (session id, kind), in order.
#ifndef MEETING_CONFERENCE_CLIENT_COMMON_TESTS_SUPPORT_TEST_PLAY_CONTROLLER_H_
#define MEETING_CONFERENCE_CLIENT_COMMON_TESTS_SUPPORT_TEST_PLAY_CONTROLLER_H_

#include <cstdint>
#include <utility>
#include <vector>

#include "meeting/conference/play/play_track_interfaces.h"

namespace conf {

class TestPlayController : public play::IPlayController {
 public:
  int NeedMoreData(int32_t session_id, int32_t kind, int64_t) override {
    requests.push_back({session_id, kind});
    return 0;
  }
  std::vector<std::pair<int32_t, int32_t>> requests;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_COMMON_TESTS_SUPPORT_TEST_PLAY_CONTROLLER_H_
