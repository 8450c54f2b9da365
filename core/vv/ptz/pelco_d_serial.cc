/*
 * Encodes each camera operation as four command bytes, which Send wraps into a seven-byte frame
 * and passes to the channel's WriteFrame. Operations that can't be encoded send nothing and report
 * nothing.
 */
#include "core/vv/ptz/pelco_d_serial.h"

#include "core/vv/ptz/frame_values.h"
#include "core/vv/ptz/pelco_move.h"

namespace vv {

void PelcoDSerial::Send(const std::array<uint8_t, 4>& command) {
  std::vector<uint8_t> frame = {0xFF,       address_byte(), command[0],
                                command[1], command[2],     command[3]};
  uint8_t sum = 0;
  // Starts at 1 because the leading FF is not part of the sum, which wraps at 256. For address 1,
  // preset 5 in GotoPreset gives 01 + 07 + 05 = 0D.
  for (size_t i = 1; i < frame.size(); ++i)
    sum = static_cast<uint8_t>(sum + frame[i]);
  frame.push_back(sum);
  WriteFrame(std::move(frame));
}

void PelcoDSerial::StartMove(int32_t direction, const PTZSpeed& speed) {
  std::array<uint8_t, 4> command;
  if (PelcoMoveCommand(direction, speed, &command))
    Send(command);
}

void PelcoDSerial::StartZoomOut(int32_t /*speed*/) {
  Send({0x00, 0x40, 0x00, 0x00});
}

void PelcoDSerial::StartZoomIn(int32_t /*speed*/) {
  Send({0x00, 0x20, 0x00, 0x00});
}

void PelcoDSerial::Stop() {
  Send({0x00, 0x00, 0x00, 0x00});
}

void PelcoDSerial::SetPreset(const std::string& /*token*/,
                             const std::string& name) {
  uint8_t preset;
  // The byte is set only when parsing succeeds, so it must not be read otherwise; "12a" sends no
  // frame.
  if (ParsePresetNumber(name, &preset))
    Send({0x00, 0x03, 0x00, preset});
}

void PelcoDSerial::GotoPreset(const std::string& /*token*/,
                              const std::string& name) {
  uint8_t preset;
  if (ParsePresetNumber(name, &preset))
    Send({0x00, 0x07, 0x00, preset});
}

void PelcoDSerial::Power(bool /*on*/) {}

void PelcoDSerial::BrightIncrease() {
  Send({0x02, 0x00, 0x00, 0x00});
}

void PelcoDSerial::BrightDecrease() {
  Send({0x04, 0x00, 0x00, 0x00});
}

void PelcoDSerial::AWB() {}

void PelcoDSerial::AutoScan() {
  // The camera's auto scan is stored as preset 99.
  Send({0x00, 0x07, 0x00, 0x63});
}

}  // namespace vv
