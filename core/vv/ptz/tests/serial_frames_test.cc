// Every encoder operation on a pseudo-terminal, read at the other end by the
// decoder written from the protocols' own tables.
#include <string>
#include <vector>

#include "core/vv/ptz/serial_wrapper.h"
#include "core/vv/ptz/tests/support/serial_frame_decoder.h"
#include "core/vv/ptz/tests/support/serial_rig.h"
#include "device/serial/tests/support/pty_pair.h"
#include "gtest/gtest.h"

namespace vv {
namespace {

using Bytes = SerialBytes;
using E = std::vector<std::string>;

struct Operation {
  const char* name;
  void (*run)(SerialWrapper*);
};

// Per operation, what each protocol's frames mean: Pelco-D, Pelco-P, VISCA,
// TAC. Empty: nothing is sent.
struct Case {
  Operation op;
  E pelco_d, pelco_p, visca, tac;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {{"up 100/100",
        [](SerialWrapper* s) {
          s->StartMove(kPTZUp, {100, 100});
        }},
       {"move up pan 0 tilt 63"},
       {"move up pan 0 tilt 63"},
       {"move up pan 24 tilt 23"},
       {"move up pan 511 tilt 511"}},
      {{"down 10/20",
        [](SerialWrapper* s) {
          s->StartMove(kPTZDown, {10, 20});
        }},
       {"move down pan 0 tilt 20"},
       {"move down pan 0 tilt 20"},
       {"move down pan 24 tilt 20"},
       {"move down pan 80 tilt 160"}},
      {{"left 63/0",
        [](SerialWrapper* s) {
          s->StartMove(kPTZLeft, {63, 0});
        }},
       {"move left pan 63 tilt 0"},
       {"move left pan 63 tilt 0"},
       {"move left pan 24 tilt 23"},
       {"move left pan 504 tilt 0"}},
      {{"right 64/5",
        [](SerialWrapper* s) {
          s->StartMove(kPTZRight, {64, 5});
        }},
       {"move right pan 63 tilt 0"},
       {"move right pan 63 tilt 0"},
       {"move right pan 24 tilt 23"},
       {"move right pan 511 tilt 40"}},
      {{"up-left 0/0",
        [](SerialWrapper* s) {
          s->StartMove(kPTZUpLeft, {0, 0});
        }},
       {"move up-left pan 0 tilt 0"},
       {"move up-left pan 0 tilt 0"},
       {"move up-left pan 0 tilt 0"},
       {"move up-left pan 0 tilt 0"}},
      {{"up-right 24/23",
        [](SerialWrapper* s) {
          s->StartMove(kPTZUpRight, {24, 23});
        }},
       {"move up-right pan 24 tilt 23"},
       {"move up-right pan 24 tilt 23"},
       {"move up-right pan 24 tilt 23"},
       {"move up-right pan 192 tilt 184"}},
      {{"down-left 25/24",
        [](SerialWrapper* s) {
          s->StartMove(kPTZDownLeft, {25, 24});
        }},
       {"move down-left pan 25 tilt 24"},
       {"move down-left pan 25 tilt 24"},
       {"move down-left pan 24 tilt 23"},
       {"move down-left pan 200 tilt 192"}},
      {{"down-right -1/300",
        [](SerialWrapper* s) {
          s->StartMove(kPTZDownRight, {-1, 300});
        }},
       {"move down-right pan 63 tilt 44"},
       {"move down-right pan 63 tilt 44"},
       {"move down-right pan 24 tilt 23"},
       // -8 in 16 bits.
       {"move down-right pan 65528 tilt 511"}},
      {{"direction 8",
        [](SerialWrapper* s) {
          s->StartMove(8, {10, 10});
        }},
       {},
       {},
       {},
       {}},
      {{"direction -1",
        [](SerialWrapper* s) {
          s->StartMove(-1, {10, 10});
        }},
       {},
       {},
       {},
       {}},
      {{"zoom out 3", [](SerialWrapper* s) { s->StartZoomOut(3); }},
       {"zoom out"},
       {"zoom out"},
       {"zoom out 3"},
       {"zoom out", "trailer"}},
      {{"zoom in 9", [](SerialWrapper* s) { s->StartZoomIn(9); }},
       {"zoom in"},
       {"zoom in"},
       {"zoom in 7"},
       {"zoom in", "trailer"}},
      {{"zoom in 0", [](SerialWrapper* s) { s->StartZoomIn(0); }},
       {"zoom in"},
       {"zoom in"},
       {"zoom in 0"},
       {"zoom in", "trailer"}},
      {{"zoom out -1", [](SerialWrapper* s) { s->StartZoomOut(-1); }},
       {"zoom out"},
       {"zoom out"},
       {"zoom out 7"},
       {"zoom out", "trailer"}},
      {{"stop", [](SerialWrapper* s) { s->Stop(); }},
       {"stop"},
       {"stop"},
       {"move stop pan 24 tilt 23", "zoom stop"},
       {"stop", "trailer"}},
      {{"set preset 0", [](SerialWrapper* s) { s->SetPreset("t", "0"); }},
       {"set preset 7"},
       {"set preset 7"},
       {"set preset 7"},
       {}},
      {{"goto preset 300", [](SerialWrapper* s) { s->GotoPreset("", "300"); }},
       {"goto preset 44"},
       {"goto preset 44"},
       {"goto preset 44"},
       {}},
      {{"goto preset -1", [](SerialWrapper* s) { s->GotoPreset("", "-1"); }},
       {"goto preset 255"},
       {"goto preset 255"},
       {},
       {}},
      {{"set preset 127", [](SerialWrapper* s) { s->SetPreset("", "127"); }},
       {"set preset 127"},
       {"set preset 127"},
       {"set preset 127"},
       {}},
      {{"set preset 128", [](SerialWrapper* s) { s->SetPreset("", "128"); }},
       {"set preset 128"},
       {"set preset 128"},
       {},
       {}},
      {{"goto preset +3", [](SerialWrapper* s) { s->GotoPreset("", "+3"); }},
       {"goto preset 3"},
       {"goto preset 3"},
       {"goto preset 3"},
       {}},
      {{"goto preset 12a",
        [](SerialWrapper* s) { s->GotoPreset("12", "12a"); }},
       {},
       {},
       {},
       {}},
      {{"goto preset ' 5'", [](SerialWrapper* s) { s->GotoPreset("5", " 5"); }},
       {},
       {},
       {},
       {}},
      {{"goto preset ''", [](SerialWrapper* s) { s->GotoPreset("", ""); }},
       {},
       {},
       {},
       {}},
      {{"goto preset 2^31",
        [](SerialWrapper* s) { s->GotoPreset("", "2147483648"); }},
       {},
       {},
       {},
       {}},
      {{"power on", [](SerialWrapper* s) { s->Power(true); }},
       {},
       {},
       {"power on"},
       {}},
      {{"power off", [](SerialWrapper* s) { s->Power(false); }},
       {},
       {},
       {"power off"},
       {}},
      {{"bright up", [](SerialWrapper* s) { s->BrightIncrease(); }},
       {"iris open"},
       {"iris open"},
       {"backlight on"},
       {"bright up", "trailer"}},
      {{"bright down", [](SerialWrapper* s) { s->BrightDecrease(); }},
       {"iris close"},
       {"iris close"},
       {"backlight off"},
       {"bright down", "trailer"}},
      {{"white balance", [](SerialWrapper* s) { s->AWB(); }},
       {},
       {},
       {},
       {"white balance", "trailer"}},
      {{"auto scan", [](SerialWrapper* s) { s->AutoScan(); }},
       {"goto preset 99"},
       {"auto scan"},
       {},
       {}},
  };
  return cases;
}

const E& Expected(const Case& c, int32_t protocol) {
  switch (protocol) {
    case kPelcoD:
      return c.pelco_d;
    case kPelcoP:
      return c.pelco_p;
    case kVisca:
      return c.visca;
    default:
      return c.tac;
  }
}

// The address a protocol's frames carry for a params address.
std::string ExpectedAddress(int32_t protocol, int32_t address) {
  const int low = address & 0xFF;
  if (protocol == kVisca)
    return std::to_string(low < 1 ? 1 : low > 7 ? 7 : low);
  return std::to_string(low);
}

class SerialPortTest : public testing::Test {
 protected:
  void Open(int32_t protocol, int32_t address) {
    SerialPTZParams params;
    params.protocol = protocol;
    params.address = address;
    params.bitrate = 9600;
    params.port = pair_.cam_path();
    rig_.log().Clear();
    replies_ = 0;
    rig_.Create(params);
    ASSERT_EQ(rig_.log().WaitFor(1), (E{"opened 0"}));
  }

  // Reads `count` frames carrying `address`; in reply mode answers each.
  E ReadFrames(int32_t protocol, const std::string& address, size_t count) {
    const E frames = ReadCameraFrames(pair_, protocol, address, count);
    if (protocol == kTAC)
      replies_ += frames.size();
    return frames;
  }

  // Every answer is reported, once, after the open.
  void ExpectResponses() {
    E want = {"opened 0"};
    want.insert(want.end(), replies_, "response");
    EXPECT_EQ(rig_.log().WaitFor(want.size()), want);
  }

  device::PtyPair pair_;
  SerialRig rig_;
  size_t replies_ = 0;
};

class SerialFramesTest : public SerialPortTest,
                         public testing::WithParamInterface<int32_t> {};

// Each operation, followed by a stop as a marker: what comes before the
// marker is what the operation sent, so "nothing" is seen as nothing.
TEST_P(SerialFramesTest, EveryOperationAtEachAddress) {
  const int32_t protocol = GetParam();
  ASSERT_TRUE(pair_.ok());
  const Case* stop = nullptr;
  for (const Case& c : Cases()) {
    if (std::string(c.op.name) == "stop")
      stop = &c;
  }
  ASSERT_TRUE(stop);
  for (int32_t address : {1, 2, 10, 255}) {
    SCOPED_TRACE("address " + std::to_string(address));
    Open(protocol, address);
    for (const Case& c : Cases()) {
      SCOPED_TRACE(c.op.name);
      rig_.Do(c.op.run);
      rig_.Do(stop->op.run);
      const E& expected = Expected(c, protocol);
      const E& marker = Expected(*stop, protocol);
      const E got = ReadFrames(protocol, ExpectedAddress(protocol, address),
                               expected.size() + marker.size());
      E want = expected;
      want.insert(want.end(), marker.begin(), marker.end());
      EXPECT_EQ(got, want);
    }
    ExpectResponses();
    rig_.Destroy();
  }
  // Nothing beyond what the table says was sent.
  EXPECT_TRUE(pair_.NothingWithin(50));
}

std::string ProtocolName(const testing::TestParamInfo<int32_t>& info) {
  static const char* const kNames[] = {"TAC", "Visca", "PelcoP", "PelcoD"};
  return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(Protocols,
                         SerialFramesTest,
                         testing::Values(kPelcoD, kPelcoP, kVisca, kTAC),
                         ProtocolName);

using SerialFrameBytesTest = SerialPortTest;

// The exact bytes of the protocols' own examples.
TEST_F(SerialFrameBytesTest, ExampleFrames) {
  ASSERT_TRUE(pair_.ok());
  struct Example {
    int32_t protocol;
    int32_t address;
    void (*run)(SerialWrapper*);
    Bytes bytes;
  } examples[] = {
      {kPelcoD,
       1,
       [](SerialWrapper* s) { s->Stop(); },
       {0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01}},
      {kPelcoD,
       1,
       [](SerialWrapper* s) {
         s->StartMove(kPTZRight, {100, 0});
       },
       {0xFF, 0x01, 0x00, 0x02, 0x3F, 0x00, 0x42}},
      {kPelcoD,
       1,
       [](SerialWrapper* s) { s->SetPreset("", "0"); },
       {0xFF, 0x01, 0x00, 0x03, 0x00, 0x07, 0x0B}},
      {kPelcoP,
       2,
       [](SerialWrapper* s) { s->BrightIncrease(); },
       {0xA0, 0x02, 0x04, 0x00, 0x00, 0x00, 0xAF, 0x09}},
      {kPelcoP,
       0,
       [](SerialWrapper* s) { s->Stop(); },
       {0xA0, 0x00, 0x00, 0x00, 0x00, 0x00, 0xAF, 0x0F}},
      {kVisca,
       1,
       [](SerialWrapper* s) { s->StartZoomIn(9); },
       {0x81, 0x01, 0x04, 0x07, 0x27, 0xFF}},
      {kVisca,
       0,
       [](SerialWrapper* s) { s->Power(true); },
       {0x81, 0x01, 0x04, 0x00, 0x02, 0xFF}},
      {kVisca,
       9,
       [](SerialWrapper* s) { s->Power(false); },
       {0x87, 0x01, 0x04, 0x00, 0x03, 0xFF}},
      {kTAC,
       1,
       [](SerialWrapper* s) {
         s->StartMove(kPTZUp, {63, 100});
       },
       {0x2A, 0x30, 0x31, 0x36, 0x01, 0xFF, 0x01, 0xF8, 0x01, 0x42, 0x42}},
      {kTAC,
       10,
       [](SerialWrapper* s) {
         s->StartMove(kPTZDownRight, {0, 0});
       },
       {0x2A, 0x30, 0x41, 0x36, 0x08, 0x00, 0x00, 0x00, 0x00, 0x44, 0x39}},
      // Speeds below zero are multiplied by 8 as they are, never raised:
      // pan -1 gives -8 (F8 FF), tilt -64 gives -512 (00 FE).
      {kTAC,
       1,
       [](SerialWrapper* s) {
         s->StartMove(kPTZLeft, {-1, -64});
       },
       {0x2A, 0x30, 0x31, 0x36, 0x03, 0x00, 0xFE, 0xF8, 0xFF, 0x42, 0x39}},
  };
  for (const Example& e : examples) {
    SCOPED_TRACE(FrameHex(e.bytes));
    Open(e.protocol, e.address);
    rig_.Do(e.run);
    EXPECT_EQ(FrameHex(pair_.Read(e.bytes.size())), FrameHex(e.bytes));
    rig_.Destroy();
  }
}

// TAC waits for the camera's answer before the trailer.
TEST_F(SerialFrameBytesTest, TacTrailerOnlyAfterTheAnswer) {
  ASSERT_TRUE(pair_.ok());
  Open(kTAC, 1);
  rig_.Do([](SerialWrapper* s) { s->Stop(); });
  EXPECT_EQ(FrameHex(pair_.Read(11)),
            FrameHex({0x2A, 0x30, 0x31, 0x37, 0x36, 0x30, 0x30, 0x30, 0x30,
                      0x42, 0x38}));
  EXPECT_TRUE(pair_.NothingWithin(100));
  ASSERT_TRUE(pair_.Write({0x06}));
  EXPECT_EQ(FrameHex(pair_.Read(11)),
            FrameHex({0x2A, 0x30, 0x31, 0x37, 0x35, 0x30, 0x39, 0x30, 0x30,
                      0x30, 0x30}));
  EXPECT_EQ(rig_.log().WaitFor(2), (E{"opened 0", "response"}));
}

}  // namespace
}  // namespace vv
