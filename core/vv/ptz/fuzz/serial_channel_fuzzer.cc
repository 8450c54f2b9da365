// Drives the serial port channel with any sequence of writes, write and read
// completions (with any counts), errors, open results and clock steps, in
// both modes, on a port that stands in for the device. The port aborts when
// a second write starts while one is in flight, when a frame leaves before
// the open succeeded, out of queue order, or (in reply mode) before the
// previous frame's reply, read failure or reply time-out.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/simple_test_tick_clock.h"
#include "base/thread_task_runner_handle.h"
#include "core/vv/ptz/serial_encoder_factory.h"
#include "core/vv/ptz/serial_wrapper.h"
#include "core/vv/ptz/tests/support/serial_rig.h"
#include "device/serial/serial_io_handler.h"

namespace {

// What the port, the observer and the input loop share about one input's run; a new one is made
// for each input.
struct State {
  bool reply_mode = false;
  bool opened = false;
  // Set once the observer hears that opening failed; from then on Write must return -1, and before
  // then it must not.
  bool failed_for_good = false;
  // Set when a frame leaves in reply mode; cleared by a read completion, good or failed, or by the
  // reply time-out.
  bool awaiting_reply = false;
  // Starts below 0 so that frame number 0 passes the order check.
  int64_t last_sent = -1;
};

// Holds at most one open callback, one read and one write until the input loop completes them, so
// the input decides when and how each one ends.
class FakePort : public device::SerialIoHandler {
 public:
  explicit FakePort(State* state) : SerialIoHandler(nullptr), state_(state) {}

  void Open(const std::string&,
            const device::ConnectionOptions&,
            OpenCompleteCallback callback) override {
    if (open_)
      abort();  // one attempt at a time
    open_ = std::move(callback);
  }
  void Read(std::unique_ptr<device::WritableBuffer> buffer) override {
    if (read_)
      abort();
    read_ = std::move(buffer);
  }
  void Write(std::unique_ptr<device::ReadOnlyBuffer> buffer) override {
    if (write_ || !state_->opened)
      abort();
    if (state_->reply_mode && state_->awaiting_reply)
      abort();
    if (buffer->GetSize() != 4)
      abort();
    const uint8_t* d = buffer->GetData();
    // Rebuilds the number that the input loop stored low byte first. The top byte is widened
    // before its shift so that it can't reach an int's sign bit.
    const int64_t number =
        d[0] | d[1] << 8 | d[2] << 16 | static_cast<int64_t>(d[3]) << 24;
    // Numbers must rise but may skip, because a failed write makes the channel drop its queued
    // frames.
    if (number <= state_->last_sent)
      abort();
    state_->last_sent = number;
    if (state_->reply_mode)
      state_->awaiting_reply = true;
    write_ = std::move(buffer);
  }
  bool IsReadPending() const override { return read_ != nullptr; }
  bool IsWritePending() const override { return write_ != nullptr; }

  void CompleteOpen(bool success) {
    if (!open_)
      return;
    // Set before the callback runs, because the channel sends its first queued frame from inside
    // it and Write aborts while this is false.
    if (success)
      state_->opened = true;
    std::move(open_).Run(success);
  }
  void CompleteWrite(bool ok, uint8_t count) {
    if (!write_)
      return;
    // Moved out first: Done leads straight to the channel's WriteNext, which must find no write
    // pending and may store the next buffer in write_.
    std::unique_ptr<device::ReadOnlyBuffer> buffer = std::move(write_);
    if (ok)
      buffer->Done(count);
    else
      buffer->DoneWithError(count % 4, 2);
  }
  void CompleteRead(bool ok, uint32_t count) {
    if (!read_)
      return;
    std::unique_ptr<device::WritableBuffer> buffer = std::move(read_);
    const uint32_t size = buffer->GetSize();
    // Keeps the count from 1 to size: with size 2048, 0 gives 1 and 2040 gives 2041.
    count = count % size + 1;
    // Any bytes: the channel must not look at them.
    for (uint32_t i = 0; i < count; ++i)
      buffer->GetData()[i] = static_cast<uint8_t>(i * 37);
    // Cleared before Done, because the channel may send its next frame within that call, which
    // sets the flag again.
    state_->awaiting_reply = false;
    if (ok)
      buffer->Done(count);
    else
      buffer->DoneWithError(0, 1);
  }

 private:
  ~FakePort() override = default;

  State* const state_;
  OpenCompleteCallback open_;
  std::unique_ptr<device::ReadOnlyBuffer> write_;
  std::unique_ptr<device::WritableBuffer> read_;
};

class Observer : public vv::PTZInterface::Observer {
 public:
  explicit Observer(State* state) : state_(state) {}
  void OnPTZOpened(vv::PTZInterface*, int32_t result) override {
    if (result != 0)
      state_->failed_for_good = true;
  }
  void OnPTZError(vv::PTZInterface*, int32_t error) override {
    // Other errors leave the flag alone: a failed write doesn't end the wait, and a failed read
    // has already cleared it in CompleteRead.
    if (error == vv::SerialWrapper::kReplyTimeoutError)
      state_->awaiting_reply = false;
  }
  void OnPTZResponse(vv::PTZInterface*) override {}

 private:
  State* const state_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Made once per process and kept, as each input needs the thread's task runner.
  static base::MessageLoop* const loop = new base::MessageLoop;
  (void)loop;
  if (size < 1)
    return 0;
  State state;
  state.reply_mode = data[0] & 1;
  base::SimpleTestTickClock clock;
  auto timers = base::MakeRefCounted<vv::ManualTimerRunner>(
      &clock, base::ThreadTaskRunnerHandle::Get());
  auto observers = base::MakeRefCounted<vv::PTZObserverList>();
  Observer observer(&state);
  observers->AddObserver(&observer);
  auto port = base::MakeRefCounted<FakePort>(&state);
  vv::SerialPTZParams params;
  params.protocol = state.reply_mode ? vv::kTAC : vv::kPelcoD;
  params.port = "fake";
  std::unique_ptr<vv::SerialWrapper> channel = vv::CreateSerialEncoder(
      nullptr, observers, base::ThreadTaskRunnerHandle::Get(), params);
  // The clock, timers and port must be in place before Open, which reads the clock and fills in a
  // real timer runner and port where none is set.
  channel->SetTimeSourceForTesting(&clock, timers);
  channel->SetPortForTesting(port);
  channel->Open();

  uint32_t next_frame = 0;
  for (size_t i = 1; i < size; ++i) {
    // The byte after the step's own, or 0 at the end of the input. Reads, clock steps and open
    // results consume it with the extra ++i; a good or failed write completion uses it but leaves
    // it to be the next step too.
    const uint8_t arg = i + 1 < size ? data[i + 1] : 0;
    switch (data[i] % 8) {
      case 0: {
        const uint32_t n = next_frame++;
        std::vector<unsigned char> frame = {
            static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
            static_cast<unsigned char>(n >> 16),
            static_cast<unsigned char>(n >> 24)};
        const int32_t result =
            channel->Write(base::RefCountedBytes::TakeVector(&frame));
        if ((result == -1) != state.failed_for_good)
          abort();
        break;
      }
      case 1:
        port->CompleteWrite(true, arg);
        break;
      case 2:
        port->CompleteWrite(false, arg);
        break;
      case 3:
        port->CompleteRead(true, arg * 8u);
        ++i;
        break;
      case 4:
        port->CompleteRead(false, 0);
        break;
      case 5:
        // Moves the clock by 0 to 2550 ms, then runs what has come due, such as open retries and
        // reply time-outs.
        clock.Advance(base::TimeDelta::FromMilliseconds(arg * 10));
        timers->RunDueTasks();
        ++i;
        break;
      case 6:
        port->CompleteOpen(arg & 1);
        ++i;
        break;
      default:
        break;
    }
    // Delivers posted notifications after each step, so the flags the observer sets are current
    // when the next step is checked.
    base::RunLoop().RunUntilIdle();
  }
  // The channel goes first, then the loop runs what is still posted while the observer and state
  // on the stack exist. The port may still hold buffers that point to the channel, so nothing may
  // be completed after this.
  channel.reset();
  base::RunLoop().RunUntilIdle();
  observers->RemoveObserver(&observer);
  return 0;
}
