#include "meeting/conference/common/business/business_observer.h"

#include <iterator>

namespace conf {

void BusinessObserverList::Add(BusinessObserver* observer) {
  if (observer && !observers_.HasObserver(observer))
    observers_.AddObserver(observer);
}

void BusinessObserverList::Remove(BusinessObserver* observer) {
  observers_.RemoveObserver(observer);
}

void BusinessObserverList::Notify(
    const std::function<void(BusinessObserver*)>& call) {
  for (BusinessObserver& observer : observers_)
    call(&observer);
}

size_t BusinessObserverList::size() const {
  return static_cast<size_t>(
      std::distance(observers_.begin(), observers_.end()));
}

}  // namespace conf
