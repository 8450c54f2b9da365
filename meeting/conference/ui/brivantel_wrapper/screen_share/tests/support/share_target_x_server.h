// A made-up X server for the share target's reads of a shared window:
// GetWindowAttributes, GetGeometry, TranslateCoordinates, InternAtom and
// GetProperty are answered with any fields the input makes up (see
// FakeXServer for how each request's answer is chosen), then honestly as a
// server whose window is viewable at kShareHonestRect under a manager. It
// keeps the corners and sizes it sent and the requests it was asked.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_TESTS_SUPPORT_SHARE_TARGET_X_SERVER_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_TESTS_SUPPORT_SHARE_TARGET_X_SERVER_H_

#include <QRect>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "widgets/tests/support/fake_x_server.h"

namespace conf {

inline constexpr uint32_t kShareWindow = 0x200001;
inline constexpr uint32_t kShareRoot = 0x100;
inline constexpr uint32_t kShareAtom = 300;
inline constexpr QRect kShareHonestRect(100, 50, 640, 480);

class ShareTargetXServer : public widgets_testing::FakeXServer {
 public:
  ShareTargetXServer(int fd, const uint8_t* data, size_t size);

  // Whether `rect`'s corner came in one TranslateCoordinates reply and its
  // size in one GetGeometry reply.
  bool Sent(const QRect& rect);
  // How many requests of `opcode` came.
  int Asked(uint8_t opcode);

 private:
  bool HasReply(uint8_t opcode) const override;
  widgets_testing::XBytes MadeUp(uint8_t opcode,
                                 const widgets_testing::XBytes& body) override;
  widgets_testing::XBytes Honest(uint8_t opcode,
                                 const widgets_testing::XBytes& body) override;
  void Asking(uint8_t opcode) override;

  // Two little-endian 16-bit halves of `both`, signed for a corner.
  void Keep(std::vector<std::pair<int, int>>* into,
            uint32_t both,
            bool is_signed = false);

  std::mutex mutex_;
  std::vector<std::pair<int, int>> corners_;
  std::vector<std::pair<int, int>> sizes_;
  int asked_[256] = {};
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_TESTS_SUPPORT_SHARE_TARGET_X_SERVER_H_
