#include "meeting/whiteboard/renderer/tests/support/renderer_fixture.h"

#include "base/run_loop.h"
#include "core/jbase/waitable_task_runner_event.h"
#include "meeting/whiteboard/renderer/wb_cache_provider.h"
#include "meeting/whiteboard/renderer/wb_renderer_startup.h"

namespace wb {
namespace testing {

RendererFixture::RendererFixture(bool inner) {
  std::unique_ptr<TestRenderEngine> engine;
  if (inner) {
    engine = std::make_unique<TestRenderEngine>(&counts_);
    engine_ = engine.get();
  }
  InitWhiteboardRenderer(std::move(engine));
}

RendererFixture::~RendererFixture() {
  UninitWhiteboardRenderer();
}

void RendererFixture::RunUntil(const std::function<bool()>& done) {
  // A bound, so that a fault shows as a failure rather than a hang.
  for (int round = 0; !done(); ++round) {
    if (round == 100000) {
      ADD_FAILURE() << "the awaited state never came";
      return;
    }
    // Whatever the cache thread has posted is on the loop once it has
    // reached a task posted now.
    if (WBCacheProvider* provider = WBCacheProvider::GetInstance()) {
      base::WaitableTaskRunnerEvent(provider->thread_task_runner().get())
          .Wait();
    }
    base::RunLoop().RunUntilIdle();
  }
}

void RendererFixture::Settle() {
  RunUntil([] {
    WBCacheProvider* provider = WBCacheProvider::GetInstance();
    return !provider || !provider->busy();
  });
}

}  // namespace testing
}  // namespace wb
