// vv::DeviceIdAllocator: process-unique 16-bit ids for media devices (0 to
// 0xFFFE; 0xFFFF is never handed out). A device allocates in its constructor
// and keeps the handle for its life; destroying the handle frees the id.
//
// Each search starts at the id handed out last, so a freed lower id comes
// back only after the ids have wrapped around, while the last id, freed
// before the next allocation, is handed out again at once.
//
// Allocation and release may happen on any thread (one lock).
#ifndef CORE_VV_DEVICE_ID_ALLOCATOR_H_
#define CORE_VV_DEVICE_ID_ALLOCATOR_H_

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "base/lock.h"

namespace vv {

class DeviceIdAllocator {
 public:
  class Handle {
   public:
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    // Frees the id.
    ~Handle();

    uint16_t id() const { return *entry_; }

   private:
    friend class DeviceIdAllocator;
    Handle(DeviceIdAllocator* allocator, std::list<uint16_t>::iterator entry);

    DeviceIdAllocator* const allocator_;
    const std::list<uint16_t>::iterator entry_;
  };

  DeviceIdAllocator();
  DeviceIdAllocator(const DeviceIdAllocator&) = delete;
  DeviceIdAllocator& operator=(const DeviceIdAllocator&) = delete;
  ~DeviceIdAllocator();

  // Null when all 65535 ids are held.
  std::unique_ptr<Handle> Allocate();

  size_t HeldCount();

 private:
  void Release(std::list<uint16_t>::iterator entry);
  bool IsHeld(uint16_t id) const;

  base::Lock lock_;
  uint16_t cursor_ = 0xFFFF;
  // In the order handed out.
  std::list<uint16_t> held_;
  // Which ids are held, so a candidate costs no walk of the list.
  std::vector<bool> in_use_;
};

// The process's allocator, made on first use and never destroyed.
DeviceIdAllocator* GetDeviceIdAllocator();

}  // namespace vv

#endif  // CORE_VV_DEVICE_ID_ALLOCATOR_H_
