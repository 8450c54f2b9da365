// Tests that use multicast run in a network namespace of their own, so the
// machine's interfaces are never touched: the test re-executes its own
// program for itself under `unshare --net` with the namespace set up by the
// caller's commands (the loopback interface up and routing the groups, say).
#ifndef NET_TESTS_SUPPORT_PRIVATE_NETWORK_H_
#define NET_TESTS_SUPPORT_PRIVATE_NETWORK_H_

#include <string>

namespace net {
namespace test {

struct PrivateNetwork {
  // Options of unshare(1) besides --net: "--map-root-user" lets a user
  // without root make the namespace.
  std::string unshare_options;
  // Shell commands run in the new namespace before the test.
  std::string setup;
  // The setup needs the machine's root (tap devices do).
  bool needs_root = false;
};

// True inside the private network: the caller runs the test's body. False
// in the outer process, which ran the current test in the namespace and
// recorded its outcome (a failure of the inner run fails the test). On a
// machine that cannot make the namespace the test is skipped with the
// reason, or fails when BRV_REQUIRE_PRIVATE_NETWORK is 1 (as CI sets it).
// Suites that use this should run a CTest entry per case, so that a skipped
// case shows as skipped in CTest's summary.
bool InPrivateNetwork(const PrivateNetwork& network);

}  // namespace test
}  // namespace net

#endif  // NET_TESTS_SUPPORT_PRIVATE_NETWORK_H_
