// Small proxies on 127.0.0.1 for tests: SOCKS4, SOCKS5 (no authentication or
// user name/password; CONNECT, BIND, UDP ASSOCIATE), HTTP CONNECT with Basic
// authorisation, and the relay record. Each records the exact bytes of every
// handshake request it reads, answers, and then relays to the target it was
// asked for.
#ifndef CORE_AIO_DRIVE_PROXY_TESTS_SUPPORT_TEST_PROXY_SERVER_H_
#define CORE_AIO_DRIVE_PROXY_TESTS_SUPPORT_TEST_PROXY_SERVER_H_

#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/aio/drive/proxy/tests/support/loopback_server.h"
#include "net/ip_endpoint.h"

namespace aio {
namespace proxy_test {

enum class TestProxyKind { kSocks4, kSocks5, kHttp, kRelay };

enum class TestProxyFault {
  kNone,
  // The request is refused: SOCKS4 code 91, SOCKS5 reply 5 (connection
  // refused), HTTP 403, relay {0, 91}.
  kRefuse,
  // The first reply carries a wrong version byte (HTTP: a binary answer).
  kBadVersion,
};

struct TestProxyConfig {
  TestProxyKind kind = TestProxyKind::kSocks5;
  // Credentials the proxy insists on; with an empty user it asks for none.
  // SOCKS4 compares the user id with `user`.
  std::string user;
  std::string password;
  TestProxyFault fault = TestProxyFault::kNone;
  // Sent in the same write as the final reply, as if the target's first
  // bytes had come with it.
  std::string after_reply;
};

// What one accepted connection went through.
struct TestProxySession {
  // The handshake requests, each exactly as read, in order.
  std::vector<std::string> requests;
  // Replies sent, in order (`after_reply` not included).
  std::vector<std::string> replies;
  // The handshake is over (relaying, refused or broken).
  bool finished = false;
  // The proxy granted the request and reached its target.
  bool granted = false;
  // SOCKS5 BIND: where the proxy listens for the incoming connection.
  // SOCKS5 UDP ASSOCIATE: the relay's datagram endpoint.
  net::IPEndPoint bound;
};

class TestProxyServer : public LoopbackServer {
 public:
  explicit TestProxyServer(TestProxyConfig config);
  ~TestProxyServer() override;

  // Waits (up to kWaitMs) until connection `index` has finished its
  // handshake and returns what it went through; a default session (not
  // finished) when it never did.
  TestProxySession WaitForSession(size_t index);
  // Waits until connection `index` has an endpoint in `bound` (BIND after
  // its first reply, UDP ASSOCIATE after its reply) and returns it.
  net::IPEndPoint WaitForBound(size_t index);

 protected:
  void Serve(ScopedFd connection, size_t index) override;

 private:
  class Handshake;

  void Update(size_t index, const TestProxySession& session);

  const TestProxyConfig config_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<size_t, TestProxySession> sessions_;
};

}  // namespace proxy_test
}  // namespace aio

#endif  // CORE_AIO_DRIVE_PROXY_TESTS_SUPPORT_TEST_PROXY_SERVER_H_
