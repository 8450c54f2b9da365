/*
 * Holds the direction flag in a process-wide atomic; relaxed ordering synchronizes no other data.
 */
#include "core/jviews/rtl.h"

#include <atomic>

namespace views {
namespace {

std::atomic<bool> g_rtl{false};

}  // namespace

bool IsRTL() {
  return g_rtl.load(std::memory_order_relaxed);
}

void SetRTL(bool rtl) {
  g_rtl.store(rtl, std::memory_order_relaxed);
}

}  // namespace views
