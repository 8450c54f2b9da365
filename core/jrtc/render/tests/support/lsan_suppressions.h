// Test programs that draw text call this once so that the linker keeps the
// folder's leak suppressions (fontconfig's caches, Qt's offscreen screens).
#ifndef CORE_JRTC_RENDER_TESTS_SUPPORT_LSAN_SUPPRESSIONS_H_
#define CORE_JRTC_RENDER_TESTS_SUPPORT_LSAN_SUPPRESSIONS_H_

namespace jrtc {
namespace testing {
void KeepLeakSuppressions();
}  // namespace testing
}  // namespace jrtc

#endif  // CORE_JRTC_RENDER_TESTS_SUPPORT_LSAN_SUPPRESSIONS_H_
