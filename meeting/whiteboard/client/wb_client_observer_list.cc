#include "meeting/whiteboard/client/wb_client_observer_list.h"

namespace wb {

WBClientObserverList::WBClientObserverList() = default;

WBClientObserverList::~WBClientObserverList() = default;

void WBClientObserverList::Add(IWBClientObserver* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The kit's list refuses a second registration outright.
  if (observer && !observers_.HasObserver(observer))
    observers_.AddObserver(observer);
}

void WBClientObserverList::Remove(IWBClientObserver* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.RemoveObserver(observer);
}

bool WBClientObserverList::Has(const IWBClientObserver* observer) const {
  return observers_.HasObserver(observer);
}

size_t WBClientObserverList::size() const {
  size_t count = 0;
  for (const IWBClientObserver& observer : observers_) {
    (void)observer;
    ++count;
  }
  return count;
}

}  // namespace wb
