// The serial port channel's open retries, queue and reply waits, on a test
// clock: the retry and time-out tasks run only when the clock has reached
// them and the test hands them over.
#include "core/vv/ptz/serial_wrapper.h"

#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/simple_test_tick_clock.h"
#include "core/vv/ptz/tests/support/serial_rig.h"
#include "device/serial/serial_error.h"
#include "device/serial/tests/support/pty_pair.h"
#include "gtest/gtest.h"

namespace vv {
namespace {

using E = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

const Bytes kPelcoStop = {0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01};
const Bytes kPelcoZoomIn = {0xFF, 0x01, 0x00, 0x20, 0x00, 0x00, 0x21};
const Bytes kPelcoIrisOpen = {0xFF, 0x01, 0x02, 0x00, 0x00, 0x00, 0x03};
const Bytes kTacStop = {0x2A, 0x30, 0x31, 0x37, 0x36, 0x30,
                        0x30, 0x30, 0x30, 0x42, 0x38};
const Bytes kTacTrailer = {0x2A, 0x30, 0x31, 0x37, 0x35, 0x30,
                           0x39, 0x30, 0x30, 0x30, 0x30};

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

class SerialWrapperTest : public testing::Test {
 protected:
  void Create(int32_t protocol, const std::string& port) {
    SerialPTZParams params;
    params.protocol = protocol;
    params.address = 1;
    params.port = port;
    rig_.Create(params, &clock_);
  }

  // Lets the PTZ thread run what is posted to it, including what those tasks
  // post (an open attempt posts its completion).
  void Flush() {
    rig_.Do([](SerialWrapper*) {});
    rig_.Do([](SerialWrapper*) {});
  }

  // Moves the clock and runs the timers that fell due; how many ran.
  size_t Advance(int ms) {
    clock_.Advance(base::TimeDelta::FromMilliseconds(ms));
    const size_t ran = rig_.timers()->RunDueTasks();
    Flush();
    return ran;
  }

  int32_t Write(std::function<void(SerialWrapper*)> op) {
    int32_t result = 0;
    rig_.Do([&](SerialWrapper* s) {
      op(s);
      // The encoders ignore Write's result; ask with one more frame.
      result = s->Write(base::MakeRefCounted<base::RefCountedBytes>(
          std::vector<unsigned char>{0x00}));
    });
    return result;
  }

  std::string TempPath(const std::string& name) {
    return pair_.dir() + "/" + name;
  }

  base::SimpleTestTickClock clock_;
  device::PtyPair pair_;
  SerialRig rig_;
};

// A missing port and ports that are no terminals: retried every 150 ms,
// failed once more than 2,000 ms have passed.
TEST_F(SerialWrapperTest, PortThatNeverOpensFailsAfterTwoSeconds) {
  ASSERT_TRUE(pair_.ok());
  std::ofstream(TempPath("file")) << "\xFF\x01";
  ASSERT_EQ(mkfifo(TempPath("fifo").c_str(), 0600), 0);
  for (const std::string& port :
       {TempPath("missing"), TempPath("file"), TempPath("fifo")}) {
    SCOPED_TRACE(port);
    rig_.log().Clear();
    Create(kPelcoD, port);
    Flush();
    // Frames written while opening wait.
    EXPECT_EQ(Write([](SerialWrapper* s) { s->Stop(); }), 0);
    size_t retries = 0;
    for (int elapsed = 150; elapsed <= 1950; elapsed += 150) {
      ASSERT_EQ(rig_.timers()->pending(), 1u) << elapsed;
      // Not before its time.
      EXPECT_EQ(Advance(149), 0u);
      retries += Advance(1);
      EXPECT_TRUE(rig_.log().events().empty()) << elapsed;
    }
    EXPECT_EQ(retries, 13u);
    // The attempt at 2,100 ms is the last.
    EXPECT_EQ(Advance(150), 1u);
    EXPECT_EQ(rig_.log().WaitFor(1), (E{"opened -1"}));
    EXPECT_EQ(rig_.timers()->pending(), 0u);
    // Later frames are refused; nothing goes out.
    EXPECT_EQ(Write([](SerialWrapper* s) { s->Stop(); }), -1);
    rig_.Destroy();
  }
  EXPECT_TRUE(pair_.NothingWithin(50));
}

// Frames written while the port opens go out in order right after the open,
// before any written later; the open is reported once.
TEST_F(SerialWrapperTest, PortThatOpensOnTheThirdAttemptSendsQueuedFrames) {
  ASSERT_TRUE(pair_.ok());
  const std::string late = TempPath("late");
  Create(kPelcoD, late);
  Flush();
  rig_.Do([](SerialWrapper* s) {
    s->Stop();
    s->StartZoomIn(1);
  });
  EXPECT_EQ(Advance(150), 1u);
  EXPECT_TRUE(pair_.NothingWithin(20));
  ASSERT_EQ(symlink(pair_.cam_path().c_str(), late.c_str()), 0);
  EXPECT_EQ(Advance(150), 1u);
  rig_.Do([](SerialWrapper* s) { s->BrightIncrease(); });
  EXPECT_EQ(pair_.Read(21), Concat({kPelcoStop, kPelcoZoomIn, kPelcoIrisOpen}));
  EXPECT_EQ(rig_.log().WaitFor(1), (E{"opened 0"}));
  EXPECT_EQ(rig_.timers()->pending(), 0u);
  Flush();
  EXPECT_EQ(rig_.log().events(), (E{"opened 0"}));
}

// A retry that was scheduled does nothing once the channel is gone.
TEST_F(SerialWrapperTest, DestroyedWhileRetryingMakesNoFurtherAttempt) {
  ASSERT_TRUE(pair_.ok());
  const std::string late = TempPath("late");
  Create(kPelcoD, late);
  Flush();
  ASSERT_EQ(rig_.timers()->pending(), 1u);
  rig_.Destroy();
  ASSERT_EQ(symlink(pair_.cam_path().c_str(), late.c_str()), 0);
  EXPECT_EQ(Advance(150), 1u);
  Flush();
  EXPECT_TRUE(rig_.log().events().empty());
}

// In reply mode each frame waits for the reply to the one before.
TEST_F(SerialWrapperTest, ReplyModeSendsEachFrameAfterTheLastReply) {
  ASSERT_TRUE(pair_.ok());
  Create(kTAC, pair_.cam_path());
  ASSERT_EQ(rig_.log().WaitFor(1), (E{"opened 0"}));
  rig_.Do([](SerialWrapper* s) {
    s->Stop();
    s->Stop();
  });
  for (int frame = 0; frame < 4; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(pair_.Read(11), frame % 2 ? kTacTrailer : kTacStop);
    EXPECT_TRUE(pair_.NothingWithin(30));
    // A reply in two pieces counts once: the first piece answers.
    ASSERT_TRUE(pair_.Write({0x06}));
    EXPECT_EQ(rig_.log().WaitFor(2 + frame).size(), 2u + frame);
  }
  EXPECT_EQ(rig_.log().events(),
            (E{"opened 0", "response", "response", "response", "response"}));
}

// A reply that does not come within a second is a failed read: the channel is
// ready again and the next Write sends what waits.
TEST_F(SerialWrapperTest, ReplyTimeOutFreesTheQueueAtTheNextWrite) {
  ASSERT_TRUE(pair_.ok());
  Create(kTAC, pair_.cam_path());
  ASSERT_EQ(rig_.log().WaitFor(1), (E{"opened 0"}));
  rig_.Do([](SerialWrapper* s) { s->Stop(); });
  EXPECT_EQ(pair_.Read(11), kTacStop);
  EXPECT_EQ(Advance(999), 0u);
  EXPECT_EQ(rig_.log().events(), (E{"opened 0"}));
  EXPECT_EQ(Advance(1), 1u);
  EXPECT_EQ(rig_.log().WaitFor(2),
            (E{"opened 0",
               "error " + std::to_string(SerialWrapper::kReplyTimeoutError)}));
  // The trailer waits for the next Write, as after a read error.
  EXPECT_TRUE(pair_.NothingWithin(50));
  rig_.Do([](SerialWrapper* s) { s->AWB(); });
  EXPECT_EQ(pair_.Read(11), kTacTrailer);
  // A reply in time stops the next time-out.
  ASSERT_TRUE(pair_.Write({0x06}));
  EXPECT_EQ(rig_.log().WaitFor(3).back(), "response");
  EXPECT_EQ(pair_.Read(11).size(), 11u);  // white balance
  ASSERT_TRUE(pair_.Write({0x06}));
  EXPECT_EQ(rig_.log().WaitFor(4).back(), "response");
  EXPECT_EQ(pair_.Read(11), kTacTrailer);
  ASSERT_TRUE(pair_.Write({0x06}));
  EXPECT_EQ(rig_.log().WaitFor(5).back(), "response");
  Advance(1000);
  Advance(1000);
  EXPECT_EQ(rig_.log().events().size(), 5u);
}

// A read that fails (the camera end hung up) is reported and frees the
// channel: the next Write tries the port again.
TEST_F(SerialWrapperTest, ReadErrorThenNextWriteResumes) {
  ASSERT_TRUE(pair_.ok());
  Create(kTAC, pair_.cam_path());
  ASSERT_EQ(rig_.log().WaitFor(1), (E{"opened 0"}));
  rig_.Do([](SerialWrapper* s) { s->Stop(); });
  EXPECT_EQ(pair_.Read(11), kTacStop);
  pair_.HangUp();
  const std::string lost =
      "error " + std::to_string(device::kSerialErrorDisconnected);
  EXPECT_EQ(rig_.log().WaitFor(2), (E{"opened 0", lost}));
  // The trailer is written now with a read for its reply; on the hung-up
  // port both fail, and the failed write drops the move behind it.
  rig_.Do([](SerialWrapper* s) { s->StartMove(kPTZUp, {1, 1}); });
  EXPECT_EQ(rig_.log().WaitFor(4), (E{"opened 0", lost, lost, lost}));
  Flush();
  EXPECT_EQ(rig_.log().events().size(), 4u);
}

// A failed write drops what waits; frames written after it are sent again.
TEST_F(SerialWrapperTest, WriteErrorDropsTheQueue) {
  ASSERT_TRUE(pair_.ok());
  Create(kPelcoD, pair_.cam_path());
  ASSERT_EQ(rig_.log().WaitFor(1), (E{"opened 0"}));
  pair_.HangUp();
  rig_.Do([](SerialWrapper* s) {
    s->Stop();
    s->Stop();
    s->Stop();
  });
  const std::string lost =
      "error " + std::to_string(device::kSerialErrorDisconnected);
  EXPECT_EQ(rig_.log().WaitFor(2), (E{"opened 0", lost}));
  Flush();
  EXPECT_EQ(rig_.log().events(), (E{"opened 0", lost}));
  rig_.Do([](SerialWrapper* s) { s->Stop(); });
  EXPECT_EQ(rig_.log().WaitFor(3), (E{"opened 0", lost, lost}));
}

}  // namespace
}  // namespace vv
