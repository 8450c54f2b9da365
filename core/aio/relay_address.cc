#include "core/aio/relay_address.h"

#include <cstring>

namespace aio {
namespace {

constexpr uint8_t kRelayVersion = 4;
constexpr uint8_t kRelayCommand = 1;
constexpr uint32_t kRecordHead = 6;

}  // namespace

int EncodeRelayAddress(uint8_t* out, const net::IPEndPoint& endpoint) {
  const net::IPAddress& address = endpoint.address();
  if (!address.IsValid())
    return 0;
  const uint16_t size = static_cast<uint16_t>(address.size());
  out[0] = kRelayVersion;
  out[1] = kRelayCommand;
  out[2] = static_cast<uint8_t>(endpoint.port() >> 8);
  out[3] = static_cast<uint8_t>(endpoint.port());
  out[4] = static_cast<uint8_t>(size >> 8);
  out[5] = static_cast<uint8_t>(size);
  std::memcpy(out + kRecordHead, address.bytes().data(), size);
  return static_cast<int>(kRecordHead + size);
}

int DecodeRelayAddress(const uint8_t* data,
                       uint32_t length,
                       net::IPEndPoint* endpoint) {
  if (length <= kRecordHead || data[0] != kRelayVersion ||
      data[1] != kRelayCommand) {
    return 0;
  }
  const uint16_t port = static_cast<uint16_t>((data[2] << 8) | data[3]);
  const uint32_t size = static_cast<uint32_t>((data[4] << 8) | data[5]);
  if (size != 4 && size != 16)
    return 0;
  if (length < kRecordHead + size)
    return 0;
  *endpoint = net::IPEndPoint(net::IPAddress(data + kRecordHead, size), port);
  return static_cast<int>(kRecordHead + size);
}

int WriteRelayGrant(uint8_t* out) {
  out[0] = 0;
  out[1] = 90;
  return 2;
}

}  // namespace aio
