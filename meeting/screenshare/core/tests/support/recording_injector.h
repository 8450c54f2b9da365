// Test helper: an input injector that records what it is asked to play on a
// desktop of a given size, instead of playing it.
#ifndef MEETING_SCREENSHARE_CORE_TESTS_SUPPORT_RECORDING_INJECTOR_H_
#define MEETING_SCREENSHARE_CORE_TESTS_SUPPORT_RECORDING_INJECTOR_H_

#include <cstdint>
#include <string>
#include <vector>

#include "input/input_injector.h"

namespace ss {
namespace test {

class RecordingInjector final : public InputInjector {
 public:
  RecordingInjector(int width, int height, bool available = true)
      : size_{width, height}, available_(available) {}

  bool IsAvailable() override { return available_; }
  Size DesktopSize() override { return size_; }
  // "move x y", "down b", "up b", "key+ keysym", "key- keysym".
  void MoveTo(int x, int y) override {
    calls.push_back("move " + std::to_string(x) + " " + std::to_string(y));
  }
  void Button(int button, bool press) override {
    calls.push_back((press ? "down " : "up ") + std::to_string(button));
  }
  bool Key(uint32_t keysym, bool press) override {
    if (keysym == 0)
      return false;
    calls.push_back((press ? "key+ " : "key- ") + std::to_string(keysym));
    return true;
  }

  std::vector<std::string> calls;

 private:
  Size size_;
  bool available_;
};

}  // namespace test
}  // namespace ss

#endif  // MEETING_SCREENSHARE_CORE_TESTS_SUPPORT_RECORDING_INJECTOR_H_
