#include "core/aio/drive/proxy/proxy_socket_table.h"

#include <algorithm>
#include <utility>

#include "core/aio/asyncsocket/async_socket.h"
#include "core/aio/shared_data.h"

namespace aio {

ProxySocketInfo::ProxySocketInfo(int32_t key,
                                 IoEDrive* native_drive,
                                 std::shared_ptr<IoESocket> carrier,
                                 std::shared_ptr<IoESocket> control,
                                 const common::ProxyOptions& options)
    : key(key),
      native_drive(native_drive),
      carrier_serial(static_cast<int32_t>(NextAioSerial())),
      control_serial(static_cast<int32_t>(NextAioSerial())),
      carrier(std::move(carrier)),
      control(std::move(control)),
      client(std::make_unique<ProxyClient>(options)) {}

ProxySocketInfo::~ProxySocketInfo() = default;

IoESocket* ProxySocketInfo::CarrierOf(int32_t serial) const {
  if (IsCarrierSerial(serial))
    return carrier.get();
  if (IsControlSerial(serial))
    return control.get();
  return nullptr;
}

ProxySocketTable::ProxySocketTable(size_t capacity) : slots_(capacity) {
  for (size_t key = 0; key < capacity; ++key)
    free_.push_back(key);
}

ProxySocketTable::~ProxySocketTable() = default;

int ProxySocketTable::next_free_key() const {
  return free_.empty() ? -1 : static_cast<int>(free_.front());
}

bool ProxySocketTable::insert(size_t key,
                              std::unique_ptr<ProxySocketInfo> entry) {
  if (key >= slots_.size())
    return false;
  if (slots_[key]) {
    slots_[key] = std::move(entry);
    return true;
  }
  if (free_.empty())
    return false;
  if (free_.front() == key) {
    free_.pop_front();
  } else {
    auto it = std::find(free_.begin(), free_.end(), key);
    if (it == free_.end())
      return false;
    free_.erase(it);
  }
  slots_[key] = std::move(entry);
  ++used_;
  return true;
}

bool ProxySocketTable::find(size_t key, ProxySocketInfo*& entry) const {
  if (key >= slots_.size() || !slots_[key])
    return false;
  entry = slots_[key].get();
  return true;
}

std::unique_ptr<ProxySocketInfo> ProxySocketTable::erase(size_t key) {
  if (key >= slots_.size() || !slots_[key])
    return nullptr;
  std::unique_ptr<ProxySocketInfo> entry = std::move(slots_[key]);
  free_.push_back(key);
  --used_;
  return entry;
}

std::vector<std::unique_ptr<ProxySocketInfo>> ProxySocketTable::TakeAll() {
  std::vector<std::unique_ptr<ProxySocketInfo>> all;
  for (size_t key = 0; key < slots_.size(); ++key) {
    if (slots_[key])
      all.push_back(erase(key));
  }
  return all;
}

}  // namespace aio
