#include "meeting/conference/client/externaldevice/tests/support/private_network.h"

#include "net/tests/support/private_network.h"

namespace conf {
namespace test {

bool InPrivateNetwork() {
  net::test::PrivateNetwork network;
  network.setup =
      "ip link set lo up && ip link set lo multicast on && "
      "ip route add 224.0.0.0/4 dev lo && "
      "ip tuntap add brvtap0 mode tap && "
      "ip link set brvtap0 multicast on up && "
      "ip -6 addr add fd00::1/64 dev brvtap0 nodad";
  // Tap devices need the machine's root.
  network.needs_root = true;
  return net::test::InPrivateNetwork(network);
}

}  // namespace test
}  // namespace conf
