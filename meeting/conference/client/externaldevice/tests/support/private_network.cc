#include "meeting/conference/client/externaldevice/tests/support/private_network.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace conf {
namespace test {

namespace {

constexpr char kInsideVariable[] = "BRV_PRIVATE_NETWORK";
constexpr char kRequiredVariable[] = "BRV_REQUIRE_PRIVATE_NETWORK";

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
  // cannot host these tests. The test then says so: skipped, where CTest's
  // summary shows it, or failed where such a namespace is required (the
  // CI machine, which runs as root and can make one).
  std::string why;
  if (geteuid() != 0) {
    why = "not running as root";
  } else {
    const std::string probe = "unshare --net sh -c '" + setup + "' 2>&1";
    if (FILE* output = popen(probe.c_str(), "r")) {
      char line[256];
      while (fgets(line, sizeof(line), output) && why.size() < 1024)
        why += line;
      const int status = pclose(output);
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        why.clear();
      else if (why.empty())
        why = "the namespace could not be set up";
    } else {
      why = "the namespace could not be set up";
    }
  }
  if (!why.empty()) {
    const char* required = std::getenv(kRequiredVariable);
    if (required && std::string(required) == "1") {
      ADD_FAILURE() << "this test needs a private network namespace, which "
                       "this machine cannot make: "
                    << why;
    } else {
      [&why] {
        GTEST_SKIP() << "no private network namespace on this machine: " << why;
      }();
    }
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
