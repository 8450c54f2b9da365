#include "meeting/whiteboard/client/wb_client_observer_list.h"

#include <algorithm>

namespace wb {

WBClientObserverList::WBClientObserverList() = default;

WBClientObserverList::~WBClientObserverList() = default;

void WBClientObserverList::Add(IWBClientObserver* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (observer && !Has(observer))
    observers_.push_back(observer);
}

void WBClientObserverList::Remove(IWBClientObserver* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = std::find(observers_.begin(), observers_.end(), observer);
  if (it == observers_.end() || !observer)
    return;
  if (depth_ > 0)
    *it = nullptr;
  else
    observers_.erase(it);
}

bool WBClientObserverList::Has(const IWBClientObserver* observer) const {
  return observer && std::find(observers_.begin(), observers_.end(),
                               observer) != observers_.end();
}

size_t WBClientObserverList::size() const {
  return static_cast<size_t>(
      std::count_if(observers_.begin(), observers_.end(),
                    [](const IWBClientObserver* o) { return o != nullptr; }));
}

void WBClientObserverList::Compact() {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), nullptr),
                   observers_.end());
}

}  // namespace wb
