#include "meeting/conference/ui/brivantel_wrapper/screen_share/tests/support/share_target_x_server.h"

#include <xcb/xcb.h>

#include <algorithm>

namespace conf {

using widgets_testing::PutX16;
using widgets_testing::PutX32;
using widgets_testing::XBytes;

ShareTargetXServer::ShareTargetXServer(int fd, const uint8_t* data, size_t size)
    : FakeXServer(fd, data, size, kShareWindow) {}

bool ShareTargetXServer::Sent(const QRect& rect) {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::find(corners_.begin(), corners_.end(),
                   std::make_pair(rect.x(), rect.y())) != corners_.end() &&
         std::find(sizes_.begin(), sizes_.end(),
                   std::make_pair(rect.width(), rect.height())) != sizes_.end();
}

int ShareTargetXServer::Asked(uint8_t opcode) {
  std::lock_guard<std::mutex> lock(mutex_);
  return asked_[opcode];
}

bool ShareTargetXServer::HasReply(uint8_t opcode) const {
  return opcode == 3 || opcode == 14 || opcode == 40 || opcode == 16 ||
         opcode == 20 || opcode > 127;
}

void ShareTargetXServer::Asking(uint8_t opcode) {
  std::lock_guard<std::mutex> lock(mutex_);
  ++asked_[opcode];
}

XBytes ShareTargetXServer::MadeUp(uint8_t opcode, const XBytes& /*body*/) {
  switch (opcode) {
    case 3: {  // GetWindowAttributes, of any length up to its own
      XBytes out = Head(1, Byte() % 4);
      out[26] = Byte() % 2 ? Byte() % 3 : Byte();  // map state
      return out;
    }
    case 14: {  // GetGeometry
      XBytes out = Head(1, 0);
      PutX32(&out, 8, Byte() % 2 ? kShareRoot : Word());
      PutX32(&out, 12, Word());  // x, y
      const uint32_t size = Byte() % 2 ? 0x01E00280 : Word();
      PutX32(&out, 16, size);
      Keep(&sizes_, size);
      return out;
    }
    case 40: {  // TranslateCoordinates
      XBytes out = Head(1, 0);
      out[1] = Byte();  // same screen
      const uint32_t corner = Word();
      PutX32(&out, 12, corner);
      Keep(&corners_, corner, true);
      return out;
    }
    case 16:  // InternAtom
      return MadeUpAtom(kShareAtom);
    case 20:  // GetProperty
      return MadeUpProperty(kShareAtom);
    default:
      return Head(1, 0);
  }
}

XBytes ShareTargetXServer::Honest(uint8_t opcode, const XBytes& /*body*/) {
  switch (opcode) {
    case 3: {
      XBytes out = Head(1, 3);
      out[26] = XCB_MAP_STATE_VIEWABLE;
      return out;
    }
    case 14: {
      XBytes out = Head(1, 0);
      PutX32(&out, 8, kShareRoot);
      PutX16(&out, 16, static_cast<uint16_t>(kShareHonestRect.width()));
      PutX16(&out, 18, static_cast<uint16_t>(kShareHonestRect.height()));
      Keep(&sizes_, static_cast<uint32_t>(kShareHonestRect.width()) |
                        static_cast<uint32_t>(kShareHonestRect.height()) << 16);
      return out;
    }
    case 40: {
      XBytes out = Head(1, 0);
      out[1] = 1;
      PutX16(&out, 12, static_cast<uint16_t>(kShareHonestRect.x()));
      PutX16(&out, 14, static_cast<uint16_t>(kShareHonestRect.y()));
      Keep(&corners_,
           static_cast<uint32_t>(kShareHonestRect.x()) |
               static_cast<uint32_t>(kShareHonestRect.y()) << 16,
           true);
      return out;
    }
    case 16:
      return AtomReply(kShareAtom);
    case 20:  // WM_STATE Normal; a manager's check window
      return PropertyReply(kShareAtom, {1, 0});
    default:
      return Head(1, 0);
  }
}

void ShareTargetXServer::Keep(std::vector<std::pair<int, int>>* into,
                              uint32_t both,
                              bool is_signed) {
  const auto low = static_cast<uint16_t>(both);
  const auto high = static_cast<uint16_t>(both >> 16);
  std::lock_guard<std::mutex> lock(mutex_);
  if (is_signed)
    into->emplace_back(static_cast<int16_t>(low), static_cast<int16_t>(high));
  else
    into->emplace_back(low, high);
}

}  // namespace conf
