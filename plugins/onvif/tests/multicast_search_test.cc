// The search's default target, the WS-Discovery group, in a private network
// where test cameras listen on loopback.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "plugins/onvif/onvif_client.h"
#include "plugins/onvif/tests/support/loopback_multicast.h"
#include "plugins/onvif/tests/support/test_cameras.h"

namespace onvif {
namespace {

TEST(MulticastSearchTest, TheGroupFindsEveryCameraListening) {
  if (!test::InLoopbackMulticastNetwork())
    return;
  std::vector<std::unique_ptr<test::OnvifTestCamera>> cameras;
  for (int i = 0; i < 2; ++i) {
    cameras.push_back(
        std::make_unique<test::OnvifTestCamera>(test::CameraWithProfiles(1)));
    std::string error;
    ASSERT_TRUE(cameras.back()->Start("239.255.255.250", 3702, &error))
        << error;
  }
  OnvifClient client(SystemTransport());
  std::vector<vv::OnvifSearchEntry> entries(vv::kOnvifMaxSearchEntries);
  int32_t count = vv::kOnvifMaxSearchEntries;
  ASSERT_EQ(
      client.SearchDevices("239.255.255.250:3702", entries.data(), &count), 0);
  // Both answered within the listening time, each with its own service.
  ASSERT_EQ(count, 2);
  std::vector<int> ports = {entries[0].port, entries[1].port};
  std::sort(ports.begin(), ports.end());
  std::vector<int> expected = {cameras[0]->http_port(),
                               cameras[1]->http_port()};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(ports, expected);
  EXPECT_STREQ(entries[0].host, "127.0.0.1");
  for (const auto& camera : cameras)
    EXPECT_EQ(camera->RequestsOf("Probe").size(), 1u);
}

}  // namespace
}  // namespace onvif
