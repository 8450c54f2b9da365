#include "meeting/conference/common/business/business_observer.h"

#include <algorithm>

namespace conf {

void BusinessObserverList::Add(BusinessObserver* observer) {
  if (observer && std::find(observers_.begin(), observers_.end(), observer) ==
                      observers_.end()) {
    observers_.push_back(observer);
  }
}

void BusinessObserverList::Remove(BusinessObserver* observer) {
  auto it = std::find(observers_.begin(), observers_.end(), observer);
  if (it == observers_.end())
    return;
  if (depth_ > 0)
    *it = nullptr;
  else
    observers_.erase(it);
}

void BusinessObserverList::Notify(
    const std::function<void(BusinessObserver*)>& call) {
  ++depth_;
  for (size_t i = 0; i < observers_.size(); ++i) {
    if (observers_[i])
      call(observers_[i]);
  }
  if (--depth_ == 0) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), nullptr),
                     observers_.end());
  }
}

size_t BusinessObserverList::size() const {
  return static_cast<size_t>(
      std::count_if(observers_.begin(), observers_.end(),
                    [](BusinessObserver* o) { return o != nullptr; }));
}

}  // namespace conf
