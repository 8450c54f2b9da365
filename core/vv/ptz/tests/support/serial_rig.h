// SerialRig: a protocol encoder on a PTZ thread of its own (a TYPE_IO loop,
// as the real one), its observer events logged, for tests that read the
// encoder's bytes at the other end of a pseudo-terminal pair.
// ManualTimerRunner: a timer runner whose delayed tasks run only when the
// test says, once the test clock has reached them.
#ifndef VV_PTZ_TESTS_SUPPORT_SERIAL_RIG_H_
#define VV_PTZ_TESTS_SUPPORT_SERIAL_RIG_H_

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/simple_test_tick_clock.h"
#include "base/single_thread_task_runner.h"
#include "base/thread.h"
#include "core/vv/ptz/ptz_interface.h"
#include "core/vv/ptz/serial_wrapper.h"

namespace vv {

// "opened 0", "opened -1", "error <code>", "response", in order.
class PtzEventLog : public PTZInterface::Observer {
 public:
  void OnPTZOpened(PTZInterface* ptz, int32_t result) override;
  void OnPTZError(PTZInterface* ptz, int32_t error) override;
  void OnPTZResponse(PTZInterface* ptz) override;

  // The events once there are at least `count` (or after 10 s).
  std::vector<std::string> WaitFor(size_t count);
  std::vector<std::string> events();
  void Clear();

 private:
  void Add(std::string event);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> events_;
};

class ManualTimerRunner : public base::SingleThreadTaskRunner {
 public:
  ManualTimerRunner(const base::SimpleTestTickClock* clock,
                    scoped_refptr<base::SingleThreadTaskRunner> target);

  bool PostDelayedTask(const base::Location& from_here,
                       base::OnceClosure task,
                       base::TimeDelta delay) override;
  bool PostNonNestableDelayedTask(const base::Location& from_here,
                                  base::OnceClosure task,
                                  base::TimeDelta delay) override;
  bool RunsTasksInCurrentSequence() const override;

  // Hands the tasks that are due by the clock to the target thread, in the
  // order they fall due; how many.
  size_t RunDueTasks();
  size_t pending();

 private:
  ~ManualTimerRunner() override;

  struct Timer {
    base::TimeTicks due;
    base::OnceClosure task;
  };
  const base::SimpleTestTickClock* const clock_;
  const scoped_refptr<base::SingleThreadTaskRunner> target_;
  std::mutex mutex_;
  std::vector<Timer> timers_;
};

class SerialRig {
 public:
  SerialRig();
  ~SerialRig();

  // Makes the encoder for `params` on the PTZ thread, adds the log as its
  // observer and opens the port. With a clock, the waits use it and the
  // timers go to a ManualTimerRunner (timers()).
  void Create(const SerialPTZParams& params,
              const base::SimpleTestTickClock* clock = nullptr);
  // Destroys the encoder, which closes the port.
  void Destroy();
  // Runs `op` on the PTZ thread and returns once it has run.
  void Do(std::function<void(SerialWrapper*)> op);

  PtzEventLog& log() { return log_; }
  ManualTimerRunner* timers() { return timers_.get(); }
  base::SingleThreadTaskRunner* ptz_runner() {
    return thread_.task_runner().get();
  }

 private:
  base::Thread thread_;
  PtzEventLog log_;
  scoped_refptr<PTZObserverList> observers_;
  scoped_refptr<ManualTimerRunner> timers_;
  std::unique_ptr<SerialWrapper> encoder_;
};

}  // namespace vv

#endif  // VV_PTZ_TESTS_SUPPORT_SERIAL_RIG_H_
