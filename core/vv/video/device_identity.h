// vv::DeviceIdentity, the packed 32-bit word by which the application names
// a media device, and vv::DeviceName, a device's display name and unique id.
#ifndef CORE_VV_VIDEO_DEVICE_IDENTITY_H_
#define CORE_VV_VIDEO_DEVICE_IDENTITY_H_

#include <cstdint>
#include <string>

namespace vv {

// Bits 0-15 the 16-bit device id, 16-19 the device kind (0 camera), 20-23
// the type, 24-31 zero. Each setter replaces only its own bits.
struct DeviceIdentity {
  uint32_t value = 0;

  uint16_t GetIndex() const { return static_cast<uint16_t>(value & 0xFFFFu); }
  void SetIndex(uint16_t index) { value = (value & ~0xFFFFu) | index; }
  int GetKind() const { return static_cast<int>((value >> 16) & 0xFu); }
  void SetKind(int kind) {
    value =
        (value & ~(0xFu << 16)) | ((static_cast<uint32_t>(kind) & 0xFu) << 16);
  }
  int GetType() const { return static_cast<int>((value >> 20) & 0xFu); }
  void SetType(int type) {
    value =
        (value & ~(0xFu << 20)) | ((static_cast<uint32_t>(type) & 0xFu) << 20);
  }

  bool operator==(const DeviceIdentity&) const = default;
};

struct DeviceName {
  std::string name;
  std::string id;

  bool operator==(const DeviceName&) const = default;
};

}  // namespace vv

#endif  // CORE_VV_VIDEO_DEVICE_IDENTITY_H_
