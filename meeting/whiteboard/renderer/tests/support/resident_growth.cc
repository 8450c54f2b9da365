/*
 * Parses the memory lines of /proc/self/status, taking the current size before the work and the
 * peak after it.
 */
#include "meeting/whiteboard/renderer/tests/support/resident_growth.h"

#include <cstring>
#include <fstream>
#include <string>

namespace wb {
namespace testing {

namespace {

int64_t StatusBytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The figures are in kB, so 2048 becomes 2097152 bytes.
    if (line.rfind(field, 0) == 0)
      return std::stoll(line.substr(std::strlen(field))) * 1024;
  }
  return 0;
}

}  // namespace

int64_t ResidentGrowth(const std::function<void()>& work) {
  const int64_t before = StatusBytes("VmRSS:");
  {
    // The block closes the stream, so the reset is written before the work starts.
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
  }
  work();
  return ResidentPeak() - before;
}

int64_t ResidentPeak() {
  return StatusBytes("VmHWM:");
}

}  // namespace testing
}  // namespace wb
