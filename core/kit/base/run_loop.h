// RunLoop: one run of the current thread's MessageLoop.
//
//   RunLoop run_loop;
//   PostTaskThatEventuallyCalls(run_loop.QuitClosure());
//   run_loop.Run();
//
// Run() returns after Quit() (at once, once the current task returns) or
// QuitWhenIdle() (when no task is ready any more). Quit before Run makes Run
// return at once. A RunLoop runs once. Quitting an outer loop while an inner
// one runs ends the outer one as soon as the inner one returns. Quit,
// QuitWhenIdle and the closures may be used from any thread; they hop to the
// loop's thread.
//
// Pumps driven by a host event loop never call Run: they call BeforeRun()
// to enter the run state (the thread then counts as running this loop) and
// AfterRun() when leaving it.
#ifndef BASE_RUN_LOOP_H_
#define BASE_RUN_LOOP_H_

#include "base/callback.h"
#include "base/ref_counted.h"
#include "base/single_thread_task_runner.h"
#include "base/weak_ptr.h"

namespace base {

class MessageLoop;

class RunLoop {
 public:
  // Kept for the older spelling; nested loops run nestable tasks either way
  // (see MessageLoop).
  enum class Type {
    kDefault,
    kNestableTasksAllowed,
  };

  // Needs a MessageLoop on the calling thread.
  explicit RunLoop(Type type = Type::kDefault);
  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;
  ~RunLoop();

  void Run();
  // Runs until nothing is ready to run (delayed tasks not yet due are left).
  void RunUntilIdle();

  bool running() const { return running_; }
  Type type() const { return type_; }

  void Quit();
  void QuitWhenIdle();
  // Closures that quit this loop; safe to run after it is gone (they do
  // nothing then) and from any thread.
  RepeatingClosure QuitClosure();
  RepeatingClosure QuitWhenIdleClosure();

  static bool IsRunningOnCurrentThread();
  static bool IsNestedOnCurrentThread();
  // Quits the innermost running loop of the calling thread.
  static void QuitCurrentDeprecated();
  static void QuitCurrentWhenIdleDeprecated();

  // For pumps driven by a host loop. BeforeRun returns false (and enters
  // nothing) when the loop was already quit; AfterRun undoes BeforeRun.
  bool BeforeRun();
  void AfterRun();

 private:
  friend class MessageLoop;

  static void QuitOnOrigin(scoped_refptr<SingleThreadTaskRunner> origin,
                           WeakPtr<RunLoop> run_loop,
                           bool when_idle);

  MessageLoop* const loop_;
  const scoped_refptr<SingleThreadTaskRunner> origin_task_runner_;
  const Type type_;
  bool run_called_ = false;
  bool running_ = false;
  bool quit_called_ = false;
  bool quit_when_idle_received_ = false;

  WeakPtrFactory<RunLoop> weak_factory_{this};
  // Made on the loop's thread so that other threads only copy it.
  const WeakPtr<RunLoop> weak_self_;
};

}  // namespace base

#endif  // BASE_RUN_LOOP_H_
