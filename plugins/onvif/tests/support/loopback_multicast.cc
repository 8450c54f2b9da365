/*
 * Sets up loopback for multicast with an explicit route, since a new network namespace starts with
 * its loopback down and no routes.
 */
#include "plugins/onvif/tests/support/loopback_multicast.h"

#include "net/tests/support/private_network.h"

namespace onvif::test {

bool InLoopbackMulticastNetwork() {
  net::test::PrivateNetwork network;
  network.unshare_options = "--map-root-user";
  network.setup =
      "ip link set lo up && ip link set lo multicast on && "
      "ip route add 239.0.0.0/8 dev lo";
  return net::test::InPrivateNetwork(network);
}

}  // namespace onvif::test
