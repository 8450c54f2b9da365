// An immutable, shareable copy of a socket address in the form the
// operating system takes it (up to 128 bytes and a length). The send
// operations of a multiplexer take either one of these or a plain address
// that they wrap into a new one.
#ifndef CORE_AIO_DRIVE_FAKETCP_SOCKET_ADDRESS_REF_H_
#define CORE_AIO_DRIVE_FAKETCP_SOCKET_ADDRESS_REF_H_

#include <sys/socket.h>

#include <memory>

#include "base/ref_counted.h"
#include "net/ip_endpoint.h"
#include "net/sockaddr_storage.h"

namespace aio {

class SocketAddressRef : public base::RefCountedThreadSafe<SocketAddressRef> {
 public:
  explicit SocketAddressRef(const net::SockaddrStorage& address);
  // A length above the storage size is clamped to it.
  SocketAddressRef(const struct sockaddr* address, socklen_t length);
  SocketAddressRef(const SocketAddressRef&) = delete;
  SocketAddressRef& operator=(const SocketAddressRef&) = delete;

  // Null when the endpoint cannot be expressed as a socket address.
  static scoped_refptr<SocketAddressRef> FromEndPoint(
      const net::IPEndPoint& endpoint);

  const struct sockaddr* addr() const { return storage_.addr; }
  socklen_t length() const { return storage_.addr_len; }
  const net::SockaddrStorage& storage() const { return storage_; }
  // False when the address is not IPv4 or IPv6 (or too short for it).
  bool ToEndPoint(net::IPEndPoint* endpoint) const;

 private:
  friend class base::RefCountedThreadSafe<SocketAddressRef>;
  ~SocketAddressRef();

  net::SockaddrStorage storage_;
};

}  // namespace aio

#endif  // CORE_AIO_DRIVE_FAKETCP_SOCKET_ADDRESS_REF_H_
