#include "meeting/whiteboard/renderer/anim_effects.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include <QBuffer>
#include <QImage>

#include "core/jbase/memory_stream.h"
#include "gtest/gtest.h"
#include "meeting/whiteboard/renderer/anim_slide.h"
#include "meeting/whiteboard/renderer/slide_animator.h"
#include "meeting/whiteboard/renderer/tests/support/slide_records.h"

namespace wb {
namespace anim_effects_test {

constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Every picture is one blue PNG, or with `halves` red on its left half.
class BlueSource : public SlidePictureSource {
 public:
  std::unique_ptr<jgdi::GdiImage> DecodePicture(int64_t,
                                                uint32_t,
                                                int) override {
    std::vector<uint8_t> png = testing::SolidPng(8, 8, kBlue);
    if (halves) {
      QImage two(2, 1, QImage::Format_ARGB32);
      two.setPixel(0, 0, 0xFFFF0000u);
      two.setPixel(1, 0, kBlue);
      QByteArray bytes;
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      two.save(&buffer, "PNG");
      png.assign(bytes.begin(), bytes.end());
    }
    return std::make_unique<jgdi::GdiImage>(png.data(),
                                            static_cast<int>(png.size()), 0);
  }
  bool halves = false;
};

uint32_t At(const QImage& image, int x, int y) {
  return reinterpret_cast<const uint32_t*>(image.constScanLine(y))[x];
}

int CountBlue(const QImage& image, const gfx::Rect& rect) {
  int count = 0;
  for (int y = rect.y(); y < rect.bottom(); ++y) {
    for (int x = rect.x(); x < rect.right(); ++x)
      count += At(image, x, y) == kBlue ? 1 : 0;
  }
  return count;
}

// Gives `animator` `shape` with effect `code` at `t` and runs the effect's
// set-up (if it has one), as the runner does before the first step.
void SetUpEffect(SlideAnimator* animator,
                 AnimShape* shape,
                 int code,
                 const gfx::Rect& t) {
  WBPptShapeStorage& st = shape->storage();
  st.effect = code;
  st.left = static_cast<float>(t.x());
  st.top = static_cast<float>(t.y());
  st.right = static_cast<float>(t.right());
  st.bottom = static_cast<float>(t.bottom());
  st.imageLength = 1;
  st.imageFormat = 2;
  shape->set_effect(FindAnimEffect(code));
  animator->shape = shape;
  animator->PrepareShape(1.0f, false);
  animator->setup = true;
  animator->code = code;
  if (shape->effect())
    shape->effect()(animator);
  animator->setup = false;
}

// One effect on a 400 x 300 white canvas, driven step by step as the
// runner does, without threads.
struct EffectRun {
  EffectRun(
      int code,
      const gfx::Rect& t,
      const gfx::Size& canvas = gfx::Size(400, 300),
      bool halves = false,
      const std::vector<WBPptShapeStorage::PointEntry>* characters = nullptr)
      : animator(1, nullptr, &source, nullptr, nullptr) {
    source.halves = halves;
    animator.canvas = gfx::Rect(canvas);
    animator.CreateBase();
    if (characters) {
      // Through the record, as a peer sends character boxes.
      WBPptShapeStorage st = testing::SolidShape(
          static_cast<float>(t.x()), static_cast<float>(t.y()),
          static_cast<float>(t.right()), static_cast<float>(t.bottom()), kBlue,
          code, 1);
      st.flags = WBPptShapeStorage::kSecondPoints;
      st.secondPoints = *characters;
      base::MemoryStream out(256);
      st.Write(out);
      size_t size = out.size();
      shape.Load(nullptr, out.buffer(), &size);
    }
    animator.keyColour = 0xFFFFFF;
    SetUpEffect(&animator, &shape, code, t);
    steps = animator.remaining;
  }

  // One step call; false once no step is left.
  bool Step() {
    if (animator.remaining < 1)
      return false;
    RunEffectStep(&animator);
    animator.remaining -= 1;
    frames.push_back(animator.FrameDirty());
    return true;
  }

  void Finish() {
    while (Step()) {
    }
    shape.DrawFinal(1.0f, &animator, true);
  }

  BlueSource source;
  AnimShape shape;
  SlideAnimator animator;
  int steps = 0;
  std::vector<gfx::Rect> frames;
};

const gfx::Rect kT(100, 90, 200, 120);

int ExpectedSteps(int code) {
  switch (code) {
    case 769:
    case 3:
      return 5;  // bands of 20 rows, 4 a step
    case 770:
      return 8;  // bands of 33 columns
    case 1537:
    case 9:
      return 60;  // 240 cells of 10 pixels, 4 a step
    case 1793:
    case 10:
      return 64;
    case 2305:
    case 14:
      return 120;
    case 2306:
      return 100;  // 200 columns, 2 a step
    case 2817:
    case 2819:
    case 22:
      return 100;
    case 2818:
    case 2820:
      return 60;
    case 3073:
    case 3074:
    case 4:
      return 30;
    case 3585:
    case 3586:
    case 16:
      return 61;
    case 3587:
    case 3588:
      return 101;
    case 3841:
    case 3842:
    case 3843:
    case 11:
      return 2;
    case 3849:
      return 8;
    case 1025:
    case 5:
      return 28;  // columns of 28 pixels, one a step
    case 1026:
      return 24;  // rows of 12 pixels, in two halves
    case 2049:
    case 2051:
      return 100;
    case 2050:
    case 2052:
    case 2053:
    case 2054:
    case 2055:
    case 2056:
      return 120;
    case 2561:
    case 2562:
    case 2563:
    case 2564:
    case 2565:
    case 2566:
    case 2567:
    case 2568:
    case 18:
      return 77;  // 309 pixels of travel, 4 a step
    case 1281:
    case 3331:
    case 1283:
    case 3329:
    case 2:
      return 75;  // 300 pixels, 4 a step
    case 1282:
    case 1284:
    case 3330:
    case 3332:
    case 1285:
    case 1286:
    case 1287:
    case 1288:
    case 3333:
    case 3334:
    case 3335:
    case 3336:
      return 52;  // 210 pixels (the shorter way on diagonals)
    case 3341:
    case 3343:
    case 7:
      return 150;  // crawls 2 pixels a step
    case 3342:
    case 3344:
      return 105;
    case 3337:
    case 3339:
    case 12:
    case 3352:
    case 3354:
      return 50;
    case 3338:
    case 3340:
    case 3353:
    case 3355:
      return 30;
    case 3351:
    case 17:
      return 25;
    case 3852:
    case 3855:
      return 40;  // 120 pixels at 3 a step
    case 3853:
    case 3854:
      return 53;  // 100 pixels at 5, then 100 at 3
    case 3851:
    case 13:
      return 50;  // 100 pixels at 2
    case 3845:
    case 6:
      return 47;  // 282 pixels from 7 a step down to 4
    case 3846:
    case 8:
      return 44;  // 400 pixels from 10 a step down to 4
    case 3856:
    case 20:
      return 60;
    case 3857:
      return 95;
    case 3858:
      return 63;
    case 3859:
      return 65;
    case 3860:
    case 21:
      return 50;
    case 3861:
      return 55;
    case 3356:
    case 19:
      return 60;  // 5 x 12 widths of 16 pixels
    case 3357:
    case 15:
      return 105;
    case 3850:
      return 36;
    case 3345:
    case 23:
    case 3349:
      return 30;  // 120 pixels, 4 a step
    case 3346:
      return 15;  // from 60
    case 3347:
    case 3350:
      return 50;  // 200 pixels larger, 4 a step
    case 3348:
      return 25;
    case 28:
      return 130;  // 300 + 120 + 100 pixels, 4 a step
    case 33:
      return 72;
    case 46:
      return 40;
    case 47:
      return 50;
    case 36:
      return 80;  // 40 steps in, 40 opening
    case 25:
    case 30:
      return 55;  // 45 swinging, (50 + 4) / 5 settling
    case 26:
      return 330;
    case 32:
      return 79;  // 300 pixels from 7 a step down to 4, then 30 leaning
    case 43:
      return 98;
    case 49:
    case 53:
      return 50;
    case 3847:
      return 53;  // 200 pixels at 5, then 3 a step
    case 3848:
      return 40;  // 120 pixels at 3
    default:
      return 0;
  }
}

bool RevealsInPlace(int code) {
  static const std::set<int> kCodes = {769,  770,  3,    1537, 9,    2305, 2306,
                                       14,   2817, 2818, 2819, 2820, 22,   3073,
                                       3585, 3586, 3587, 3588, 16};
  return kCodes.count(code) != 0;
}

// Without character boxes these show the shape at once.
bool AnimatesCharacters(int code) {
  return code == 35 || code == 38 || code == 51;
}

TEST(SlideEffectsTest, EveryCodeOfTheTable) {
  ASSERT_EQ(136u, AnimEffectCount());
  std::set<int> seen;
  for (size_t row = 0; row < AnimEffectCount(); ++row) {
    const int code = AnimEffectCode(row);
    SCOPED_TRACE(code);
    EXPECT_TRUE(seen.insert(code).second) << "listed twice";
    ASSERT_NE(nullptr, FindAnimEffect(code));
    EffectRun run(code, kT);
    EXPECT_EQ(AnimEffectAnimates(code) && !AnimatesCharacters(code),
              run.steps > 0);
    int revealed = 0;
    int steps = 0;
    while (run.Step()) {
      ++steps;
      const gfx::Rect& f = run.frames.back();
      EXPECT_TRUE(gfx::Rect(400, 300).Contains(f)) << f.ToString();
      if (RevealsInPlace(code)) {
        const int now = CountBlue(run.animator.frame, kT);
        EXPECT_GE(now, revealed);
        revealed = now;
      }
    }
    EXPECT_EQ(AnimEffectAnimates(code) ? ExpectedSteps(code) : 0, steps);
    if (ExpectedSteps(code) > 0) {
      EXPECT_TRUE(AnimEffectAnimates(code));
    }
    // Their own steps reveal the whole target.
    if (RevealsInPlace(code)) {
      EXPECT_EQ(200 * 120, revealed);
    }
    if (run.steps == 0)
      run.shape.DrawFinal(1.0f, &run.animator, false);
    else
      run.shape.DrawFinal(1.0f, &run.animator, true);
    const bool gone = code == 3841 || code == 3842 || code == 3843;
    EXPECT_EQ(gone ? 0 : 200 * 120, CountBlue(run.animator.base, kT));
    EXPECT_EQ(0, CountBlue(run.animator.base, gfx::Rect(400, 90)));
    EXPECT_EQ(0, CountBlue(run.animator.base, gfx::Rect(0, 210, 400, 90)));
    EXPECT_EQ(kWhite, At(run.animator.base, 99, 150));
    EXPECT_EQ(kWhite, At(run.animator.base, 300, 150));
  }
}

TEST(SlideEffectsTest, IntervalsFollowTheStepCounts) {
  struct Case {
    int code;
    int ms;
  } const cases[] = {
      {2819, 7},   {2818, 12},   {769, 20}, {1793, 15}, {3849, 20}, {3841, 60},
      {3842, 800}, {3843, 1000}, {1537, 6}, {3074, 20}, {3587, 10}, {2305, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EffectRun run(c.code, kT);
    EXPECT_EQ(c.ms, run.animator.interval.InMilliseconds());
  }
}

TEST(SlideEffectsTest, TimelineCodesDrawLikeTheirGroup) {
  const std::pair<int, int> pairs[] = {{3, 769},  {16, 3586}, {22, 2819},
                                       {4, 3074}, {10, 1793}, {5, 1025},
                                       {18, 2563}};
  for (const auto& [timeline, grouped] : pairs) {
    SCOPED_TRACE(timeline);
    EffectRun a(timeline, kT);
    EffectRun b(grouped, kT);
    ASSERT_EQ(b.steps, a.steps);
    while (a.Step() && b.Step())
      ASSERT_EQ(b.frames.back(), a.frames.back());
    EXPECT_EQ(a.animator.frame, b.animator.frame);
  }
}

TEST(SlideEffectsTest, WipeOfElevenPixelsInStripsOfTwoAndALastOfThree) {
  for (int code : {2819, 2817}) {
    SCOPED_TRACE(code);
    EffectRun run(code, gfx::Rect(50, 50, 11, 20));
    ASSERT_EQ(5, run.steps);
    std::vector<int> widths;
    std::vector<int> firsts;
    gfx::Rect before;
    while (run.Step()) {
      // The newly covered columns of this step.
      const gfx::Rect& now = run.frames.back();
      widths.push_back(now.width() - before.width());
      firsts.push_back(code == 2819 && !before.IsEmpty() ? before.right()
                                                         : now.x());
      before = now;
    }
    EXPECT_EQ((std::vector<int>{2, 2, 2, 2, 3}), widths);
    EXPECT_EQ(gfx::Rect(50, 50, 11, 20), before);
    EXPECT_EQ(11 * 20,
              CountBlue(run.animator.frame, gfx::Rect(50, 50, 11, 20)));
    if (code == 2819)
      EXPECT_EQ((std::vector<int>{50, 52, 54, 56, 58}), firsts);
    else
      EXPECT_EQ((std::vector<int>{59, 57, 55, 53, 50}), firsts);
  }
}

TEST(SlideEffectsTest, FadeAndFadeSmoothlyReachTheirLastAlpha) {
  EffectRun fade(1793, kT);
  for (int i = 0; i < 63; ++i)
    ASSERT_TRUE(fade.Step());
  // The 64th step blends at 252 of 255 over a frame already mostly blue.
  ASSERT_TRUE(fade.Step());
  EXPECT_FALSE(fade.Step());
  const uint32_t faded = At(fade.animator.frame, 200, 150);
  EXPECT_LE(faded & 0xFFu, 0xFFu);
  EXPECT_LE((faded >> 16) & 0xFFu, 4u);

  EffectRun smooth(3849, kT);
  for (int i = 0; i < 8; ++i)
    ASSERT_TRUE(smooth.Step());
  // Black under 248 / 255 of blue.
  const uint32_t last = At(smooth.animator.frame, 200, 150);
  EXPECT_EQ(0u, (last >> 16) & 0xFFu);
  EXPECT_NEAR(248, static_cast<int>(last & 0xFFu), 1);
  EXPECT_EQ(8, smooth.animator.paramD);
}

TEST(SlideEffectsTest, FlashLeavesNoTraceExceptItsTimelineCode) {
  for (int code : {3841, 3842, 3843, 11}) {
    SCOPED_TRACE(code);
    EffectRun run(code, kT);
    ASSERT_TRUE(run.Step());
    EXPECT_EQ(200 * 120, CountBlue(run.animator.frame, kT));
    ASSERT_TRUE(run.Step());
    EXPECT_EQ(0, CountBlue(run.animator.frame, kT));
    run.shape.DrawFinal(1.0f, &run.animator, true);
    EXPECT_EQ(code == 11 ? 200 * 120 : 0, CountBlue(run.animator.base, kT));
  }
}

TEST(SlideEffectsTest, SmallTargetsHaveNoAnimation) {
  struct Case {
    int code;
    gfx::Rect t;
  } const cases[] = {
      {769, gfx::Rect(10, 10, 100, 5)},  {770, gfx::Rect(10, 10, 5, 100)},
      {1537, gfx::Rect(10, 10, 0, 100)}, {2819, gfx::Rect(10, 10, 1, 10)},
      {3073, gfx::Rect(10, 10, 3, 100)}, {3585, gfx::Rect(10, 10, 100, 0)},
      {2305, gfx::Rect(10, 10, 100, 0)}, {1025, gfx::Rect(10, 10, 3, 100)},
      {1026, gfx::Rect(10, 10, 100, 5)}, {2561, gfx::Rect(10, 10, 0, 100)},
      {2051, gfx::Rect(10, 10, 0, 100)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(0, EffectRun(c.code, c.t).steps);
  }
}

TEST(SlideEffectsTest, DissolveDrawsEverySevenPixelCellOnce) {
  EffectRun run(1537, gfx::Rect(20, 20, 7, 100));
  // 1 x 15 cells, 4 a step.
  EXPECT_EQ(15, run.steps);
  int before = 0;
  int steps = 0;
  while (run.Step()) {
    ++steps;
    const int now = CountBlue(run.animator.frame, gfx::Rect(20, 20, 7, 100));
    EXPECT_EQ(0, (now - before) % 7) << "whole cell rows";
    before = now;
  }
  EXPECT_EQ(4, steps);
  EXPECT_EQ(7 * 100, before);
}

TEST(SlideEffectsTest, FlyFromTheRightOverFourHundredPixels) {
  EffectRun run(3331, gfx::Rect(0, 90, 200, 120));
  ASSERT_EQ(100, run.steps);
  EXPECT_EQ(3, run.animator.interval.InMilliseconds());
  for (int k = 1; k <= 99; ++k) {
    ASSERT_TRUE(run.Step());
    // The picture's left edge, a step ahead of its travel.
    const int left = 400 - 4 * (k + 1);
    EXPECT_EQ(kBlue, At(run.animator.frame, std::max(left, 0), 150)) << k;
    if (left > 0) {
      EXPECT_EQ(kWhite, At(run.animator.frame, left - 1, 150)) << k;
    }
    // Where it was is the base again, and the frame's changed area is the
    // way it came, not the whole canvas.
    const int from = std::max(left, 0);
    if (from + 200 < 400) {
      EXPECT_EQ(kWhite, At(run.animator.frame, from + 200, 150)) << k;
      EXPECT_EQ(kWhite, At(run.animator.frame, 399, 150)) << k;
    }
    EXPECT_EQ(gfx::Rect(from, 90, 400 - from, 120), run.frames.back()) << k;
    // Only the picture at its latest place shows.
    EXPECT_EQ(std::min(200, 400 - from) * 120,
              CountBlue(run.animator.frame, gfx::Rect(400, 300)))
        << k;
  }
}

TEST(SlideEffectsTest, CrawlAndShortMoves) {
  EffectRun crawl(3341, gfx::Rect(300, 90, 200, 120), gfx::Size(800, 300));
  EXPECT_EQ(250, crawl.steps);
  EXPECT_EQ(40, crawl.animator.interval.InMilliseconds());
  ASSERT_TRUE(crawl.Step());
  ASSERT_TRUE(crawl.Step());
  // From the left, 2 pixels a step, a step ahead: the right edge at 6.
  EXPECT_EQ(kBlue, At(crawl.animator.frame, 5, 150));
  EXPECT_EQ(kWhite, At(crawl.animator.frame, 6, 150));
  struct Case {
    int code;
    gfx::Rect t;
    int steps;
  } const cases[] = {
      {3329, gfx::Rect(0, 10, 3, 10), 1},    // fly, 3 pixels
      {1283, gfx::Rect(0, 10, 1, 10), 1},    // cover, 1 pixel
      {3341, gfx::Rect(0, 10, 50, 10), 50},  // crawl under 100 pixels
      {3343, gfx::Rect(399, 10, 1, 10), 1},
      {3329, gfx::Rect(0, 10, 0, 10), 0},
      // Far beyond the canvas: shown at once.
      {3343, gfx::Rect(-1000000, 10, 10, 10), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EffectRun run(c.code, c.t);
    EXPECT_EQ(c.steps, run.steps);
    run.Finish();
    const gfx::Rect seen = gfx::IntersectRects(c.t, gfx::Rect(400, 300));
    EXPECT_EQ(seen.width() * seen.height(), CountBlue(run.animator.base, seen));
  }
}

TEST(SlideEffectsTest, PeekAndStretchGrowFromTheirEdge) {
  EffectRun peek(3337, kT);
  ASSERT_TRUE(peek.Step());
  EXPECT_EQ(4 * 120, CountBlue(peek.animator.frame, kT));
  EXPECT_EQ(kBlue, At(peek.animator.frame, 103, 150));
  EXPECT_EQ(kWhite, At(peek.animator.frame, 104, 150));
  EffectRun across(3351, kT);
  ASSERT_TRUE(across.Step());
  EXPECT_EQ(8 * 120, CountBlue(across.animator.frame, kT));
  EXPECT_EQ(kBlue, At(across.animator.frame, 196, 150));
  EXPECT_EQ(kBlue, At(across.animator.frame, 203, 150));
  EXPECT_EQ(kWhite, At(across.animator.frame, 195, 150));
  EXPECT_EQ(0, EffectRun(50, kT).steps);
}

TEST(SlideEffectsTest, FiguresGrowFromTheMiddle) {
  for (int code : {3845, 3846}) {
    SCOPED_TRACE(code);
    EffectRun run(code, kT);
    for (int i = 0; i < run.steps / 2; ++i)
      ASSERT_TRUE(run.Step());
    // Half way the figure shows the middle but not T's corners.
    EXPECT_EQ(kBlue, At(run.animator.frame, 200, 150));
    EXPECT_EQ(kWhite, At(run.animator.frame, 101, 91));
    EXPECT_EQ(kWhite, At(run.animator.frame, 298, 208));
  }
  EffectRun plus(3851, kT);
  for (int i = 0; i < 10; ++i)
    ASSERT_TRUE(plus.Step());
  EXPECT_EQ(0xFF000000u, At(plus.animator.frame, 101, 91));
  EXPECT_EQ(kBlue, At(plus.animator.frame, 200, 91));
  EXPECT_EQ(kBlue, At(plus.animator.frame, 101, 150));
  // Push from the left shows the picture's right columns entering.
  EffectRun push(3854, kT);
  ASSERT_TRUE(push.Step());
  EXPECT_EQ(5 * 120, CountBlue(push.animator.frame, kT));
  EXPECT_EQ(kBlue, At(push.animator.frame, 104, 150));
}

TEST(SlideEffectsTest, EightSpokesWidenForFiftyFiveSteps) {
  EffectRun run(3861, kT);
  ASSERT_EQ(55, run.steps);
  int before = 0;
  int steps = 0;
  while (run.Step()) {
    ++steps;
    const int now = CountBlue(run.animator.frame, kT);
    // One degree a step, the last ten too; after 45 degrees the eight
    // spokes cover T.
    EXPECT_EQ(steps, run.animator.paramB);
    if (steps <= 45) {
      EXPECT_GT(now, before) << steps;
    } else {
      EXPECT_EQ(200 * 120, now) << steps;
    }
    before = now;
  }
  EXPECT_EQ(200 * 120, before);
  // A wedge opens from the top middle both ways.
  EffectRun wedge(3856, kT);
  for (int i = 0; i < 10; ++i)
    ASSERT_TRUE(wedge.Step());
  EXPECT_EQ(kBlue, At(wedge.animator.frame, 205, 95));
  EXPECT_EQ(kBlue, At(wedge.animator.frame, 195, 95));
  EXPECT_EQ(kWhite, At(wedge.animator.frame, 200, 200));
}

TEST(SlideEffectsTest, CombTeethEnterFromBothEnds) {
  EffectRun comb(3847, kT);
  for (int i = 0; i < 10; ++i)
    ASSERT_TRUE(comb.Step());
  // Teeth of 6 rows: even ones at T's right end, odd ones at its left.
  EXPECT_EQ(kBlue, At(comb.animator.frame, 298, 92));
  EXPECT_EQ(kBlue, At(comb.animator.frame, 101, 98));
  EXPECT_NE(kBlue, At(comb.animator.frame, 101, 92));
  EXPECT_NE(kBlue, At(comb.animator.frame, 298, 98));
  EXPECT_EQ(0xFF000000u, At(comb.animator.frame, 200, 92));
}

TEST(SlideEffectsTest, SwivelShowsItsBackMirrored) {
  EffectRun run(3356, gfx::Rect(100, 90, 200, 120), gfx::Size(400, 300), true);
  ASSERT_EQ(60, run.steps);
  const int n = 12;
  for (int step = 0; step < 60; ++step) {
    const int remaining = run.animator.remaining;
    const int width = [&] {
      const int k = run.animator.counter;
      return std::min(200, k * 16 + std::min(k, 8));
    }();
    ASSERT_TRUE(run.Step());
    if (width < 8)
      continue;
    // The shown picture's left and right quarters.
    const int left = 200 - width / 2 + width / 8;
    const int right = 200 + width / 2 - width / 8 - 1;
    const bool mirrored = n < remaining && remaining < 3 * n;
    SCOPED_TRACE(::testing::Message() << "remaining " << remaining);
    EXPECT_EQ(mirrored ? kBlue : 0xFFFF0000u,
              At(run.animator.frame, left, 150));
    EXPECT_EQ(mirrored ? 0xFFFF0000u : kBlue,
              At(run.animator.frame, right, 150));
  }
}

TEST(SlideEffectsTest, SpiralAndNewsflashEndAtTheirPlace) {
  EffectRun spiral(3357, kT);
  ASSERT_TRUE(spiral.Step());
  // It starts tiny, half the canvas's width left of its place.
  EXPECT_EQ(0, CountBlue(spiral.animator.frame, kT));
  while (spiral.Step()) {
  }
  EXPECT_EQ(200 * 120, CountBlue(spiral.animator.frame, kT));
  EffectRun flash(3850, kT);
  while (flash.Step()) {
    EXPECT_TRUE(gfx::Rect(400, 300).Contains(flash.frames.back()));
  }
  // The last step draws it upright at full size.
  EXPECT_GE(CountBlue(flash.animator.frame, kT), 198 * 118);
}

TEST(SlideEffectsTest, ZoomsGrowFromTheirCentre) {
  // Zoom in slightly starts at half size: 64 rows, 106 columns.
  EffectRun slightly(3346, kT);
  ASSERT_TRUE(slightly.Step());
  EXPECT_NEAR(106 * 64, CountBlue(slightly.animator.frame, kT), 300);
  EXPECT_EQ(kWhite, At(slightly.animator.frame, 110, 150));
  // Zoom centre travels from the canvas's centre to T's.
  EffectRun centre(3349, gfx::Rect(0, 0, 100, 60));
  ASSERT_EQ(15, centre.steps);
  ASSERT_TRUE(centre.Step());
  // After 1 of 15 steps the centre is at (190, 142).
  EXPECT_EQ(kBlue, At(centre.animator.frame, 190, 142));
  EXPECT_EQ(0, CountBlue(centre.animator.frame, gfx::Rect(0, 0, 100, 60)));
  while (centre.Step()) {
  }
  EXPECT_EQ(100 * 60,
            CountBlue(centre.animator.frame, gfx::Rect(0, 0, 100, 60)));
  // Zoom out starts larger than T.
  EffectRun out(3347, kT);
  ASSERT_TRUE(out.Step());
  EXPECT_EQ(kBlue, At(out.animator.frame, 60, 150));
}

TEST(SlideEffectsTest, TimelineMovesEndAtTheirPlace) {
  // Zip's last step shows the picture at its own size at T.
  EffectRun zip(46, kT);
  while (zip.Step()) {
  }
  EXPECT_EQ(200 * 120, CountBlue(zip.animator.frame, kT));
  EXPECT_EQ(200 * 120, CountBlue(zip.animator.frame, gfx::Rect(400, 300)));
  // Arc up ends at T; with no room below T it stays where it is.
  EffectRun arc(47, kT);
  while (arc.Step()) {
  }
  EXPECT_EQ(200 * 120, CountBlue(arc.animator.frame, kT));
  EffectRun low(47, gfx::Rect(100, 300, 200, 0));
  EXPECT_EQ(0, low.steps);
  EffectRun flat(47, gfx::Rect(100, 299, 200, 1), gfx::Size(400, 300));
  flat.animator.canvas = gfx::Rect(400, 299);
  while (flat.Step()) {
  }
  EXPECT_EQ(1, flat.animator.counter);
  // Credits scroll up from the bottom edge.
  EffectRun credits(28, kT);
  ASSERT_TRUE(credits.Step());
  EXPECT_EQ(kBlue, At(credits.animator.frame, 150, 297));
  EXPECT_EQ(kWhite, At(credits.animator.frame, 150, 295));
}

TEST(SlideEffectsTest, ThinLineComesInThenOpens) {
  EffectRun line(36, kT);
  for (int i = 0; i < 40; ++i)
    ASSERT_TRUE(line.Step());
  // In place as a line of 3 rows about T's middle.
  EXPECT_EQ(kBlue, At(line.animator.frame, 200, 150));
  EXPECT_EQ(kWhite, At(line.animator.frame, 200, 140));
  while (line.Step()) {
  }
  EXPECT_EQ(200 * 120, CountBlue(line.animator.frame, kT));
  // Close to the left edge the line comes in a pixel a step.
  EXPECT_EQ(30 + 10, EffectRun(36, gfx::Rect(0, 10, 30, 10)).steps);
}

TEST(SlideEffectsTest, BounceSquashesAtItsThreeLandings) {
  EffectRun bounce(26, kT);
  ASSERT_EQ(330, bounce.steps);
  EXPECT_EQ(20, bounce.animator.interval.InMilliseconds());
  // Blue rows of a column the picture covers while it lands, per step.
  struct Landing {
    int first;
    int last;
    int lowest_at;
    int column;
    int height;
  } const landings[] = {
      {91, 110, 100, 100, 90},
      {171, 190, 180, 150, 96},
      {251, 270, 260, 150, 108},
  };
  std::vector<int> heights(331, 0);
  std::vector<uint32_t> bottoms(331, 0);
  for (int k = 1; bounce.Step(); ++k) {
    for (const Landing& l : landings) {
      if (k >= l.first && k <= l.last) {
        heights[static_cast<size_t>(k)] =
            CountBlue(bounce.animator.frame, gfx::Rect(l.column, 0, 1, 300));
        bottoms[static_cast<size_t>(k)] =
            At(bounce.animator.frame, l.column, kT.bottom() - 1);
      }
    }
  }
  for (const Landing& l : landings) {
    SCOPED_TRACE(l.lowest_at);
    EXPECT_EQ(l.height, heights[static_cast<size_t>(l.lowest_at)]);
    for (int k = l.first; k <= l.last; ++k) {
      // Squashed, it stands on T's bottom and never lower than its lowest.
      EXPECT_EQ(kBlue, bottoms[static_cast<size_t>(k)]) << k;
      EXPECT_GE(heights[static_cast<size_t>(k)], l.height) << k;
      EXPECT_LE(heights[static_cast<size_t>(k)], 120) << k;
    }
  }
  // Its last hop ends at T.
  EXPECT_EQ(200 * 120, CountBlue(bounce.animator.frame, kT));
  EXPECT_EQ(200 * 120, CountBlue(bounce.animator.frame, gfx::Rect(400, 300)));
}

TEST(SlideEffectsTest, BoomerangSwingsThenRisesWidening) {
  for (int code : {25, 30}) {
    SCOPED_TRACE(code);
    EffectRun run(code, kT);
    ASSERT_EQ(55, run.steps);
    for (int k = 0; k < 45; ++k)
      ASSERT_TRUE(run.Step());
    // The swing ends upright 50 pixels below T, 5 pixels wide.
    EXPECT_EQ(kBlue, At(run.animator.frame, 200, 250));
    EXPECT_EQ(kWhite, At(run.animator.frame, 205, 200));
    EXPECT_EQ(kWhite, At(run.animator.frame, 195, 200));
    int width = 0;
    while (run.Step()) {
      const int now = CountBlue(run.animator.frame, gfx::Rect(0, 200, 400, 1));
      EXPECT_GT(now, width);
      width = now;
    }
    // The last settling step: 160 of 200 columns, 10 pixels below T.
    EXPECT_EQ(160, width);
    EXPECT_EQ(160 * 120, CountBlue(run.animator.frame, gfx::Rect(400, 300)));
    EXPECT_EQ(kBlue, At(run.animator.frame, 200, 219));
    EXPECT_EQ(kWhite, At(run.animator.frame, 200, 99));
  }
  // A canvas under 6 pixels a side has no swing to divide.
  EXPECT_EQ(0, EffectRun(25, gfx::Rect(0, 0, 4, 4), gfx::Size(5, 5)).steps);
}

TEST(SlideEffectsTest, SlingGoesToTheRightEdgeOnItsSideAndTurnsUpAtT) {
  EffectRun sling(43, kT);
  ASSERT_EQ(98, sling.steps);
  bool reached_edge = false;
  for (int k = 1; sling.Step(); ++k) {
    reached_edge |= At(sling.animator.frame, 399, 150) == kBlue;
    if (k == 80) {
      // On its side at T: 120 wide and 200 high about T's centre.
      EXPECT_EQ(kBlue, At(sling.animator.frame, 200, 60));
      EXPECT_EQ(kWhite, At(sling.animator.frame, 120, 150));
      EXPECT_NEAR(200 * 120,
                  CountBlue(sling.animator.frame, gfx::Rect(400, 300)), 400);
    }
  }
  EXPECT_TRUE(reached_edge);
  EXPECT_EQ(200 * 120, CountBlue(sling.animator.frame, kT));
  EXPECT_EQ(200 * 120, CountBlue(sling.animator.frame, gfx::Rect(400, 300)));
}

TEST(SlideEffectsTest, LightSpeedSlidesInThenLeansAndStraightens) {
  EffectRun run(32, kT);
  ASSERT_TRUE(run.Step());
  // 7 pixels of the picture's right part at the left edge.
  EXPECT_EQ(7 * 120, CountBlue(run.animator.frame, gfx::Rect(400, 300)));
  EXPECT_EQ(kBlue, At(run.animator.frame, 6, 150));
  bool leaned = false;
  while (run.Step()) {
    if (run.animator.paramD == 30) {
      // Leaning 30 degrees, 180 wide: the bottom row from x = 120, the top
      // row 119 · tan 30° further right.
      leaned = true;
      EXPECT_EQ(kBlue, At(run.animator.frame, 121, 209));
      EXPECT_EQ(kWhite, At(run.animator.frame, 119, 209));
      EXPECT_EQ(kWhite, At(run.animator.frame, 150, 91));
      EXPECT_EQ(kBlue, At(run.animator.frame, 300, 91));
    }
  }
  EXPECT_TRUE(leaned);
  // The slide-in took 50 steps, one more than its count: 29 steps of
  // leaning end 2 degrees from upright, 198 wide, the bottom row from 102.
  EXPECT_EQ(58, run.animator.paramD);
  EXPECT_EQ(kWhite, At(run.animator.frame, 101, 209));
  EXPECT_EQ(kBlue, At(run.animator.frame, 102, 209));
  EXPECT_EQ(kBlue, At(run.animator.frame, 299, 209));
  EXPECT_EQ(kWhite, At(run.animator.frame, 300, 209));
}

TEST(SlideEffectsTest, FoldAndGlideOpenToTAndWaitWithoutRoom) {
  for (int code : {53, 49}) {
    SCOPED_TRACE(code);
    EffectRun run(code, kT);
    ASSERT_EQ(50, run.steps);
    ASSERT_TRUE(run.Step());
    // A sliver: fold at the bottom edge, glide 49 pixels left of T.
    const int first = CountBlue(run.animator.frame, gfx::Rect(400, 300));
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 200 * 120 / 10);
    if (code == 53)
      EXPECT_EQ(kBlue, At(run.animator.frame, 150, 293));
    else
      EXPECT_EQ(kBlue, At(run.animator.frame, 51, 150));
    while (run.Step()) {
    }
    EXPECT_EQ(200 * 120, CountBlue(run.animator.frame, kT));
    EXPECT_EQ(200 * 120, CountBlue(run.animator.frame, gfx::Rect(400, 300)));
    EXPECT_EQ(51, run.animator.counter);
  }
  // Without room below T fold waits, and glide waits without width.
  EffectRun fold(53, gfx::Rect(100, 250, 200, 40));
  fold.animator.canvas = gfx::Rect(400, 250);
  while (fold.Step()) {
  }
  EXPECT_EQ(1, fold.animator.counter);
  EffectRun glide(49, kT);
  glide.animator.target = gfx::Rect(100, 90, 0, 120);
  while (glide.Step()) {
  }
  EXPECT_EQ(1, glide.animator.counter);
  EXPECT_EQ(0, CountBlue(glide.animator.frame, gfx::Rect(400, 300)));
}

// Three 40-point character boxes along T.
const std::vector<WBPptShapeStorage::PointEntry> kCharacters = {
    {20.0f, 40.0f, 60.0f, 80.0f},
    {80.0f, 40.0f, 120.0f, 80.0f},
    {140.0f, 40.0f, 180.0f, 80.0f},
};

TEST(SlideEffectsTest, CharacterEffectsSettleTheirBoxesInOrder) {
  struct Case {
    int code;
    int steps;
    int interval;
  } const cases[] = {{38, 12 + 3, 40}, {35, 104 + 2 * 12, 20}, {51, 110, 20}};
  const gfx::Point centres[] = {{140, 150}, {200, 150}, {260, 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EffectRun run(c.code, kT, gfx::Size(400, 300), false, &kCharacters);
    ASSERT_EQ(c.steps, run.steps);
    EXPECT_EQ(c.interval, run.animator.interval.InMilliseconds());
    ShapeRectList* list = run.shape.characters();
    ASSERT_NE(nullptr, list);
    int settled = 0;
    bool one_at_a_time = false;
    while (run.Step()) {
      ASSERT_GE(list->index, settled);
      ASSERT_LE(list->index, settled + 1);
      // Boxes settled before the step are drawn at their place.
      for (int j = 0; j < settled; ++j) {
        EXPECT_EQ(kBlue, At(run.animator.frame, centres[j].x(), centres[j].y()))
            << "box " << j << " settled";
      }
      if (run.frames.size() == 1) {
        // The first step starts the first box only.
        one_at_a_time =
            At(run.animator.frame, centres[1].x(), centres[1].y()) == kWhite &&
            At(run.animator.frame, centres[2].x(), centres[2].y()) == kWhite;
      }
      settled = list->index;
      EXPECT_TRUE(gfx::Rect(400, 300).Contains(run.frames.back()));
    }
    EXPECT_EQ(3, settled);
    EXPECT_TRUE(one_at_a_time);
    // The three boxes at their place, and nothing else of the shape.
    EXPECT_EQ(3 * 40 * 40, CountBlue(run.animator.frame, gfx::Rect(400, 300)));
  }
  // A character list without boxes shows the shape at once too.
  const std::vector<WBPptShapeStorage::PointEntry> none;
  for (int code : {35, 38, 51}) {
    EXPECT_EQ(0, EffectRun(code, kT, gfx::Size(400, 300), false, &none).steps)
        << code;
  }
}

TEST(SlideEffectsTest, ConstantAlphaBlendsRoundEveryChannel) {
  // Every source and destination byte value across a row of 65 pixels (the
  // last one past the vector width), at several opacities.
  QImage src(65, 1, QImage::Format_ARGB32);
  QImage dst(65, 1, QImage::Format_ARGB32);
  for (int alpha : {0, 1, 127, 128, 200, 254, 255}) {
    SCOPED_TRACE(alpha);
    for (int d = 0; d < 256; d += 51) {
      for (int x = 0; x < 65; ++x) {
        const uint32_t s = static_cast<uint32_t>((x * 4) % 256);
        reinterpret_cast<uint32_t*>(src.scanLine(0))[x] =
            s << 24 | (255 - s) << 16 | s << 8 | (s ^ 0x5A);
        reinterpret_cast<uint32_t*>(dst.scanLine(0))[x] =
            0x01010101u * static_cast<uint32_t>(d);
      }
      BlendPixels(&dst, 0, 0, 65, 1, src, 0, 0, alpha);
      for (int x = 0; x < 65; ++x) {
        const uint32_t in = At(src, x, 0);
        const uint32_t out = At(dst, x, 0);
        for (int shift = 0; shift < 32; shift += 8) {
          const int s = static_cast<int>((in >> shift) & 0xFF);
          const int expected = (s * alpha + d * (255 - alpha) + 127) / 255;
          ASSERT_EQ(expected, static_cast<int>((out >> shift) & 0xFF))
              << "x " << x << " shift " << shift << " d " << d;
        }
      }
    }
  }
  // Cut to both pictures: only the overlap changes.
  QImage small(4, 4, QImage::Format_ARGB32);
  small.fill(0xFFFFFFFFu);
  QImage black(4, 4, QImage::Format_ARGB32);
  black.fill(0xFF000000u);
  BlendPixels(&small, 2, 2, 10, 10, black, 0, 0, 255);
  EXPECT_EQ(0xFF000000u, At(small, 3, 3));
  EXPECT_EQ(0xFF000000u, At(small, 2, 2));
  EXPECT_EQ(0xFFFFFFFFu, At(small, 1, 3));
  BlendPixels(&small, -2, 0, 4, 4, black, 0, 0, 255);
  EXPECT_EQ(0xFF000000u, At(small, 1, 0));
  EXPECT_EQ(0xFFFFFFFFu, At(small, 2, 0));
}

// A picture whose channels take every byte value along a row: red x,
// green 255 - x and blue 5 x (all mod 256), opaque.
class PatternSource : public SlidePictureSource {
 public:
  explicit PatternSource(const gfx::Size& size) : picture_(Pattern(size)) {}
  explicit PatternSource(QImage picture) : picture_(std::move(picture)) {}
  std::unique_ptr<jgdi::GdiImage> DecodePicture(int64_t,
                                                uint32_t,
                                                int) override {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture_.save(&buffer, "PNG");
    return std::make_unique<jgdi::GdiImage>(
        reinterpret_cast<const uint8_t*>(bytes.constData()),
        static_cast<int>(bytes.size()), 0);
  }
  static QImage Pattern(const gfx::Size& size) {
    QImage image(size.width(), size.height(), QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
      for (int x = 0; x < size.width(); ++x) {
        const uint32_t v = static_cast<uint32_t>(x);
        reinterpret_cast<uint32_t*>(image.scanLine(y))[x] =
            0xFF000000u | (v & 0xFF) << 16 | ((255 - v) & 0xFF) << 8 |
            ((5 * v) & 0xFF);
      }
    }
    return image;
  }
  const QImage& picture() const { return picture_; }

 private:
  QImage picture_;
};

TEST(SlideEffectsTest, FadeFramesBlendEveryByteValueExactly) {
  // A 269 x 256 shape (rows of 16 double vectors, one vector of 32 bytes,
  // one of 16 and a pixel) over a background whose channels take every byte
  // value down a column, so that each step blends every pair of source and
  // frame bytes. Every frame is checked against a step-by-step computation byte
  // by byte, rounding (s a + d (255 - a)) / 255 to the nearest.
  const gfx::Rect t(13, 17, 269, 256);
  PatternSource source(t.size());
  SlideAnimator animator(1, nullptr, &source, nullptr, nullptr);
  animator.canvas = gfx::Rect(300, 290);
  animator.CreateBase();
  for (int y = 0; y < animator.base.height(); ++y) {
    const uint32_t v = static_cast<uint32_t>(y - t.y()) & 0xFF;
    for (int x = 0; x < animator.base.width(); ++x) {
      reinterpret_cast<uint32_t*>(animator.base.scanLine(y))[x] =
          0xFF000000u | v << 16 | ((3 * v) & 0xFF) << 8 | (255 - v);
    }
  }
  AnimShape shape;
  SetUpEffect(&animator, &shape, 1793, t);
  ASSERT_EQ(64, animator.remaining);
  ASSERT_EQ(source.picture(), animator.layer);

  QImage expected = animator.base.copy();
  for (int step = 0; step < 64; ++step) {
    SCOPED_TRACE(step);
    const int alpha = ((64 - step) * 252) % 256;
    for (int y = 0; y < t.height(); ++y) {
      const uint32_t* in =
          reinterpret_cast<const uint32_t*>(source.picture().constScanLine(y));
      uint32_t* out =
          reinterpret_cast<uint32_t*>(expected.scanLine(t.y() + y)) + t.x();
      for (int x = 0; x < t.width(); ++x) {
        uint32_t blended = 0;
        for (int shift = 0; shift < 32; shift += 8) {
          const int s = static_cast<int>((in[x] >> shift) & 0xFF);
          const int d = static_cast<int>((out[x] >> shift) & 0xFF);
          const int b = (s * alpha + d * (255 - alpha) + 127) / 255;
          blended |= static_cast<uint32_t>(b) << shift;
        }
        out[x] = blended;
      }
    }
    RunEffectStep(&animator);
    animator.remaining -= 1;
    ASSERT_EQ(t, animator.FrameDirty());
    if (animator.frame != expected) {
      for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
          ASSERT_EQ(At(expected, x, y), At(animator.frame, x, y))
              << "at " << x << ", " << y;
        }
      }
    }
  }
  // The last step, at 252, leaves every byte within 3 of the picture.
  int farthest = 0;
  for (int y = 0; y < t.height(); ++y) {
    for (int x = 0; x < t.width(); ++x) {
      const uint32_t p = At(source.picture(), x, y);
      const uint32_t f = At(animator.frame, t.x() + x, t.y() + y);
      for (int shift = 0; shift < 32; shift += 8) {
        farthest =
            std::max(farthest, std::abs(static_cast<int>((p >> shift) & 0xFF) -
                                        static_cast<int>((f >> shift) & 0xFF)));
      }
    }
  }
  EXPECT_LE(farthest, 3);
}

TEST(SlideEffectsTest, KeyedCopiesSkipTheKeyColourOnly) {
  // Widths around the vector width; every third source pixel has the key
  // colour's red, green and blue (with any alpha), the others not.
  constexpr uint32_t kKeyArgb = 0xFFFF00FFu;
  for (int width = 1; width <= 9; ++width) {
    SCOPED_TRACE(width);
    QImage src(width, 2, QImage::Format_ARGB32);
    for (int x = 0; x < width; ++x) {
      src.setPixel(x, 0,
                   x % 3 == 0 ? (kKeyArgb & 0x00FFFFFFu) | 0x80000000u
                              : 0xFF000000u | static_cast<uint32_t>(x));
      src.setPixel(x, 1, x % 3 == 1 ? kKeyArgb : 0xFF00FF00u);
    }
    for (jgdi::COLORREF key : {jgdi::COLORREF{0xFF00FFu}, kNoKeyColour}) {
      QImage dst(width + 2, 3, QImage::Format_ARGB32);
      dst.fill(kWhite);
      CopyKeyed(&dst, gfx::Rect(1, 1, width, 2), src, gfx::Rect(width, 2), key);
      for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < width; ++x) {
          const uint32_t in = At(src, x, y);
          const bool skipped =
              key != kNoKeyColour && (in & 0xFFFFFFu) == 0xFF00FFu;
          EXPECT_EQ(skipped ? kWhite : in, At(dst, x + 1, y + 1))
              << x << "," << y << " key " << key;
        }
      }
      EXPECT_EQ(kWhite, At(dst, 0, 1));
      EXPECT_EQ(kWhite, At(dst, width + 1, 1));
      EXPECT_EQ(kWhite, At(dst, 1, 0));
    }
  }
}

// A picture whose rows mix runs of the key colour (of every length from 0
// to 8, starting anywhere) with colours one bit away from it and others.
QImage KeyedRunsPicture(const gfx::Size& size, uint32_t key_argb) {
  constexpr uint32_t kNearKey[] = {0xFFFF00FEu, 0xFFFF01FFu, 0xFFFE00FFu};
  QImage image(size.width(), size.height(), QImage::Format_ARGB32);
  for (int y = 0; y < size.height(); ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
    int x = 0;
    for (int run = y % 9; x < size.width(); run = (run + 5) % 9) {
      for (int i = 0; i < run && x < size.width(); ++i, ++x)
        row[x] = key_argb;
      for (int i = 0; i < 1 + (run + y) % 7 && x < size.width(); ++i, ++x) {
        row[x] = (x + y) % 4 == 0
                     ? kNearKey[(x + y) / 4 % 3]
                     : 0xFF000000u | static_cast<uint32_t>(x * 7 + y * 13);
      }
    }
  }
  return image;
}

TEST(SlideEffectsTest, FlyFramesShowTheBaseThroughKeyColouredPixels) {
  // Flies from the right and from the left, with a step of 5 pixels, so
  // that the drawn width takes every remainder of the copy loop's vector
  // widths; the last step from the right (a step ahead of the target) lies
  // partly off the canvas. Every frame is checked pixel by pixel against a
  // plain computation: the base, and within the picture's place the picture's
  // pixels except where they have the key colour.
  constexpr jgdi::COLORREF kKey = 0xFF00FFu;
  constexpr uint32_t kKeyArgb = 0xFFFF00FFu;
  struct Case {
    int code;
    gfx::Rect t;
  } const kCases[] = {
      {3331, gfx::Rect(3, 20, 269, 40)},    // distance 597: 5 a step
      {3329, gfx::Rect(480, 10, 101, 30)},  // distance 581: 5 a step
  };
  const gfx::Size canvas(600, 80);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.code);
    const gfx::Rect& t = c.t;
    const QImage picture = KeyedRunsPicture(t.size(), kKeyArgb);
    PatternSource source(picture);
    SlideAnimator animator(1, nullptr, &source, nullptr, nullptr);
    animator.canvas = gfx::Rect(canvas);
    animator.CreateBase();
    for (int y = 0; y < canvas.height(); ++y) {
      for (int x = 0; x < canvas.width(); ++x) {
        reinterpret_cast<uint32_t*>(animator.base.scanLine(y))[x] =
            0xFF000000u | static_cast<uint32_t>(x * 3 & 0xFF) << 16 |
            static_cast<uint32_t>(y * 5 & 0xFF) << 8 |
            static_cast<uint32_t>((x + y) & 0xFF);
      }
    }
    AnimShape shape;
    animator.keyColour = kKey;
    SetUpEffect(&animator, &shape, c.code, t);
    const bool from_right = c.code == 3331;
    const int distance = from_right ? canvas.width() - t.x() : t.right();
    const int p = 5;
    ASSERT_EQ(distance / p, animator.remaining);
    ASSERT_EQ(picture, animator.layer);

    const int steps = animator.remaining;
    QImage previous = animator.base.copy();
    std::set<int> widths;
    for (int k = 1; k <= steps; ++k) {
      SCOPED_TRACE(k);
      // Travelled after step k: the first step's p + distance % p, then p
      // a step, a step ahead.
      const int travelled = p + distance % p + k * p;
      const int w = std::min(t.width(), travelled);
      const int x = from_right ? canvas.width() - travelled
                               : std::max(0, travelled - t.width());
      const int u = from_right ? 0 : t.width() - w;
      widths.insert(w);
      QImage expected = animator.base.copy();
      for (int row = 0; row < t.height(); ++row) {
        for (int i = 0; i < w; ++i) {
          if (x + i < 0 || x + i >= canvas.width())
            continue;
          const uint32_t in = At(picture, u + i, row);
          if ((in & 0xFFFFFFu) != (kKeyArgb & 0xFFFFFFu)) {
            reinterpret_cast<uint32_t*>(expected.scanLine(t.y() + row))[x + i] =
                in;
          }
        }
      }
      RunEffectStep(&animator);
      animator.remaining -= 1;
      const gfx::Rect changed = animator.FrameDirty();
      for (int y = 0; y < canvas.height(); ++y) {
        for (int i = 0; i < canvas.width(); ++i) {
          ASSERT_EQ(At(expected, i, y), At(animator.frame, i, y))
              << "at " << i << ", " << y;
          if (At(previous, i, y) != At(expected, i, y)) {
            ASSERT_TRUE(changed.Contains(i, y))
                << "changed at " << i << ", " << y << " outside the frame";
          }
        }
      }
      previous = expected;
    }
    // Every width from 1 to 16 pixels of a row, up to the remainders.
    std::set<int> remainders;
    for (int w : widths)
      remainders.insert(w % 16);
    EXPECT_EQ(16u, remainders.size());
  }
}

TEST(SlideEffectsTest, CodesOutsideTheTableHaveNoRoutine) {
  for (int code : {27, 0, 54, 3862, 256, -1})
    EXPECT_EQ(nullptr, FindAnimEffect(code)) << code;
}

TEST(SlideEffectsTest, CutThroughBlackPaintsTheTargetBlackOnThePage) {
  BlueSource source;
  testing::RecordingPlayClient client(400, 300, kWhite);
  SlideAnimator animator(1, nullptr, &source, &client, nullptr);
  animator.canvas = gfx::Rect(400, 300);
  animator.target = kT;
  animator.setup = true;
  animator.code = 258;
  FindAnimEffect(258)(&animator);
  EXPECT_EQ(0, animator.remaining);
  ASSERT_EQ(1u, client.paints.size());
  EXPECT_EQ(kT, client.paints[0]);
  EXPECT_EQ(200 * 120, client.CountOf(0xFF000000u, kT));
  EXPECT_EQ(kWhite, client.Pixel(99, 150));
}

}  // namespace anim_effects_test
}  // namespace wb
