#include "core/vv/ptz/tac_serial.h"

#include <algorithm>
#include <utility>

namespace vv {

namespace {

constexpr size_t kFrameSize = 11;
constexpr int64_t kMaxTacSpeed = 0x1FF;

uint8_t HexDigit(uint8_t value) {
  return static_cast<uint8_t>("0123456789ABCDEF"[value & 0x0F]);
}

// Speeds count in eighths, limited from above only: the camera reads the
// 16 bits as they come, so a speed below zero goes out as its own
// two's-complement eighths (-1 gives F8 FF), never raised to a minimum.
uint16_t TacSpeed(int32_t speed) {
  return static_cast<uint16_t>(
      std::min<int64_t>(int64_t{speed} * 8, kMaxTacSpeed));
}

}  // namespace

TACSerial::TACSerial(PTZInterface* controller,
                     scoped_refptr<PTZObserverList> observers,
                     scoped_refptr<base::SingleThreadTaskRunner> creator_runner,
                     const SerialPTZParams& params)
    : SerialWrapper(controller,
                    std::move(observers),
                    std::move(creator_runner),
                    params),
      address_chars_{HexDigit(address_byte() >> 4), HexDigit(address_byte())} {
  set_reply_mode(true);
}

std::vector<uint8_t> TACSerial::Frame(const Command& command,
                                      bool checksum) const {
  std::vector<uint8_t> frame(kFrameSize, '0');
  frame[0] = '*';
  frame[1] = address_chars_[0];
  frame[2] = address_chars_[1];
  std::copy(command.begin(), command.end(), frame.begin() + 3);
  if (checksum) {
    uint8_t sum = 0;
    for (size_t i = 0; i < 9; ++i)
      sum = static_cast<uint8_t>(sum + frame[i]);
    frame[9] = HexDigit(sum >> 4);
    frame[10] = HexDigit(sum);
  }
  return frame;
}

void TACSerial::SendWithTrailer(const Command& command) {
  WriteFrame(Frame(command, true));
  WriteFrame(Frame({'7', '5', '0', '9', '0', '0'}, false));
}

void TACSerial::StartMove(int32_t direction, const PTZSpeed& speed) {
  if (direction < kPTZUp || direction > kPTZDownRight)
    return;
  const uint16_t tilt = TacSpeed(speed.tilt);
  const uint16_t pan = TacSpeed(speed.pan);
  WriteFrame(
      Frame({'6', static_cast<uint8_t>(direction + 1),
             static_cast<uint8_t>(tilt & 0xFF), static_cast<uint8_t>(tilt >> 8),
             static_cast<uint8_t>(pan & 0xFF), static_cast<uint8_t>(pan >> 8)},
            true));
}

void TACSerial::StartZoomOut(int32_t /*speed*/) {
  SendWithTrailer({'7', '5', '0', '3', '0', '0'});
}

void TACSerial::StartZoomIn(int32_t /*speed*/) {
  SendWithTrailer({'7', '5', '0', '1', '0', '0'});
}

void TACSerial::Stop() {
  SendWithTrailer({'7', '6', '0', '0', '0', '0'});
}

void TACSerial::SetPreset(const std::string& /*token*/,
                          const std::string& /*name*/) {}

void TACSerial::GotoPreset(const std::string& /*token*/,
                           const std::string& /*name*/) {}

void TACSerial::Power(bool /*on*/) {}

void TACSerial::BrightIncrease() {
  SendWithTrailer({'7', '5', '1', 'E', '0', '0'});
}

void TACSerial::BrightDecrease() {
  SendWithTrailer({'7', '5', '1', 'F', '0', '0'});
}

void TACSerial::AWB() {
  SendWithTrailer({'7', '5', '2', '5', '0', '0'});
}

void TACSerial::AutoScan() {}

}  // namespace vv
