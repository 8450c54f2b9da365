#include "meeting/conference/client/externaldevice/tests/support/private_network.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace conf {
namespace test {

namespace {

constexpr char kInsideVariable[] = "BRV_PRIVATE_NETWORK";

std::string OwnProgram() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
  return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

}  // namespace

bool InPrivateNetwork() {
  if (std::getenv(kInsideVariable))
    return true;
  const ::testing::TestInfo* info =
      ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter =
      std::string(info->test_suite_name()) + "." + info->name();
  const std::string setup =
      "ip link set lo up && ip link set lo multicast on && "
      "ip route add 224.0.0.0/4 dev lo && "
      "ip tuntap add brvtap0 mode tap && "
      "ip link set brvtap0 multicast on up && "
      "ip -6 addr add fd00::1/64 dev brvtap0 nodad";
  // A machine without network namespaces or tap devices (some containers)
  // cannot host these tests.
  const std::string probe =
      "unshare --net sh -c '" + setup + "' >/dev/null 2>&1";
  if (geteuid() != 0 || std::system(probe.c_str()) != 0) {
    [] { GTEST_SKIP() << "no private network namespace on this machine"; }();
    return false;
  }
  const std::string command = "unshare --net sh -c '" + setup + " && " +
                              kInsideVariable + "=1 exec \"" + OwnProgram() +
                              "\" --gtest_filter=" + filter + "'";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the test failed in its private network";
  return false;
}

}  // namespace test
}  // namespace conf
