// A case that needs a private network on a machine that cannot make one:
// it is skipped, and says why, or fails where the namespace is required.
// The case runs in a child of this program whose `unshare` always fails.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include "base/file_util.h"
#include "base/scoped_temp_dir.h"

namespace conf {
namespace {

std::string OwnProgram() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
  return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

struct ChildRun {
  int exit_code = -1;
  std::string output;
};

ChildRun RunCaseWithoutNamespaces(const base::FilePath& fake_bin,
                                  bool required) {
  const char* path = std::getenv("PATH");
  std::string command =
      "env -u BRV_PRIVATE_NETWORK -u BRV_REQUIRE_PRIVATE_NETWORK PATH='" +
      fake_bin.value() + ":" + (path ? path : "/usr/bin:/bin") + "' ";
  if (required)
    command += "BRV_REQUIRE_PRIVATE_NETWORK=1 ";
  command += "'" + OwnProgram() +
             "' --gtest_filter=ExternalDeviceDiscoveryTest."
             "NoSocketsWithoutAUsablePort 2>&1";
  ChildRun run;
  FILE* output = popen(command.c_str(), "r");
  if (!output)
    return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof(buffer), output)) > 0)
    run.output.append(buffer, n);
  const int status = pclose(output);
  if (WIFEXITED(status))
    run.exit_code = WEXITSTATUS(status);
  return run;
}

TEST(PrivateNetworkTest, WithoutNamespacesACaseIsSkippedVisiblyOrFails) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const base::FilePath unshare = dir.GetPath().AppendASCII("unshare");
  ASSERT_TRUE(base::WriteFile(unshare,
                              "#!/bin/sh\n"
                              "echo 'unshare: Operation not permitted' >&2\n"
                              "exit 1\n"));
  ASSERT_EQ(chmod(unshare.value().c_str(), 0700), 0);

  const ChildRun skipped = RunCaseWithoutNamespaces(dir.GetPath(), false);
  EXPECT_EQ(skipped.exit_code, 0) << skipped.output;
  // What CTest's entry for the case matches to count it skipped.
  EXPECT_NE(skipped.output.find("[  SKIPPED ]"), std::string::npos)
      << skipped.output;
  const char* reason =
      geteuid() == 0 ? "Operation not permitted" : "not running as root";
  EXPECT_NE(skipped.output.find(reason), std::string::npos) << skipped.output;

  const ChildRun required = RunCaseWithoutNamespaces(dir.GetPath(), true);
  EXPECT_NE(required.exit_code, 0) << required.output;
  EXPECT_NE(required.output.find("[  FAILED  ]"), std::string::npos)
      << required.output;
  EXPECT_EQ(required.output.find("[  SKIPPED ]"), std::string::npos)
      << required.output;
}

}  // namespace
}  // namespace conf
