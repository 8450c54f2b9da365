// Remote-control records played through a recording injector: every mouse
// and keyboard code, scaling and clamping to the desktop, and the records
// that must play nothing.
#include "meeting/screenshare/core/remote_input.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meeting/screenshare/core/tests/support/recording_injector.h"
#include "meeting/screenshare/core/tests/support/remote_input_records.h"

namespace ss {
namespace {

using Calls = std::vector<std::string>;

using test::InputRecord;
using test::KeyRecord;
using test::MouseRecord;

// `times` clicks of `button`.
Calls Clicks(int button, int times) {
  Calls calls;
  for (int i = 0; i < times; ++i) {
    calls.push_back("down " + std::to_string(button));
    calls.push_back("up " + std::to_string(button));
  }
  return calls;
}

TEST(RemoteInputTest, MouseCodesPlayTheirButtons) {
  struct Case {
    std::vector<uint8_t> record;
    Calls calls;
  } kCases[] = {
      {MouseRecord(101, 320, 240), {"move 960 540"}},
      {MouseRecord(102, 1, 1), {"down 1"}},
      {MouseRecord(103, 1, 1), {"up 1"}},
      {MouseRecord(104, 1, 1), {"down 1", "up 1", "down 1", "up 1"}},
      {MouseRecord(105, 1, 1), {"down 3"}},
      {MouseRecord(106, 1, 1), {"up 3"}},
      {MouseRecord(107, 1, 1), {"down 3", "up 3", "down 3", "up 3"}},
      {MouseRecord(108, 1, 1), {"down 2"}},
      {MouseRecord(109, 1, 1), {"up 2"}},
      {MouseRecord(110, 1, 1), {"down 2", "up 2", "down 2", "up 2"}},
      // The wheel: one click of button 4 or 5 per 120 units.
      {MouseRecord(100, 1, 1, 120), {"down 4", "up 4"}},
      {MouseRecord(100, 1, 1, -240), {"down 5", "up 5", "down 5", "up 5"}},
      {MouseRecord(100, 1, 1, 119), {}},
      {MouseRecord(99, 1, 1), {}},
      // However far the record says the wheel turned, a few notches.
      {MouseRecord(100, 1, 1, 120 * kMaxWheelNotches + 119),
       Clicks(4, kMaxWheelNotches)},
      {MouseRecord(100, 1, 1, 32767), Clicks(4, kMaxWheelNotches)},
      {MouseRecord(100, 1, 1, -32768), Clicks(5, kMaxWheelNotches)},
      {MouseRecord(111, 1, 1), {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(c.calls));
    // A 640 x 480 share played on a 1920 x 1080 desktop.
    test::RecordingInjector injector(1920, 1080);
    EXPECT_EQ(
        PlayRemoteInput(c.record.data(), c.record.size(), 640, 480, &injector),
        0);
    EXPECT_EQ(injector.calls, c.calls);
  }
}

TEST(RemoteInputTest, PositionsAreScaledAndClamped) {
  struct Case {
    int x, y;
    const char* call;
  } kCases[] = {
      {0, 0, "move 0 0"},
      {50, 25, "move 100 50"},
      {100, 50, "move 199 99"},  // the edge itself
      {65535, 65535, "move 199 99"},
      {99, 49, "move 198 98"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.call);
    test::RecordingInjector injector(200, 100);
    const auto record = MouseRecord(101, c.x, c.y);
    EXPECT_EQ(PlayRemoteInput(record.data(), record.size(), 100, 50, &injector),
              0);
    EXPECT_EQ(injector.calls, Calls{c.call});
  }
}

TEST(RemoteInputTest, KeyCodesPressOrRelease) {
  struct Case {
    uint16_t code;
    uint8_t virtual_key;
    Calls calls;
  } kCases[] = {
      {130, 0x41, {"key+ " + std::to_string(XK_a)}},
      {131, 0x41, {"key- " + std::to_string(XK_a)}},
      {132, 0x0D, {"key+ " + std::to_string(XK_Return)}},
      {133, 0xA1, {"key- " + std::to_string(XK_Shift_R)}},
      {7, 0x70, {"key+ " + std::to_string(XK_F1)}},
      // No symbol for the code: nothing.
      {130, 0x07, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.code);
    test::RecordingInjector injector(100, 100);
    const auto record = KeyRecord(c.code, c.virtual_key);
    // A keyboard record needs no screen size.
    EXPECT_EQ(PlayRemoteInput(record.data(), record.size(), 0, 0, &injector),
              0);
    EXPECT_EQ(injector.calls, c.calls);
  }
}

TEST(RemoteInputTest, RecordsThatPlayNothing) {
  const auto mouse = MouseRecord(101, 10, 10);
  const auto other = InputRecord(3, 101, 10, 10, 0);
  struct Case {
    const char* name;
    std::vector<uint8_t> record;
    size_t size;
    int width, height;
    bool available;
    int result;
  } kCases[] = {
      {"29 bytes", mouse, 29, 100, 100, true, -1},
      {"empty", mouse, 0, 100, 100, true, -1},
      {"zero width", mouse, 30, 0, 100, true, -1},
      {"zero height", mouse, 30, 100, 0, true, -1},
      {"no XTest", mouse, 30, 100, 100, false, -1},
      {"kind 3", other, 30, 100, 100, true, 0},
      {"kind 0", InputRecord(0, 101, 1, 1, 0), 30, 100, 100, true, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    test::RecordingInjector injector(100, 100, c.available);
    EXPECT_EQ(
        PlayRemoteInput(c.record.data(), c.size, c.width, c.height, &injector),
        c.result);
    EXPECT_TRUE(injector.calls.empty());
  }
  test::RecordingInjector injector(100, 100);
  EXPECT_EQ(PlayRemoteInput(nullptr, 30, 100, 100, &injector), -1);
  EXPECT_EQ(PlayRemoteInput(mouse.data(), 30, 100, 100, nullptr), -1);
  // Longer records play their first 30 bytes.
  std::vector<uint8_t> longer = mouse;
  longer.resize(64, 0xAB);
  EXPECT_EQ(PlayRemoteInput(longer.data(), longer.size(), 100, 100, &injector),
            0);
  EXPECT_EQ(injector.calls, Calls{"move 10 10"});
}

}  // namespace
}  // namespace ss
