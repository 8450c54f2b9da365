// The observer list every module wrapper fans its events out through: the
// kit's notify-all list, with the registration rules the windows rely on.
//
//   - Adding an observer that is listed already changes nothing.
//   - Removing an observer while a walk runs empties its entry, so that no
//     later call of any running walk reaches it; the empty entries go when
//     the outermost walk ends. Outside a walk the entry is erased.
//   - Observers added during a walk are reached by that walk, after the
//     ones listed before them.
//   - A walk whose list is destroyed by an observer ends after that
//     observer's call and touches nothing more.
//
// Lives on one thread (the UI thread); the list has no lock.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_WRAPPER_OBSERVER_LIST_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_WRAPPER_OBSERVER_LIST_H_

#include "base/observer_list.h"

namespace conf {

template <typename ObserverType>
class WrapperObserverList {
 public:
  WrapperObserverList() = default;
  WrapperObserverList(const WrapperObserverList&) = delete;
  WrapperObserverList& operator=(const WrapperObserverList&) = delete;

  void Add(ObserverType* observer) {
    if (observer && !observers_.HasObserver(observer))
      observers_.AddObserver(observer);
  }
  void Remove(const ObserverType* observer) {
    observers_.RemoveObserver(observer);
  }
  bool Has(const ObserverType* observer) const {
    return observers_.HasObserver(observer);
  }

  // Calls `method` with `args` on every listed observer. The walk holds
  // only a weak reference to the list, so an observer may destroy the
  // list's owner; the caller must not touch the owner afterwards unless it
  // checked that it is still alive.
  template <typename Method, typename... Args>
  void Notify(Method method, const Args&... args) {
    for (ObserverType& observer : observers_)
      (observer.*method)(args...);
  }

 private:
  base::ObserverList<ObserverType> observers_{base::ObserverListPolicy::ALL};
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_WRAPPER_OBSERVER_LIST_H_
