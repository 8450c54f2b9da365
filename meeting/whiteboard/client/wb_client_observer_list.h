// The engine's list of IWBClientObserver, over the kit's observer list.
// Adding an observer that is already listed changes nothing; an observer
// removed during a notification is skipped by it, and no other observer is
// skipped or told twice. Observers added during a notification hear from
// the next one. UI thread only.
#ifndef MEETING_WHITEBOARD_CLIENT_WB_CLIENT_OBSERVER_LIST_H_
#define MEETING_WHITEBOARD_CLIENT_WB_CLIENT_OBSERVER_LIST_H_

#include <cstddef>

#include "base/observer_list.h"
#include "base/sequence_checker.h"
#include "meeting/whiteboard/common/wb_client_observer.h"

namespace wb {

class WBClientObserverList {
 public:
  WBClientObserverList();
  WBClientObserverList(const WBClientObserverList&) = delete;
  WBClientObserverList& operator=(const WBClientObserverList&) = delete;
  ~WBClientObserverList();

  void Add(IWBClientObserver* observer);
  void Remove(IWBClientObserver* observer);
  bool Has(const IWBClientObserver* observer) const;
  size_t size() const;

  // Calls `f(observer)` for each observer in the order of registration.
  template <typename F>
  void Notify(F&& f) {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    for (IWBClientObserver& observer : observers_)
      f(&observer);
  }

 private:
  base::ObserverList<IWBClientObserver> observers_{
      base::ObserverListPolicy::EXISTING_ONLY};
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_CLIENT_WB_CLIENT_OBSERVER_LIST_H_
