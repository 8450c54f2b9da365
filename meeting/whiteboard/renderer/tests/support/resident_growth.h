// How much the process's resident memory grows while a piece of work runs,
// read from /proc: the peak is reset first (clear_refs), so what the work
// holds at its worst shows, whatever the process held before.
#ifndef MEETING_WHITEBOARD_RENDERER_TESTS_SUPPORT_RESIDENT_GROWTH_H_
#define MEETING_WHITEBOARD_RENDERER_TESTS_SUPPORT_RESIDENT_GROWTH_H_

#include <cstdint>
#include <functional>

namespace wb {
namespace testing {

// The resident peak during `work` above the resident size before it, in
// bytes.
int64_t ResidentGrowth(const std::function<void()>& work);

// The process's resident peak since the last reset (ResidentGrowth's), in
// bytes.
int64_t ResidentPeak();

}  // namespace testing
}  // namespace wb

#endif  // MEETING_WHITEBOARD_RENDERER_TESTS_SUPPORT_RESIDENT_GROWTH_H_
