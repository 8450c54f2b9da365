#include <xcb/xcb.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/jrtc/desktop/desktop_capturer.h"
#include "core/jrtc/desktop/tests/support/xvfb_display.h"
#include "gtest/gtest.h"

namespace jrtc {
namespace {

constexpr char kTitle[] = "brv capture test";

class KeepingCallback : public DesktopCapturer::Callback {
 public:
  void OnCaptureDesktopFrameResult(int result, DesktopFrame* frame) override {
    last_result = result;
    if (frame)
      last.reset(DesktopFrame::CopyOf(*frame));
  }
  int last_result = -1;
  std::unique_ptr<DesktopFrame> last;
};

// Pixel at (x, y) as 0xRRGGBB.
uint32_t Rgb(DesktopFrame* frame, int x, int y) {
  const uint8_t* p = frame->GetDataAt(x, y);
  return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

class DesktopCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(display_.ok()) << "Xvfb did not start";
    connection_ = xcb_connect(display_.display().c_str(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(connection_));
    xcb_screen_t* screen =
        xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    window_ = xcb_generate_id(connection_);
    // A red window that tells us when it is on the screen.
    const uint32_t values[] = {0xff0000, XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root,
                      40, 30, 100, 80, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_,
                        XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<uint32_t>(std::strlen(kTitle)), kTitle);
    xcb_map_window(connection_, window_);
    xcb_flush(connection_);
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection_)) {
      const bool exposed = (event->response_type & 0x7f) == XCB_EXPOSE;
      free(event);
      if (exposed)
        break;
    }
  }
  void TearDown() override {
    if (connection_)
      xcb_disconnect(connection_);
  }

  testing::XvfbDisplay display_{320, 240};
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t window_ = 0;
};

TEST_F(DesktopCaptureTest, ScreenShowsTheWindowWhereItIs) {
  const DesktopRect full = DesktopCapturer::GetFullscreenRect();
  EXPECT_EQ(full, (DesktopRect{0, 0, 320, 240}));
  for (uint8_t shm : {1, 0}) {
    SCOPED_TRACE(shm ? "XShm" : "GetImage");
    DesktopCaptureOptions options;
    options.flags[1] = shm;
    DesktopCapturer* capturer = DesktopCapturer::CreateScreenCapturer(options);
    ASSERT_TRUE(capturer);
    KeepingCallback callback;
    capturer->Start(&callback);
    EXPECT_FALSE(capturer->SelectSource(3));
    EXPECT_TRUE(capturer->SelectSource(0));
    capturer->BeginCapture();
    capturer->CaptureFrame();
    capturer->EndCapture();
    ASSERT_EQ(callback.last_result, DesktopCapturer::kResultSuccess);
    DesktopFrame* frame = callback.last.get();
    ASSERT_EQ(frame->width(), 320);
    ASSERT_EQ(frame->height(), 240);
    struct Case {
      int x, y;
      uint32_t rgb;
    } kCases[] = {{40, 30, 0xff0000}, {139, 109, 0xff0000}, {90, 70, 0xff0000},
                  {39, 30, 0x000000}, {140, 109, 0x000000}, {5, 5, 0x000000}};
    for (const Case& c : kCases)
      EXPECT_EQ(Rgb(frame, c.x, c.y), c.rgb) << c.x << "," << c.y;
    DesktopSourceEntry entries[4];
    EXPECT_EQ(capturer->GetSourceList(entries, 4), 1);
    EXPECT_EQ(entries[0].id, 0);
    DesktopCapturer::Delete(capturer);
  }
}

TEST_F(DesktopCaptureTest, WindowListAndWindowCapture) {
  DesktopCapturer* capturer =
      DesktopCapturer::CreateWindowCapturer(DesktopCaptureOptions());
  ASSERT_TRUE(capturer);
  KeepingCallback callback;
  capturer->Start(&callback);
  // Nothing selected yet.
  capturer->CaptureFrame();
  EXPECT_EQ(callback.last_result, DesktopCapturer::kResultPermanentError);

  DesktopSourceEntry entries[128];
  const int count = capturer->GetSourceList(entries, 128);
  ASSERT_GE(count, 1);
  int found = -1;
  for (int i = 0; i < count; ++i)
    if (std::string(entries[i].title) == kTitle)
      found = i;
  ASSERT_GE(found, 0);
  EXPECT_EQ(static_cast<xcb_window_t>(entries[found].id), window_);
  EXPECT_EQ(capturer->GetSourceList(entries, 0), 0);

  ASSERT_TRUE(capturer->SelectSource(entries[found].id));
  capturer->CaptureFrame();
  ASSERT_EQ(callback.last_result, DesktopCapturer::kResultSuccess);
  DesktopFrame* frame = callback.last.get();
  ASSERT_EQ(frame->width(), 100);
  ASSERT_EQ(frame->height(), 80);
  EXPECT_EQ(Rgb(frame, 0, 0), 0xff0000u);
  EXPECT_EQ(Rgb(frame, 99, 79), 0xff0000u);

  // A window that went away gives a failed capture, not a crash.
  xcb_destroy_window(connection_, window_);
  xcb_flush(connection_);
  free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_),
                                 nullptr));
  capturer->CaptureFrame();
  EXPECT_EQ(callback.last_result, DesktopCapturer::kResultTemporaryError);
  DesktopCapturer::Delete(capturer);
}

TEST(DesktopFrameTest, ChangedRegionAndCopies) {
  std::unique_ptr<DesktopFrame> a(DesktopFrame::Create(100, 70));
  std::unique_ptr<DesktopFrame> b(DesktopFrame::CopyOf(*a));
  EXPECT_EQ(b->stride(), 400);
  EXPECT_EQ(DesktopFrame::Create(0, 5), nullptr);
  // Change one pixel in block (1, 0) and one in the last, partial block.
  b->GetDataAt(40, 3)[0] = 9;
  b->GetDataAt(99, 69)[1] = 9;
  b->ComputeUpdatedRegion(*a);
  DesktopRect rects[8];
  ASSERT_EQ(b->GetUpdatedRects(rects, 8, DesktopRect()), 2);
  EXPECT_EQ(rects[0], (DesktopRect{32, 0, 64, 32}));
  EXPECT_EQ(rects[1], (DesktopRect{96, 64, 100, 70}));
  EXPECT_EQ(b->GetUpdatedRects(rects, 1, DesktopRect()), 1);
  // Unchanged: no region. Another size: all of it.
  a->ComputeUpdatedRegion(
      *std::unique_ptr<DesktopFrame>(DesktopFrame::CopyOf(*a)));
  EXPECT_EQ(a->GetUpdatedRectCount(), 0);
  std::unique_ptr<DesktopFrame> other(DesktopFrame::Create(10, 10));
  a->ComputeUpdatedRegion(*other);
  ASSERT_EQ(a->GetUpdatedRectCount(), 1);
  // Pixels copied in are clipped to the frame.
  std::vector<uint8_t> white(20 * 20 * 4, 0xff);
  other->CopyPixelsFrom(white.data(), 20 * 4, {-5, -5, 15, 15});
  EXPECT_EQ(other->GetDataAt(0, 0)[0], 0xff);
  EXPECT_EQ(other->GetDataAt(9, 9)[0], 0xff);
}

}  // namespace
}  // namespace jrtc
