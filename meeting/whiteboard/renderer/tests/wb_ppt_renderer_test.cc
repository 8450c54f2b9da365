/*
 * Exercises WBPptRenderer end to end: still pages, the page cache, stepping through a play, timed
 * effects, and damaged or extreme input. Tests feed it slides built in memory, then compare single
 * pixels or pixel counts in a Canvas or in the RecordingPlayClient that receives the play's
 * paints. Time in effects comes from the fixture's simulated clock, so frames advance when a test
 * moves that clock and then lets the play thread and the UI loop catch up. In the play tests
 * StartPlay comes first, PlayStep(page, 0, ...) enters a slide, and higher steps bring in its
 * shapes one by one.
 */
#include "meeting/whiteboard/renderer/wb_ppt_renderer.h"

#include <chrono>
#include <functional>
#include <vector>

#include "base/bind.h"
#include "base/run_loop.h"
#include "base/simple_test_tick_clock.h"
#include "core/jbase/image_buffer.h"
#include "core/jbase/memory_stream.h"
#include "core/jbase/waitable_task_runner_event.h"
#include "gtest/gtest.h"
#include "meeting/whiteboard/common/wb_doc_attributes.h"
#include "meeting/whiteboard/renderer/tests/support/renderer_fixture.h"
#include "meeting/whiteboard/renderer/tests/support/slide_records.h"
#include "meeting/whiteboard/renderer/wb_renderer_factory.h"
#include "meeting/whiteboard/renderer/wb_slide_play_manager.h"

namespace wb {
namespace ppt_renderer_test {

using testing::Block;
using testing::RecordingPlayClient;
using testing::SlideData;
using testing::SolidShape;

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// Canvases are prefilled with this colour, which none of the slides use, so a pixel nobody touched
// can be told from one painted with the white background.
constexpr uint32_t kNotDrawn = 0xFF123456u;

// A pixel array and an ImageBuffer that views it. The buffer is built from pixels.data(), so
// pixels must stay declared before buffer, and must not be resized while the buffer is in use. A
// copied Canvas would carry a buffer made from the first one's memory, which is why helpers take
// it by reference.
struct Canvas {
  Canvas(int w, int h)
      : pixels(static_cast<size_t>(w) * h, kNotDrawn),
        buffer(pixels.data(), w, h, w * 4),
        width(w) {}
  uint32_t At(int x, int y) const {
    return pixels[static_cast<size_t>(y) * width + x];
  }
  std::vector<uint32_t> pixels;
  base::ImageBuffer buffer;
  int width;
};

// Holds the clock that the renderers read. Tests keep their renderers in local variables, which
// are gone before the fixture and its clock_ are destroyed; a renderer that outlived the test body
// would be left with a dangling clock pointer.
class PptRendererTest : public testing::RendererFixture {
 protected:
  // Slides of 800 x 600 points.
  std::unique_ptr<WBPptRenderer> Make(int slides) {
    auto renderer = std::make_unique<WBPptRenderer>();
    renderer->SetTickClockForTesting(&clock_);
    renderer->Initialize(slides, 800, 600, nullptr);
    return renderer;
  }

  // Step 0 of a slide shows the background alone, so a slide with n shapes needs n + 1 steps for
  // all of them to appear: TwoShapes() is usually fed with 3. The ASSERT inside ends only this
  // helper, not the calling test, which carries on after the failure is recorded.
  void Feed(WBPptRenderer* renderer,
            int page,
            const std::vector<WBPptShapeStorage>& shapes,
            int steps,
            int transition = 0) {
    renderer->SetPageInfo(page, 800, 600, steps, 4, 0, 0, 0);
    ASSERT_TRUE(renderer->SetPageData(
        page, Block(SlideData(shapes, 80, 60, kWhite, transition))));
  }

  // Runs the UI loop until `done`, waiting on the play thread between
  // rounds; a fault fails instead of hanging.
  void WaitFor(const std::function<bool()>& done) {
    // The limit uses real time, since clock_ moves only when a test advances it and would never
    // reach a deadline.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "the awaited state never came";
        return;
      }
      // The wait on the play thread comes before the UI loop is run, so that results posted back
      // by work already queued there are delivered in the same round. Without a manager there is
      // no play thread to wait for.
      if (WBSlidePlayManager* manager = WBSlidePlayManager::GetInstance()) {
        base::WaitableTaskRunnerEvent(manager->task_runner().get()).Wait();
      }
      base::RunLoop().RunUntilIdle();
    }
  }

  // Plays the running effect to its end, one interval a step; gives the
  // number of timed steps (the first ran when the effect started).
  int PlayOut(WBPptRenderer* renderer,
              RecordingPlayClient* client,
              const std::function<void()>& after_step = nullptr) {
    int steps = 0;
    // The cap of 10000 steps stops the loop if an effect never reports its end.
    while (renderer->IsAnimating() && steps < 10000) {
      // The paint count is taken before the clock moves; taken later, it could already include the
      // new frame and the wait below would miss it.
      const size_t before = client->paints.size();
      clock_.Advance(renderer->animator()->interval);
      ++steps;
      WaitFor([&] {
        // The end of the effect also counts as progress, so the wait does not depend on the last
        // step adding a paint.
        return client->paints.size() > before || !renderer->IsAnimating();
      });
      if (after_step)
        after_step();
    }
    return steps;
  }

  base::SimpleTestTickClock clock_;
};

// Slide 0: red (100, 100)-(300, 200) and blue (400, 300)-(600, 500).
std::vector<WBPptShapeStorage> TwoShapes(int effect = 257) {
  // At 400 x 300 pixels the slide is drawn at half size, so red covers (50, 50)-(150, 100) and
  // blue (200, 150)-(300, 250). Their centres, (100, 75) and (250, 200), are the pixels most tests
  // probe.
  return {SolidShape(100, 100, 300, 200, kRed, effect, 1),
          SolidShape(400, 300, 600, 500, kBlue, effect, 2)};
}

TEST_F(PptRendererTest, StillPagesDrawBackgroundAndEveryShapeAtItsBox) {
  std::unique_ptr<WBPptRenderer> renderer = Make(3);
  Feed(renderer.get(), 0, TwoShapes(), 3);
  auto check = [](const Canvas& c) {
    EXPECT_EQ(kRed, c.At(100, 75));
    EXPECT_EQ(kBlue, c.At(250, 200));
    EXPECT_EQ(kWhite, c.At(10, 10));
    // Five pixels left of red's edge at x = 50; the next probe is ten above blue's edge at y =
    // 150, and the last is the far corner of the canvas. Together they catch shapes that are
    // shifted or scaled wrongly.
    EXPECT_EQ(kWhite, c.At(45, 75));
    EXPECT_EQ(kWhite, c.At(250, 140));
    EXPECT_EQ(kWhite, c.At(399, 299));
  };
  Canvas direct(400, 300);
  const gfx::Rect whole(400, 300);
  renderer->SynchronousRender(0, &whole, &direct.buffer);
  check(direct);

  ASSERT_TRUE(renderer->SetCacheSize(400, 300));
  Canvas cached(400, 300);
  // Starts as true so that the false expected below must have been written by Render.
  bool drawn = true;
  renderer->Render(0, &whole, &cached.buffer, PageReadyCallback(), &drawn);
  EXPECT_FALSE(drawn);
  // With no prepared picture, Render still fills the area with white but reports that the page was
  // not drawn. Only after PreparePage has called back does the same Render give the shapes.
  EXPECT_EQ(kWhite, cached.At(100, 75));
  bool ready = false;
  renderer->PreparePage(
      0, 400, 300,
      base::BindRepeating([](bool* r, int) { *r = true; }, &ready));
  RunUntil([&] { return ready; });
  renderer->Render(0, &whole, &cached.buffer, PageReadyCallback(), &drawn);
  EXPECT_TRUE(drawn);
  check(cached);

  // Pages outside the slides are ignored.
  Canvas outside(40, 30);
  // With three slides the valid pages are 0 to 2, so 3 and -1 lie just outside on either side.
  const gfx::Rect small(40, 30);
  renderer->SynchronousRender(3, &small, &outside.buffer);
  renderer->SynchronousRender(-1, &small, &outside.buffer);
  EXPECT_EQ(kNotDrawn, outside.At(0, 0));
  EXPECT_FALSE(renderer->SetPageData(7, Block(SlideData({}, 8, 8, kWhite, 0))));
}

TEST_F(PptRendererTest, PlayRequestsFollowTheStepTable) {
  std::unique_ptr<WBPptRenderer> renderer = Make(3);
  Feed(renderer.get(), 0, {SolidShape(100, 100, 300, 200, kRed, 257, 1)}, 2);
  Feed(renderer.get(), 1, {}, 1);
  Feed(renderer.get(), 2, TwoShapes(), 3);
  // 2 + 1 + 3 steps over the three slides.
  ASSERT_EQ(6, renderer->step_total());
  RecordingPlayClient client(400, 300);
  renderer->StartPlay(&client, 400, 300);
  ASSERT_TRUE(renderer->IsPlaying());
  // Starting a play shows nothing yet; content exists once a step has been played.
  EXPECT_FALSE(renderer->HasPlayContent());
  struct Request {
    int page, step;
    // The position after a request is the steps of all earlier slides plus the step plus one. For
    // {1, 1} that is 2 + 1 + 1 = 4, which is past slide 1's only position, 3, and so falls on
    // slide 2. An ignored request keeps the slide and position of the row before it, so the order
    // of the rows matters.
    int slide, position;
  } const requests[] = {
      {1, 0, 1, 3},  // a jump
      {1, 1, 2, 4},  // forward: slide 1 has nothing to show, so slide 2
      {1, 0, 1, 3},  // back
      {0, 1, 0, 2},  // back again
      {0, 6, 0, 2},  // beyond the total: ignored
      {0, -1, 0, 2}, {3, 0, 0, 2},
      {-1, 0, 0, 2}, {2, 4, 0, 2},  // position 7: ignored
      {0, 0, 0, 1},                 // back
      {0, 1, 0, 2},                 // forward: the red shape
  };
  for (const Request& r : requests) {
    SCOPED_TRACE(::testing::Message() << r.page << "/" << r.step);
    renderer->PlayStep(r.page, r.step, 1);
    EXPECT_EQ(r.slide, renderer->current_slide());
    EXPECT_EQ(r.position, renderer->next_position());
  }
  EXPECT_TRUE(renderer->HasPlayContent());
  EXPECT_EQ(kRed, client.Pixel(100, 75));
  renderer->PlayStep(0, 0, 1);
  // Going back to step 0 must redraw the slide without the red shape, not just move the position.
  EXPECT_EQ(kWhite, client.Pixel(100, 75));
  renderer->StopPlay();
  EXPECT_FALSE(renderer->IsPlaying());
  EXPECT_EQ(-1, renderer->current_slide());
  EXPECT_EQ(0, renderer->next_position());
}

TEST_F(PptRendererTest, JumpsShowTheSlideUpToTheStep) {
  std::unique_ptr<WBPptRenderer> renderer = Make(3);
  Feed(renderer.get(), 0, TwoShapes(), 3);
  Feed(renderer.get(), 1, {}, 1);
  // Green instead of red in the same box, so that a picture left over from slide 0 cannot pass for
  // slide 2.
  Feed(renderer.get(), 2,
       {SolidShape(100, 100, 300, 200, kGreen, 257, 1),
        SolidShape(400, 300, 600, 500, kBlue, 257, 2)},
       3);
  RecordingPlayClient client(400, 300);
  renderer->StartPlay(&client, 400, 300);
  renderer->PlayStep(2, 1, 1);
  EXPECT_EQ(2, renderer->current_slide());
  EXPECT_EQ(kGreen, client.Pixel(100, 75));
  // Step 1 includes the first shape only; blue belongs to step 2.
  EXPECT_EQ(kWhite, client.Pixel(250, 200));
  EXPECT_EQ(2, client.pages.back());
  renderer->PlayStep(0, 2, 1);
  EXPECT_EQ(kRed, client.Pixel(100, 75));
  EXPECT_EQ(kBlue, client.Pixel(250, 200));
}

TEST_F(PptRendererTest, SteppingPastTheLastShapeStaysOnTheLastSlide) {
  std::unique_ptr<WBPptRenderer> renderer = Make(2);
  Feed(renderer.get(), 0, {}, 1);
  // Five steps for two shapes: steps 3 and 4 have nothing left to reveal, yet must still count.
  // With slide 0's single step, step 4 gives position 1 + 4 + 1 = 6, the total.
  Feed(renderer.get(), 1, TwoShapes(), 5);
  RecordingPlayClient client(400, 300);
  renderer->StartPlay(&client, 400, 300);
  renderer->PlayStep(1, 0, 1);
  for (int step = 1; step <= 4; ++step) {
    renderer->PlayStep(1, step, 1);
    EXPECT_EQ(1, renderer->current_slide());
    EXPECT_EQ(step + 2, renderer->next_position());
  }
  EXPECT_EQ(kRed, client.Pixel(100, 75));
  EXPECT_EQ(kBlue, client.Pixel(250, 200));
}

TEST_F(PptRendererTest, CacheRequestsWaitWhilePlaying) {
  std::unique_ptr<WBPptRenderer> renderer = Make(1);
  Feed(renderer.get(), 0, TwoShapes(), 3);
  RecordingPlayClient client(40, 30);
  renderer->StartPlay(&client, 40, 30);
  // The cache size cannot be changed during a play, and the page request that follows must not
  // call back while it lasts. Both are repeated after StopPlay, where they succeed.
  EXPECT_FALSE(renderer->SetCacheSize(100, 75));
  std::vector<int> prepared;
  renderer->PreparePage(
      0, 100, 75,
      base::BindRepeating(
          [](std::vector<int>* p, int page) { p->push_back(page); },
          &prepared));
  Settle();
  EXPECT_TRUE(prepared.empty());
  renderer->StopPlay();
  EXPECT_TRUE(renderer->SetCacheSize(100, 75));
  renderer->PreparePage(
      0, 100, 75,
      base::BindRepeating(
          [](std::vector<int>* p, int page) { p->push_back(page); },
          &prepared));
  RunUntil([&] { return !prepared.empty(); });
  EXPECT_EQ(std::vector<int>{0}, prepared);
}

TEST_F(PptRendererTest, StartPlayNeedsSlidesWithASize) {
  // Never initialized, so it has no slides; the second renderer has two slides but no width.
  // StartPlay must leave both not playing, and a later PlayStep must then produce no content.
  WBPptRenderer no_slides;
  RecordingPlayClient client(40, 30);
  no_slides.StartPlay(&client, 40, 30);
  EXPECT_FALSE(no_slides.IsPlaying());
  WBPptRenderer zero_width;
  zero_width.Initialize(2, 0, 600, nullptr);
  zero_width.StartPlay(&client, 40, 30);
  EXPECT_FALSE(zero_width.IsPlaying());
  zero_width.PlayStep(0, 0, 1);
  EXPECT_FALSE(zero_width.HasPlayContent());
}

TEST_F(PptRendererTest, RenderPlayCopiesThePlayedBaseAndResizeRedraws) {
  std::unique_ptr<WBPptRenderer> renderer = Make(1);
  Feed(renderer.get(), 0, TwoShapes(), 3);
  RecordingPlayClient client(400, 300);
  renderer->StartPlay(&client, 400, 300);
  Canvas before(400, 300);
  const gfx::Rect whole(400, 300);
  bool drawn = true;
  renderer->RenderPlay(&whole, &before.buffer, PageReadyCallback(), &drawn);
  EXPECT_FALSE(drawn);
  // Before the first step there is no played picture, so the target is left untouched rather than
  // cleared.
  EXPECT_EQ(kNotDrawn, before.At(100, 75));
  renderer->PlayStep(0, 0, 1);
  renderer->PlayStep(0, 1, 1);
  Canvas played(400, 300);
  // Covers x and y from 50 to 149. Of the played picture only this part may be copied, so (250,
  // 200) and (10, 10) keep the fill colour although the slide is white there.
  const gfx::Rect part(50, 50, 100, 100);
  renderer->RenderPlay(&part, &played.buffer, PageReadyCallback(), &drawn);
  EXPECT_FALSE(drawn);
  EXPECT_EQ(kRed, played.At(100, 75));
  EXPECT_EQ(kNotDrawn, played.At(250, 200));
  EXPECT_EQ(kNotDrawn, played.At(10, 10));

  // At 800 x 600 one point is one pixel, so red starts at (100, 100): (101, 101) is just inside
  // and (98, 150) just outside. Blue's centre at (500, 400) stays white, since the redraw must
  // show the slide as far as step 1 and not in full.
  renderer->SetPlaySize(800, 600);
  Canvas large(800, 600);
  const gfx::Rect all(800, 600);
  renderer->RenderPlay(&all, &large.buffer, PageReadyCallback(), &drawn);
  EXPECT_EQ(kRed, large.At(200, 150));
  EXPECT_EQ(kRed, large.At(101, 101));
  EXPECT_EQ(kWhite, large.At(98, 150));
  EXPECT_EQ(kWhite, large.At(500, 400));
}

TEST_F(PptRendererTest, AnEffectRevealsItsShapeFrameByFrame) {
  std::unique_ptr<WBPptRenderer> renderer = Make(1);
  Feed(renderer.get(), 0, {SolidShape(100, 100, 300, 200, kRed, 2819, 1)}, 2);
  RecordingPlayClient client(400, 300);
  renderer->StartPlay(&client, 400, 300);
  renderer->PlayStep(0, 0, 1);
  // The shape's box in play pixels, 100 columns by 50 rows.
  const gfx::Rect t(50, 50, 100, 50);
  EXPECT_EQ(0, client.CountOf(kRed, t));
  // Taken after the slide is entered, so that the loop over paints below looks only at those of
  // the effect.
  const size_t entered = client.paints.size();
  renderer->PlayStep(0, 1, 1);
  ASSERT_TRUE(renderer->IsAnimating());
  // Requests while the effect runs are ignored.
  renderer->PlayStep(0, 0, 1);
  // Obeying the request would have gone back to position 1.
  EXPECT_EQ(2, renderer->next_position());
  int revealed = client.CountOf(kRed, t);
  // The first step runs inside PlayStep, before the clock has moved: 2 columns of 50 rows.
  EXPECT_EQ(2 * 50, revealed);
  const int timed = PlayOut(renderer.get(), &client, [&] {
    const int now = client.CountOf(kRed, t);
    // Pixels once revealed must not be covered again by a later frame.
    EXPECT_GE(now, revealed);
    revealed = now;
  });
  // 50 steps of 2 columns: the first at once, the last one's frame is the
  // final drawing.
  EXPECT_EQ(49, timed);
  EXPECT_EQ(100 * 50, client.CountOf(kRed, t));
  ASSERT_GT(client.paints.size(), entered);
  for (size_t i = entered; i < client.paints.size(); ++i) {
    // Each paint of the effect must stay within the shape's box; a larger one would repaint parts
    // of the slide that did not change.
    EXPECT_TRUE(t.Contains(client.paints[i])) << client.paints[i].ToString();
  }
  EXPECT_EQ(0, client.CountOf(kRed, gfx::Rect(0, 0, 400, 50)));
}

TEST_F(PptRendererTest, FramesOfAnEarlierPlayAreDropped) {
  std::unique_ptr<WBPptRenderer> renderer = Make(1);
  Feed(renderer.get(), 0, {SolidShape(100, 100, 300, 200, kRed, 1793, 1)}, 2);
  RecordingPlayClient client(400, 300);
  renderer->StartPlay(&client, 400, 300);
  renderer->PlayStep(0, 0, 1);
  renderer->PlayStep(0, 1, 1);
  ASSERT_TRUE(renderer->IsAnimating());
  // Copied before the restart, because the animator it is read from belongs to the play that
  // StartPlay replaces.
  const int old_id = renderer->animator()->id;
  renderer->StartPlay(&client, 400, 300);
  renderer->PlayStep(0, 0, 1);
  renderer->PlayStep(0, 1, 1);
  ASSERT_TRUE(renderer->IsAnimating());
  const size_t paints = client.paints.size();
  auto frame = std::make_unique<AnimFrame>();
  frame->rect = gfx::Rect(0, 0, 10, 10);
  frame->image = std::make_unique<base::ImageBuffer>(10, 10);
  // Neither call may paint or end the new effect, since their id is that of the earlier play. No
  // message loop runs between taking the count and checking it, so a change could only come from
  // these two calls.
  renderer->ApplyFrame(old_id, false, std::move(frame));
  renderer->ApplyFrame(old_id, true, nullptr);
  EXPECT_EQ(paints, client.paints.size());
  EXPECT_TRUE(renderer->IsAnimating());
  // Ends the effect without the clock moving, and must leave the shape fully drawn.
  renderer->FinishStep();
  EXPECT_FALSE(renderer->IsAnimating());
  EXPECT_EQ(kRed, client.Pixel(100, 75));
  // A second finish does nothing.
  const size_t finished = client.paints.size();
  renderer->FinishStep();
  EXPECT_EQ(finished, client.paints.size());
}

TEST_F(PptRendererTest, DestroyedWhileAnEffectRuns) {
  // Declared outside the loop so that it outlives each renderer that was given its address.
  RecordingPlayClient client(400, 300);
  for (int round = 0; round < 3; ++round) {
    std::unique_ptr<WBPptRenderer> renderer = Make(1);
    Feed(renderer.get(), 0, {SolidShape(100, 100, 300, 200, kRed, 1537, 1)}, 2);
    renderer->StartPlay(&client, 400, 300);
    renderer->PlayStep(0, 0, 1);
    renderer->PlayStep(0, 1, 1);
    ASSERT_TRUE(renderer->IsAnimating());
    // Rounds advance the clock by 20, 40 and 60 ms, so the renderer is destroyed at different
    // points of the effect. The UI loop is not run before the reset, so anything posted to it by
    // then is still waiting when the renderer goes.
    for (int i = 0; i <= round; ++i)
      clock_.Advance(base::TimeDelta::FromMilliseconds(20));
    renderer.reset();
    // Ticks of the gone renderer and their posted deliveries come to
    // nothing.
    WaitFor([] { return true; });
    base::RunLoop().RunUntilIdle();
  }
}

TEST_F(PptRendererTest, TheFactoryMakesPresentationRenderers) {
  std::unique_ptr<IWBRenderer> renderer = CreateRenderer(4);
  ASSERT_NE(nullptr, renderer);
  // The factory returns the interface type, so the cast is what shows which renderer the argument
  // 4 selects.
  EXPECT_NE(nullptr, dynamic_cast<WBPptRenderer*>(renderer.get()));
}

// A slide store that takes nothing.
class RefusingStorage : public base::DataMemoryStorage {
 public:
  RefusingStorage() : base::DataMemoryStorage(4096) {}
  int Write(int64_t, const void*, uint32_t) override { return -1; }

 private:
  // Private because the object is reference counted: it is released through its last reference,
  // not deleted directly or placed on the stack.
  ~RefusingStorage() override = default;
};

TEST_F(PptRendererTest, PicturesTheStoreRefusedDrawNothing) {
  std::unique_ptr<WBPptRenderer> renderer = Make(1);
  // The store must be replaced before Feed, as the slide's data goes in there. Feed still expects
  // SetPageData to succeed: a refused picture is lost without failing the page.
  renderer->cache_renderer()->set_storage_for_testing(
      base::MakeRefCounted<RefusingStorage>());
  Feed(renderer.get(), 0, TwoShapes(), 3);
  Canvas canvas(40, 30);
  const gfx::Rect whole(40, 30);
  renderer->SynchronousRender(0, &whole, &canvas.buffer);
  for (uint32_t p : canvas.pixels)
    ASSERT_EQ(kNotDrawn, p);
  EXPECT_EQ(nullptr, renderer->cache_renderer()->DecodePicture(0, 10, 2));
  EXPECT_EQ(nullptr, renderer->cache_renderer()->DecodePicture(-5, 10, 2));
}

TEST_F(PptRendererTest, CutSlideRecordsKeepTheShapesBeforeTheCut) {
  const std::vector<WBPptShapeStorage> shapes = {
      SolidShape(100, 100, 300, 200, kRed, 257, 1),
      SolidShape(400, 300, 600, 500, kBlue, 257, 2),
      SolidShape(100, 400, 300, 500, kGreen, 257, 3)};
  const std::vector<uint8_t> whole = SlideData(shapes, 8, 6, kWhite, 0);
  // Where each shape's record ends.
  std::vector<size_t> ends;
  {
    // Writes the shape count and the records again, as they stand at the start of the slide data,
    // to learn the offset at which each record is complete.
    base::MemoryStream out(256);
    out.WriteUInt32(3);
    for (const WBPptShapeStorage& s : shapes) {
      s.Write(out);
      ends.push_back(out.size());
    }
  }
  // Tries every proper prefix, from no bytes to all but the last one. SetPageData must accept each
  // of them, even the empty one.
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    SCOPED_TRACE(cut);
    WBPptRenderer renderer;
    renderer.Initialize(1, 800, 600, nullptr);
    const std::vector<uint8_t> part(whole.begin(), whole.begin() + cut);
    ASSERT_TRUE(renderer.SetPageData(0, Block(part)));
    int kept = 0;
    for (size_t end : ends)
      kept += end <= cut ? 1 : 0;
    ASSERT_EQ(kept, renderer.cache_renderer()->slide(0)->shape_count());
    // The shape count is checked at each cut, but drawing is slower, so it is done at every 37th
    // cut and at the last one.
    if (cut % 37 != 0 && cut + 1 != whole.size())
      continue;
    Canvas canvas(40, 30);
    const gfx::Rect all(40, 30);
    renderer.SynchronousRender(0, &all, &canvas.buffer);
    // At 40 x 30 one pixel is 20 points, so (10, 7) lies in red and (25, 20) in blue. Where a
    // shape is missing the canvas keeps its fill colour and not white, so the background is not
    // drawn at these cuts either.
    EXPECT_EQ(kept >= 1 ? kRed : kNotDrawn, canvas.At(10, 7));
    EXPECT_EQ(kept >= 2 ? kBlue : kNotDrawn, canvas.At(25, 20));
  }
}

TEST_F(PptRendererTest, HostileFiguresStayBounded) {
  WBDocAttributes attributes;
  attributes.set_source_size(0xFFFFFFFFll);
  WBPptRenderer renderer;
  renderer.Initialize(1 << 30, 800, 600, &attributes);
  // The requested 1 << 30 slides are cut down to the limit, whatever source size the attributes
  // claim.
  EXPECT_EQ(WBPptRenderer::kMaxSlides,
            renderer.cache_renderer()->slide_count());
  renderer.SetPageInfo(0, 0, 0, 2147483647, 0, 0, 0, 0);
  renderer.SetPageInfo(1, 0, 0, 2147483647, 0, 0, 0, 0);
  // Two slides of 2147483647 steps each would overflow an int; the total must stop at its largest
  // value.
  EXPECT_EQ(2147483647, renderer.step_total());
  renderer.SetPageInfo(1, 0, 0, -5, 0, 0, 0, 0);
  // A negative count must add nothing. Summed as given, it would make the total 2147483642.
  EXPECT_EQ(2147483647, renderer.step_total());
  // A huge shape at a tiny play size animates nothing and ends at once.
  std::vector<WBPptShapeStorage> huge = {SolidShape(0, 0, 8, 8, kRed, 2819, 1)};
  // The shape is built from a small box and its edges are moved afterwards, so only the box is
  // extreme.
  huge[0].left = huge[0].top = -1e9f;
  huge[0].right = huge[0].bottom = 1e9f;
  ASSERT_TRUE(renderer.SetPageData(0, Block(SlideData(huge, 8, 6, kWhite, 0))));
  RecordingPlayClient client(64, 64);
  renderer.StartPlay(&client, 64, 64);
  renderer.PlayStep(0, 0, 1);
  renderer.PlayStep(0, 1, 1);
  // No loop has run and the clock has not moved, so the effect must already be over when PlayStep
  // returns.
  EXPECT_FALSE(renderer.IsAnimating());
  // So does a box without width but of endless height (blinds would take
  // millions of steps).
  std::vector<WBPptShapeStorage> tall = {SolidShape(0, 0, 8, 8, kRed, 769, 1)};
  tall[0].right = 0.0f;
  // More than the largest int, 2147483647, even before it is scaled to the play size.
  tall[0].bottom = 3e9f;
  ASSERT_TRUE(renderer.SetPageData(1, Block(SlideData(tall, 8, 6, kWhite, 0))));
  // Page 0 still claims 2147483647 steps, which would leave no position within the total for slide
  // 1. With 2 steps each, PlayStep(1, 1, 1) comes to position 2 + 1 + 1 = 4, the last one.
  renderer.SetPageInfo(0, 0, 0, 2, 0, 0, 0, 0);
  renderer.SetPageInfo(1, 0, 0, 2, 0, 0, 0, 0);
  renderer.PlayStep(1, 0, 1);
  renderer.PlayStep(1, 1, 1);
  EXPECT_EQ(1, renderer.current_slide());
  EXPECT_FALSE(renderer.IsAnimating());
}

}  // namespace ppt_renderer_test
}  // namespace wb
