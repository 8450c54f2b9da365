// Tests that use multicast run in a network namespace of their own, so the
// machine's interfaces are never touched: the test re-executes its own
// program for itself under `unshare --net` with the loopback interface up
// and routing the IPv4 groups, and a tap interface holding fd00::1 for the
// IPv6 groups (the kernel does not loop IPv6 multicast back on lo).
#ifndef MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_TESTS_SUPPORT_PRIVATE_NETWORK_H_
#define MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_TESTS_SUPPORT_PRIVATE_NETWORK_H_

namespace conf {
namespace test {

// True inside the private network: the caller runs the test's body. False
// in the outer process, which ran the current test in the namespace and
// recorded its outcome (a failure of the inner run fails the test). On a
// machine that cannot make a namespace the test is skipped with the reason,
// or fails when BRV_REQUIRE_PRIVATE_NETWORK is 1 (as CI sets it). The
// suites that use this run a CTest entry per case, so that a skipped case
// shows as skipped in CTest's summary.
bool InPrivateNetwork();

}  // namespace test
}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_TESTS_SUPPORT_PRIVATE_NETWORK_H_
