#include "core/vv/ptz/visca_serial.h"

#include <algorithm>
#include <utility>

#include "core/vv/ptz/frame_values.h"

namespace vv {

namespace {

constexpr uint8_t kMaxPanSpeed = 0x18;
constexpr uint8_t kMaxTiltSpeed = 0x17;
constexpr uint8_t kMaxZoomSpeed = 0x07;

struct ViscaMove {
  uint8_t pan_direction;
  uint8_t tilt_direction;
};

// By PTZDirection; 03 stops an axis.
constexpr ViscaMove kViscaMoves[] = {
    {0x03, 0x01}, {0x03, 0x02}, {0x01, 0x03}, {0x02, 0x03},
    {0x01, 0x01}, {0x02, 0x01}, {0x01, 0x02}, {0x02, 0x02},
};

}  // namespace

ViscaSerial::ViscaSerial(
    PTZInterface* controller,
    scoped_refptr<PTZObserverList> observers,
    scoped_refptr<base::SingleThreadTaskRunner> creator_runner,
    const SerialPTZParams& params)
    : SerialWrapper(controller,
                    std::move(observers),
                    std::move(creator_runner),
                    params),
      header_(static_cast<uint8_t>(
          0x80 + std::clamp<uint8_t>(address_byte(), 1, 7))) {}

void ViscaSerial::Send(std::initializer_list<uint8_t> command) {
  std::vector<uint8_t> frame = {header_};
  frame.insert(frame.end(), command);
  frame.push_back(0xFF);
  WriteFrame(std::move(frame));
}

void ViscaSerial::StartMove(int32_t direction, const PTZSpeed& speed) {
  if (direction < 0 ||
      direction >= static_cast<int32_t>(std::size(kViscaMoves)))
    return;
  const ViscaMove& move = kViscaMoves[direction];
  // The stopped axis carries its maximum speed.
  const uint8_t pan = move.pan_direction == 0x03
                          ? kMaxPanSpeed
                          : LimitSpeedByte(speed.pan, kMaxPanSpeed);
  const uint8_t tilt = move.tilt_direction == 0x03
                           ? kMaxTiltSpeed
                           : LimitSpeedByte(speed.tilt, kMaxTiltSpeed);
  Send({0x01, 0x06, 0x01, pan, tilt, move.pan_direction, move.tilt_direction});
}

void ViscaSerial::StartZoomOut(int32_t speed) {
  Send({0x01, 0x04, 0x07,
        static_cast<uint8_t>(0x30 | LimitSpeedByte(speed, kMaxZoomSpeed))});
}

void ViscaSerial::StartZoomIn(int32_t speed) {
  Send({0x01, 0x04, 0x07,
        static_cast<uint8_t>(0x20 | LimitSpeedByte(speed, kMaxZoomSpeed))});
}

void ViscaSerial::Stop() {
  Send({0x01, 0x06, 0x01, kMaxPanSpeed, kMaxTiltSpeed, 0x03, 0x03});
  Send({0x01, 0x04, 0x07, 0x00});
}

void ViscaSerial::SendPreset(uint8_t operation, const std::string& name) {
  uint8_t preset;
  if (!ParsePresetNumber(name, &preset) || preset >= 0x80)
    return;
  Send({0x01, 0x04, 0x3F, operation, preset});
}

void ViscaSerial::SetPreset(const std::string& /*token*/,
                            const std::string& name) {
  SendPreset(0x01, name);
}

void ViscaSerial::GotoPreset(const std::string& /*token*/,
                             const std::string& name) {
  SendPreset(0x02, name);
}

void ViscaSerial::Power(bool on) {
  Send({0x01, 0x04, 0x00, static_cast<uint8_t>(on ? 0x02 : 0x03)});
}

void ViscaSerial::BrightIncrease() {
  Send({0x01, 0x04, 0x33, 0x02});
}

void ViscaSerial::BrightDecrease() {
  Send({0x01, 0x04, 0x33, 0x03});
}

void ViscaSerial::AWB() {}

void ViscaSerial::AutoScan() {}

}  // namespace vv
