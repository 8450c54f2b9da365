// Plain loopback sockets for the drive tests: listeners, connected stream
// pairs and bound datagram sockets, all closed by the test itself.
#ifndef CORE_AIO_DRIVE_NATIVE_TESTS_SUPPORT_LOOPBACK_SOCKETS_H_
#define CORE_AIO_DRIVE_NATIVE_TESTS_SUPPORT_LOOPBACK_SOCKETS_H_

#include <netinet/in.h>

#include <cstdint>
#include <string>

namespace aio {
namespace testing {

// A listening TCP socket on 127.0.0.1 (blocking unless `non_blocking`);
// its port in *port.
int MakeListener(uint16_t* port, bool non_blocking = false);
// A blocking TCP socket connected to 127.0.0.1:port.
int ConnectTo(uint16_t port);
// A UDP socket bound to 127.0.0.1 on a free port (blocking, with a receive
// time-out of a few seconds so a lost datagram fails the test).
int MakeUdp(uint16_t* port);
// A port on 127.0.0.1 nobody listens on.
uint16_t UnusedPort();
sockaddr_in Loopback(uint16_t port);
// Reads exactly `n` bytes (blocking); shorter when the stream ends.
std::string ReadExactly(int fd, size_t n);
// `n` bytes of a recognisable pattern starting at `seed`.
std::string Pattern(size_t n, uint32_t seed);
void SetNonBlocking(int fd);

}  // namespace testing
}  // namespace aio

#endif  // CORE_AIO_DRIVE_NATIVE_TESTS_SUPPORT_LOOPBACK_SOCKETS_H_
