#include "meeting/whiteboard/renderer/anim_slide.h"

#include <chrono>
#include <functional>
#include <vector>

#include "base/run_loop.h"
#include "base/simple_test_tick_clock.h"
#include "core/jbase/memory_stream.h"
#include "core/jbase/waitable_task_runner_event.h"
#include "gtest/gtest.h"
#include "meeting/whiteboard/common/thread_read_data_memory_storage.h"
#include "meeting/whiteboard/renderer/slide_animator.h"
#include "meeting/whiteboard/renderer/tests/support/renderer_fixture.h"
#include "meeting/whiteboard/renderer/tests/support/slide_records.h"
#include "meeting/whiteboard/renderer/wb_ppt_renderer.h"
#include "meeting/whiteboard/renderer/wb_slide_play_manager.h"

namespace wb {
namespace anim_slide_test {

using testing::Block;
using testing::RecordingPlayClient;
using testing::SlideData;
using testing::SolidShape;

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Slides of 800 x 600 points played at 400 x 300: a shape's slide box
// (l, t)-(r, b) shows at half size.
class SlideRunnerTest : public testing::RendererFixture {
 protected:
  SlideRunnerTest() : client_(400, 300) {
    renderer_.SetTickClockForTesting(&clock_);
    renderer_.Initialize(1, 800, 600, nullptr);
  }
  ~SlideRunnerTest() override { renderer_.StopPlay(); }

  void Play(const std::vector<WBPptShapeStorage>& shapes,
            int steps,
            int transition = 0) {
    renderer_.SetPageInfo(0, 800, 600, steps, 4, 0, 0, 0);
    ASSERT_TRUE(renderer_.SetPageData(
        0, Block(SlideData(shapes, 80, 60, kWhite, transition))));
    renderer_.StartPlay(&client_, 400, 300);
  }

  void WaitFor(const std::function<bool()>& done) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      if (WBSlidePlayManager* manager = WBSlidePlayManager::GetInstance())
        base::WaitableTaskRunnerEvent(manager->task_runner().get()).Wait();
      base::RunLoop().RunUntilIdle();
    }
    ASSERT_TRUE(done());
  }

  void PlayOut() {
    for (int i = 0; i < 10000 && renderer_.IsAnimating(); ++i) {
      const size_t before = client_.paints.size();
      clock_.Advance(renderer_.animator()->interval);
      WaitFor([&] {
        return client_.paints.size() > before || !renderer_.IsAnimating();
      });
    }
  }

  AnimSlide* slide() { return renderer_.cache_renderer()->slide(0); }

  base::SimpleTestTickClock clock_;
  WBPptRenderer renderer_;
  RecordingPlayClient client_;
};

TEST_F(SlideRunnerTest, ShapesPlayInAnimationOrder) {
  Play({SolidShape(100, 100, 300, 200, kRed, 257, 3),
        SolidShape(400, 300, 600, 500, kBlue, 257, 1),
        SolidShape(100, 400, 300, 500, kGreen, 257, 2)},
       4);
  struct Step {
    int step;
    uint32_t red, blue, green;
  } const steps[] = {
      {0, kWhite, kWhite, kWhite},
      {1, kWhite, kBlue, kWhite},
      {2, kWhite, kBlue, kGreen},
      {3, kRed, kBlue, kGreen},
      // Back: the slide is redrawn with the shapes before.
      {2, kWhite, kBlue, kGreen},
      {1, kWhite, kBlue, kWhite},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.step);
    renderer_.PlayStep(0, s.step, 1);
    EXPECT_EQ(s.red, client_.Pixel(100, 75));
    EXPECT_EQ(s.blue, client_.Pixel(250, 200));
    EXPECT_EQ(s.green, client_.Pixel(100, 225));
    EXPECT_EQ(s.step == 0 ? 0 : s.step, slide()->nextShape);
  }
}

TEST_F(SlideRunnerTest, TheTransitionRunsBeforeTheShapes) {
  Play({SolidShape(100, 100, 300, 200, kRed, 257, 1)}, 2, 1793);
  renderer_.PlayStep(0, 0, 1);
  ASSERT_TRUE(renderer_.IsAnimating());
  EXPECT_FALSE(slide()->shownToEnd);
  renderer_.PlayStep(0, 1, 1);
  EXPECT_EQ(1, renderer_.next_position());
  PlayOut();
  EXPECT_TRUE(slide()->shownToEnd);
  EXPECT_EQ(kWhite, client_.Pixel(10, 10));
  EXPECT_EQ(kWhite, client_.Pixel(100, 75));
  renderer_.PlayStep(0, 1, 1);
  EXPECT_EQ(kRed, client_.Pixel(100, 75));
  // Past the last shape the slide is played through.
  EXPECT_EQ(1, slide()->PlayNext(renderer_.animator()));
  EXPECT_EQ(INT_MAX, slide()->nextShape);
}

TEST_F(SlideRunnerTest, ParagraphsPlayOneAStep) {
  WBPptShapeStorage text = SolidShape(100, 100, 300, 400, kRed, 257, 1);
  text.flags = WBPptShapeStorage::kFirstPoints;
  for (int j = 0; j < 3; ++j) {
    const float top = 100.0f + 100.0f * j;
    text.firstPoints.push_back({100.0f, top, 300.0f, top + 100.0f});
  }
  Play({text}, 4);
  renderer_.PlayStep(0, 0, 1);
  for (int step = 1; step <= 3; ++step) {
    SCOPED_TRACE(step);
    renderer_.PlayStep(0, step, 1);
    for (int j = 0; j < 3; ++j)
      EXPECT_EQ(j < step ? kRed : kWhite, client_.Pixel(100, 75 + 50 * j)) << j;
    EXPECT_EQ(step - 1, slide()->shape(0)->paragraphs()->index);
    EXPECT_EQ(step < 3 ? 0 : 1, slide()->nextShape);
    if (step == 2) {
      // Redrawn in between (a new play size), the slide shows the two
      // paragraphs played so far.
      renderer_.SetPlaySize(800, 600);
      std::vector<uint32_t> pixels(800 * 600, 0);
      base::ImageBuffer buffer(pixels.data(), 800, 600, 800 * 4);
      const gfx::Rect all(800, 600);
      bool drawn;
      renderer_.RenderPlay(&all, &buffer, PageReadyCallback(), &drawn);
      EXPECT_EQ(kRed, pixels[150 * 800 + 200]);
      EXPECT_EQ(kRed, pixels[250 * 800 + 200]);
      EXPECT_EQ(kWhite, pixels[350 * 800 + 200]);
      renderer_.SetPlaySize(400, 300);
    }
  }
}

TEST_F(SlideRunnerTest, AShapeThatLeavesIsRemovedOnTheNextStep) {
  WBPptShapeStorage leaving = SolidShape(100, 100, 300, 200, kRed, 257, 1);
  leaving.mode = 3;
  Play({leaving, SolidShape(400, 300, 600, 500, kBlue, 257, 2)}, 3);
  renderer_.PlayStep(0, 0, 1);
  renderer_.PlayStep(0, 1, 1);
  EXPECT_EQ(kRed, client_.Pixel(100, 75));
  renderer_.PlayStep(0, 2, 1);
  EXPECT_EQ(kWhite, client_.Pixel(100, 75));
  EXPECT_EQ(kBlue, client_.Pixel(250, 200));
  // Drawn again, it shows only while it is the last shape played.
  renderer_.PlayStep(0, 1, 1);
  EXPECT_EQ(kRed, client_.Pixel(100, 75));
  EXPECT_EQ(kWhite, client_.Pixel(250, 200));
}

TEST_F(SlideRunnerTest, FinishCurrentDrawsTheEndOnce) {
  Play({SolidShape(100, 100, 300, 200, kRed, 2820, 1)}, 2);
  renderer_.PlayStep(0, 0, 1);
  renderer_.PlayStep(0, 1, 1);
  ASSERT_TRUE(renderer_.IsAnimating());
  EXPECT_LT(client_.CountOf(kRed, gfx::Rect(50, 50, 100, 50)), 100 * 50);
  slide()->FinishCurrent(renderer_.animator());
  EXPECT_FALSE(renderer_.IsAnimating());
  EXPECT_EQ(100 * 50, client_.CountOf(kRed, gfx::Rect(50, 50, 100, 50)));
  const size_t paints = client_.paints.size();
  slide()->FinishCurrent(renderer_.animator());
  EXPECT_EQ(paints, client_.paints.size());
  // Ticks already under way deliver nothing now.
  clock_.Advance(base::TimeDelta::FromSeconds(1));
  WaitFor([] { return true; });
  EXPECT_EQ(paints, client_.paints.size());
}

TEST_F(SlideRunnerTest, PlayPreviousAtTheFirstShapeLeavesTheSlide) {
  Play({SolidShape(100, 100, 300, 200, kRed, 257, 1),
        SolidShape(400, 300, 600, 500, kBlue, 257, 2)},
       3);
  renderer_.PlayStep(0, 2, 1);
  SlideAnimator* a = renderer_.animator();
  EXPECT_EQ(2, slide()->nextShape);
  EXPECT_EQ(0, slide()->PlayPrevious(a));
  EXPECT_EQ(1, slide()->nextShape);
  EXPECT_EQ(kRed, client_.Pixel(100, 75));
  EXPECT_EQ(kWhite, client_.Pixel(250, 200));
  EXPECT_EQ(0, slide()->PlayPrevious(a));
  EXPECT_EQ(0, slide()->nextShape);
  EXPECT_EQ(1, slide()->PlayPrevious(a));
  EXPECT_EQ(0, slide()->nextShape);
}

TEST(SlideAnimatorTest, TheKeyColourIsSampledNearTheBottomLeft) {
  struct Case {
    int width, height;
    int x, y;  // where the sample is taken; -1: outside the canvas
  } const cases[] = {{10, 10, 4, 5},
                     {3, 10, -1, 5},
                     {10, 4, 4, 0},
                     {10, 5, 4, 0},
                     {4, 6, -1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
    SlideAnimator a(1, nullptr, nullptr, nullptr, nullptr);
    a.canvas = gfx::Rect(c.width, c.height);
    a.CreateBase();
    ASSERT_FALSE(a.base.isNull());
    if (c.x >= 0)
      a.base.setPixel(c.x, c.y, 0xFF112233u);
    EXPECT_EQ(c.x >= 0 ? 0x332211u : kNoKeyColour, a.SampleSlideColour());
  }
}

TEST(AnimShapeTest, ListsAreReadLeftRightTopBottom) {
  base::MemoryStream out(128);
  for (int i = 0; i < 4; ++i)
    out.WriteUInt32(0);  // effect, order, after effect, advance mode
  for (int i = 0; i < 5; ++i)
    out.WriteFloat(0.0f);                      // advance time, box
  out.WriteUInt32(static_cast<uint32_t>(-1));  // no picture kind
  out.WriteUInt32(WBPptShapeStorage::kFirstPoints);
  out.WriteUInt32(0);  // picture length
  out.WriteUInt32(1);
  for (float f : {1.0f, 3.0f, 2.0f, 4.0f})
    out.WriteFloat(f);
  out.WriteUInt32(0xDEADBEEF);  // the next record
  scoped_refptr<base::DataMemoryStorage> store =
      CreateThreadReadStorage(0, 4096);
  AnimShape shape;
  size_t size = out.size();
  shape.Load(store.get(), out.buffer(), &size);
  EXPECT_EQ(out.size() - 4, size);
  ASSERT_NE(nullptr, shape.paragraphs());
  ASSERT_EQ(1, shape.paragraphs()->count());
  const ShapeRectList::Box& box = shape.paragraphs()->rects[0];
  EXPECT_EQ(1.0f, box.left);
  EXPECT_EQ(2.0f, box.top);
  EXPECT_EQ(3.0f, box.right);
  EXPECT_EQ(4.0f, box.bottom);
  EXPECT_EQ(-1, shape.paragraphs()->index);
  EXPECT_EQ(nullptr, shape.characters());
  EXPECT_EQ(nullptr, shape.effect());
}

}  // namespace anim_slide_test
}  // namespace wb
