// Arbitrary bytes as one slide's page data of a three-slide presentation:
// the slide is drawn as a still page into 64 x 64, then every step of it is
// played to its end on a test clock, the play manager's ticks stood in for
// on this thread. No input may crash, allocate without bound, leave an
// effect running once every step was requested and finished, or deliver a
// frame outside the canvas.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "base/message_loop.h"
#include "base/simple_test_tick_clock.h"
#include "core/jbase/image_buffer.h"
#include "meeting/whiteboard/renderer/tests/support/slide_records.h"
#include "meeting/whiteboard/renderer/wb_ppt_renderer.h"

namespace {

constexpr int kSide = 64;
constexpr int kSteps = 6;
// Far above the most steps an effect on the largest drawable target takes.
constexpr int kMostTicks = 200000;

void Drain(wb::WBPptRenderer& renderer, base::SimpleTestTickClock& clock) {
  const gfx::Rect canvas(kSide, kSide);
  for (int tick = 0; renderer.IsAnimating(); ++tick) {
    wb::SlideAnimator* animator = renderer.animator();
    if (tick == kMostTicks) {
      fprintf(stderr, "effect %d still runs with %d steps left\n",
              animator->code, animator->remaining);
      __builtin_trap();
    }
    clock.Advance(animator->interval);
    std::unique_ptr<wb::AnimFrame> frame;
    bool done = false;
    renderer.NextFrame(&frame, animator->id, &done);
    if (frame && !canvas.Contains(frame->rect))
      __builtin_trap();
    renderer.ApplyFrame(animator->id, done, std::move(frame));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static base::MessageLoop* loop = new base::MessageLoop;
  (void)loop;
  base::SimpleTestTickClock clock;
  wb::WBPptRenderer renderer;
  renderer.SetTickClockForTesting(&clock);
  renderer.Initialize(3, 640, 480, nullptr);
  for (int page = 0; page < 3; ++page)
    renderer.SetPageInfo(page, 640, 480, page == 1 ? kSteps : 1, 4, 0, 0, 0);
  const std::vector<uint8_t> bytes(data, data + size);
  if (!renderer.SetPageData(1, wb::testing::Block(bytes)))
    __builtin_trap();

  std::vector<uint32_t> pixels(kSide * kSide, 0);
  base::ImageBuffer still(pixels.data(), kSide, kSide, kSide * 4);
  const gfx::Rect whole(kSide, kSide);
  renderer.SynchronousRender(1, &whole, &still);

  wb::testing::RecordingPlayClient client(kSide, kSide);
  renderer.StartPlay(&client, kSide, kSide);
  for (int step = 0; step < kSteps; ++step) {
    renderer.PlayStep(1, step, 1);
    Drain(renderer, clock);
  }
  renderer.PlayStep(1, 0, 1);
  Drain(renderer, clock);
  for (const gfx::Rect& paint : client.paints) {
    if (!whole.Contains(paint))
      __builtin_trap();
  }
  renderer.StopPlay();
  return 0;
}
