// The releasing injector: what it passes on and what ReleaseAll lets go of,
// against a recorder, and on a private Xvfb through XTest, where the
// server's own key map and pointer state say what is still held.
#include "input/releasing_input_injector.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/jrtc/desktop/tests/support/xvfb_display.h"
#include "input/tests/support/x_held_input.h"

namespace {

using Calls = std::vector<std::string>;

class Recorder final : public InputInjector {
 public:
  explicit Recorder(Calls* calls) : calls_(calls) {}
  bool IsAvailable() override { return true; }
  Size DesktopSize() override { return Size{100, 50}; }
  void MoveTo(int x, int y) override {
    calls_->push_back("move " + std::to_string(x) + " " + std::to_string(y));
  }
  void Button(int button, bool press) override {
    calls_->push_back((press ? "down " : "up ") + std::to_string(button));
  }
  // Symbol 0 has no key.
  bool Key(uint32_t keysym, bool press) override {
    if (keysym == 0)
      return false;
    calls_->push_back((press ? "key+ " : "key- ") + std::to_string(keysym));
    return true;
  }

 private:
  Calls* const calls_;
};

TEST(ReleasingInputInjectorTest, ReleasesWhatItHoldsAndOnlyThat) {
  struct Step {
    enum Kind { kKey, kButton, kMove, kReleaseAll } kind;
    int value;
    bool press;
    Calls played;
  };
  const std::string shift = std::to_string(XK_Shift_L);
  const std::string a = std::to_string(XK_a);
  const std::string ctrl = std::to_string(XK_Control_L);
  const Step kSteps[] = {
      {Step::kMove, 7, false, {"move 7 7"}},
      {Step::kKey, XK_Shift_L, true, {"key+ " + shift}},
      {Step::kKey, XK_a, true, {"key+ " + a}},
      // Repeats are played; the key is still held once.
      {Step::kKey, XK_a, true, {"key+ " + a}},
      {Step::kKey, XK_Control_L, true, {"key+ " + ctrl}},
      // Not held here: the local user's, not played.
      {Step::kKey, XK_b, false, {}},
      {Step::kButton, 3, false, {}},
      // A key without a symbol is not held.
      {Step::kKey, 0, true, {}},
      {Step::kButton, 1, true, {"down 1"}},
      {Step::kButton, 4, true, {"down 4"}},
      {Step::kButton, 4, false, {"up 4"}},
      {Step::kKey, XK_Control_L, false, {"key- " + ctrl}},
      // The latest first.
      {Step::kReleaseAll, 0, false, {"key- " + a, "key- " + shift, "up 1"}},
      // Nothing is left to release.
      {Step::kReleaseAll, 0, false, {}},
      {Step::kKey, XK_a, false, {}},
  };
  Calls calls;
  ReleasingInputInjector injector(std::make_unique<Recorder>(&calls));
  for (const Step& step : kSteps) {
    SCOPED_TRACE(testing::PrintToString(step.played));
    calls.clear();
    switch (step.kind) {
      case Step::kKey:
        injector.Key(static_cast<uint32_t>(step.value), step.press);
        break;
      case Step::kButton:
        injector.Button(step.value, step.press);
        break;
      case Step::kMove:
        injector.MoveTo(step.value, step.value);
        break;
      case Step::kReleaseAll:
        injector.ReleaseAll();
        break;
    }
    EXPECT_EQ(calls, step.played);
  }
  EXPECT_FALSE(injector.HoldsInput());
}

TEST(ReleasingInputInjectorTest, ADestroyedInjectorHoldsNothing) {
  Calls calls;
  {
    ReleasingInputInjector injector(std::make_unique<Recorder>(&calls));
    injector.Key(XK_Alt_L, true);
    injector.Button(2, true);
    EXPECT_TRUE(injector.HoldsInput());
    calls.clear();
  }
  EXPECT_EQ(calls, (Calls{"key- " + std::to_string(XK_Alt_L), "up 2"}));
}

TEST(ReleasingInputInjectorTest, NothingStaysDownOnTheXDisplay) {
  jrtc::testing::XvfbDisplay screen(64, 48);
  ASSERT_TRUE(screen.ok()) << "Xvfb did not start";
  input_test::XHeldInput held(screen.display());
  ASSERT_TRUE(held.ok());
  ReleasingInputInjector injector(CreateXTestInputInjector());
  ASSERT_TRUE(injector.IsAvailable());

  const uint32_t kKeys[] = {XK_Shift_L, XK_Control_L, XK_Alt_L, XK_a};
  std::vector<int> codes;
  for (uint32_t key : kKeys) {
    ASSERT_TRUE(injector.Key(key, true));
    codes.push_back(held.Keycode(key));
  }
  injector.Button(1, true);
  injector.Button(3, true);
  std::sort(codes.begin(), codes.end());
  ASSERT_EQ(held.Keys(), codes);
  ASSERT_EQ(held.Buttons(), (std::vector<int>{1, 3}));

  injector.ReleaseAll();
  EXPECT_EQ(held.Keys(), std::vector<int>());
  EXPECT_EQ(held.Buttons(), std::vector<int>());
}

}  // namespace
