#include "core/aio/drive/faketcp/socket_address_ref.h"

#include <string.h>

#include <algorithm>

namespace aio {

SocketAddressRef::SocketAddressRef(const net::SockaddrStorage& address)
    : storage_(address) {}

SocketAddressRef::SocketAddressRef(const struct sockaddr* address,
                                   socklen_t length) {
  const socklen_t n = std::min<socklen_t>(
      length, static_cast<socklen_t>(sizeof(storage_.addr_storage)));
  if (address != nullptr && n > 0)
    memcpy(&storage_.addr_storage, address, n);
  storage_.addr_len = address != nullptr ? n : 0;
}

SocketAddressRef::~SocketAddressRef() = default;

// static
scoped_refptr<SocketAddressRef> SocketAddressRef::FromEndPoint(
    const net::IPEndPoint& endpoint) {
  net::SockaddrStorage storage;
  if (!endpoint.ToSockAddr(storage.addr, &storage.addr_len))
    return nullptr;
  return base::MakeRefCounted<SocketAddressRef>(storage);
}

bool SocketAddressRef::ToEndPoint(net::IPEndPoint* endpoint) const {
  return endpoint->FromSockAddr(storage_.addr, storage_.addr_len);
}

}  // namespace aio
