// The video data server's side of layers and held answers: which layers a
// publisher sends (the mask of 964 and 973), which one each subscriber
// asked for (968 and 974), and so which 972 reaches which subscriber: the
// layer asked for when the publisher sends it, else the nearest larger one
// it sends, else the nearest smaller one. A test can also hold back the
// next answers to 968 (the subscription is made, the 969 is not sent) to
// see the client repeat its request.
//
// Runs on the conference server's thread with its data server; no locks.
#ifndef TESTS_SERVER_VIDEO_DATA_RELAY_H_
#define TESTS_SERVER_VIDEO_DATA_RELAY_H_

#include <cstdint>
#include <map>
#include <utility>

#include "tests/server/connection.h"

namespace testserver {

class VideoDataRelay {
 public:
  static constexpr int32_t kLayerCount = 3;

  // A registration message with its value (mask or level; -1 when the
  // message has none). False when the answer is to be held back.
  bool OnShower(Connection* connection,
                uint16_t command,
                uint32_t stream_id,
                int32_t value);
  // 973 and 974 (value after channel and record).
  void OnUpdate(Connection* connection,
                uint16_t command,
                uint32_t stream_id,
                int32_t value);
  // Whether a 972 of `layer` goes to `subscriber`.
  bool Passes(Connection* subscriber, uint32_t stream_id, int32_t layer) const;
  void OnClosed(Connection* connection);

  // The next `count` answers to 968 are not sent.
  void HoldPreviewerAnswers(int32_t count) { held_answers_ = count; }
  int32_t held_answers() const { return held_answers_; }
  // The level a subscriber asked for, or -1.
  int32_t LevelOf(Connection* subscriber, uint32_t stream_id) const;

 private:
  // Publisher's mask per stream; subscriber's level per (connection,
  // stream).
  std::map<uint32_t, int32_t> masks_;
  std::map<std::pair<Connection*, uint32_t>, int32_t> levels_;
  int32_t held_answers_ = 0;
};

}  // namespace testserver

#endif  // TESTS_SERVER_VIDEO_DATA_RELAY_H_
