// The threads that wait on event objects for the event-select drive. Each
// wait is one-shot: when its event is set, the wait ends and its task is
// posted to the thread that armed it. A wait on an event that has a socket
// associated also polls that socket for the selected network events and
// records them in the event (see network_event.h), so a socket is polled
// only while somebody waits for it.
//
// One wait thread holds at most `waits_per_thread` waits (one poll set);
// further waits go to further threads, made when needed and kept until the
// pool is destroyed.
#ifndef CORE_AIO_DRIVE_NATIVE_OBJECT_WAIT_POOL_H_
#define CORE_AIO_DRIVE_NATIVE_OBJECT_WAIT_POOL_H_

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "base/callback.h"
#include "base/lock.h"
#include "base/ref_counted.h"
#include "base/single_thread_task_runner.h"
#include "core/aio/drive/native/network_event.h"

namespace aio {

class ObjectWaitPool;

// One armed wait. Its pool-side state belongs to the wait thread holding
// it; its task runs, and its cancellation happens, on the arming thread.
class ObjectWait : public base::RefCountedThreadSafe<ObjectWait> {
 public:
  ObjectWait(scoped_refptr<NetworkEvent> event,
             scoped_refptr<base::SingleThreadTaskRunner> runner,
             base::OnceClosure on_signaled);
  ObjectWait(const ObjectWait&) = delete;
  ObjectWait& operator=(const ObjectWait&) = delete;

  NetworkEvent* event() const { return event_.get(); }

  // The posted task: runs `on_signaled` unless the wait was cancelled.
  void Run();
  // Arming thread: a task of this wait that is already on its way does
  // nothing.
  void MarkCancelled() { cancelled_ = true; }

 private:
  friend class base::RefCountedThreadSafe<ObjectWait>;
  friend class ObjectWaitPool;
  class Holder;
  ~ObjectWait();

  const scoped_refptr<NetworkEvent> event_;
  const scoped_refptr<base::SingleThreadTaskRunner> runner_;
  // Arming thread only.
  base::OnceClosure on_signaled_;
  bool cancelled_ = false;
  // Set when the wait is filed, by the arming thread; fixed afterwards.
  Holder* holder_ = nullptr;
  // Under the holder's lock.
  bool registered_ = false;
  // The socket's last poll result gave no selected event: the wait then
  // watches the event alone, so that a lasting condition does not spin.
  bool socket_quiet_ = false;
};

class ObjectWaitPool {
 public:
  // One poll set of the system's classic wait limit: 64 objects, one of
  // them the thread's own wake-up.
  static constexpr size_t kWaitsPerThread = 63;

  // `thread_name` names every wait thread.
  explicit ObjectWaitPool(std::string thread_name,
                          size_t waits_per_thread = kWaitsPerThread);
  ObjectWaitPool(const ObjectWaitPool&) = delete;
  ObjectWaitPool& operator=(const ObjectWaitPool&) = delete;
  // Stops and joins the wait threads; waits still armed never fire.
  ~ObjectWaitPool();

  // Arms a one-shot wait on `event`: once it is set, `on_signaled` is
  // posted to `runner` (location "OnObjectSignaled"). Null when no wait
  // thread could be made.
  scoped_refptr<ObjectWait> Watch(
      scoped_refptr<NetworkEvent> event,
      scoped_refptr<base::SingleThreadTaskRunner> runner,
      base::OnceClosure on_signaled);
  // Ends a wait that has not fired yet; true when it was still armed. The
  // caller marks it cancelled on its own thread (see ObjectWatcher).
  bool Cancel(ObjectWait* wait);

  // For tests and statistics; any thread.
  size_t thread_count() const;
  size_t wait_count() const;

 private:
  const std::string thread_name_;
  const size_t waits_per_thread_;
  mutable base::Lock lock_;
  std::vector<std::unique_ptr<ObjectWait::Holder>> threads_;
};

}  // namespace aio

#endif  // CORE_AIO_DRIVE_NATIVE_OBJECT_WAIT_POOL_H_
