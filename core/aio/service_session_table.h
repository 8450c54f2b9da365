// A service's fixed-size table of sessions. The slot index is the low 16
// bits of a session id; free slots are handed out again in the order in
// which they were freed, and the occupied slots are walked in the order in
// which they were occupied.
#ifndef CORE_AIO_SERVICE_SESSION_TABLE_H_
#define CORE_AIO_SERVICE_SESSION_TABLE_H_

#include <cstdint>
#include <deque>
#include <list>
#include <vector>

#include "base/ref_counted.h"
#include "core/aio/session.h"

namespace aio {

class ServiceSessionTable {
 public:
  // A slot index must fit the 16-bit field of a session id.
  static constexpr uint32_t kMaxCapacity = 65536;

  // Capacities above kMaxCapacity are cut to it.
  explicit ServiceSessionTable(uint32_t capacity);
  ServiceSessionTable(const ServiceSessionTable&) = delete;
  ServiceSessionTable& operator=(const ServiceSessionTable&) = delete;
  ~ServiceSessionTable();

  uint32_t capacity() const { return static_cast<uint32_t>(slots_.size()); }
  // The index the next entered session gets, or -1 when the table is full.
  // The slot stays free until Insert.
  int64_t PeekFreeIndex() const;

  // False for an index out of range or not free. An occupied slot takes
  // the new session in place.
  bool Insert(uint32_t index, scoped_refptr<Session> session);
  // Frees an occupied slot; nothing for other indices.
  void Remove(uint32_t index);
  bool IsInUse(uint32_t index) const;
  // The session in the slot, or null.
  Session* Get(uint32_t index) const;
  uint32_t Count() const;
  // The occupied indices, from the earliest occupied slot to the latest.
  std::vector<uint32_t> InUseIndices() const;

 private:
  struct Slot {
    scoped_refptr<Session> session;
    std::list<uint32_t>::iterator in_use;
  };

  std::vector<Slot> slots_;
  std::list<uint32_t> in_use_;
  std::deque<uint32_t> free_;
};

}  // namespace aio

#endif  // CORE_AIO_SERVICE_SESSION_TABLE_H_
