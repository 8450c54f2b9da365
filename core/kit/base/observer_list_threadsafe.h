// ObserverListThreadSafe: an observer list shared by threads, where each
// observer is called on the sequence that added it.
//
//   scoped_refptr<ObserverListThreadSafe<Observer>> observers_ =
//       base::MakeRefCounted<ObserverListThreadSafe<Observer>>();
//   observers_->AddObserver(this);                 // on a thread with a loop
//   observers_->Notify(FROM_HERE, &Observer::OnFoo, 42);   // any thread
//
// Notify posts one task per observer to that observer's sequence; the call
// is skipped when the observer was removed before the task runs (removing
// on the observer's own sequence therefore guarantees no later call). A
// thread without a task runner cannot add observers: AddObserver returns
// false and adds nothing. With policy ALL (the default) an observer added
// on a sequence while a notification of this list is being delivered there
// also receives that notification.
#ifndef BASE_OBSERVER_LIST_THREADSAFE_H_
#define BASE_OBSERVER_LIST_THREADSAFE_H_

#include <unordered_map>
#include <utility>

#include "base/bind.h"
#include "base/callback.h"
#include "base/location.h"
#include "base/lock.h"
#include "base/logging.h"
#include "base/observer_list.h"
#include "base/ref_counted.h"
#include "base/sequenced_task_runner.h"
#include "base/sequenced_task_runner_handle.h"

namespace base {

namespace internal {

class ObserverListThreadSafeBase {
 protected:
  struct NotificationDataBase {
    NotificationDataBase(const void* list, const Location& from_here)
        : list(list), from_here(from_here) {}
    const void* list;
    Location from_here;
  };

  // The notification being delivered on the calling thread, or null.
  static const NotificationDataBase*& CurrentNotification();

  template <typename ObserverType, typename Method>
  struct Dispatcher;

  template <typename ObserverType, typename ReceiverType, typename... Params>
  struct Dispatcher<ObserverType, void (ReceiverType::*)(Params...)> {
    static void Run(void (ReceiverType::*method)(Params...),
                    Params... params,
                    ObserverType* observer) {
      (observer->*method)(std::forward<Params>(params)...);
    }
  };
};

}  // namespace internal

template <class ObserverType>
class ObserverListThreadSafe
    : public RefCountedThreadSafe<ObserverListThreadSafe<ObserverType>>,
      public internal::ObserverListThreadSafeBase {
 public:
  ObserverListThreadSafe() = default;
  explicit ObserverListThreadSafe(ObserverListPolicy policy)
      : policy_(policy) {}
  ObserverListThreadSafe(const ObserverListThreadSafe&) = delete;
  ObserverListThreadSafe& operator=(const ObserverListThreadSafe&) = delete;

  // False when the calling thread has no task runner or `observer` is
  // already in the list.
  bool AddObserver(ObserverType* observer) {
    if (!observer || !SequencedTaskRunnerHandle::IsSet())
      return false;
    scoped_refptr<SequencedTaskRunner> runner =
        SequencedTaskRunnerHandle::Get();
    AutoLock lock(lock_);
    if (!observers_.emplace(observer, runner).second)
      return false;
    const NotificationDataBase* current = CurrentNotification();
    if (policy_ == ObserverListPolicy::ALL && current &&
        current->list == this) {
      const auto* notification = static_cast<const NotificationData*>(current);
      runner->PostTask(current->from_here,
                       BindOnce(&ObserverListThreadSafe::NotifyWrapper,
                                scoped_refptr<ObserverListThreadSafe>(this),
                                observer, *notification));
    }
    return true;
  }

  // Any thread. Calls already posted for `observer` are skipped.
  void RemoveObserver(ObserverType* observer) {
    AutoLock lock(lock_);
    observers_.erase(observer);
  }

  bool HasObserver(ObserverType* observer) const {
    AutoLock lock(lock_);
    return observers_.count(observer) != 0;
  }

  void AssertEmpty() const {
    AutoLock lock(lock_);
    DCHECK(observers_.empty());
  }

  // Calls (observer->*method)(params...) on each observer's sequence. The
  // parameters are copied once and shared by all the calls.
  template <typename Method, typename... Params>
  void Notify(const Location& from_here, Method method, Params&&... params) {
    RepeatingCallback<void(ObserverType*)> call =
        BindRepeating(&Dispatcher<ObserverType, Method>::Run, method,
                      std::forward<Params>(params)...);
    AutoLock lock(lock_);
    for (const auto& [observer, runner] : observers_) {
      runner->PostTask(
          from_here,
          BindOnce(&ObserverListThreadSafe::NotifyWrapper,
                   scoped_refptr<ObserverListThreadSafe>(this), observer,
                   NotificationData(this, from_here, call)));
    }
  }

 private:
  friend class RefCountedThreadSafe<ObserverListThreadSafe<ObserverType>>;

  struct NotificationData : NotificationDataBase {
    NotificationData(ObserverListThreadSafe* list,
                     const Location& from_here,
                     const RepeatingCallback<void(ObserverType*)>& method)
        : NotificationDataBase(list, from_here), method(method) {}
    RepeatingCallback<void(ObserverType*)> method;
  };

  ~ObserverListThreadSafe() = default;

  void NotifyWrapper(ObserverType* observer,
                     const NotificationData& notification) {
    {
      AutoLock lock(lock_);
      auto it = observers_.find(observer);
      // Removed meanwhile, or removed and added again on another sequence.
      if (it == observers_.end() || !it->second->RunsTasksInCurrentSequence())
        return;
    }
    const NotificationDataBase*& current = CurrentNotification();
    const NotificationDataBase* const previous = current;
    current = &notification;
    notification.method.Run(observer);
    current = previous;
  }

  const ObserverListPolicy policy_ = ObserverListPolicy::ALL;
  mutable Lock lock_;
  std::unordered_map<ObserverType*, scoped_refptr<SequencedTaskRunner>>
      observers_;
};

}  // namespace base

#endif  // BASE_OBSERVER_LIST_THREADSAFE_H_
