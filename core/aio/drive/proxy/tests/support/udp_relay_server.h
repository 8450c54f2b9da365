// The datagram side of the relay on 127.0.0.1: every datagram from a client
// starts with the relay address record of its destination; the payload goes
// on to that destination, and what comes back reaches the client behind the
// record of its sender. Records the exact datagrams clients sent.
#ifndef CORE_AIO_DRIVE_PROXY_TESTS_SUPPORT_UDP_RELAY_SERVER_H_
#define CORE_AIO_DRIVE_PROXY_TESTS_SUPPORT_UDP_RELAY_SERVER_H_

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/aio/drive/proxy/tests/support/loopback_socket.h"
#include "net/ip_endpoint.h"

namespace aio {
namespace proxy_test {

class UdpRelayServer {
 public:
  UdpRelayServer();
  ~UdpRelayServer();

  UdpRelayServer(const UdpRelayServer&) = delete;
  UdpRelayServer& operator=(const UdpRelayServer&) = delete;

  bool Start();
  net::IPEndPoint endpoint() const { return endpoint_; }
  // The datagrams clients sent, record included, in order.
  std::vector<std::string> received();

 private:
  void Loop();

  ScopedFd socket_;
  net::IPEndPoint endpoint_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> received_;
};

}  // namespace proxy_test
}  // namespace aio

#endif  // CORE_AIO_DRIVE_PROXY_TESTS_SUPPORT_UDP_RELAY_SERVER_H_
