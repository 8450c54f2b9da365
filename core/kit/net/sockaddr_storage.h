// A socket address buffer large enough for every family, with its length and
// a sockaddr pointer into it, as the socket calls want them.
#ifndef NET_SOCKADDR_STORAGE_H_
#define NET_SOCKADDR_STORAGE_H_

#include <sys/socket.h>

namespace net {

struct SockaddrStorage {
  // Zeroed storage; `addr_len` is the full size (128 bytes).
  SockaddrStorage();
  // Copies keep `addr` pointing at their own storage.
  SockaddrStorage(const SockaddrStorage& other);
  SockaddrStorage& operator=(const SockaddrStorage& other);

  struct sockaddr_storage addr_storage;
  socklen_t addr_len;
  struct sockaddr* const addr;
};

}  // namespace net

#endif  // NET_SOCKADDR_STORAGE_H_
