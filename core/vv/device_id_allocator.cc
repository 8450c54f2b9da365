#include "core/vv/device_id_allocator.h"

namespace vv {

namespace {

constexpr uint16_t kNoDeviceId = 0xFFFF;
constexpr size_t kMaxHeldIds = 0xFFFF;

}  // namespace

DeviceIdAllocator::Handle::Handle(DeviceIdAllocator* allocator,
                                  std::list<uint16_t>::iterator entry)
    : allocator_(allocator), entry_(entry) {}

DeviceIdAllocator::Handle::~Handle() {
  allocator_->Release(entry_);
}

DeviceIdAllocator::DeviceIdAllocator() : in_use_(0x10000, false) {}
DeviceIdAllocator::~DeviceIdAllocator() = default;

std::unique_ptr<DeviceIdAllocator::Handle> DeviceIdAllocator::Allocate() {
  base::AutoLock lock(lock_);
  // With every id held the search below would never end.
  if (held_.size() >= kMaxHeldIds)
    return nullptr;
  while (cursor_ == kNoDeviceId || IsHeld(cursor_))
    ++cursor_;
  held_.push_back(cursor_);
  in_use_[cursor_] = true;
  return std::unique_ptr<Handle>(new Handle(this, std::prev(held_.end())));
}

size_t DeviceIdAllocator::HeldCount() {
  base::AutoLock lock(lock_);
  return held_.size();
}

void DeviceIdAllocator::Release(std::list<uint16_t>::iterator entry) {
  base::AutoLock lock(lock_);
  in_use_[*entry] = false;
  held_.erase(entry);
}

bool DeviceIdAllocator::IsHeld(uint16_t id) const {
  return in_use_[id];
}

DeviceIdAllocator* GetDeviceIdAllocator() {
  static DeviceIdAllocator* const allocator = new DeviceIdAllocator();
  return allocator;
}

}  // namespace vv
