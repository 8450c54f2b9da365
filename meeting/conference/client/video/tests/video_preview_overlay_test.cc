// The preview overlay on the real library's pictures, with texts drawn by
// Qt under the offscreen platform: where and in what colour the text lands,
// that nothing else changes, the text drawn once per text, style and size,
// look pictures in place of the pictures, and the waiting and time-out
// pictures on the test clock.
#include "meeting/conference/client/video/video_preview_overlay.h"

#include <gtest/gtest.h>

#include <string>

#include "base/scoped_temp_dir.h"
#include "base/simple_test_tick_clock.h"
#include "core/vv/video/image_files.h"
#include "core/vv/video/tests/support/video_pipeline_environment.h"
#include "meeting/conference/client/video/tests/support/preview_pictures.h"

namespace conf {
namespace {

using preview_testing::CapturingSink;
using preview_testing::Compare;
using preview_testing::FrameOf;
using preview_testing::HasChroma;
using preview_testing::kGrey;
using preview_testing::PictureDiff;
using preview_testing::Solid;

vv::TextStyle OverlayStyle(vv::Color color, int font_size = 40) {
  vv::TextStyle style;
  style.text_color = color;
  style.font_size = font_size;
  style.bold = true;
  return style;
}

class VideoPreviewOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.CreateUniqueTempDir()); }

  base::FilePath WriteImage(const std::string& name,
                            int width,
                            int height,
                            const uint8_t yuv[3]) {
    const base::FilePath path = preview_testing::WriteSolidImage(
        dir_.GetPath(), name, width, height, yuv);
    EXPECT_FALSE(path.empty());
    return path;
  }

  vv::pipeline_testing::VideoPipelineEnvironment env_;
  base::ScopedTempDir dir_;
  base::SimpleTestTickClock clock_;
  CapturingSink sink_;
};

TEST_F(VideoPreviewOverlayTest, TextLandsWhereTheStylePutsItInItsColour) {
  constexpr int kWidth = 320;
  constexpr int kHeight = 240;
  struct Case {
    int32_t position;
    int32_t x_offset;
    vv::Color color;
    // The part of the picture the text must stay in.
    int left, top, right, bottom;
    // The text colour's chroma in the picture.
    int u, v;
  } kCases[] = {
      {0, 0, {255, 0, 0}, 0, 0, kWidth / 2, kHeight / 2, 90, 240},
      {0, 40, {255, 0, 0}, 40, 0, kWidth / 2 + 40, kHeight / 2, 90, 240},
      {1, 0, {0, 0, 255}, kWidth / 2, 0, kWidth, kHeight / 2, 240, 110},
      {2, 0, {0, 255, 0}, 0, kHeight / 2, kWidth / 2, kHeight, 54, 34},
      {3,
       10,
       {255, 0, 0},
       kWidth / 2,
       kHeight / 2,
       kWidth - 10,
       kHeight,
       90,
       240},
      {4,
       0,
       {0, 0, 255},
       kWidth / 4,
       kHeight / 4,
       kWidth * 3 / 4,
       kHeight * 3 / 4,
       240,
       110},
  };
  const scoped_refptr<vv::I420Buffer> bare = Solid(kWidth, kHeight, kGrey);
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << "position " << c.position << " offset " << c.x_offset);
    CapturingSink sink;
    VideoPreviewOverlay overlay(&sink, &clock_);
    overlay.SetText("MM", OverlayStyle(c.color),
                    vv::OverlayPosition{c.position, c.x_offset, 0});
    overlay.OnFrame(FrameOf(bare));
    ASSERT_EQ(1u, sink.count());
    const scoped_refptr<vv::I420Buffer> shown = sink.last();
    ASSERT_EQ(kWidth, shown->Width());
    const PictureDiff diff = Compare(*bare, *shown);
    EXPECT_GT(diff.count, 100);
    EXPECT_TRUE(diff.Inside(c.left, c.top, c.right, c.bottom))
        << diff.left << "," << diff.top << " " << diff.right << ","
        << diff.bottom;
    EXPECT_TRUE(HasChroma(*shown, c.u, c.v));
    // The source's own picture is shared with its other sinks: untouched.
    EXPECT_EQ(0, Compare(*bare, *Solid(kWidth, kHeight, kGrey)).count);
  }
}

TEST_F(VideoPreviewOverlayTest, TextDrawnOncePerTextStyleAndSize) {
  VideoPreviewOverlay overlay(&sink_, &clock_);
  const vv::TextStyle style = OverlayStyle({255, 255, 255}, 24);
  const vv::OverlayPosition bottom_right{3, 0, 0};
  const scoped_refptr<vv::I420Buffer> small = Solid(320, 240, kGrey);
  const scoped_refptr<vv::I420Buffer> large = Solid(640, 480, kGrey);
  overlay.SetText("Ann", style, bottom_right);
  EXPECT_EQ(0, overlay.text_renders());  // drawn for the first picture
  for (int i = 0; i < 5; ++i)
    overlay.OnFrame(FrameOf(small));
  EXPECT_EQ(1, overlay.text_renders());
  EXPECT_TRUE(Compare(*small, *sink_.last()).Inside(160, 120, 320, 240));
  // The same text again changes nothing.
  overlay.SetText("Ann", style, bottom_right);
  overlay.OnFrame(FrameOf(small));
  EXPECT_EQ(1, overlay.text_renders());

  // Another size: drawn again, in the new picture's corner.
  overlay.OnFrame(FrameOf(large));
  overlay.OnFrame(FrameOf(large));
  EXPECT_EQ(2, overlay.text_renders());
  EXPECT_TRUE(Compare(*large, *sink_.last()).Inside(320, 240, 640, 480));
  // Another style or text: drawn again.
  overlay.SetText("Ann", OverlayStyle({255, 0, 0}, 24), bottom_right);
  overlay.OnFrame(FrameOf(large));
  overlay.SetText("Bob", OverlayStyle({255, 0, 0}, 24), bottom_right);
  overlay.OnFrame(FrameOf(large));
  EXPECT_EQ(4, overlay.text_renders());

  // Without a size of its own the text grows with the picture.
  vv::TextStyle scaled = style;
  scaled.font_size = -1;
  overlay.SetText("Ann", scaled, vv::OverlayPosition());
  overlay.OnFrame(FrameOf(small));
  const PictureDiff small_box = Compare(*small, *sink_.last());
  overlay.OnFrame(FrameOf(large));
  const PictureDiff large_box = Compare(*large, *sink_.last());
  EXPECT_GT(large_box.bottom - large_box.top, small_box.bottom - small_box.top);
}

TEST_F(VideoPreviewOverlayTest, ClearedTextAndTurnedPictures) {
  VideoPreviewOverlay overlay(&sink_, &clock_);
  const scoped_refptr<vv::I420Buffer> bare = Solid(320, 240, kGrey);
  overlay.SetText("Ann", OverlayStyle({255, 255, 255}), vv::OverlayPosition());
  overlay.OnFrame(FrameOf(bare));
  EXPECT_GT(Compare(*bare, *sink_.last()).count, 0);
  // Cleared: the pictures pass as they are.
  overlay.SetText("", OverlayStyle({255, 255, 255}), vv::OverlayPosition());
  EXPECT_EQ("", overlay.text());
  overlay.OnFrame(FrameOf(bare));
  EXPECT_EQ(0, Compare(*bare, *sink_.last()).count);

  // A turned picture is shown upright with the text the right way up: in
  // the top-left corner of the upright picture.
  const scoped_refptr<vv::I420Buffer> portrait = Solid(240, 320, kGrey);
  overlay.SetText("Ann", OverlayStyle({255, 255, 255}), vv::OverlayPosition());
  overlay.OnFrame(FrameOf(portrait, vv::kVideoRotation_90));
  const scoped_refptr<vv::I420Buffer> upright = sink_.last();
  EXPECT_EQ(vv::kVideoRotation_0, sink_.last_rotation());
  ASSERT_EQ(320, upright->Width());
  ASSERT_EQ(240, upright->Height());
  EXPECT_TRUE(Compare(*bare, *upright).Inside(0, 0, 160, 120));
}

TEST_F(VideoPreviewOverlayTest, LookPictureStandsInForThePictures) {
  const base::FilePath look =
      WriteImage("look.png", 64, 48, preview_testing::kGreen);
  VideoPreviewOverlay overlay(&sink_, &clock_);
  const scoped_refptr<vv::I420Buffer> bare = Solid(320, 240, kGrey);
  // Shown at once, without a picture.
  ASSERT_TRUE(overlay.SetLookImage(look));
  EXPECT_TRUE(overlay.HasLook());
  ASSERT_EQ(1u, sink_.count());
  EXPECT_EQ(64, sink_.last()->Width());
  EXPECT_EQ(0, Compare(*vv::LoadImageAsI420(look), *sink_.last()).count);
  // Pictures keep coming: the look is what is shown.
  overlay.OnFrame(FrameOf(bare));
  EXPECT_EQ(64, sink_.last()->Width());
  // A text over the look shows at once.
  overlay.SetText("Off", OverlayStyle({255, 255, 255}, 12),
                  vv::OverlayPosition());
  EXPECT_EQ(3u, sink_.count());
  EXPECT_GT(Compare(*vv::LoadImageAsI420(look), *sink_.last()).count, 0);
  // The look ends: pictures again.
  ASSERT_TRUE(overlay.SetLookImage(base::FilePath()));
  overlay.SetText("", vv::TextStyle(), vv::OverlayPosition());
  overlay.OnFrame(FrameOf(bare));
  EXPECT_EQ(320, sink_.last()->Width());
  // A picture that does not load is no look.
  EXPECT_FALSE(overlay.SetLookImage(dir_.GetPath().AppendASCII("none.png")));
  EXPECT_FALSE(overlay.HasLook());
  overlay.OnFrame(FrameOf(bare));
  EXPECT_EQ(320, sink_.last()->Width());
}

TEST_F(VideoPreviewOverlayTest, WaitingAndTimeOutPicturesWhenPicturesStop) {
  const base::FilePath wait =
      WriteImage("wait.png", 32, 32, preview_testing::kBlue);
  const base::FilePath timeout =
      WriteImage("timeout.png", 48, 32, preview_testing::kRed);
  VideoPreviewOverlay overlay(&sink_, &clock_);
  overlay.SetIdleImages({wait, base::TimeDelta::FromSeconds(5), timeout,
                         base::TimeDelta::FromSeconds(10)});
  const scoped_refptr<vv::I420Buffer> bare = Solid(320, 240, kGrey);
  struct Step {
    int advance_s;    // clock step before the tick
    bool picture;     // a picture arrives after the step, before the tick
    int stage;        // idle stage after the tick
    int shown_width;  // width of the last thing shown (0: nothing yet)
  } kSteps[] = {
      {4, false, 0, 0},    // nothing came for 4 s
      {1, false, 1, 32},   // 5 s: the waiting picture
      {1, false, 1, 32},   // shown once, not again
      {1, true, 0, 320},   // a picture replaces it
      {9, false, 1, 32},   // 9 s after it: waiting
      {1, false, 2, 48},   // 10 s: time-out
      {30, true, 0, 320},  // pictures again
      {15, false, 2, 48},  // straight to the time-out picture
  };
  size_t shown = 0;
  for (const Step& step : kSteps) {
    SCOPED_TRACE(testing::Message() << "after +" << step.advance_s << " s");
    clock_.Advance(base::TimeDelta::FromSeconds(step.advance_s));
    if (step.picture) {
      overlay.OnFrame(FrameOf(bare));
      ++shown;
    }
    const size_t before = sink_.count();
    overlay.OnTick();
    EXPECT_EQ(step.stage, overlay.idle_stage());
    if (sink_.count() > before)
      ++shown;
    EXPECT_EQ(shown, sink_.count());
    if (step.shown_width == 0)
      EXPECT_EQ(0u, sink_.count());
    else
      EXPECT_EQ(step.shown_width, sink_.last()->Width());
  }
  // A late sink asks for the still again.
  overlay.ShowStill();
  EXPECT_EQ(48, sink_.last()->Width());
  EXPECT_EQ(shown + 1, sink_.count());
}

}  // namespace
}  // namespace conf
