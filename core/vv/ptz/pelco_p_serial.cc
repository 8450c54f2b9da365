/*
 * Encodes each camera operation as four data bytes, which Send frames and hands to WriteFrame.
 * Moves, zoom, stop and presets use the same four bytes as Pelco-D; brightness and auto scan
 * differ.
 */
#include "core/vv/ptz/pelco_p_serial.h"

#include "core/vv/ptz/frame_values.h"
#include "core/vv/ptz/pelco_move.h"

namespace vv {

void PelcoPSerial::Send(const std::array<uint8_t, 4>& command) {
  std::vector<uint8_t> frame = {0xA0,       address_byte(), command[0],
                                command[1], command[2],     command[3],
                                0xAF};
  uint8_t check = 0;
  // Unlike the Pelco-D sum, this covers the first byte too. Stop for address 1 gives A0 ^ 01 ^ AF
  // = 0E.
  for (uint8_t byte : frame)
    check ^= byte;
  frame.push_back(check);
  WriteFrame(std::move(frame));
}

void PelcoPSerial::StartMove(int32_t direction, const PTZSpeed& speed) {
  std::array<uint8_t, 4> command;
  if (PelcoMoveCommand(direction, speed, &command))
    Send(command);
}

void PelcoPSerial::StartZoomOut(int32_t /*speed*/) {
  Send({0x00, 0x40, 0x00, 0x00});
}

void PelcoPSerial::StartZoomIn(int32_t /*speed*/) {
  Send({0x00, 0x20, 0x00, 0x00});
}

void PelcoPSerial::Stop() {
  Send({0x00, 0x00, 0x00, 0x00});
}

void PelcoPSerial::SetPreset(const std::string& /*token*/,
                             const std::string& name) {
  uint8_t preset;
  // A name that is no decimal int32 leaves the byte unset and sends nothing.
  if (ParsePresetNumber(name, &preset))
    Send({0x00, 0x03, 0x00, preset});
}

void PelcoPSerial::GotoPreset(const std::string& /*token*/,
                              const std::string& name) {
  uint8_t preset;
  if (ParsePresetNumber(name, &preset))
    Send({0x00, 0x07, 0x00, preset});
}

void PelcoPSerial::Power(bool /*on*/) {}

// The brightness bits are not Pelco-D's: 04 means increase here but decrease there, so the two
// encoders can't share them.
void PelcoPSerial::BrightIncrease() {
  Send({0x04, 0x00, 0x00, 0x00});
}

void PelcoPSerial::BrightDecrease() {
  Send({0x08, 0x00, 0x00, 0x00});
}

void PelcoPSerial::AWB() {}

void PelcoPSerial::AutoScan() {
  Send({0x20, 0x00, 0x00, 0x00});
}

}  // namespace vv
