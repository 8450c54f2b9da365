#include "net/tests/support/private_network.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace net {
namespace test {

namespace {

constexpr char kInsideVariable[] = "BRV_PRIVATE_NETWORK";
constexpr char kRequiredVariable[] = "BRV_REQUIRE_PRIVATE_NETWORK";

std::string OwnProgram() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
  return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

// Why the namespace cannot be made here, or "" when it can.
std::string WhyNot(const PrivateNetwork& network, const std::string& unshare) {
  if (network.needs_root && geteuid() != 0)
    return "not running as root";
  const std::string probe = unshare + " sh -c '" + network.setup + "' 2>&1";
  FILE* output = popen(probe.c_str(), "r");
  if (!output)
    return "the namespace could not be set up";
  std::string why;
  char line[256];
  while (fgets(line, sizeof(line), output) && why.size() < 1024)
    why += line;
  const int status = pclose(output);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
    return std::string();
  return why.empty() ? "the namespace could not be set up" : why;
}

}  // namespace

bool InPrivateNetwork(const PrivateNetwork& network) {
  if (std::getenv(kInsideVariable))
    return true;
  const ::testing::TestInfo* info =
      ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter =
      std::string(info->test_suite_name()) + "." + info->name();
  const std::string unshare = "unshare --net " + network.unshare_options;
  // A machine without network namespaces (some containers) cannot host
  // these tests. The test then says so: skipped, where CTest's summary
  // shows it, or failed where such a namespace is required (the CI
  // machine, which can make one).
  const std::string why = WhyNot(network, unshare);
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
  const std::string command = unshare + " sh -c '" + network.setup + " && " +
                              kInsideVariable + "=1 exec \"" + OwnProgram() +
                              "\" --gtest_filter=" + filter + "'";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the test failed in its private network";
  return false;
}

}  // namespace test
}  // namespace net
