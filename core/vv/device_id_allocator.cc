#include "core/vv/device_id_allocator.h"

#include <algorithm>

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

DeviceIdAllocator::DeviceIdAllocator() = default;
DeviceIdAllocator::~DeviceIdAllocator() = default;

std::unique_ptr<DeviceIdAllocator::Handle> DeviceIdAllocator::Allocate() {
  base::AutoLock lock(lock_);
  // With every id held the search below would never end.
  if (held_.size() >= kMaxHeldIds)
    return nullptr;
  while (cursor_ == kNoDeviceId || IsHeld(cursor_))
    ++cursor_;
  held_.push_back(cursor_);
  return std::unique_ptr<Handle>(new Handle(this, std::prev(held_.end())));
}

size_t DeviceIdAllocator::HeldCount() {
  base::AutoLock lock(lock_);
  return held_.size();
}

void DeviceIdAllocator::Release(std::list<uint16_t>::iterator entry) {
  base::AutoLock lock(lock_);
  held_.erase(entry);
}

bool DeviceIdAllocator::IsHeld(uint16_t id) const {
  return std::find(held_.begin(), held_.end(), id) != held_.end();
}

DeviceIdAllocator* GetDeviceIdAllocator() {
  static DeviceIdAllocator* const allocator = new DeviceIdAllocator();
  return allocator;
}

}  // namespace vv
