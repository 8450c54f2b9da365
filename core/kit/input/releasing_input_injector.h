// ReleasingInputInjector: plays input through another injector and
// remembers which keys and buttons it holds down, so that ReleaseAll() can
// let go of every one of them. Remote control that ends, or passes to
// another controller, must not leave the local user's keyboard modified or
// a button held.
//
// A release of a key or button this injector does not hold is not played:
// what the local user holds is the local user's. One thread at a time, as
// the injector it plays through.
#ifndef CORE_KIT_INPUT_RELEASING_INPUT_INJECTOR_H_
#define CORE_KIT_INPUT_RELEASING_INPUT_INJECTOR_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "input/input_injector.h"

class ReleasingInputInjector final : public InputInjector {
 public:
  explicit ReleasingInputInjector(std::unique_ptr<InputInjector> target);
  ReleasingInputInjector(const ReleasingInputInjector&) = delete;
  ReleasingInputInjector& operator=(const ReleasingInputInjector&) = delete;
  ~ReleasingInputInjector() override;

  bool IsAvailable() override;
  Size DesktopSize() override;
  void MoveTo(int x, int y) override;
  void Button(int button, bool press) override;
  bool Key(uint32_t keysym, bool press) override;

  // Releases every key and button pressed here and not released since,
  // the latest first.
  void ReleaseAll();
  // Whether any key or button is held.
  bool HoldsInput() const;

 private:
  const std::unique_ptr<InputInjector> target_;
  // Each once, in the order pressed; at most as many as there are key
  // symbols and buttons that can be played.
  std::vector<uint32_t> keys_;
  std::vector<int> buttons_;
};

#endif  // CORE_KIT_INPUT_RELEASING_INPUT_INJECTOR_H_
