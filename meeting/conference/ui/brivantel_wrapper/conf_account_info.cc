/*
 * Keeps two separate tables for one participant: device entries with their windows per frame, and
 * open counts per device. Neither table updates the other, so callers must pair a change of a
 * window's view with the matching OpenVideo or CloseVideo. Only a count going from 0 to 1 or from
 * 1 to 0 leads to a request to the business module.
 */
#include "meeting/conference/ui/brivantel_wrapper/conf_account_info.h"

#include <utility>

#include "meeting/conference/common/engine/engine_interfaces.h"

namespace conf {

namespace {

// The business module's extra word of the open and close requests; the
// data center always asks for the plain video.
constexpr uint64_t kPlainVideo = 0;

}  // namespace

ConfAccountInfo::ConfAccountInfo(std::string account, BusinessSource business)
    : account_(std::move(account)), business_(std::move(business)) {}

ConfAccountInfo::~ConfAccountInfo() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

ConfAccountInfo::DeviceEntry* ConfAccountInfo::FindDevice(uint32_t device,
                                                          bool create) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (device == kNoVideoDevice)
    return nullptr;
  for (const std::unique_ptr<DeviceEntry>& entry : devices_) {
    if (entry->device_id == device)
      return entry.get();
  }
  if (!create)
    return nullptr;
  // Each entry has its own heap allocation, so pointers handed out earlier stay valid when the
  // vector grows.
  devices_.push_back(std::make_unique<DeviceEntry>(DeviceEntry{device, {}}));
  return devices_.back().get();
}

std::vector<ConfAccountInfo::DeviceEntry*> ConfAccountInfo::GetDevices() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::vector<DeviceEntry*> devices;
  devices.reserve(devices_.size());
  for (const std::unique_ptr<DeviceEntry>& entry : devices_)
    devices.push_back(entry.get());
  return devices;
}

ConfAccountInfo::WindowEntry* ConfAccountInfo::FindDeviceWindow(uint32_t device,
                                                                int32_t frame,
                                                                bool create) {
  // The create flag covers both levels: without it a lookup adds nothing, and with it the
  // no-device identity still gives null.
  DeviceEntry* entry = FindDevice(device, create);
  if (!entry)
    return nullptr;
  auto window = entry->windows.find(frame);
  if (window != entry->windows.end())
    return window->second.get();
  if (!create)
    return nullptr;
  return entry->windows.emplace(frame, std::make_unique<WindowEntry>())
      .first->second.get();
}

void ConfAccountInfo::OpenVideo(uint32_t device) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto count = open_counts_.find(device);
  // Two opens of device 7 send one open request and leave the count at 2; the first close lowers
  // it to 1 silently, the second reaches 0 and sends the close request.
  if (count != open_counts_.end()) {
    ++count->second;
    return;
  }
  // Counted whatever the answer, so that the last close asks to close.
  if (Business* business = business_ ? business_() : nullptr)
    business->OpenRemoteVideo(account_, device, kPlainVideo);
  open_counts_.emplace(device, 1);
}

void ConfAccountInfo::CloseVideo(uint32_t device) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto count = open_counts_.find(device);
  if (count == open_counts_.end())
    return;
  if (--count->second > 0)
    return;
  open_counts_.erase(count);
  // The count is already erased here, so GetOpenCount answers 0 during the request. The source is
  // tested before the call because calling an empty std::function throws.
  if (Business* business = business_ ? business_() : nullptr)
    business->CloseRemoteVideo(account_, device, kPlainVideo);
}

int32_t ConfAccountInfo::GetOpenCount(uint32_t device) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto count = open_counts_.find(device);
  return count == open_counts_.end() ? 0 : count->second;
}

}  // namespace conf
