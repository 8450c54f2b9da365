// The engine's list of IWBClientObserver. Adding an observer that is
// already listed changes nothing; an observer removed during a
// notification is skipped by it (its slot is emptied, not erased), and no
// other observer is skipped or told twice. Observers added during a
// notification hear from the next one. UI thread only.
#ifndef MEETING_WHITEBOARD_CLIENT_WB_CLIENT_OBSERVER_LIST_H_
#define MEETING_WHITEBOARD_CLIENT_WB_CLIENT_OBSERVER_LIST_H_

#include <cstddef>
#include <vector>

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
    ++depth_;
    const size_t count = observers_.size();
    for (size_t i = 0; i < count; ++i) {
      if (IWBClientObserver* observer = observers_[i])
        f(observer);
    }
    if (--depth_ == 0)
      Compact();
  }

 private:
  void Compact();

  std::vector<IWBClientObserver*> observers_;
  int depth_ = 0;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_CLIENT_WB_CLIENT_OBSERVER_LIST_H_
