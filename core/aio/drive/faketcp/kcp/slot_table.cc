#include "core/aio/drive/faketcp/kcp/slot_table.h"

#include <algorithm>

namespace aio {

SlotTable::SlotTable(uint32_t capacity)
    : slots_(std::min(capacity, kMaxCapacity)) {
  for (uint32_t i = 0; i < slots_.size(); ++i)
    slots_[i].where = free_.insert(free_.end(), i);
}

SlotTable::~SlotTable() = default;

int32_t SlotTable::FirstFree() const {
  return free_.empty() ? -1 : static_cast<int32_t>(free_.front());
}

bool SlotTable::Put(uint32_t index, KcpSocket* socket) {
  if (index >= slots_.size() || !socket)
    return false;
  Slot& slot = slots_[index];
  if (slot.socket) {
    slot.socket = socket;
    return true;
  }
  free_.erase(slot.where);
  slot.where = in_use_.insert(in_use_.begin(), index);
  slot.socket = socket;
  return true;
}

KcpSocket* SlotTable::Find(uint32_t index) const {
  return index < slots_.size() ? slots_[index].socket : nullptr;
}

void SlotTable::Remove(uint32_t index) {
  if (index >= slots_.size() || !slots_[index].socket)
    return;
  Slot& slot = slots_[index];
  in_use_.erase(slot.where);
  slot.socket = nullptr;
  slot.where = free_.insert(free_.end(), index);
}

void SlotTable::Clear() {
  while (!in_use_.empty())
    Remove(in_use_.front());
}

void SlotTable::ForEach(const std::function<void(KcpSocket*)>& visit) const {
  for (uint32_t index : in_use_)
    visit(slots_[index].socket);
}

}  // namespace aio
