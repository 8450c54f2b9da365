#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/jrtc/desktop/desktop_capturer.h"
#include "core/jrtc/desktop/tests/support/test_pointer.h"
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
    // A red window with a title.
    window_ = AddWindow(0, 40, 30, 100, 80, 0xff0000, kTitle);
  }
  // A mapped window of one colour in `parent` (the root when 0), once it is
  // on the screen.
  xcb_window_t AddWindow(xcb_window_t parent,
                         int x,
                         int y,
                         int width,
                         int height,
                         uint32_t rgb,
                         const char* title = nullptr) {
    xcb_screen_t* screen =
        xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    const xcb_window_t window = xcb_generate_id(connection_);
    const uint32_t values[] = {rgb, XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window,
                      parent ? parent : screen->root, static_cast<int16_t>(x),
                      static_cast<int16_t>(y), static_cast<uint16_t>(width),
                      static_cast<uint16_t>(height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    if (title) {
      xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window,
                          XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                          static_cast<uint32_t>(std::strlen(title)), title);
    }
    xcb_map_window(connection_, window);
    xcb_flush(connection_);
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection_)) {
      const bool exposed =
          (event->response_type & 0x7f) == XCB_EXPOSE &&
          reinterpret_cast<xcb_expose_event_t*>(event)->window == window;
      free(event);
      if (exposed)
        break;
    }
    return window;
  }

  // One picture of the screen (source 0) or of the window `source` with
  // `excluded` left out; null when the capture fails.
  static std::unique_ptr<DesktopFrame> CaptureWithExclusion(bool window_capture,
                                                            xcb_window_t source,
                                                            int32_t excluded) {
    DesktopCapturer* capturer =
        window_capture
            ? DesktopCapturer::CreateWindowCapturer(DesktopCaptureOptions())
            : DesktopCapturer::CreateScreenCapturer(DesktopCaptureOptions());
    if (!capturer)
      return nullptr;
    KeepingCallback callback;
    capturer->Start(&callback);
    if (capturer->SelectSource(static_cast<int32_t>(source))) {
      capturer->SetExcludedWindow(excluded);
      capturer->CaptureFrame();
    }
    DesktopCapturer::Delete(capturer);
    if (callback.last_result != DesktopCapturer::kResultSuccess)
      return nullptr;
    return std::move(callback.last);
  }

  xcb_atom_t Atom(const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0,
                        static_cast<uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    free(reply);
    return atom;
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

// The excluded window's area is left out of the screen and window
// pictures; other windows and the rest of the picture stay as they are.
TEST_F(DesktopCaptureTest, TheExcludedWindowIsLeftOut) {
  // Blue over the red window's lower right corner and beyond it.
  const xcb_window_t blue = AddWindow(0, 120, 90, 40, 40, 0x0000ff);
  // Green inside the red window, at (10, 10) of it.
  const xcb_window_t green = AddWindow(window_, 10, 10, 20, 20, 0x00ff00);
  const xcb_window_t hidden = xcb_generate_id(connection_);
  xcb_create_window(
      connection_, XCB_COPY_FROM_PARENT, hidden,
      xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root, 0, 0, 50,
      50, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
  xcb_flush(connection_);
  struct Case {
    const char* name;
    bool window_capture;
    int32_t excluded;
    int x, y;  // in the captured picture
    uint32_t rgb;
  } kCases[] = {
      {"nothing excluded", false, 0, 130, 100, 0x0000ff},
      {"blue excluded: over red", false, static_cast<int32_t>(blue), 130, 100,
       0x000000},
      {"blue excluded: beyond red", false, static_cast<int32_t>(blue), 150, 120,
       0x000000},
      {"blue excluded: red stays", false, static_cast<int32_t>(blue), 100, 80,
       0xff0000},
      {"unmapped window excluded", false, static_cast<int32_t>(hidden), 130,
       100, 0x0000ff},
      {"unknown window excluded", false, 0x7ffffff0, 130, 100, 0x0000ff},
      {"screen: green child excluded", false, static_cast<int32_t>(green), 55,
       45, 0x000000},
      // The red window's own picture, with its green child.
      {"window: green shown", true, 0, 15, 15, 0x00ff00},
      {"window: green excluded", true, static_cast<int32_t>(green), 15, 15,
       0x000000},
      {"window: the rest stays", true, static_cast<int32_t>(green), 30, 30,
       0xff0000},
      {"window: blue excluded, red stays", true, static_cast<int32_t>(blue), 5,
       5, 0xff0000},
      {"window: itself excluded", true, static_cast<int32_t>(window_), 60, 60,
       0xff0000},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<DesktopFrame> picture = CaptureWithExclusion(
        c.window_capture, c.window_capture ? window_ : 0, c.excluded);
    ASSERT_TRUE(picture);
    EXPECT_EQ(Rgb(picture.get(), c.x, c.y), c.rgb);
  }
}

// With the own windows left out, every top-level window that names this
// process in _NET_WM_PID is blanked, directly on the root or inside a
// frame window as a window manager keeps it; another process's window and
// one without the property stay, and so does a shared window of the own
// program.
TEST_F(DesktopCaptureTest, TheOwnWindowsAreLeftOut) {
  const auto set_pid = [&](xcb_window_t window, uint32_t pid) {
    const xcb_atom_t atom = Atom("_NET_WM_PID");
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom,
                        XCB_ATOM_CARDINAL, 32, 1, &pid);
    xcb_flush(connection_);
  };
  const uint32_t own = static_cast<uint32_t>(getpid());
  const xcb_window_t top = AddWindow(0, 200, 10, 40, 40, 0x00ff00);
  set_pid(top, own);
  const xcb_window_t frame = AddWindow(0, 200, 100, 60, 60, 0x0000ff);
  const xcb_window_t client = AddWindow(frame, 10, 10, 40, 40, 0x00ffff);
  set_pid(client, own);
  const xcb_window_t foreign = AddWindow(0, 260, 10, 40, 40, 0xffff00);
  set_pid(foreign, own + 1);
  // The red window has no pid at all.
  struct Case {
    const char* name;
    bool window_capture;
    xcb_window_t source;
    int32_t excluded;
    int x, y;
    uint32_t rgb;
  } kCases[] = {
      {"own top-level window", false, 0, DesktopCapturer::kOwnWindows, 220, 30,
       0x000000},
      {"own window in a frame: frame and all", false, 0,
       DesktopCapturer::kOwnWindows, 202, 102, 0x000000},
      {"another process's window", false, 0, DesktopCapturer::kOwnWindows, 280,
       30, 0xffff00},
      {"a window without pid", false, 0, DesktopCapturer::kOwnWindows, 90, 70,
       0xff0000},
      {"own windows shown without exclusion", false, 0, 0, 220, 30, 0x00ff00},
      {"shared own window stays", true, top, DesktopCapturer::kOwnWindows, 20,
       20, 0x00ff00},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<DesktopFrame> picture =
        CaptureWithExclusion(c.window_capture, c.source, c.excluded);
    ASSERT_TRUE(picture);
    EXPECT_EQ(Rgb(picture.get(), c.x, c.y), c.rgb);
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

// The pointer's picture and where it lies on the screen, as XFixes tells the
// test's own connection.
struct PointerPicture {
  int x = -1;  // the pointer's position
  int y = -1;
  int left = 0;  // of the picture's first pixel, on the screen
  int top = 0;
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;
};

PointerPicture CurrentPointer(xcb_connection_t* connection) {
  free(xcb_xfixes_query_version_reply(
      connection, xcb_xfixes_query_version(connection, 4, 0), nullptr));
  PointerPicture picture;
  xcb_xfixes_get_cursor_image_reply_t* image =
      xcb_xfixes_get_cursor_image_reply(
          connection, xcb_xfixes_get_cursor_image(connection), nullptr);
  if (!image)
    return picture;
  picture.x = image->x;
  picture.y = image->y;
  picture.left = image->x - image->xhot;
  picture.top = image->y - image->yhot;
  picture.width = image->width;
  picture.height = image->height;
  const uint32_t* pixels = xcb_xfixes_get_cursor_image_cursor_image(image);
  picture.argb.assign(pixels, pixels + picture.width * picture.height);
  free(image);
  return picture;
}

// The pointer is drawn into the picture where it is, only when the capture
// asks for it: its opaque pixels replace the picture's, its clear ones leave
// the picture as it is, and so does every pixel beyond it, also where it
// hangs over the picture's edge or lies outside the captured window.
TEST_F(DesktopCaptureTest, ThePointerIsDrawnInOnlyWhenAsked) {
  // The pointer's colours are found nowhere else on the screen.
  struct Case {
    const char* name;
    bool window_capture;
    int pointer_x, pointer_y;  // on the screen
    bool pointer_asked;
    bool pointer_seen;
  } kCases[] = {
      {"screen, over the red window", false, 90, 70, true, true},
      {"screen, not asked", false, 90, 70, false, false},
      {"screen, top left corner", false, 0, 0, true, true},
      {"screen, bottom right corner", false, 319, 239, true, true},
      {"window, inside it", true, 60, 50, true, true},
      {"window, not asked", true, 60, 50, false, false},
      {"window, pointer elsewhere", true, 250, 200, true, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    testing::ShowTestPointerAt(connection_, c.pointer_x, c.pointer_y);
    const PointerPicture pointer = CurrentPointer(connection_);
    ASSERT_GT(pointer.width, 0);
    ASSERT_EQ(pointer.x, c.pointer_x);
    ASSERT_EQ(pointer.y, c.pointer_y);

    // The same source captured without and with the option.
    std::unique_ptr<DesktopFrame> frames[2];
    for (int asked = 0; asked < 2; ++asked) {
      DesktopCaptureOptions options;
      options.flags[0] = asked ? c.pointer_asked : 0;
      DesktopCapturer* capturer =
          c.window_capture ? DesktopCapturer::CreateWindowCapturer(options)
                           : DesktopCapturer::CreateScreenCapturer(options);
      ASSERT_TRUE(capturer);
      KeepingCallback callback;
      capturer->Start(&callback);
      ASSERT_TRUE(capturer->SelectSource(
          c.window_capture ? static_cast<int32_t>(window_) : 0));
      capturer->CaptureFrame();
      ASSERT_EQ(callback.last_result, DesktopCapturer::kResultSuccess);
      frames[asked] = std::move(callback.last);
      DesktopCapturer::Delete(capturer);
    }
    DesktopFrame* plain = frames[0].get();
    DesktopFrame* drawn = frames[1].get();
    // The window lies at (40, 30) of the screen.
    const int origin_x = c.window_capture ? 40 : 0;
    const int origin_y = c.window_capture ? 30 : 0;
    int opaque_drawn = 0;
    int colours_seen = 0;  // bit 0 the body's, bit 1 the outline's
    int wrong = 0;
    for (int y = 0; y < drawn->height(); ++y) {
      for (int x = 0; x < drawn->width(); ++x) {
        const int column = x + origin_x - pointer.left;
        const int row = y + origin_y - pointer.top;
        uint32_t expected = Rgb(plain, x, y);
        if (c.pointer_seen && column >= 0 && column < pointer.width &&
            row >= 0 && row < pointer.height) {
          const uint32_t argb =
              pointer.argb[static_cast<size_t>(row * pointer.width + column)];
          // Pointers made from the cursor font are wholly clear or opaque.
          ASSERT_TRUE((argb >> 24) == 0 || (argb >> 24) == 0xff) << argb;
          if ((argb >> 24) == 0xff) {
            expected = argb & 0xffffff;
            ++opaque_drawn;
            colours_seen |= expected == testing::kTestPointerBody ? 1 : 0;
            colours_seen |= expected == testing::kTestPointerOutline ? 2 : 0;
          }
        }
        if (Rgb(drawn, x, y) != expected)
          ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0);
    if (c.pointer_seen) {
      EXPECT_GT(opaque_drawn, 0);
      // Both colours show where the whole arrow lies inside the picture.
      const bool whole =
          pointer.left - origin_x >= 0 && pointer.top - origin_y >= 0 &&
          pointer.left - origin_x + pointer.width <= drawn->width() &&
          pointer.top - origin_y + pointer.height <= drawn->height();
      if (whole) {
        EXPECT_EQ(colours_seen, 3);
      }
    }
    // Neither colour of the pointer is anywhere in a picture without it.
    for (int y = 0; y < plain->height(); ++y) {
      for (int x = 0; x < plain->width(); ++x) {
        const uint32_t rgb = Rgb(plain, x, y);
        ASSERT_TRUE(rgb != testing::kTestPointerBody &&
                    rgb != testing::kTestPointerOutline)
            << x << "," << y;
      }
    }
  }
}

// With DAMAGE the screen capturer tells what was drawn since its previous
// picture: nothing when nothing was, a new window's area when one is
// mapped, the pointer's old and new places when it moves; the first
// picture and every so often one whose region is not known, so that the
// whole picture is compared.
TEST_F(DesktopCaptureTest, TheScreenTellsWhatWasDrawnSinceThePictureBefore) {
  DesktopCaptureOptions options;
  options.flags[0] = 1;  // the pointer drawn in
  std::unique_ptr<DesktopCapturer> capturer(
      DesktopCapturer::CreateScreenCapturer(options));
  ASSERT_TRUE(capturer);
  KeepingCallback callback;
  capturer->Start(&callback);
  capturer->BeginCapture();
  testing::ShowTestPointerAt(connection_, 300, 200);
  const auto capture = [&]() -> DesktopFrame* {
    callback.last.reset();
    capturer->CaptureFrame();
    return callback.last.get();
  };
  DesktopFrame* frame = capture();
  ASSERT_TRUE(frame);
  EXPECT_FALSE(frame->updated_region_known());
  EXPECT_EQ(frame->updated_rects(),
            (std::vector<DesktopRect>{{0, 0, 320, 240}}));

  // Nothing drawn: only where the pointer was and is.
  frame = capture();
  ASSERT_TRUE(frame);
  ASSERT_TRUE(frame->updated_region_known());
  ASSERT_FALSE(frame->updated_rects().empty());
  const auto holds = [](const DesktopRect& r, int x, int y) {
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
  };
  for (const DesktopRect& r : frame->updated_rects()) {
    EXPECT_TRUE(holds(r, 300, 200)) << r.left << "," << r.top;
    EXPECT_LE(r.width() * r.height(), 64 * 64);
  }

  // A new window: its area (and the pointer's) and not the red window's.
  AddWindow(0, 200, 20, 30, 40, 0x00ffff);
  frame = capture();
  ASSERT_TRUE(frame);
  ASSERT_TRUE(frame->updated_region_known());
  EXPECT_EQ(Rgb(frame, 210, 30), 0x00ffffu);
  bool window_told = false;
  for (const DesktopRect& r : frame->updated_rects()) {
    window_told |=
        r.left <= 200 && r.top <= 20 && r.right >= 230 && r.bottom >= 60;
    EXPECT_FALSE(r.left < 140 && r.right > 40 && r.top < 110 && r.bottom > 30)
        << "the red window was told: " << r.left << "," << r.top;
  }
  EXPECT_TRUE(window_told);

  // The pointer moves: both of its places are told.
  testing::ShowTestPointerAt(connection_, 20, 150);
  frame = capture();
  ASSERT_TRUE(frame);
  ASSERT_TRUE(frame->updated_region_known());
  bool old_place = false;
  bool new_place = false;
  for (const DesktopRect& r : frame->updated_rects()) {
    old_place |= holds(r, 300, 200);
    new_place |= holds(r, 20, 150);
  }
  EXPECT_TRUE(old_place);
  EXPECT_TRUE(new_place);

  // Every so often the whole picture is compared again.
  int known = 0;
  while (known < 100) {
    frame = capture();
    ASSERT_TRUE(frame);
    if (!frame->updated_region_known())
      break;
    ++known;
  }
  EXPECT_LT(known, 100);
  EXPECT_EQ(frame->updated_rects(),
            (std::vector<DesktopRect>{{0, 0, 320, 240}}));
  capturer->EndCapture();
}

// Window capture and a screen with a blanked window say nothing of what
// changed.
TEST_F(DesktopCaptureTest, WindowsAndBlankedScreensLeaveTheRegionUnknown) {
  DesktopCaptureOptions options;
  std::unique_ptr<DesktopCapturer> screen(
      DesktopCapturer::CreateScreenCapturer(options));
  std::unique_ptr<DesktopCapturer> window(
      DesktopCapturer::CreateWindowCapturer(options));
  ASSERT_TRUE(screen && window);
  ASSERT_TRUE(window->SelectSource(static_cast<int32_t>(window_)));
  screen->SetExcludedWindow(static_cast<int32_t>(window_));
  for (DesktopCapturer* capturer : {screen.get(), window.get()}) {
    KeepingCallback callback;
    capturer->Start(&callback);
    capturer->BeginCapture();
    for (int i = 0; i < 3; ++i) {
      capturer->CaptureFrame();
      ASSERT_TRUE(callback.last);
      EXPECT_FALSE(callback.last->updated_region_known());
      EXPECT_EQ(callback.last->updated_rects(),
                (std::vector<DesktopRect>{
                    {0, 0, callback.last->width(), callback.last->height()}}));
    }
    capturer->EndCapture();
  }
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

// Only the blocks the candidates touch are compared: a change outside them
// is not seen, one inside is, whatever part of its block the candidate
// covers; candidates off the frame are clipped and none compare nothing.
TEST(DesktopFrameTest, OnlyBlocksTheCandidatesTouchAreCompared) {
  std::unique_ptr<DesktopFrame> a(DesktopFrame::Create(100, 70));
  std::unique_ptr<DesktopFrame> b(DesktopFrame::CopyOf(*a));
  b->GetDataAt(40, 3)[0] = 9;   // block (1, 0)
  b->GetDataAt(5, 40)[2] = 9;   // block (0, 1)
  b->GetDataAt(99, 69)[1] = 9;  // block (3, 2), the last, partial one
  struct Case {
    std::vector<DesktopRect> candidates;
    std::vector<DesktopRect> changed;
  } const kCases[] = {
      {{{0, 0, 100, 70}},
       {{32, 0, 64, 32}, {0, 32, 32, 64}, {96, 64, 100, 70}}},
      // One pixel of a block brings the whole block in.
      {{{63, 31, 64, 32}}, {{32, 0, 64, 32}}},
      {{{0, 32, 32, 64}, {90, 60, 200, 200}},
       {{0, 32, 32, 64}, {96, 64, 100, 70}}},
      // Blocks that did not change, and rectangles off the frame.
      {{{64, 0, 96, 64}, {-50, -50, -1, -1}, {100, 0, 150, 70}}, {}},
      {{}, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.candidates.size());
    a->ComputeUpdatedRegion(*b, c.candidates);
    EXPECT_EQ(a->updated_rects(), c.changed);
  }
  // Whether the region is known travels with a copy.
  EXPECT_FALSE(b->updated_region_known());
  b->set_updated_region_known(true);
  EXPECT_TRUE(std::unique_ptr<DesktopFrame>(DesktopFrame::CopyOf(*b))
                  ->updated_region_known());
}

}  // namespace
}  // namespace jrtc
