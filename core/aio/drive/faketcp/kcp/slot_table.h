// A fixed-capacity table of conversation endpoints by slot index. Free
// slots are taken from the head of the free list and returned to its tail,
// so a slot index comes back only after every other free slot was used.
// Not thread-safe: the conversation table guards it with its table lock.
#ifndef CORE_AIO_DRIVE_FAKETCP_KCP_SLOT_TABLE_H_
#define CORE_AIO_DRIVE_FAKETCP_KCP_SLOT_TABLE_H_

#include <cstdint>
#include <functional>
#include <list>
#include <vector>

namespace aio {

class KcpSocket;

class SlotTable {
 public:
  // At most 65536 slots fit into a conversation id.
  static constexpr uint32_t kMaxCapacity = 65536;

  explicit SlotTable(uint32_t capacity);
  SlotTable(const SlotTable&) = delete;
  SlotTable& operator=(const SlotTable&) = delete;
  ~SlotTable();

  uint32_t capacity() const { return static_cast<uint32_t>(slots_.size()); }
  // The slot a Put would take next, or -1 when full.
  int32_t FirstFree() const;
  // False when out of range, or free and not at hand. Replaces the
  // endpoint of an occupied slot (the old one is not deleted).
  bool Put(uint32_t index, KcpSocket* socket);
  KcpSocket* Find(uint32_t index) const;
  // Frees the slot; the endpoint is not deleted.
  void Remove(uint32_t index);
  // Frees every slot; the caller deletes the endpoints first.
  void Clear();
  // Occupied slots, newest first.
  void ForEach(const std::function<void(KcpSocket*)>& visit) const;
  size_t size() const { return in_use_.size(); }

 private:
  struct Slot {
    KcpSocket* socket = nullptr;
    std::list<uint32_t>::iterator where;
  };

  std::vector<Slot> slots_;
  std::list<uint32_t> free_;
  std::list<uint32_t> in_use_;
};

}  // namespace aio

#endif  // CORE_AIO_DRIVE_FAKETCP_KCP_SLOT_TABLE_H_
