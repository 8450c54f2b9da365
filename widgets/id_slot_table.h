// A fixed number of slots, ids 0 to N-1, each free or holding one value.
// Free ids are handed out first in, first out, so a released id comes back
// only after every id freed before it; the ids in use are kept in order of
// registration. Not thread-safe.
#ifndef WIDGETS_ID_SLOT_TABLE_H_
#define WIDGETS_ID_SLOT_TABLE_H_

#include <algorithm>
#include <deque>
#include <optional>
#include <vector>

template <typename T>
class IdSlotTable {
 public:
  explicit IdSlotTable(int capacity) : slots_(capacity) {
    for (int id = 0; id < capacity; ++id)
      free_.push_back(id);
  }

  int capacity() const { return static_cast<int>(slots_.size()); }

  // The id the next registration should take, without taking it; -1 when
  // every slot is in use.
  int NextFreeId() const { return free_.empty() ? -1 : free_.front(); }

  // Replaces the value of a slot in use; otherwise takes the free slot.
  // False when the id is out of range or neither in use nor free.
  bool Insert(int id, T value) {
    if (!InRange(id))
      return false;
    if (slots_[id]) {
      slots_[id] = value;
      return true;
    }
    auto it = std::find(free_.begin(), free_.end(), id);
    if (it == free_.end())
      return false;
    free_.erase(it);
    in_use_.push_back(id);
    slots_[id] = value;
    return true;
  }

  std::optional<T> Find(int id) const {
    if (!InRange(id))
      return std::nullopt;
    return slots_[id];
  }

  void Release(int id) {
    if (!InRange(id) || !slots_[id])
      return;
    in_use_.erase(std::find(in_use_.begin(), in_use_.end(), id));
    slots_[id].reset();
    free_.push_back(id);
  }

  // Oldest registration first. `visit(id, value)` may release slots; the
  // walk covers the registrations that existed when it began and are still
  // there at their turn.
  template <typename Visit>
  void ForEachInUse(Visit visit) const {
    const std::vector<int> ids = in_use_;
    for (int id : ids) {
      if (slots_[id])
        visit(id, *slots_[id]);
    }
  }

  void Clear() {
    const std::vector<int> ids = in_use_;
    for (int id : ids)
      Release(id);
  }

 private:
  bool InRange(int id) const { return id >= 0 && id < capacity(); }

  std::vector<std::optional<T>> slots_;
  std::deque<int> free_;
  std::vector<int> in_use_;
};

#endif  // WIDGETS_ID_SLOT_TABLE_H_
