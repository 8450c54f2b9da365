// Watches one event object for its thread: a one-shot wait in the object
// wait pool whose signal comes back as a task on the thread that armed it,
// where the delegate is called. Stopping cancels a wait that has not fired,
// and a signal already on its way is then dropped. Used on one thread only.
#ifndef CORE_AIO_DRIVE_NATIVE_OBJECT_WATCHER_H_
#define CORE_AIO_DRIVE_NATIVE_OBJECT_WATCHER_H_

#include "base/ref_counted.h"
#include "base/sequence_checker.h"
#include "core/aio/drive/native/network_event.h"
#include "core/aio/drive/native/object_wait_pool.h"

namespace aio {

class ObjectWatcher {
 public:
  class Delegate {
   public:
    // The watched event was set; the watch has ended.
    virtual void OnObjectSignaled(NetworkEvent* event) = 0;

   protected:
    virtual ~Delegate() = default;
  };

  explicit ObjectWatcher(ObjectWaitPool* pool);
  ObjectWatcher(const ObjectWatcher&) = delete;
  ObjectWatcher& operator=(const ObjectWatcher&) = delete;
  ~ObjectWatcher();

  // Arms the watch for one signal of `event`; false while a watch is armed
  // or when the pool could not take it. The current thread must have a
  // task runner.
  bool StartWatchingOnce(scoped_refptr<NetworkEvent> event, Delegate* delegate);
  // Ends an armed watch; false when none was armed.
  bool StopWatching();
  bool IsWatching() const { return wait_ != nullptr; }

 private:
  void Signaled();

  ObjectWaitPool* const pool_;
  scoped_refptr<ObjectWait> wait_;
  scoped_refptr<NetworkEvent> event_;
  Delegate* delegate_ = nullptr;
  // The arming thread, bound at the first watch; the signal comes back
  // there and a stop must happen there.
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace aio

#endif  // CORE_AIO_DRIVE_NATIVE_OBJECT_WATCHER_H_
