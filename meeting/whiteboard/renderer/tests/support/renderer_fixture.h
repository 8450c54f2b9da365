// A test's UI loop with the renderers started over a TestRenderEngine (or
// none), torn down at the end.
#ifndef MEETING_WHITEBOARD_RENDERER_TESTS_SUPPORT_RENDERER_FIXTURE_H_
#define MEETING_WHITEBOARD_RENDERER_TESTS_SUPPORT_RENDERER_FIXTURE_H_

#include <functional>
#include <memory>

#include "base/message_loop.h"
#include "gtest/gtest.h"
#include "meeting/whiteboard/renderer/tests/support/test_render_engine.h"

namespace wb {
namespace testing {

class RendererFixture : public ::testing::Test {
 protected:
  // `inner`: whether the renderers get a TestRenderEngine.
  explicit RendererFixture(bool inner = false);
  ~RendererFixture() override;

  // Runs the loop until `done` holds (checked after every task).
  void RunUntil(const std::function<bool()>& done);
  // Runs until the cache thread and the loop have nothing left to do.
  void Settle();

  base::MessageLoop loop_;
  TestRenderEngine::Counts counts_;
  TestRenderEngine* engine_ = nullptr;
};

}  // namespace testing
}  // namespace wb

#endif  // MEETING_WHITEBOARD_RENDERER_TESTS_SUPPORT_RENDERER_FIXTURE_H_
