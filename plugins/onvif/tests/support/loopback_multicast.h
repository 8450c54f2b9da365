// The private network of the multicast tests: a namespace of their own
// (made without root through a user namespace) whose loopback interface is
// up and carries the 239.0.0.0/8 groups, so the search's default target
// reaches test cameras on loopback and never a real network.
#ifndef PLUGINS_ONVIF_TESTS_SUPPORT_LOOPBACK_MULTICAST_H_
#define PLUGINS_ONVIF_TESTS_SUPPORT_LOOPBACK_MULTICAST_H_

namespace onvif::test {

// As net::test::InPrivateNetwork: true inside, where the test runs.
bool InLoopbackMulticastNetwork();

}  // namespace onvif::test

#endif  // PLUGINS_ONVIF_TESTS_SUPPORT_LOOPBACK_MULTICAST_H_
