#include "meeting/screenshare/core/remote_input.h"

#include <algorithm>
#include <cstdlib>

#include "input/virtual_key_map.h"

namespace ss {

namespace {

uint16_t U16At(const uint8_t* record, size_t offset) {
  return static_cast<uint16_t>((record[offset] << 8) | record[offset + 1]);
}

// X buttons.
constexpr int kLeft = 1;
constexpr int kMiddle = 2;
constexpr int kRight = 3;
constexpr int kWheelUp = 4;
constexpr int kWheelDown = 5;
constexpr int kWheelNotch = 120;

// The clicks of a wheel record.
int WheelNotches(int16_t data) {
  return std::min(std::abs(static_cast<int>(data)) / kWheelNotch,
                  kMaxWheelNotches);
}

void Click(InputInjector* injector, int button, int times) {
  for (int i = 0; i < times; ++i) {
    injector->Button(button, true);
    injector->Button(button, false);
  }
}

// (x, y) of a `width` x `height` screen on the injector's desktop.
void MoveScaled(InputInjector* injector, int x, int y, int width, int height) {
  const InputInjector::Size desktop = injector->DesktopSize();
  const int64_t dx = static_cast<int64_t>(x) * desktop.width / width;
  const int64_t dy = static_cast<int64_t>(y) * desktop.height / height;
  injector->MoveTo(
      static_cast<int>(std::clamp<int64_t>(dx, 0, desktop.width - 1)),
      static_cast<int>(std::clamp<int64_t>(dy, 0, desktop.height - 1)));
}

void PlayMouse(const uint8_t* record,
               int width,
               int height,
               InputInjector* injector) {
  const uint16_t code = U16At(record, 6);
  const int16_t data = static_cast<int16_t>(U16At(record, 12));
  switch (code) {
    case 100: {
      const int button = data > 0 ? kWheelUp : kWheelDown;
      Click(injector, button, WheelNotches(data));
      break;
    }
    case 101:
      MoveScaled(injector, U16At(record, 8), U16At(record, 10), width, height);
      break;
    case 102:
      injector->Button(kLeft, true);
      break;
    case 103:
      injector->Button(kLeft, false);
      break;
    case 104:
      Click(injector, kLeft, 2);
      break;
    case 105:
      injector->Button(kRight, true);
      break;
    case 106:
      injector->Button(kRight, false);
      break;
    case 107:
      Click(injector, kRight, 2);
      break;
    case 108:
      injector->Button(kMiddle, true);
      break;
    case 109:
      injector->Button(kMiddle, false);
      break;
    case 110:
      Click(injector, kMiddle, 2);
      break;
    default:
      break;
  }
}

void PlayKey(const uint8_t* record, InputInjector* injector) {
  const uint16_t code = U16At(record, 6);
  const bool release = code == 131 || code == 133;
  // A key the table or the keyboard mapping does not know plays nothing.
  injector->Key(KeysymForVirtualKey(record[8]), !release);
}

}  // namespace

int PlayRemoteInput(const uint8_t* record,
                    size_t size,
                    int width,
                    int height,
                    InputInjector* injector) {
  if (!record || size < kRemoteInputRecordSize || !injector ||
      !injector->IsAvailable()) {
    return -1;
  }
  switch (U16At(record, 0)) {
    case kRemoteInputMouse:
      if (width <= 0 || height <= 0)
        return -1;
      PlayMouse(record, width, height, injector);
      return 0;
    case kRemoteInputKeyboard:
      PlayKey(record, injector);
      return 0;
    default:
      return 0;
  }
}

int RemoteInputEventCount(const uint8_t* record, size_t size) {
  if (!record || size < kRemoteInputRecordSize)
    return 0;
  switch (U16At(record, 0)) {
    case kRemoteInputMouse:
      switch (U16At(record, 6)) {
        case 100:
          return 2 * WheelNotches(static_cast<int16_t>(U16At(record, 12)));
        case 104:
        case 107:
        case 110:
          return 4;  // a double click
        default:
          return U16At(record, 6) >= 101 && U16At(record, 6) <= 109 ? 1 : 0;
      }
    case kRemoteInputKeyboard:
      return 1;
    default:
      return 0;
  }
}

}  // namespace ss
