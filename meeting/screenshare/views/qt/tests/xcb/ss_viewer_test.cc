// The viewer on a private X server: frames handed over from a thread of
// their own as the decoder does, the window's size in each display mode
// and viewport, what is painted (checked on the framebuffer), and the
// embedding into one of the program's widgets and into a foreign window of
// the test's own X connection.
#include <xcb/xcb.h>

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/vv/video/video_frame.h"
#include "meeting/screenshare/views/qt/ss_viewer.h"
#include "meeting/screenshare/views/qt/ss_viewer_interface.h"
#include "meeting/screenshare/views/qt/ss_views_scroll_area.h"
#include "meeting/screenshare/views/qt/ss_views_window.h"
#include "meeting/screenshare/views/qt/tests/support/ss_views_test_support.h"
#include "tests/xvfb/screen_grab.h"
#include "tests/xvfb/xvfb_environment.h"

namespace ss {
namespace {

const auto* const kDisplay =
    conf::InstallXvfbEnvironment({.width = 1280, .height = 1024});

constexpr uint32_t kGrey = 0xFFD2D2D2u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// Counts the events of one type that reach a widget.
class EventCounter : public QObject {
 public:
  EventCounter(QObject* target, QEvent::Type type) : type_(type) {
    target->installEventFilter(this);
  }
  int count() const { return count_; }

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == type_)
      ++count_;
    return false;
  }

 private:
  const QEvent::Type type_;
  int count_ = 0;
};

class SSViewerTest : public ::testing::Test {
 protected:
  SSViewerTest() {
    test::EnsureUi();
    parent_ = std::make_unique<QWidget>();
    parent_->setWindowFlag(Qt::FramelessWindowHint);
    viewer_ = std::make_unique<SSViewer>("alice");
  }
  ~SSViewerTest() override {
    if (viewer_)
      viewer_->Hide();
    viewer_.reset();
    parent_.reset();
  }

  // Shows the viewer in the parent at the top left, its viewport `size`.
  void Show(const QSize& size) {
    ASSERT_TRUE(viewer_->ShowInWidget(parent_.get(), kGrey));
    parent_->setGeometry(QRect(QPoint(0, 0), size));
    parent_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(parent_.get()));
  }

  // Hands one frame over and waits until the window shows it.
  void Frame(int width, int height, int split = 0) {
    const QImage* before = window() ? window()->image() : nullptr;
    test::DeliverFromThread(viewer_.get(),
                            test::SplitFrame(width, height, split, kRed, kBlue),
                            width, height);
    ASSERT_TRUE(test::PumpUntil(
        [&] { return window() && window()->image() != before; }));
  }

  SSViewsWindow* window() const { return viewer_->window(); }
  SSViewsScrollArea* area() const { return viewer_->scroll_area(); }

  // The mean chroma of a few pixels around a point of the screen.
  static conf::Chroma ChromaAt(const QPoint& point) {
    return conf::MeanChroma(
        conf::GrabScreenRect(QRect(point - QPoint(2, 2), QSize(5, 5))));
  }
  static bool IsRed(const conf::Chroma& c) { return c.cr > 200; }
  static bool IsBlue(const conf::Chroma& c) { return c.cb > 200; }
  static bool IsGrey(const conf::Chroma& c) {
    return c.cb > 118 && c.cb < 138 && c.cr > 118 && c.cr < 138;
  }

  std::unique_ptr<QWidget> parent_;
  std::unique_ptr<SSViewer> viewer_;
};

TEST_F(SSViewerTest, SizesTheWindowByModeImageAndViewport) {
  struct Case {
    QSize image;
    int mode;
    QSize viewport;
    QSize window;
    bool scroll_bars;
  } const kCases[] = {
      {{1920, 1080}, kDisplayFitToWindow, {960, 800}, {960, 540}, false},
      {{1920, 1080}, kDisplayFitToWindow, {1200, 1000}, {1200, 675}, false},
      {{1000, 1000}, kDisplayFitToWindow, {1000, 500}, {500, 500}, false},
      {{400, 300}, kDisplayFitToWindow, {960, 800}, {400, 300}, false},
      {{1920, 1080}, kDisplayActualSize, {960, 800}, {1920, 1080}, true},
      {{400, 300}, kDisplayActualSize, {960, 800}, {400, 300}, false},
      {{1920, 1080}, kDisplayFillWindow, {960, 800}, {960, 800}, false},
      {{400, 300}, 5, {960, 800}, {960, 800}, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.image.width() << "x"
                                    << c.image.height() << " mode " << c.mode);
    viewer_->Hide();
    viewer_->SetDisplayMode(c.mode);
    Show(c.viewport);
    Frame(c.image.width(), c.image.height());
    ASSERT_TRUE(test::PumpUntil([&] { return window()->size() == c.window; }))
        << window()->width() << "x" << window()->height();
    // The scroll bars follow once the area has laid itself out.
    const auto bars = [&] {
      return area()->horizontalScrollBar()->isVisible() ||
             area()->verticalScrollBar()->isVisible();
    };
    EXPECT_TRUE(test::PumpUntil([&] { return bars() == c.scroll_bars; }));
  }
}

TEST_F(SSViewerTest, ModeChangesApplyAtOnceWhenShownAndLaterWhenHidden) {
  Show({960, 800});
  Frame(1920, 1080);
  EXPECT_EQ(window()->size(), QSize(1920, 1080));
  viewer_->SetDisplayMode(kDisplayFitToWindow);
  EXPECT_EQ(window()->size(), QSize(960, 540));
  viewer_->SetDisplayMode(kDisplayFillWindow);
  EXPECT_EQ(window()->size(), QSize(960, 800));
  EXPECT_EQ(viewer_->GetDisplayMode(), kDisplayFillWindow);

  // Hidden: only stored; the next frame is sized by it.
  viewer_->Hide();
  EXPECT_EQ(window(), nullptr);
  viewer_->SetDisplayMode(kDisplayFitToWindow);
  EXPECT_EQ(viewer_->GetDisplayMode(), kDisplayFitToWindow);
  ASSERT_TRUE(viewer_->ShowInWidget(parent_.get(), kGrey));
  ASSERT_TRUE(test::PumpUntil([&] { return area()->isVisible(); }));
  Frame(1920, 1080);
  ASSERT_TRUE(
      test::PumpUntil([&] { return window()->size() == QSize(960, 540); }));
}

TEST_F(SSViewerTest, SameSizeFramesOnlyRepaint) {
  Show({960, 800});
  Frame(640, 480);
  EventCounter resizes(window(), QEvent::Resize);
  EventCounter paints(window(), QEvent::Paint);
  Frame(640, 480);
  Frame(640, 480);
  ASSERT_TRUE(test::PumpUntil([&] { return paints.count() > 0; }));
  EXPECT_EQ(resizes.count(), 0);
  Frame(320, 240);
  EXPECT_EQ(resizes.count(), 1);
  EXPECT_EQ(window()->size(), QSize(320, 240));
}

// Frames before showing and while hidden are released unseen; a second
// show keeps the first views.
TEST_F(SSViewerTest, FramesOnlyReachAShownViewer) {
  test::DeliverFromThread(viewer_.get(),
                          test::SplitFrame(64, 64, 0, kRed, kRed), 64, 64);
  test::RunPostedTasks();
  Show({400, 300});
  SSViewsWindow* first = window();
  EXPECT_FALSE(viewer_->ShowInWidget(parent_.get(), kGrey));
  EXPECT_EQ(window(), first);
  EXPECT_EQ(window()->image(), nullptr);

  viewer_->Hide();
  test::DeliverFromThread(viewer_.get(),
                          test::SplitFrame(64, 64, 0, kRed, kRed), 64, 64);
  test::RunPostedTasks();
  ASSERT_TRUE(viewer_->ShowInWidget(parent_.get(), kGrey));
  test::RunPostedTasks();
  EXPECT_EQ(window()->image(), nullptr);
  // The next frame is shown.
  Frame(64, 64);
  EXPECT_EQ(window()->size(), QSize(64, 64));
}

// Frames still queued when the viewer goes never reach it, also while a
// decoder-like thread keeps sending (the sanitizers check the rest).
TEST_F(SSViewerTest, FramesAfterDestructionAreDropped) {
  Show({400, 300});
  std::atomic<bool> stop{false};
  std::atomic<SSViewer*> target{viewer_.get()};
  std::atomic<int> sent{0};
  std::thread decoder([&] {
    while (!stop) {
      target.load()->OnDeskFrameDecodedARGBData(
          std::make_unique<base::CopyOnWriteBuffer>(
              test::SplitFrame(32, 32, 16, kRed, kBlue)),
          32, 32);
      ++sent;
      if (sent > 200)
        break;
    }
  });
  ASSERT_TRUE(test::PumpUntil([&] { return window()->image() != nullptr; }));
  // The decoder stops calling (as unsubscribing does) before the viewer
  // goes; its posted frames stay queued.
  stop = true;
  decoder.join();
  viewer_->Hide();
  viewer_.reset();
  test::RunPostedTasks();
  SUCCEED() << sent.load() << " frames sent";
}

TEST_F(SSViewerTest, ShortBuffersAndEmptySizesEmptyTheWindow) {
  Show({400, 300});
  struct Case {
    uint32_t bytes;
    int width;
    int height;
  } const kCases[] = {
      {64 * 64 * 4 - 1, 64, 64}, {0, 64, 64},
      {64 * 64 * 4, 0, 64},      {64 * 64 * 4, 64, 0},
      {64 * 64 * 4, -64, -64},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << c.bytes << " bytes for " << c.width << "x" << c.height);
    Frame(100, 100);
    ASSERT_EQ(window()->size(), QSize(100, 100));
    const QImage* before = window()->image();
    base::CopyOnWriteBuffer pixels(c.bytes);
    test::DeliverFromThread(viewer_.get(), std::move(pixels), c.width,
                            c.height);
    ASSERT_TRUE(test::PumpUntil([&] { return window()->image() != before; }));
    EXPECT_TRUE(window()->image()->isNull());
    EXPECT_TRUE(window()->size().isEmpty());
  }
}

TEST_F(SSViewerTest, VideoFramesAreFreedAndShowNothing) {
  Show({400, 300});
  viewer_->OnDeskFrameDecodedVideoFrame(
      std::make_unique<vv::VideoFrame>(nullptr, vv::kVideoRotation_0, 0));
  QCoreApplication::processEvents();
  EXPECT_EQ(window()->image(), nullptr);
  EXPECT_EQ(viewer_->GetObserverType(), DecoderObserver::kPixels);
}

// A frame red on its left half and blue on its right, as the screen shows
// it in each mode, on the grey background.
TEST_F(SSViewerTest, PaintsTheFrameInEachMode) {
  struct Case {
    int mode;
    // Points of the screen and what each shows.
    QPoint red, blue, grey;
  } const kCases[] = {
      // 800 x 200 at its own size, centred in 400 x 400: scrolled to the
      // left edge, the red half fills the visible part.
      {kDisplayActualSize, {100, 100}, {-1, -1}, {-1, -1}},
      // Fitted: 400 x 100, centred vertically (150 to 250).
      {kDisplayFitToWindow, {100, 200}, {300, 200}, {200, 50}},
      // Stretched over 400 x 400.
      {kDisplayFillWindow, {100, 50}, {300, 350}, {-1, -1}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode);
    viewer_->Hide();
    viewer_->SetDisplayMode(c.mode);
    Show({400, 400});
    Frame(800, 200, 400);
    ASSERT_TRUE(test::PumpUntil([&] { return IsRed(ChromaAt(c.red)); }));
    if (c.blue.x() >= 0) {
      ASSERT_TRUE(test::PumpUntil([&] { return IsBlue(ChromaAt(c.blue)); }));
    }
    if (c.grey.x() >= 0) {
      EXPECT_TRUE(IsGrey(ChromaAt(c.grey)));
    }
  }
}

TEST_F(SSViewerTest, ShowsInOneOfTheProgramsOwnWidgets) {
  parent_->setGeometry(0, 0, 300, 200);
  parent_->winId();
  ASSERT_TRUE(viewer_->ShowInNativeWindow(
      static_cast<uintptr_t>(parent_->winId()), {10, 10, 50, 50}, kGrey));
  EXPECT_EQ(viewer_->host(), nullptr);
  EXPECT_EQ(area()->parentWidget(), parent_.get());
  // The rectangle is not used for an own widget.
  EXPECT_EQ(parent_->size(), QSize(300, 200));
  EXPECT_FALSE(viewer_->ShowInNativeWindow(
      static_cast<uintptr_t>(parent_->winId()), {0, 0, 0, 0}, kGrey));
}

// A window of another X client: the host becomes its child at the
// rectangle; a zero-size rectangle keeps Qt's geometry.
TEST_F(SSViewerTest, EmbedsIntoAForeignWindow) {
  xcb_connection_t* connection =
      xcb_connect(kDisplay->display().c_str(), nullptr);
  ASSERT_FALSE(xcb_connection_has_error(connection));
  xcb_screen_t* screen =
      xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const xcb_window_t foreign = xcb_generate_id(connection);
  const uint32_t values[] = {screen->black_pixel};
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, foreign, screen->root, 0,
                    0, 600, 400, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screen->root_visual, XCB_CW_BACK_PIXEL, values);
  xcb_map_window(connection, foreign);
  free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection),
                                 nullptr));

  struct Case {
    ViewRect rect;
    bool placed;
  } const kCases[] = {{{20, 30, 320, 240}, true}, {{5, 5, 0, 100}, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.rect.width << "x" << c.rect.height);
    auto viewer = std::make_unique<SSViewer>("bob");
    ASSERT_TRUE(viewer->ShowInNativeWindow(foreign, c.rect, kGrey));
    QWidget* host = viewer->host();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->property("_q_embedded_native_parent_handle").toUInt(),
              foreign);
    const xcb_window_t host_id = static_cast<xcb_window_t>(host->winId());
    bool child = false;
    ASSERT_TRUE(test::PumpUntil([&] {
      xcb_query_tree_reply_t* tree = xcb_query_tree_reply(
          connection, xcb_query_tree(connection, foreign), nullptr);
      child = false;
      if (tree) {
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i)
          child = child || children[i] == host_id;
        free(tree);
      }
      return child;
    }));
    if (c.placed) {
      EXPECT_EQ(host->geometry(), QRect(20, 30, 320, 240));
      ASSERT_TRUE(test::PumpUntil([&] {
        xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(
            connection, xcb_get_geometry(connection, host_id), nullptr);
        const bool at = geometry && geometry->x == 20 && geometry->y == 30 &&
                        geometry->width == 320 && geometry->height == 240;
        free(geometry);
        return at;
      }));
    } else {
      EXPECT_NE(host->size(), QSize(0, 100));
    }
    viewer->SetNativeWindowRect({1, 2, 300, 200});
    EXPECT_EQ(host->geometry(), QRect(1, 2, 300, 200));
    viewer.reset();  // deletes the host and the views in it
  }
  xcb_destroy_window(connection, foreign);
  xcb_disconnect(connection);
}

}  // namespace
}  // namespace ss
