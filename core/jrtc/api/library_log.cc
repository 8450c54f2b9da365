#include "core/jrtc/api/library_log.h"

#include <atomic>

namespace jrtc {

namespace {
std::atomic<int> g_library_min_log_level{logging::LOG_INFO};
}

int LibraryMinLogLevel() {
  return g_library_min_log_level.load(std::memory_order_relaxed);
}

void SetLibraryMinLogLevel(int level) {
  g_library_min_log_level.store(level, std::memory_order_relaxed);
}

}  // namespace jrtc
