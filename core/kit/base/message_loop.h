// MessageLoop: the task queue of one thread, run by a MessagePump.
//
// A loop binds to the thread that constructs it (MessageLoop::current(),
// ThreadTaskRunnerHandle::Get()) and lives until destroyed on that thread.
// Tasks posted to its task_runner() from any thread run on that thread in
// posting order; a delayed task runs once its delay has passed (never early),
// delayed tasks in order of run time. A task whose callback is cancelled
// (bound to a dead WeakPtr) is dropped without running. Tasks still queued
// when the loop is destroyed are destroyed without running, and from then on
// every post to the runner fails.
//
// Types: TYPE_DEFAULT (MessagePumpDefault), TYPE_IO (MessagePumpForIO: fd
// watching and I/O completions) and TYPE_UI, whose pump comes from the UI
// pump factory when one is installed (the Qt bridge installs one while the
// main thread's loop is built), else the default pump.
//
// Nested run loops (a RunLoop run from inside a task) run tasks too, except
// non-nestable ones, which wait for the outermost level; SetNestableTasks-
// Allowed(false) keeps nested loops from running tasks at all.
#ifndef BASE_MESSAGE_LOOP_H_
#define BASE_MESSAGE_LOOP_H_

#include <deque>
#include <memory>
#include <vector>

#include "base/message_loop_task_runner.h"
#include "base/message_pump.h"
#include "base/message_pump_io.h"
#include "base/pending_task.h"
#include "base/ref_counted.h"
#include "base/single_thread_task_runner.h"

namespace base {

class RunLoop;
class ThreadTaskRunnerHandle;

class MessageLoop : public MessagePump::Delegate {
 public:
  enum Type {
    TYPE_DEFAULT,
    TYPE_UI,
    TYPE_CUSTOM,
    TYPE_IO,
  };

  // Told on the loop's thread just before the loop goes away (tasks can
  // still be posted, but they will not run).
  class DestructionObserver {
   public:
    virtual void WillDestroyCurrentMessageLoop() = 0;

   protected:
    virtual ~DestructionObserver() = default;
  };

  // Told around each task the loop runs.
  class TaskObserver {
   public:
    virtual void WillProcessTask(const PendingTask& pending_task) = 0;
    virtual void DidProcessTask(const PendingTask& pending_task) = 0;

   protected:
    virtual ~TaskObserver() = default;
  };

  using MessagePumpFactory = std::unique_ptr<MessagePump>();

  explicit MessageLoop(Type type = TYPE_DEFAULT);
  // A TYPE_CUSTOM loop over the given pump.
  explicit MessageLoop(std::unique_ptr<MessagePump> pump);
  MessageLoop(const MessageLoop&) = delete;
  MessageLoop& operator=(const MessageLoop&) = delete;
  ~MessageLoop() override;

  // The calling thread's loop, or null.
  static MessageLoop* current();

  // Process-wide factory for the pump of TYPE_UI loops. Returns false (and
  // keeps the installed one) when a factory is already installed.
  static bool InitMessagePumpForUIFactory(MessagePumpFactory* factory);
  static void ClearMessagePumpForUIFactory();
  static std::unique_ptr<MessagePump> CreateMessagePumpForType(Type type);
  // A loop of the class that goes with `type` (MessageLoopForUI/ForIO), so
  // that MessageLoopForUI/ForIO::current() find it. TYPE_CUSTOM gives a
  // default loop.
  static std::unique_ptr<MessageLoop> CreateForType(Type type);

  Type type() const { return type_; }
  const scoped_refptr<SingleThreadTaskRunner>& task_runner() const {
    return task_runner_;
  }

  void AddDestructionObserver(DestructionObserver* observer);
  void RemoveDestructionObserver(DestructionObserver* observer);
  void AddTaskObserver(TaskObserver* observer);
  void RemoveTaskObserver(TaskObserver* observer);

  void SetNestableTasksAllowed(bool allowed);
  bool NestableTasksAllowed() const { return nestable_tasks_allowed_; }
  // True while a RunLoop runs inside another on this loop.
  bool IsNested() const { return active_run_loops_.size() > 1; }
  // True when nothing is queued that could run now.
  bool IsIdleForTesting();

  // Allows nested loops to run tasks for its scope.
  class ScopedNestableTaskAllower {
   public:
    explicit ScopedNestableTaskAllower(MessageLoop* loop);
    ScopedNestableTaskAllower(const ScopedNestableTaskAllower&) = delete;
    ScopedNestableTaskAllower& operator=(const ScopedNestableTaskAllower&) =
        delete;
    ~ScopedNestableTaskAllower();

   private:
    MessageLoop* const loop_;
    const bool old_state_;
  };

  // Older spellings for ending the innermost RunLoop of this loop.
  void QuitWhenIdle();
  void QuitNow();

 protected:
  MessagePump* pump() const { return pump_.get(); }

  // MessagePump::Delegate:
  bool DoWork() override;
  bool DoDelayedWork(TimeTicks* next_delayed_work_time) override;
  bool DoIdleWork() override;

 private:
  friend class RunLoop;

  MessageLoop(Type type, std::unique_ptr<MessagePump> pump);

  // Called by RunLoop.
  void RunPump();

  void ReloadWorkQueue();
  bool CanRunTasks() const;
  // Runs the task, or keeps it for later when it may not run nested. True
  // when it ran.
  bool DeferOrRunPendingTask(PendingTask pending_task);
  void RunTask(PendingTask* pending_task);
  void AddToDelayedWorkQueue(PendingTask pending_task);
  PendingTask PopDelayedTask();
  bool ProcessNextDeferredNonNestableTask();

  const Type type_;
  std::unique_ptr<MessagePump> pump_;
  scoped_refptr<internal::MessageLoopTaskRunner> incoming_;
  scoped_refptr<SingleThreadTaskRunner> task_runner_;
  std::unique_ptr<ThreadTaskRunnerHandle> thread_task_runner_handle_;

  std::deque<PendingTask> work_queue_;
  // A heap (std::push_heap order): the next task to run is front().
  std::vector<PendingTask> delayed_work_queue_;
  std::deque<PendingTask> deferred_non_nestable_work_queue_;

  // Innermost last. Managed by RunLoop.
  std::vector<RunLoop*> active_run_loops_;
  bool nestable_tasks_allowed_ = true;
  bool in_destructor_ = false;

  std::vector<DestructionObserver*> destruction_observers_;
  std::vector<TaskObserver*> task_observers_;
};

// The loop of the UI thread (make TYPE_UI loops as this class; current() is
// null for anything else). Attach() hands the loop to a pump that a host
// event loop drives (the Qt bridge): it calls the pump's Attach with this loop
// as delegate and returns its answer (false for pumps that loop themselves).
class MessageLoopForUI : public MessageLoop {
 public:
  MessageLoopForUI();

  static MessageLoopForUI* current();
  static bool IsCurrent();

  bool Attach();
};

// A loop with an I/O pump: descriptor watching, overlapped-style reads and
// writes, and a completion queue (see message_pump_io.h). Make TYPE_IO loops
// as this class; current() is null for anything else.
class MessageLoopForIO : public MessageLoop {
 public:
  MessageLoopForIO();

  static MessageLoopForIO* current();
  static bool IsCurrent();

  using IOHandler = MessagePumpForIO::IOHandler;
  using IOContext = MessagePumpForIO::IOContext;
  using FdWatcher = MessagePumpForIO::FdWatcher;
  using FileDescriptorWatcher = MessagePumpForIO::FdWatchController;
  using Mode = MessagePumpForIO::Mode;
  static constexpr Mode WATCH_READ = MessagePumpForIO::WATCH_READ;
  static constexpr Mode WATCH_WRITE = MessagePumpForIO::WATCH_WRITE;
  static constexpr Mode WATCH_READ_WRITE = MessagePumpForIO::WATCH_READ_WRITE;

  MessagePumpForIO* io_pump() const;

  bool RegisterIOHandler(int fd, IOHandler* handler);
  bool WaitForIOCompletion(int timeout_ms, IOHandler* filter);
  bool WatchFileDescriptor(int fd,
                           bool persistent,
                           Mode mode,
                           FileDescriptorWatcher* controller,
                           FdWatcher* watcher);
};

}  // namespace base

#endif  // BASE_MESSAGE_LOOP_H_
