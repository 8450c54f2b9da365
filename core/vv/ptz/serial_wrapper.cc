/*
 * Queues frames and hands them to the port one at a time. Open leads through RetryOpen to
 * OpenCompleteCallback, which starts the queue, tries again later or gives up. Write appends a
 * frame and WriteNext alone sends; the port's buffer completions call back into the channel to
 * send the next frame or report an error. In reply mode a frame also waits until the one before it
 * was answered, failed to be read or timed out. The state has no lock, so everything runs on one
 * sequence.
 */
#include "core/vv/ptz/serial_wrapper.h"

#include <memory>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/default_tick_clock.h"
#include "base/location.h"
#include "base/thread_task_runner_handle.h"
#include "device/serial/buffer.h"
#include "device/serial/serial_io_handler.h"

namespace vv {

// One frame on its way out; the port owns it until its completion.
class SerialWrapper::ReadOnlyBufferImpl : public device::ReadOnlyBuffer {
 public:
  ReadOnlyBufferImpl(SerialWrapper* channel,
                     scoped_refptr<base::RefCountedMemory> frame)
      : channel_(channel), frame_(std::move(frame)) {}

  const uint8_t* GetData() override { return frame_->front(); }
  uint32_t GetSize() override { return static_cast<uint32_t>(frame_->size()); }
  // The byte count is ignored: a completed write counts as the whole frame sent.
  void Done(uint32_t /*bytes_written*/) override { channel_->WriteNext(); }
  void DoneWithError(uint32_t /*bytes_written*/, int32_t error) override {
    channel_->WriteDoneWithError(error);
  }

 private:
  // The port, which only the channel holds, drops its buffers uncompleted
  // when the channel releases it, so the channel outlives every completion.
  SerialWrapper* const channel_;
  // Keeps the bytes alive during the write, since the frame has already left the queue.
  const scoped_refptr<base::RefCountedMemory> frame_;
};

// Room for one reply.
class SerialWrapper::WritableBufferImpl : public device::WritableBuffer {
 public:
  explicit WritableBufferImpl(SerialWrapper* channel)
      : channel_(channel), data_(new uint8_t[kSize]) {}

  uint8_t* GetData() override { return data_.get(); }
  uint32_t GetSize() override { return kSize; }
  // Neither the count nor the bytes are looked at: any completed read counts as the reply.
  void Done(uint32_t /*bytes_read*/) override { channel_->ReadDone(); }
  void DoneWithError(uint32_t /*bytes_read*/, int32_t error) override {
    channel_->ReadDoneWithError(error);
  }

 private:
  static constexpr uint32_t kSize = 2048;
  SerialWrapper* const channel_;
  const std::unique_ptr<uint8_t[]> data_;
};

SerialWrapper::SerialWrapper(
    PTZInterface* controller,
    scoped_refptr<PTZObserverList> observers,
    scoped_refptr<base::SingleThreadTaskRunner> creator_runner,
    const SerialPTZParams& params)
    : controller_(controller),
      observers_(std::move(observers)),
      creator_runner_(std::move(creator_runner)),
      params_(params),
      clock_(base::DefaultTickClock::GetInstance()) {}

SerialWrapper::~SerialWrapper() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

void SerialWrapper::SetTimeSourceForTesting(
    const base::TickClock* clock,
    scoped_refptr<base::SingleThreadTaskRunner> timer_runner) {
  clock_ = clock;
  timer_runner_ = std::move(timer_runner);
}

void SerialWrapper::SetPortForTesting(
    scoped_refptr<device::SerialIoHandler> port) {
  port_ = std::move(port);
}

void SerialWrapper::Open() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!timer_runner_)
    timer_runner_ = base::ThreadTaskRunnerHandle::Get();
  if (!port_)
    port_ = device::SerialIoHandler::Create(creator_runner_);
  // Taken once, so all retries share one time limit.
  open_start_ = clock_->NowTicks();
  RetryOpen();
}

// A bitrate of 0 or below becomes 9600. The weak pointer drops a completion that arrives after the
// channel is gone.
void SerialWrapper::RetryOpen() {
  device::ConnectionOptions options;
  options.bitrate =
      static_cast<uint32_t>(params_.bitrate > 0 ? params_.bitrate : 9600);
  port_->Open(params_.port, options,
              base::BindOnce(&SerialWrapper::OpenCompleteCallback,
                             weak_factory_.GetWeakPtr()));
}

void SerialWrapper::OpenCompleteCallback(bool success) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (success) {
    // Must be set before WriteNext, or in reply mode the frames queued during opening would not
    // start to go out.
    ready_ = true;
    opened_ = true;
    open_finished_ = true;
    WriteNext();
    observers_->Notify(FROM_HERE, &PTZInterface::Observer::OnPTZOpened,
                       controller_, 0);
    return;
  }
  // Checked only after a failed attempt, so a slow attempt can end past the limit and still
  // succeed. Giving up drops the queue, and Write returns -1 from then on.
  if (clock_->NowTicks() - open_start_ > kOpenGiveUp) {
    queue_.clear();
    opened_ = false;
    open_finished_ = true;
    observers_->Notify(FROM_HERE, &PTZInterface::Observer::OnPTZOpened,
                       controller_, -1);
    return;
  }
  timer_runner_->PostDelayedTask(
      FROM_HERE,
      base::BindOnce(&SerialWrapper::RetryOpen, weak_factory_.GetWeakPtr()),
      kOpenRetryDelay);
}

// 0 means queued, not sent; later failures reach only the observers. Until opening has finished,
// frames just collect in the queue.
int32_t SerialWrapper::Write(scoped_refptr<base::RefCountedMemory> frame) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (open_finished_ && !opened_)
    return -1;
  queue_.push_back(std::move(frame));
  if (open_finished_)
    WriteNext();
  return 0;
}

void SerialWrapper::WriteFrame(std::vector<uint8_t> bytes) {
  Write(base::RefCountedBytes::TakeVector(&bytes));
}

// Without reply mode only the pending write matters, so ready_ may stay false there.
bool SerialWrapper::CanWrite() const {
  return !port_->IsWritePending() && (!reply_mode_ || ready_);
}

// Sends at most one frame. It may be called at any time after the port exists, as it does nothing
// when the queue is empty or the channel is busy.
void SerialWrapper::WriteNext() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (queue_.empty() || !CanWrite())
    return;
  scoped_refptr<base::RefCountedMemory> frame = std::move(queue_.front());
  queue_.pop_front();
  port_->Write(std::make_unique<ReadOnlyBufferImpl>(this, std::move(frame)));
  ready_ = false;
  if (!reply_mode_)
    return;
  // A read may still be pending, started by ReadDone or left from a frame that timed out; the port
  // takes one at a time.
  if (!port_->IsReadPending())
    StartRead();
  // Timers are not cancelled, so each carries its frame's number. If frame 1 is answered and frame
  // 2 sent, frame 1's timer finds 2 here and does nothing.
  const uint64_t frame_number = ++frames_written_;
  last_write_ = clock_->NowTicks();
  timer_runner_->PostDelayedTask(
      FROM_HERE,
      base::BindOnce(&SerialWrapper::OnReplyTimeout, weak_factory_.GetWeakPtr(),
                     frame_number),
      kReplyTimeout);
}

void SerialWrapper::StartRead() {
  port_->Read(std::make_unique<WritableBufferImpl>(this));
}

void SerialWrapper::WriteDoneWithError(int32_t error) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The frames behind the failed one are dropped, not retried; a later Write starts with an empty
  // queue.
  queue_.clear();
  observers_->Notify(FROM_HERE, &PTZInterface::Observer::OnPTZError,
                     controller_, error);
}

void SerialWrapper::ReadDone() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // ready_ comes first because WriteNext tests it. The new read is started before WriteNext, which
  // then finds it pending and starts no other.
  ready_ = true;
  if (reply_mode_ && !port_->IsReadPending())
    StartRead();
  WriteNext();
  observers_->Notify(FROM_HERE, &PTZInterface::Observer::OnPTZResponse,
                     controller_);
}

// Lets the next frame go but sends none itself and starts no read. Queued frames wait for a later
// WriteNext, such as the next Write's, which also starts a new read.
void SerialWrapper::ReadDoneWithError(int32_t error) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ready_ = true;
  observers_->Notify(FROM_HERE, &PTZInterface::Observer::OnPTZError,
                     controller_, error);
}

void SerialWrapper::OnReplyTimeout(uint64_t frame_number) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Answered (or failed) already, or a later frame is the one waiting.
  if (ready_ || frame_number != frames_written_)
    return;
  const base::TimeDelta waited = clock_->NowTicks() - last_write_;
  // The timer ran before the full time had passed on clock_, so it is set again for the remainder.
  if (waited < kReplyTimeout) {
    timer_runner_->PostDelayedTask(
        FROM_HERE,
        base::BindOnce(&SerialWrapper::OnReplyTimeout,
                       weak_factory_.GetWeakPtr(), frame_number),
        kReplyTimeout - waited);
    return;
  }
  // The unanswered read stays pending and serves the next frame. As after a failed read, the queue
  // moves on only at a later WriteNext.
  ready_ = true;
  observers_->Notify(FROM_HERE, &PTZInterface::Observer::OnPTZError,
                     controller_, kReplyTimeoutError);
}

}  // namespace vv
