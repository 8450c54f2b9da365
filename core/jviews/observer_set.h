// An ordered set of non-owned observers for the view and widget trees.
//
// Observers are called in the order they were added. An observer is in the
// set at most once. An observer removed while a notification runs gets no
// further call of that notification; one added during a notification is first
// called by the next one.
#ifndef CORE_JVIEWS_OBSERVER_SET_H_
#define CORE_JVIEWS_OBSERVER_SET_H_

#include <algorithm>
#include <vector>

namespace views {

template <typename Observer>
class ObserverSet {
 public:
  // Returns false when the observer was already in the set.
  bool Add(Observer* observer) {
    if (Has(observer))
      return false;
    observers_.push_back(observer);
    return true;
  }

  void Remove(Observer* observer) {
    auto it = std::find(observers_.begin(), observers_.end(), observer);
    if (it != observers_.end())
      observers_.erase(it);
  }

  bool Has(const Observer* observer) const {
    return std::find(observers_.begin(), observers_.end(), observer) !=
           observers_.end();
  }

  bool empty() const { return observers_.empty(); }

  // Calls |notify| with each observer that is still in the set when its turn
  // comes.
  template <typename Function>
  void Notify(Function notify) const {
    if (observers_.empty())
      return;
    std::vector<Observer*> snapshot = observers_;
    for (Observer* observer : snapshot) {
      if (Has(observer))
        notify(observer);
    }
  }

 private:
  std::vector<Observer*> observers_;
};

}  // namespace views

#endif  // CORE_JVIEWS_OBSERVER_SET_H_
