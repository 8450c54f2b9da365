#include "core/aio/service_session_table.h"

#include <algorithm>
#include <utility>

namespace aio {

ServiceSessionTable::ServiceSessionTable(uint32_t capacity)
    : slots_(std::min(capacity, kMaxCapacity)) {
  for (uint32_t i = 0; i < slots_.size(); ++i)
    free_.push_back(i);
}

ServiceSessionTable::~ServiceSessionTable() = default;

int64_t ServiceSessionTable::PeekFreeIndex() const {
  return free_.empty() ? -1 : static_cast<int64_t>(free_.front());
}

bool ServiceSessionTable::Insert(uint32_t index,
                                 scoped_refptr<Session> session) {
  if (index >= slots_.size())
    return false;
  Slot& slot = slots_[index];
  if (slot.session) {
    slot.session = std::move(session);
    return true;
  }
  if (free_.empty())
    return false;
  if (free_.front() == index) {
    free_.pop_front();
  } else {
    auto it = std::find(free_.begin(), free_.end(), index);
    if (it == free_.end())
      return false;
    free_.erase(it);
  }
  slot.in_use = in_use_.insert(in_use_.end(), index);
  slot.session = std::move(session);
  return true;
}

void ServiceSessionTable::Remove(uint32_t index) {
  if (index >= slots_.size() || !slots_[index].session)
    return;
  Slot& slot = slots_[index];
  in_use_.erase(slot.in_use);
  // Dropped after the slot is consistent again: the last reference may run
  // the session's destructor.
  scoped_refptr<Session> dropped = std::move(slot.session);
  free_.push_back(index);
}

bool ServiceSessionTable::IsInUse(uint32_t index) const {
  return index < slots_.size() && slots_[index].session;
}

Session* ServiceSessionTable::Get(uint32_t index) const {
  return index < slots_.size() ? slots_[index].session.get() : nullptr;
}

uint32_t ServiceSessionTable::Count() const {
  return capacity() - static_cast<uint32_t>(free_.size());
}

std::vector<uint32_t> ServiceSessionTable::InUseIndices() const {
  return std::vector<uint32_t>(in_use_.begin(), in_use_.end());
}

}  // namespace aio
