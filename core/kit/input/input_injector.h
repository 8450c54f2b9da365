// InputInjector: plays pointer and keyboard input into the desktop as if
// the local user gave it. XTestInputInjector does so on the X display named
// by DISPLAY through the XTest extension; a recorder stands in for it where
// nothing may reach a desktop.
#ifndef CORE_KIT_INPUT_INPUT_INJECTOR_H_
#define CORE_KIT_INPUT_INPUT_INJECTOR_H_

#include <cstdint>
#include <memory>

class InputInjector {
 public:
  struct Size {
    int width = 0;
    int height = 0;
  };

  virtual ~InputInjector() = default;

  // Whether input can be played at all; false without a display or
  // without the extension.
  virtual bool IsAvailable() = 0;
  // The desktop's size in pixels; 0 x 0 when unavailable.
  virtual Size DesktopSize() = 0;
  // Moves the pointer to (x, y) of the desktop, which the caller keeps
  // inside DesktopSize().
  virtual void MoveTo(int x, int y) = 0;
  // X buttons: 1 left, 2 middle, 3 right, 4 and 5 the wheel.
  virtual void Button(int button, bool press) = 0;
  // Presses or releases the key that carries `keysym` in the current
  // keyboard mapping; false (nothing played) when no key carries it.
  virtual bool Key(uint32_t keysym, bool press) = 0;
};

// Connects on first use; each call returns once the server has taken the
// input, so whatever the desktop does next already saw it. One thread at a
// time.
std::unique_ptr<InputInjector> CreateXTestInputInjector();

#endif  // CORE_KIT_INPUT_INPUT_INJECTOR_H_
