#include "core/aio/asyncsocket/socket_address_helpers.h"

#include <errno.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "gtest/gtest.h"
#include "net/net_errors.h"
#include "net/sockaddr_storage.h"

namespace aio {
namespace {

struct BindRecorder {
  std::vector<uint16_t> ports;
  std::vector<int> errors;  // errno per call; past the end: success

  BindCall Call() {
    return [this](SocketHandle, const struct sockaddr* address, socklen_t) {
      ports.push_back(
          ntohs(reinterpret_cast<const sockaddr_in*>(address)->sin_port));
      const size_t index = ports.size() - 1;
      if (index < errors.size() && errors[index] != 0) {
        errno = errors[index];
        return -1;
      }
      return 0;
    };
  }
};

const net::IPAddress kAny = net::IPAddress::IPv4AllZeros();

TEST(BindSocketToAddressTest, PlainPortBindsOnce) {
  BindRecorder recorder;
  EXPECT_EQ(net::OK, BindSocketToAddress(-1, net::IPEndPoint(kAny, 4321),
                                         recorder.Call()));
  ASSERT_EQ(1u, recorder.ports.size());
  EXPECT_EQ(4321, recorder.ports[0]);

  BindRecorder in_use;
  in_use.errors = {EADDRINUSE};
  EXPECT_EQ(
      net::ERR_ADDRESS_IN_USE,
      BindSocketToAddress(-1, net::IPEndPoint(kAny, 4321), in_use.Call()));
}

struct RandomCase {
  const char* name;
  std::vector<int> errors;
  int expected;
  size_t calls;
  bool ends_on_zero;
};

TEST(BindSocketToAddressTest, RandomPortSearch) {
  const std::vector<int> all_in_use(10, EADDRINUSE);
  std::vector<int> refused_then_in_use(10, EACCES);
  refused_then_in_use[3] = EADDRNOTAVAIL;
  const RandomCase cases[] = {
      {"first try binds", {}, net::OK, 1, false},
      {"third try binds", {EADDRINUSE, EACCES}, net::OK, 3, false},
      {"every try in use", all_in_use, net::OK, 11, true},
      {"every try refused", refused_then_in_use, net::OK, 11, true},
      {"other error ends the search",
       {EADDRINUSE, ENOBUFS},
       net::ERR_NO_BUFFER_SPACE,
       2,
       false},
  };
  for (const RandomCase& c : cases) {
    SCOPED_TRACE(c.name);
    BindRecorder recorder;
    recorder.errors = c.errors;
    EXPECT_EQ(c.expected,
              BindSocketToAddress(-1, net::IPEndPoint(kAny, kRandomPort),
                                  recorder.Call()));
    ASSERT_EQ(c.calls, recorder.ports.size());
    const size_t random_tries =
        c.ends_on_zero ? recorder.ports.size() - 1 : recorder.ports.size();
    for (size_t i = 0; i < random_tries; ++i) {
      EXPECT_GE(recorder.ports[i], kRandomPortFirst);
      EXPECT_LE(recorder.ports[i], kRandomPortLast);
    }
    if (c.ends_on_zero) {
      EXPECT_EQ(0, recorder.ports.back());
    }
  }
}

TEST(BindSocketToAddressTest, RealRandomBindLandsInRange) {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(net::OK, BindSocketToAddress(
                         fd, net::IPEndPoint(net::IPAddress::IPv4Localhost(),
                                             kRandomPort)));
  net::SockaddrStorage storage;
  ASSERT_EQ(0, getsockname(fd, storage.addr, &storage.addr_len));
  net::IPEndPoint bound;
  ASSERT_TRUE(bound.FromSockAddr(storage.addr, storage.addr_len));
  // Ten busy ports in a row would be needed to land elsewhere.
  EXPECT_GE(bound.port(), kRandomPortFirst);
  EXPECT_LE(bound.port(), kRandomPortLast);
  close(fd);
}

TEST(BindSocketToAddressTest, EmptyEndpointIsInvalid) {
  BindRecorder recorder;
  EXPECT_EQ(net::ERR_ADDRESS_INVALID,
            BindSocketToAddress(-1, net::IPEndPoint(), recorder.Call()));
  EXPECT_TRUE(recorder.ports.empty());
}

TEST(DatagramOptionsTest, DefaultsTouchNothingAndIPv6OptionsApply) {
  const int fd = socket(AF_INET6, SOCK_DGRAM, 0);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(net::OK,
            SetDatagramOptions(fd, AF_INET6, kDatagramMulticastLoop, 0, 1));
  int value = 0;
  socklen_t length = sizeof(value);
  ASSERT_EQ(0,
            getsockopt(fd, IPPROTO_IPV6, IPV6_MULTICAST_LOOP, &value, &length));
  EXPECT_EQ(1, value);
  EXPECT_EQ(net::OK, SetDatagramOptions(fd, AF_INET6, 0, 1, 32));
  ASSERT_EQ(0,
            getsockopt(fd, IPPROTO_IPV6, IPV6_MULTICAST_LOOP, &value, &length));
  EXPECT_EQ(0, value);
  ASSERT_EQ(0,
            getsockopt(fd, IPPROTO_IPV6, IPV6_MULTICAST_HOPS, &value, &length));
  EXPECT_EQ(32, value);
  ASSERT_EQ(0,
            getsockopt(fd, IPPROTO_IPV6, IPV6_MULTICAST_IF, &value, &length));
  EXPECT_EQ(1, value);  // interface index 1 (loopback)
  EXPECT_EQ(net::ERR_ADDRESS_INVALID,
            SetDatagramOptions(fd, AF_UNIX, kDatagramMulticastLoop, 3, 1));
  close(fd);
}

TEST(DatagramOptionsTest, FailingOptionStopsWithItsError) {
  EXPECT_EQ(net::ERR_INVALID_HANDLE,
            SetDatagramOptions(-1, AF_INET, kDatagramReuseAddress, 0, 1));
}

struct GroupCase {
  const char* name;
  int family;
  net::IPAddress group;
};

TEST(MulticastGroupTest, WrongSizesAndFamiliesAreInvalid) {
  const GroupCase cases[] = {
      {"v6 group on v4", AF_INET, net::IPAddress::IPv6Localhost()},
      {"v4 group on v6", AF_INET6, net::IPAddress(239, 1, 1, 1)},
      {"empty group", AF_INET, net::IPAddress()},
      {"unknown family", AF_UNIX, net::IPAddress(239, 1, 1, 1)},
  };
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(net::ERR_ADDRESS_INVALID,
              JoinMulticastGroup(-1, c.group, c.family, 0));
    EXPECT_EQ(net::ERR_ADDRESS_INVALID,
              LeaveMulticastGroup(-1, c.group, c.family, 0));
  }
}

TEST(MulticastGroupTest, LeavingAGroupNeverJoinedFails) {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(fd, 0);
  EXPECT_NE(net::OK,
            LeaveMulticastGroup(fd, net::IPAddress(239, 9, 9, 9), AF_INET, 0));
  close(fd);
}

}  // namespace
}  // namespace aio
