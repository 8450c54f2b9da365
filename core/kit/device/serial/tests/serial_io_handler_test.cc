/*
 * Drives a real handler against a pseudo-terminal pair: the handler opens the path from
 * cam_path(), and the test reads, writes or hangs up at the other end. The test buffers copy what
 * their completion reports into an Outcome owned by the test and then quit a RunLoop, so a test
 * starts an operation, runs the loop and inspects the Outcome. Where nothing is expected to quit
 * the loop, RunUntilIdle is used instead, or no loop is run at all.
 */
#include "device/serial/serial_io_handler.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/thread_task_runner_handle.h"
#include "device/serial/serial_error.h"
#include "device/serial/tests/support/pty_pair.h"
#include "gtest/gtest.h"

namespace device {
namespace {

// What a buffer's completion reported.
struct Outcome {
  // Tells a completion that ran from one that never did, which the other fields alone cannot do
  // after a Done(0).
  bool done = false;
  uint32_t count = 0;
  int32_t error = kSerialErrorNone;
  // Filled by a successful read only; writes and failures leave it empty.
  std::vector<uint8_t> bytes;
};

// The handler owns and destroys this buffer, so results go to an Outcome outside it, which must
// outlive the buffer.
class TestWriteBuffer : public ReadOnlyBuffer {
 public:
  TestWriteBuffer(std::vector<uint8_t> bytes,
                  Outcome* outcome,
                  base::OnceClosure on_done)
      : bytes_(std::move(bytes)),
        outcome_(outcome),
        on_done_(std::move(on_done)) {}
  const uint8_t* GetData() override { return bytes_.data(); }
  uint32_t GetSize() override { return static_cast<uint32_t>(bytes_.size()); }
  void Done(uint32_t count) override { Finish(count, kSerialErrorNone); }
  void DoneWithError(uint32_t count, int32_t error) override {
    Finish(count, error);
  }

 private:
  void Finish(uint32_t count, int32_t error) {
    outcome_->done = true;
    outcome_->count = count;
    outcome_->error = error;
    // Tests that run no RunLoop of their own pass a null closure, which must not be run.
    if (on_done_)
      std::move(on_done_).Run();
  }
  std::vector<uint8_t> bytes_;
  Outcome* outcome_;
  base::OnceClosure on_done_;
};

class TestReadBuffer : public WritableBuffer {
 public:
  TestReadBuffer(size_t size, Outcome* outcome, base::OnceClosure on_done)
      : data_(size), outcome_(outcome), on_done_(std::move(on_done)) {}
  uint8_t* GetData() override { return data_.data(); }
  uint32_t GetSize() override { return static_cast<uint32_t>(data_.size()); }
  void Done(uint32_t count) override {
    // Copied out before Finish, since the buffer is destroyed after its completion; only the first
    // `count` bytes were filled in.
    outcome_->bytes.assign(data_.begin(), data_.begin() + count);
    Finish(count, kSerialErrorNone);
  }
  void DoneWithError(uint32_t count, int32_t error) override {
    Finish(count, error);
  }

 private:
  void Finish(uint32_t count, int32_t error) {
    outcome_->done = true;
    outcome_->count = count;
    outcome_->error = error;
    if (on_done_)
      std::move(on_done_).Run();
  }
  std::vector<uint8_t> data_;
  Outcome* outcome_;
  base::OnceClosure on_done_;
};

class SerialIoHandlerTest : public testing::Test {
 protected:
  SerialIoHandlerTest()
      : handler_(SerialIoHandler::Create(base::ThreadTaskRunnerHandle::Get())) {
  }

  // Opens `port` and runs the loop until the completion came.
  std::optional<bool> Open(const std::string& port, uint32_t bitrate = 0) {
    // Stays empty until the completion runs. A deadline that passes therefore returns nullopt,
    // which equals neither an expected true nor an expected false.
    std::optional<bool> result;
    base::RunLoop run_loop;
    ConnectionOptions options;
    options.bitrate = bitrate;
    handler_->Open(port, options,
                   base::BindOnce(
                       [](std::optional<bool>* result, base::OnceClosure quit,
                          bool success) {
                         *result = success;
                         std::move(quit).Run();
                       },
                       &result, run_loop.QuitClosure()));
    // The completion never runs inside the call.
    EXPECT_FALSE(result.has_value());
    RunWithDeadline(&run_loop);
    return result;
  }

  // Runs until `run_loop` quits; a test whose event never comes fails
  // instead of hanging.
  void RunWithDeadline(base::RunLoop* run_loop) {
    // Quitting late does not fail the test by itself; the checks that follow the run do, because
    // the Outcome or result is still unset.
    base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(
        FROM_HERE, run_loop->QuitClosure(), base::TimeDelta::FromSeconds(10));
    run_loop->Run();
  }

  std::string TempPath(const std::string& name) {
    return dir_.dir() + "/" + name;
  }

  // Declared before handler_, so the thread has a task runner when the constructor asks for one,
  // and the handler is destroyed while the loop still exists.
  base::MessageLoopForIO loop_;
  PtyPair dir_;
  scoped_refptr<SerialIoHandler> handler_;
};

// Each case fails at a different step of the open. The empty name and the rate 12345 are refused
// before any system call, the missing path and the folder by open() itself, the file and the FIFO
// by the character device check, and /dev/null by tcgetattr. The last case shows that the path
// refused at 12345 does open at the default rate.
TEST_F(SerialIoHandlerTest, OnlyTerminalsOpen) {
  ASSERT_TRUE(dir_.ok());
  std::ofstream(TempPath("file")) << "not a port";
  ASSERT_EQ(mkfifo(TempPath("fifo").c_str(), 0600), 0);
  struct Case {
    std::string port;
    uint32_t bitrate;
    bool opens;
  } cases[] = {
      {TempPath("missing"), 0, false},
      {TempPath("file"), 0, false},
      {TempPath("fifo"), 0, false},
      {dir_.dir(), 0, false},
      {"", 0, false},
      {"/dev/null", 0, false},          // a character device, but no terminal
      {dir_.cam_path(), 12345, false},  // no such bit rate
      {dir_.cam_path(), 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port + " at " + std::to_string(c.bitrate));
    // A new handler for each case, so that none starts from the state an earlier one left.
    handler_ = SerialIoHandler::Create(base::ThreadTaskRunnerHandle::Get());
    EXPECT_EQ(Open(c.port, c.bitrate), std::optional<bool>(c.opens));
    EXPECT_EQ(handler_->IsOpen(), c.opens);
  }
}

// The first two opens use the same handler, which shows that a failure leaves it usable. The third
// asks for a different rate, and its failure must not close the port.
TEST_F(SerialIoHandlerTest, RetryAfterFailureThenSecondOpenFails) {
  ASSERT_TRUE(dir_.ok());
  EXPECT_EQ(Open(TempPath("missing")), std::optional<bool>(false));
  EXPECT_EQ(Open(dir_.cam_path(), 115200), std::optional<bool>(true));
  // Already open: the port stays as it is.
  EXPECT_EQ(Open(dir_.cam_path()), std::optional<bool>(false));
  EXPECT_TRUE(handler_->IsOpen());
}

TEST_F(SerialIoHandlerTest, WritesAndReadsRawBytes) {
  ASSERT_TRUE(dir_.ok());
  ASSERT_EQ(Open(dir_.cam_path(), 9600), std::optional<bool>(true));
  // Bytes a cooked terminal would change: CR, LF, XON/XOFF, ^C, 0xFF.
  const std::vector<uint8_t> frame = {0xFF, 0x01, 0x0D, 0x0A, 0x11,
                                      0x13, 0x03, 0x00, 0x7F};
  Outcome wrote;
  base::RunLoop write_loop;
  handler_->Write(std::make_unique<TestWriteBuffer>(frame, &wrote,
                                                    write_loop.QuitClosure()));
  // Write only parks the buffer; bytes go out once the loop runs.
  EXPECT_TRUE(handler_->IsWritePending());
  RunWithDeadline(&write_loop);
  EXPECT_TRUE(wrote.done);
  EXPECT_EQ(wrote.error, kSerialErrorNone);
  EXPECT_EQ(wrote.count, frame.size());
  EXPECT_FALSE(handler_->IsWritePending());
  // The other end must see the frame unchanged, with no CR or LF translated and no control byte
  // swallowed.
  EXPECT_EQ(dir_.Read(frame.size()), frame);

  Outcome read;
  base::RunLoop read_loop;
  // The room is far larger than the 9 bytes sent, so the read can complete only because it does
  // not wait for a full buffer.
  handler_->Read(
      std::make_unique<TestReadBuffer>(2048, &read, read_loop.QuitClosure()));
  EXPECT_TRUE(handler_->IsReadPending());
  ASSERT_TRUE(dir_.Write(frame));
  RunWithDeadline(&read_loop);
  ASSERT_TRUE(read.done);
  EXPECT_EQ(read.error, kSerialErrorNone);
  // A reply may come in pieces; the first piece is a prefix.
  ASSERT_FALSE(read.bytes.empty());
  // If the first piece were 4 bytes long, it would be compared with the first 4 of the frame.
  EXPECT_EQ(read.bytes, std::vector<uint8_t>(
                            frame.begin(), frame.begin() + read.bytes.size()));
}

// The handler maps both an end of file and EIO to the same error, so the test holds whichever of
// the two the system gives for a hang-up.
TEST_F(SerialIoHandlerTest, HangUpFailsThePendingRead) {
  ASSERT_TRUE(dir_.ok());
  ASSERT_EQ(Open(dir_.cam_path()), std::optional<bool>(true));
  Outcome read;
  base::RunLoop read_loop;
  handler_->Read(
      std::make_unique<TestReadBuffer>(16, &read, read_loop.QuitClosure()));
  // Happens with the read already parked, so the error must come through the watch and not from a
  // refused Read.
  dir_.HangUp();
  RunWithDeadline(&read_loop);
  ASSERT_TRUE(read.done);
  EXPECT_EQ(read.error, kSerialErrorDisconnected);
  EXPECT_FALSE(handler_->IsReadPending());
}

// The test end sees a port closed only on a pair that hangs up with it.
TEST_F(SerialIoHandlerTest, ClosingThePortHangsUpOnlyAHangingUpPair) {
  ASSERT_TRUE(dir_.ok());
  ASSERT_EQ(Open(dir_.cam_path()), std::optional<bool>(true));
  handler_->Close();
  EXPECT_FALSE(dir_.HungUpWithin(100));

  // The same check on the other kind of pair, which must report the close.
  PtyPair pair(PtyPair::CamEnd::kHangsUpOnClose);
  ASSERT_TRUE(pair.ok());
  EXPECT_FALSE(pair.HungUpWithin(50));  // not opened yet
  handler_ = SerialIoHandler::Create(base::ThreadTaskRunnerHandle::Get());
  ASSERT_EQ(Open(pair.cam_path()), std::optional<bool>(true));
  const std::vector<uint8_t> frame = {0xFF, 0x01, 0x00, 0x00};
  Outcome wrote;
  base::RunLoop write_loop;
  handler_->Write(std::make_unique<TestWriteBuffer>(frame, &wrote,
                                                    write_loop.QuitClosure()));
  RunWithDeadline(&write_loop);
  // The frame arriving shows that the pair was connected and working, so the hang-up seen at the
  // end comes from Close.
  EXPECT_EQ(pair.Read(frame.size()), frame);
  EXPECT_FALSE(pair.HungUpWithin(50));  // open
  handler_->Close();
  EXPECT_TRUE(pair.HungUpWithin(10000));
}

// The handler is never opened here, so both operations are refused and their failures posted to
// the loop.
TEST_F(SerialIoHandlerTest, OperationsOnAClosedPortFailLater) {
  Outcome wrote;
  Outcome read;
  handler_->Write(std::make_unique<TestWriteBuffer>(
      std::vector<uint8_t>{1}, &wrote, base::OnceClosure()));
  handler_->Read(
      std::make_unique<TestReadBuffer>(16, &read, base::OnceClosure()));
  EXPECT_FALSE(wrote.done);
  EXPECT_FALSE(read.done);
  base::RunLoop().RunUntilIdle();
  // An Outcome starts with kSerialErrorNone, so this value also proves that the completion ran.
  EXPECT_EQ(wrote.error, kSerialErrorNotOpen);
  EXPECT_EQ(read.error, kSerialErrorNotOpen);
}

TEST_F(SerialIoHandlerTest, CloseFailsPendingAndDestructionDropsThem) {
  ASSERT_TRUE(dir_.ok());
  ASSERT_EQ(Open(dir_.cam_path()), std::optional<bool>(true));
  Outcome read;
  handler_->Read(
      std::make_unique<TestReadBuffer>(16, &read, base::OnceClosure()));
  handler_->Close();
  // No loop has run since Close, so the completion must have come from inside it.
  EXPECT_TRUE(read.done);
  EXPECT_EQ(read.error, kSerialErrorDisconnected);
  EXPECT_FALSE(handler_->IsOpen());

  // A handler released with a read pending and an open completion in
  // flight calls neither.
  handler_ = SerialIoHandler::Create(base::ThreadTaskRunnerHandle::Get());
  ASSERT_EQ(Open(dir_.cam_path()), std::optional<bool>(true));
  Outcome dropped;
  handler_->Read(
      std::make_unique<TestReadBuffer>(16, &dropped, base::OnceClosure()));
  bool opened_called = false;
  // The port is already open, so this call is bound to fail. What matters is that its completion
  // is posted and still waiting when the handler goes.
  handler_->Open(dir_.cam_path(), ConnectionOptions(),
                 base::BindOnce([](bool* called, bool) { *called = true; },
                                &opened_called));
  // Drops the last reference, which destroys the parked read buffer and invalidates the weak
  // pointer held by the posted open completion.
  handler_ = nullptr;
  // Gives a watch that wrongly survived something to deliver, so the checks below do not pass
  // merely for lack of input.
  ASSERT_TRUE(dir_.Write({1, 2, 3}));
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(dropped.done);
  EXPECT_FALSE(opened_called);
}

}  // namespace
}  // namespace device
