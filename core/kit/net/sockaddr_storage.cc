/*
 * Binds each object's `addr` to that object's own buffer on construction and copying; a memberwise
 * copy would leave it aimed at the source's storage, which may be gone by then.
 */
#include "net/sockaddr_storage.h"

#include <string.h>

namespace net {

SockaddrStorage::SockaddrStorage()
    : addr_len(sizeof(addr_storage)),
      addr(reinterpret_cast<struct sockaddr*>(&addr_storage)) {
  memset(&addr_storage, 0, sizeof(addr_storage));
}

SockaddrStorage::SockaddrStorage(const SockaddrStorage& other)
    : addr_len(other.addr_len),
      addr(reinterpret_cast<struct sockaddr*>(&addr_storage)) {
  memcpy(&addr_storage, &other.addr_storage, sizeof(addr_storage));
}

SockaddrStorage& SockaddrStorage::operator=(const SockaddrStorage& other) {
  // memcpy may not be given overlapping ranges, so self-assignment is skipped.
  if (this != &other) {
    memcpy(&addr_storage, &other.addr_storage, sizeof(addr_storage));
    addr_len = other.addr_len;
  }
  return *this;
}

}  // namespace net
