// MessagePumpForIO: the pump of TYPE_IO loops, over epoll with an eventfd
// for wake-ups.
//
// Two ways to do I/O on it, both on the pump's thread:
//
// * Readiness watching (WatchFileDescriptor): the FdWatcher is told when a
//   descriptor can be read or written without blocking.
//
// * Completion style, the shape an I/O completion port gives: a descriptor
//   is registered with an IOHandler (RegisterIOHandler), then reads and
//   writes are started on it with an IOContext (StartRead/StartWrite). The
//   pump does the I/O when the descriptor is ready and queues a completion;
//   completions are delivered in order through IOHandler::OnIOCompleted with
//   the context, the byte count and an error (0, or an errno value;
//   ECANCELED after CancelIO). A read of 0 bytes without error is the end of
//   the stream. Like an overlapped call, an operation that could finish at
//   once still completes through the queue. Any thread may queue a
//   completion of its own with PostIOCompletion.
//
// WaitForIOCompletion(timeout, filter) blocks for the next completion
// addressed to `filter` (or to anybody, when null) and delivers it at once;
// the others stay queued for the loop, in order. Watcher callbacks and tasks
// do not run during that wait.
#ifndef BASE_MESSAGE_PUMP_IO_H_
#define BASE_MESSAGE_PUMP_IO_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>

#include "base/location.h"
#include "base/lock.h"
#include "base/message_pump.h"

namespace base {

class MessagePumpForIO : public MessagePump {
 public:
  // Identifies one operation; embed it in a record of your own (as an
  // OVERLAPPED is). The pump never owns it.
  struct IOContext {
    IOContext() = default;
    virtual ~IOContext() = default;
  };

  class IOHandler {
   public:
    virtual void OnIOCompleted(IOContext* context,
                               size_t bytes_transfered,
                               int error) = 0;

   protected:
    virtual ~IOHandler() = default;
  };

  enum Mode {
    WATCH_READ = 1 << 0,
    WATCH_WRITE = 1 << 1,
    WATCH_READ_WRITE = WATCH_READ | WATCH_WRITE,
  };

  class FdWatcher {
   public:
    virtual void OnFileCanReadWithoutBlocking(int fd) = 0;
    virtual void OnFileCanWriteWithoutBlocking(int fd) = 0;

   protected:
    virtual ~FdWatcher() = default;
  };

  // Owns one watch; stops it when destroyed.
  class FdWatchController {
   public:
    explicit FdWatchController(const Location& from_here = Location());
    FdWatchController(const FdWatchController&) = delete;
    FdWatchController& operator=(const FdWatchController&) = delete;
    ~FdWatchController();

    bool StopWatchingFileDescriptor();
    bool is_watching() const { return pump_ != nullptr; }
    const Location& created_from_location() const { return from_here_; }

   private:
    friend class MessagePumpForIO;

    Location from_here_;
    MessagePumpForIO* pump_ = nullptr;
    int fd_ = -1;
    int mode_ = 0;
    bool persistent_ = false;
    FdWatcher* watcher_ = nullptr;
    // Set while its callbacks run, so the pump notices a destruction.
    bool* was_destroyed_ = nullptr;
  };

  MessagePumpForIO();
  ~MessagePumpForIO() override;

  // MessagePump:
  void Run(Delegate* delegate) override;
  void Quit() override;
  void ScheduleWork() override;
  void ScheduleDelayedWork(const TimeTicks& delayed_work_time) override;

  // Starts (or widens, with the same controller) a watch. A non-persistent
  // watch ends after its first callback. False for a bad descriptor or
  // when another controller already watches it.
  bool WatchFileDescriptor(int fd,
                           bool persistent,
                           int mode,
                           FdWatchController* controller,
                           FdWatcher* watcher);

  // Completion-style I/O. RegisterIOHandler makes `fd` non-blocking; false
  // for a bad descriptor or one registered to another handler.
  bool RegisterIOHandler(int fd, IOHandler* handler);
  // Forgets `fd`: outstanding operations are dropped and its undelivered
  // completions discarded; nothing more is reported for it.
  void UnregisterIOHandler(int fd);
  // One read and one write may be outstanding per descriptor; false when
  // `fd` is not registered or one is already outstanding. The buffer must
  // stay valid until the completion is delivered. A write completes when
  // all `length` bytes are written or on the first error.
  bool StartRead(int fd, IOContext* context, void* buffer, size_t length);
  bool StartWrite(int fd,
                  IOContext* context,
                  const void* buffer,
                  size_t length);
  // Completes the outstanding operations of `fd` with ECANCELED.
  void CancelIO(int fd);
  bool HasPendingIO(int fd) const;

  // Any thread: queues a completion for `handler` and wakes the pump.
  void PostIOCompletion(IOHandler* handler,
                        IOContext* context,
                        size_t bytes_transfered,
                        int error);

  // Pump's thread. `timeout_ms` < 0 waits without limit. True when a
  // completion was delivered.
  bool WaitForIOCompletion(int timeout_ms, IOHandler* filter);

 private:
  struct Operation {
    IOContext* context = nullptr;
    char* buffer = nullptr;
    size_t length = 0;
    size_t done = 0;
  };

  struct Entry {
    uint32_t generation = 0;
    bool in_epoll = false;
    uint32_t registered_events = 0;
    // Watch events seen during WaitForIOCompletion, delivered afterwards.
    int deferred_mode = 0;
    IOHandler* handler = nullptr;
    bool not_socket = false;
    bool has_read = false;
    bool has_write = false;
    Operation read;
    Operation write;
    FdWatchController* controller = nullptr;
  };

  struct Completion {
    IOHandler* handler = nullptr;
    IOContext* context = nullptr;
    size_t bytes = 0;
    int error = 0;
    int fd = -1;  // -1 for posted completions.
  };

  // Polls once for up to `timeout_ms` and handles what is ready. Watch
  // callbacks run only when `dispatch_watchers`; otherwise they are kept.
  void Poll(int timeout_ms, bool dispatch_watchers);
  void HandleReady(int fd,
                   uint32_t generation,
                   uint32_t events,
                   bool dispatch_watchers);
  void DoRead(int fd, Entry* entry);
  void DoWrite(int fd, Entry* entry);
  void Complete(int fd,
                Entry* entry,
                IOContext* context,
                size_t bytes,
                int error);
  // Delivers the completions queued before the call; true when any was.
  bool DeliverCompletions();
  bool DeliverOne(IOHandler* filter);
  bool DispatchDeferredWatches();
  void DispatchWatch(int fd, int ready_mode);
  // Brings the epoll registration in line with what the entry needs and
  // drops an entry nobody uses; false when epoll refused the descriptor.
  bool UpdateEpoll(int fd);
  void StopWatching(FdWatchController* controller);
  void DrainWakeup();

  const int epoll_fd_;
  const int wakeup_fd_;
  // Set while a wake-up is written and not yet drained: at most one is
  // outstanding however often ScheduleWork is called.
  std::atomic<bool> wakeup_pending_{false};

  bool keep_running_ = true;
  TimeTicks delayed_work_time_;
  uint32_t next_generation_ = 1;
  std::unordered_map<int, Entry> entries_;
  bool has_deferred_watches_ = false;

  mutable Lock completions_lock_;
  std::deque<Completion> completions_;
};

}  // namespace base

#endif  // BASE_MESSAGE_PUMP_IO_H_
