// SerialWrapper: the serial port channel under every PTZ protocol encoder
// (its subclasses). It opens the port, queues frames and writes them one at a
// time; in reply mode each frame waits for a reply to the one before.
//
// Opening is retried every 150 ms until more than 2,000 ms have passed since
// the first attempt; then the observers get OnPTZOpened(-1), queued frames
// are dropped and later ones refused. In reply mode a reply that has not come
// 1,000 ms after its frame went out counts as a failed read (OnPTZError with
// kReplyTimeoutError): the channel is ready again and the next Write resumes,
// so a camera that never answers cannot hold the queue for ever. Any reply,
// of any length, answers the last frame; its bytes are not looked at.
//
// Lives on the PTZ thread, which runs a TYPE_IO loop: construction, every
// call, the port's completions and the timers. Destroying it drops the queue
// and the port, and its pending completions and timers then do nothing.
#ifndef VV_PTZ_SERIAL_WRAPPER_H_
#define VV_PTZ_SERIAL_WRAPPER_H_

#include <cstdint>
#include <deque>
#include <string>

#include "base/observer_list_threadsafe.h"
#include "base/ref_counted.h"
#include "base/ref_counted_memory.h"
#include "base/sequence_checker.h"
#include "base/single_thread_task_runner.h"
#include "base/tick_clock.h"
#include "base/time.h"
#include "base/weak_ptr.h"
#include "core/vv/ptz/ptz_interface.h"

namespace device {
class SerialIoHandler;
}

namespace vv {

using PTZObserverList = base::ObserverListThreadSafe<PTZInterface::Observer>;

class SerialWrapper {
 public:
  // The error observers get for a reply that did not come in time; the port
  // layer's own codes are small positive numbers.
  static constexpr int32_t kReplyTimeoutError = 1000;
  static constexpr base::TimeDelta kOpenRetryDelay =
      base::TimeDelta::FromMilliseconds(150);
  static constexpr base::TimeDelta kOpenGiveUp =
      base::TimeDelta::FromMilliseconds(2000);
  static constexpr base::TimeDelta kReplyTimeout =
      base::TimeDelta::FromMilliseconds(1000);

  // `controller` (not owned) is what the notifications name; `observers`
  // receives them; `creator_runner` is handed to the port layer.
  SerialWrapper(PTZInterface* controller,
                scoped_refptr<PTZObserverList> observers,
                scoped_refptr<base::SingleThreadTaskRunner> creator_runner,
                const SerialPTZParams& params);
  SerialWrapper(const SerialWrapper&) = delete;
  SerialWrapper& operator=(const SerialWrapper&) = delete;
  virtual ~SerialWrapper();

  // Tests measure the open and reply waits on `clock` and run the retry and
  // time-out tasks from `timer_runner`. Before Open.
  void SetTimeSourceForTesting(
      const base::TickClock* clock,
      scoped_refptr<base::SingleThreadTaskRunner> timer_runner);

  // Open uses `port` in place of the device's. Before Open.
  void SetPortForTesting(scoped_refptr<device::SerialIoHandler> port);

  // Starts opening the port; once, right after construction.
  void Open();

  // 0 when the frame was queued, -1 when opening has finally failed (the
  // frame is dropped). Encoders ignore the result.
  int32_t Write(scoped_refptr<base::RefCountedMemory> frame);

  // The encoder operations; each builds its protocol's frames and writes
  // them, or sends nothing when the protocol has no such command.
  virtual void StartMove(int32_t direction, const PTZSpeed& speed) = 0;
  virtual void StartZoomOut(int32_t speed) = 0;
  virtual void StartZoomIn(int32_t speed) = 0;
  virtual void Stop() = 0;
  virtual void SetPreset(const std::string& token, const std::string& name) = 0;
  virtual void GotoPreset(const std::string& token,
                          const std::string& name) = 0;
  virtual void Power(bool on) = 0;
  virtual void BrightIncrease() = 0;
  virtual void BrightDecrease() = 0;
  virtual void AWB() = 0;
  virtual void AutoScan() = 0;

 protected:
  const SerialPTZParams& params() const { return params_; }
  // The camera address the frames carry.
  uint8_t address_byte() const { return static_cast<uint8_t>(params_.address); }
  void set_reply_mode(bool reply_mode) { reply_mode_ = reply_mode; }
  // Writes `bytes` as one frame.
  void WriteFrame(std::vector<uint8_t> bytes);

 private:
  class ReadOnlyBufferImpl;
  class WritableBufferImpl;

  void OpenCompleteCallback(bool success);
  void RetryOpen();
  bool CanWrite() const;
  void WriteNext();
  void StartRead();
  void WriteDoneWithError(int32_t error);
  void ReadDone();
  void ReadDoneWithError(int32_t error);
  void OnReplyTimeout(uint64_t frame_number);

  PTZInterface* const controller_;
  const scoped_refptr<PTZObserverList> observers_;
  const scoped_refptr<base::SingleThreadTaskRunner> creator_runner_;
  const SerialPTZParams params_;
  const base::TickClock* clock_;
  scoped_refptr<base::SingleThreadTaskRunner> timer_runner_;
  scoped_refptr<device::SerialIoHandler> port_;
  base::TimeTicks open_start_;
  bool opened_ = false;
  bool open_finished_ = false;
  bool reply_mode_ = false;
  bool ready_ = true;
  std::deque<scoped_refptr<base::RefCountedMemory>> queue_;
  // Counts frames written, so a time-out knows whether its frame is still
  // the one waiting.
  uint64_t frames_written_ = 0;
  base::TimeTicks last_write_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<SerialWrapper> weak_factory_{this};
};

}  // namespace vv

#endif  // VV_PTZ_SERIAL_WRAPPER_H_
