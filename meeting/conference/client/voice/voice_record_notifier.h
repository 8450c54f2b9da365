// The account notifications of a voice record manager: never delivered
// inside the operation that decided them (its callers hold the voice
// module's lock, which the observers take), but posted to the deciding
// thread with a weak pointer to the notifier, so that a notification
// posted just before the manager dies is dropped. Observers hear them in
// the order they were decided. One thread (the manager's caller's) adds,
// removes and notifies.
#ifndef MEETING_CONFERENCE_CLIENT_VOICE_VOICE_RECORD_NOTIFIER_H_
#define MEETING_CONFERENCE_CLIENT_VOICE_VOICE_RECORD_NOTIFIER_H_

#include <string>

#include "base/bind.h"
#include "base/location.h"
#include "base/observer_list.h"
#include "base/thread_task_runner_handle.h"
#include "base/weak_ptr.h"

namespace conf {

// What a record manager tells: an account taken into its recording, or
// let go of. Each manager has its own list of these.
class VoiceRecordAccountObserver {
 public:
  virtual void OnRecordAccountAdded(const std::string& account) = 0;
  virtual void OnRecordAccountRemoved(const std::string& account) = 0;

 protected:
  virtual ~VoiceRecordAccountObserver() = default;
};

template <typename Observer = VoiceRecordAccountObserver>
class VoiceRecordNotifier {
 public:
  void AddObserver(Observer* observer) {
    if (!observers_.HasObserver(observer))
      observers_.AddObserver(observer);
  }
  void RemoveObserver(Observer* observer) {
    observers_.RemoveObserver(observer);
  }

  // `from` names the manager operation that decided it.
  void Post(const base::Location& from,
            const std::string& account,
            bool added) {
    if (!base::ThreadTaskRunnerHandle::IsSet())
      return;
    base::ThreadTaskRunnerHandle::Get()->PostTask(
        from, base::BindOnce(&VoiceRecordNotifier::Deliver,
                             weak_factory_.GetWeakPtr(), account, added));
  }

 private:
  void Deliver(const std::string& account, bool added) {
    for (Observer& observer : observers_) {
      if (added)
        observer.OnRecordAccountAdded(account);
      else
        observer.OnRecordAccountRemoved(account);
    }
  }

  base::ObserverList<Observer> observers_;
  base::WeakPtrFactory<VoiceRecordNotifier> weak_factory_{this};
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VOICE_VOICE_RECORD_NOTIFIER_H_
