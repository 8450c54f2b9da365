// For fuzz targets that talk over real sockets to peers that may name any
// address: the process moves into a network namespace of its own, where
// only loopback exists (and is up), so no address a peer names reaches
// another machine and no name lookup waits for one.
#ifndef NET_TESTS_SUPPORT_OWN_NETWORK_H_
#define NET_TESTS_SUPPORT_OWN_NETWORK_H_

namespace net {
namespace test {

// Before any thread starts: the threads made later share the namespace.
// As root, or through a user namespace of its own where the machine allows
// one; false when neither could be made.
bool EnterOwnNetwork();

// EnterOwnNetwork, or the process ends with the reason on standard error.
void EnterOwnNetworkOrExit();

}  // namespace test
}  // namespace net

#endif  // NET_TESTS_SUPPORT_OWN_NETWORK_H_
