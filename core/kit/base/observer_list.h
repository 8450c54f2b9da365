// A list of observers (not owned) for use on one thread.
//
//   for (Observer& obs : observers_)
//     obs.OnSomething();
//
// Observers may be removed while the list is being iterated (also by the
// observer being called, and in nested iterations): a removed entry is
// skipped and the list is compacted when the last iteration ends. Observers
// added during an iteration are seen by it unless the policy is
// EXISTING_ONLY. The list may even be destroyed during an iteration; the
// iteration then simply ends.
#ifndef BASE_OBSERVER_LIST_H_
#define BASE_OBSERVER_LIST_H_

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <limits>
#include <vector>

#include "base/logging.h"
#include "base/weak_ptr.h"

namespace base {

enum class ObserverListPolicy {
  // Observers added during an iteration are notified in that iteration.
  ALL,
  // Only observers present when the iteration started are notified.
  EXISTING_ONLY,
};

// With check_empty, destroying a list that still has observers is a CHECK
// failure (an observer forgot to remove itself).
template <class ObserverType, bool check_empty = false>
class ObserverList {
 public:
  class Iter {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = ObserverType;
    using difference_type = std::ptrdiff_t;
    using pointer = ObserverType*;
    using reference = ObserverType&;

    Iter() = default;

    explicit Iter(const ObserverList* list)
        : list_(list->weak_factory_.GetWeakPtr()),
          max_index_(list->policy_ == ObserverListPolicy::ALL
                         ? std::numeric_limits<size_t>::max()
                         : list->observers_.size()) {
      ++list_->live_iterators_;
      EnsureValidIndex();
    }

    Iter(const Iter& other)
        : list_(other.list_),
          index_(other.index_),
          max_index_(other.max_index_) {
      if (list_)
        ++list_->live_iterators_;
    }

    Iter& operator=(Iter other) {
      std::swap(list_, other.list_);
      std::swap(index_, other.index_);
      std::swap(max_index_, other.max_index_);
      return *this;
    }

    ~Iter() {
      if (list_ && --list_->live_iterators_ == 0)
        list_->Compact();
    }

    bool operator==(const Iter& other) const {
      if (is_end() || other.is_end())
        return is_end() == other.is_end();
      return list_.get() == other.list_.get() && index_ == other.index_;
    }

    Iter& operator++() {
      if (list_) {
        ++index_;
        EnsureValidIndex();
      }
      return *this;
    }

    ObserverType* operator->() const { return GetCurrent(); }
    ObserverType& operator*() const { return *GetCurrent(); }

   private:
    bool is_end() const { return !list_ || index_ >= clamped_max_index(); }

    size_t clamped_max_index() const {
      return std::min(max_index_, list_->observers_.size());
    }

    ObserverType* GetCurrent() const {
      CHECK(!is_end()) << "dereferencing the end of an ObserverList";
      return list_->observers_[index_];
    }

    // Skips entries removed during the iteration.
    void EnsureValidIndex() {
      const size_t max_index = clamped_max_index();
      while (index_ < max_index && !list_->observers_[index_])
        ++index_;
    }

    WeakPtr<ObserverList> list_;
    size_t index_ = 0;
    size_t max_index_ = 0;
  };

  using iterator = Iter;
  using const_iterator = Iter;

  ObserverList() = default;
  explicit ObserverList(ObserverListPolicy policy) : policy_(policy) {}
  ObserverList(const ObserverList&) = delete;
  ObserverList& operator=(const ObserverList&) = delete;

  ~ObserverList() {
    if (check_empty) {
      Compact();
      CHECK(observers_.empty())
          << "ObserverList destroyed while observers are still registered";
    }
  }

  const_iterator begin() const {
    // An empty list needs no iteration bookkeeping.
    if (observers_.empty())
      return const_iterator();
    return const_iterator(this);
  }
  const_iterator end() const { return const_iterator(); }

  // Adding an observer twice is a CHECK failure.
  void AddObserver(ObserverType* obs) {
    CHECK(obs) << "Observers can not be null";
    CHECK(!HasObserver(obs)) << "Observers can only be added once!";
    observers_.push_back(obs);
  }

  // Removing an observer that is not in the list does nothing.
  void RemoveObserver(const ObserverType* obs) {
    auto it = std::find(observers_.begin(), observers_.end(), obs);
    if (it == observers_.end() || !obs)
      return;
    if (live_iterators_ > 0)
      *it = nullptr;
    else
      observers_.erase(it);
  }

  bool HasObserver(const ObserverType* obs) const {
    return obs && std::find(observers_.begin(), observers_.end(), obs) !=
                      observers_.end();
  }

  void Clear() {
    if (live_iterators_ > 0)
      std::fill(observers_.begin(), observers_.end(), nullptr);
    else
      observers_.clear();
  }

  // May be true right after removals made during an iteration.
  bool might_have_observers() const { return !observers_.empty(); }

 private:
  void Compact() {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), nullptr),
                     observers_.end());
  }

  std::vector<ObserverType*> observers_;
  mutable int live_iterators_ = 0;
  ObserverListPolicy policy_ = ObserverListPolicy::ALL;
  WeakPtrFactory<ObserverList> weak_factory_{this};
};

}  // namespace base

#endif  // BASE_OBSERVER_LIST_H_
