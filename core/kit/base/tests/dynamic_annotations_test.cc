#include "base/dynamic_annotations.h"

#include <atomic>
#include <thread>

#include "gtest/gtest.h"

#if defined(BRV_DYNAMIC_ANNOTATIONS_ENABLED)
// The runtime's own switches: between them the calling thread's
// synchronisation orders nothing in ThreadSanitizer's eyes.
extern "C" void AnnotateIgnoreSyncBegin(const char* file, int line);
extern "C" void AnnotateIgnoreSyncEnd(const char* file, int line);
#endif

namespace base {
namespace {

// A flag whose ordering ThreadSanitizer does not see: release and acquire
// still order the threads for real, so the test is sound in every build,
// but the runtime is told to ignore them, as it cannot see into a library
// that is not built with it.
class AnnotationsHiddenFlag {
 public:
  void Set() {
    IgnoreBegin();
    set_.store(true, std::memory_order_release);
    IgnoreEnd();
  }
  void Wait() {
    IgnoreBegin();
    while (!set_.load(std::memory_order_acquire))
      std::this_thread::yield();
    IgnoreEnd();
  }

 private:
  static void IgnoreBegin() {
#if defined(BRV_DYNAMIC_ANNOTATIONS_ENABLED)
    AnnotateIgnoreSyncBegin(__FILE__, __LINE__);
#endif
  }
  static void IgnoreEnd() {
#if defined(BRV_DYNAMIC_ANNOTATIONS_ENABLED)
    AnnotateIgnoreSyncEnd(__FILE__, __LINE__);
#endif
  }
  std::atomic<bool> set_{false};
};

// Under ThreadSanitizer the plain writes and reads below race unless the
// marks order them: a mark that did nothing would fail the run with a
// report. Both directions: the reader then writes what the writer reads.
TEST(DynamicAnnotationsTest, MarksOrderWhatAHiddenEventOrders) {
  int key = 0;
  int value = 0;
  AnnotationsHiddenFlag written, answered;
  std::thread writer([&] {
    value = 42;
    ANNOTATE_HAPPENS_BEFORE(&key);
    written.Set();
    answered.Wait();
    ANNOTATE_HAPPENS_AFTER(&key);
    EXPECT_EQ(43, value);
  });
  written.Wait();
  ANNOTATE_HAPPENS_AFTER(&key);
  EXPECT_EQ(42, value);
  value = 43;
  ANNOTATE_HAPPENS_BEFORE(&key);
  answered.Set();
  writer.join();
}

// The key is never read or written, and without ThreadSanitizer the
// argument is not even evaluated.
TEST(DynamicAnnotationsTest, KeyIsOnlyAnAddress) {
  int evaluated = 0;
  auto next_key = [&] {
    ++evaluated;
    return &evaluated;
  };
  ANNOTATE_HAPPENS_BEFORE(next_key());
  ANNOTATE_HAPPENS_AFTER(next_key());
#if defined(BRV_DYNAMIC_ANNOTATIONS_ENABLED)
  EXPECT_EQ(2, evaluated);
#else
  EXPECT_EQ(0, evaluated);
#endif
}

}  // namespace
}  // namespace base
