// The page strip on a real X server with a window manager: one document of
// several pages shown by the thumbnail window in its scroll area, driven by
// Qt's key and mouse events, with a second client of the same room, and
// checked on the engines and on the framebuffer.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFont>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/message_loop.h"
#include "meeting/whiteboard/client/tests/support/wb_room.h"
#include "meeting/whiteboard/common/wb_command.h"
#include "meeting/whiteboard/renderer/wb_renderer_startup.h"
#include "meeting/whiteboard/views/qt/tests/support/qt_views_test_support.h"
#include "meeting/whiteboard/views/qt/tests/support/thumbnail_strip_views.h"
#include "meeting/whiteboard/views/qt/wb_initializer.h"
#include "meeting/whiteboard/views/qt/wb_views_input_events.h"
#include "meeting/whiteboard/views/qt/wb_views_thumbnail_window.h"
#include "meeting/whiteboard/views/ui_base/wb_image.h"
#include "meeting/whiteboard/views/ui_base/wb_ui_doc.h"
#include "tests/xvfb/screen_grab.h"
#include "tests/xvfb/xvfb_environment.h"

namespace wb {
namespace {

// Tall enough for nine pictures one below the other.
const auto* const kDisplay = conf::InstallXvfbEnvironment(
    {.width = 400, .height = 900, .window_manager = true});

constexpr uint32_t kBackground = 0xFF525659u;

bool WaitFor(const std::function<bool()>& done, int milliseconds = 15000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > milliseconds)
      return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

QPoint Centre(const gfx::Rect& rect) {
  return QPoint(rect.x() + rect.width() / 2, rect.y() + rect.height() / 2);
}

bool IsBright(QRgb pixel) {
  return qGray(pixel) >= 160;
}

class ThumbnailWindowTest : public ::testing::Test {
 protected:
  ThumbnailWindowTest() {
    qttest::EnsureApplication();
    initializer_ = std::make_unique<WbInitializer>(false);
    InitWhiteboardRenderer(nullptr);
    alice_ = room_.Join("alice");
    bob_ = room_.Join("bob");
    room_.Pump();
  }
  ~ThumbnailWindowTest() override {
    views_.reset();
    UninitWhiteboardRenderer();
  }

  // A shared document of `pages` pages of `width` x `height`, made current
  // on Alice's engine, and the strip of her views showing it in a viewport
  // of `viewport` (width, height).
  void Show(int32_t width, int32_t height, int32_t pages, QSize viewport) {
    WBID id;
    ASSERT_EQ(0, alice_->engine.NewDocument("board", "board", width, height,
                                            pages, &id));
    ASSERT_TRUE(room_.RunUntil([&] { return room_.EveryoneLoaded(1); }));
    doc_ = alice_->engine.FindDocument(id);
    ASSERT_TRUE(doc_);
    alice_->engine.SetActiveDocument(doc_);
    room_.Pump();
    views_ = std::make_unique<qttest::ThumbnailStripViews>(&alice_->engine);
    ASSERT_TRUE(views_->Initialize(nullptr, kBackground, nullptr, nullptr,
                                   nullptr, nullptr, 0));
    window_ = views_->window();
    area_ = views_->area();
    ASSERT_TRUE(window_->GetDocument());
    SetViewport(viewport);
    views_->host()->move(0, 0);
    views_->host()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(views_->host()));
  }

  void SetViewport(QSize viewport) {
    const QSize frame = area_->size() - area_->viewport()->size();
    area_->setGeometry(QRect(QPoint(0, 0), viewport + frame));
    views_->host()->resize(area_->size());
  }

  int32_t Current() const { return doc_->GetActivePageIndex(); }
  void Switch(int32_t page) {
    ASSERT_EQ(0, doc_->SwitchPage(page, true));
    room_.Pump();
    ASSERT_EQ(Current(), page);
  }
  uibase::testing::TestRenderer* Renderer() const {
    return views_->RendererOf(doc_);
  }
  // The framebuffer under the strip's content widget.
  QImage Grab() const {
    return conf::GrabScreenRect(
        QRect(window_->mapToGlobal(QPoint(0, 0)), window_->size()));
  }

  // Whether the framebuffer shows the frame on all four sides of the
  // picture of `page` and on no side of any other picture; the grab.
  bool FramedOnly(int32_t page, QImage* grab) const {
    *grab = Grab();
    if (grab->size() != window_->size())
      return false;
    const QRgb frame = qRgb(6, 128, 232);
    for (int32_t n = 0; n < doc_->GetPageCount(); ++n) {
      const gfx::Rect r = window_->GetPageRect(n);
      const QPoint c = Centre(r);
      for (const QPoint& p :
           {QPoint(r.x() - 2, c.y()), QPoint(r.right() + 1, c.y()),
            QPoint(c.x(), r.y() - 2), QPoint(c.x(), r.bottom() + 1)}) {
        if ((qRgb(qRed(grab->pixel(p)), qGreen(grab->pixel(p)),
                  qBlue(grab->pixel(p))) == frame) != (n == page))
          return false;
      }
    }
    return true;
  }

  base::MessageLoop loop_;
  std::unique_ptr<WbInitializer> initializer_;
  test::Room room_;
  test::RoomClient* alice_ = nullptr;
  test::RoomClient* bob_ = nullptr;
  IWBDoc* doc_ = nullptr;
  std::unique_ptr<qttest::ThumbnailStripViews> views_;
  WBViewsThumbnailWindow* window_ = nullptr;
  WBViewsScrollArea* area_ = nullptr;
};

TEST_F(ThumbnailWindowTest, PageKeysStopAtTheEndsAndAreAlwaysHandled) {
  ASSERT_TRUE(kDisplay);
  // A short viewport, so that a key the area took would scroll it.
  Show(400, 300, 9, QSize(100, 200));
  ASSERT_GT(area_->verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(window_->GetWindowType(), 1);
  EXPECT_EQ(window_->painter()->GetEventTarget(), nullptr);
  struct Case {
    const char* what;
    int32_t start;
    Qt::Key key;
    int32_t expected;
  } const kCases[] = {
      {"Page Up on the first page", 0, Qt::Key_PageUp, 0},
      {"Page Down on the last page", 8, Qt::Key_PageDown, 8},
      {"Page Down", 3, Qt::Key_PageDown, 4},
      {"Page Up", 3, Qt::Key_PageUp, 2},
      {"another key", 3, Qt::Key_End, 3},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Switch(c.start);
    // Straight to the strip: the flag it reports.
    QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
    bool handled = false;
    window_->OnScrollViewKeyPress(WBViewsKeyEvent(&press), &handled);
    room_.Pump();
    EXPECT_TRUE(handled);
    EXPECT_EQ(Current(), c.expected);
    // Through the area: the strip keeps the key from scrolling it.
    Switch(c.start);
    area_->verticalScrollBar()->setValue(0);
    QTest::keyClick(area_, c.key);
    room_.Pump();
    EXPECT_EQ(Current(), c.expected);
    EXPECT_EQ(area_->verticalScrollBar()->value(), 0);
  }
}

TEST_F(ThumbnailWindowTest, AClickMakesAnotherPageCurrentOnBothEngines) {
  ASSERT_TRUE(kDisplay);
  Show(400, 300, 9, QSize(100, 700));
  ASSERT_EQ(area_->viewport()->size(), QSize(100, 700));
  // Alice holds the sync right: Bob follows her pages.
  ASSERT_EQ(0, alice_->engine.SetSyncMode(1));
  room_.Pump();
  Switch(2);
  ASSERT_EQ(bob_->FirstDoc()->GetActivePageIndex(), 2);
  struct Case {
    const char* what;
    QPoint where;
    int32_t expected;
    int requests;
  } const kCases[] = {
      {"the current picture", Centre(window_->GetPageRect(2)), 2, 0},
      {"another picture", Centre(window_->GetPageRect(5)), 5, 1},
      {"the padding above the first", QPoint(37, 4), 5, 0},
      {"the band between two pictures",
       QPoint(37, window_->GetPageRect(3).bottom() + 10), 5, 0},
      {"the last picture's corner",
       QPoint(window_->GetPageRect(8).x(), window_->GetPageRect(8).y()), 8, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const int before = alice_->SentCount(kSwitchPage);
    QTest::mouseClick(window_, Qt::LeftButton, Qt::NoModifier, c.where);
    room_.Pump();
    EXPECT_EQ(alice_->SentCount(kSwitchPage) - before, c.requests);
    EXPECT_EQ(Current(), c.expected);
    EXPECT_EQ(bob_->FirstDoc()->GetActivePageIndex(), c.expected);
  }
}

TEST_F(ThumbnailWindowTest, InPlayModeOnlyAPageWithStepsIsPlayed) {
  ASSERT_TRUE(kDisplay);
  Show(400, 300, 9, QSize(100, 700));
  WBPlayState play;
  play.playing = 1;
  ASSERT_EQ(0, doc_->PlaySlide(play));
  room_.Pump();
  ASSERT_TRUE(window_->GetDocument()->IsDocPlaying());
  ASSERT_EQ(Current(), 0);
  // A plain page has one step; page 4 none, page 5 two.
  ASSERT_EQ(doc_->GetPage(4)->GetSlideSteps().count, 1);
  doc_->GetPage(4)->GetSlideSteps().count = 0;
  doc_->GetPage(5)->GetSlideSteps().count = 2;
  struct Case {
    const char* what;
    int32_t page;
    int32_t expected;
    // The clicked page's step afterwards (-1: not played).
    int32_t step;
  } const kCases[] = {
      {"a page whose play position is 0", 4, 0, -1},
      {"a page with two steps, from its first", 5, 5, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const int pages_before = alice_->SentCount(kSwitchPage);
    QTest::mouseClick(window_, Qt::LeftButton, Qt::NoModifier,
                      Centre(window_->GetPageRect(c.page)));
    room_.Pump();
    EXPECT_EQ(Current(), c.expected);
    EXPECT_EQ(doc_->GetPage(c.page)->GetSlideSteps().current, c.step);
    // Play mode never selects a page.
    EXPECT_EQ(alice_->SentCount(kSwitchPage), pages_before);
  }
  EXPECT_EQ(doc_->GetPage(5)->GetSlideSteps().count, 2);
  // Page Up lands on a page without steps: nothing.
  bool handled = false;
  QKeyEvent up(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
  window_->OnScrollViewKeyPress(WBViewsKeyEvent(&up), &handled);
  room_.Pump();
  EXPECT_TRUE(handled);
  EXPECT_EQ(Current(), 5);
}

TEST_F(ThumbnailWindowTest, PicturesTakeThreeQuartersOfTheViewport) {
  ASSERT_TRUE(kDisplay);
  struct Case {
    const char* what;
    int32_t page_width;
    int32_t page_height;
    int viewport;
    gfx::Rect first;
    gfx::Rect second;
  } const kCases[] = {
      // 75 less 5 + 5 padding and 5 + 5 margins; pictures 18 + 3 from the
      // top, each cell 3 + 7 + 18 taller than its picture.
      {"a 100-pixel viewport", 400, 300, 100, gfx::Rect(10, 21, 55, 41),
       gfx::Rect(10, 90, 55, 41)},
      {"a page narrower than that", 40, 30, 100, gfx::Rect(10, 21, 40, 30),
       gfx::Rect(10, 79, 40, 30)},
      // The scale 130 / 400 in single precision just below 0.325.
      {"a 200-pixel viewport", 400, 300, 200, gfx::Rect(10, 21, 130, 97),
       gfx::Rect(10, 146, 130, 97)},
      // 19 less 20 would read as the pages' natural width.
      {"a viewport too narrow for a picture", 400, 300, 26,
       gfx::Rect(10, 21, 0, 0), gfx::Rect(10, 49, 0, 0)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Show(c.page_width, c.page_height, 3, QSize(c.viewport, 400));
    if (HasFatalFailure())
      return;
    ASSERT_EQ(area_->viewport()->size(), QSize(c.viewport, 400));
    EXPECT_EQ(window_->GetPageRect(0), c.first);
    EXPECT_EQ(window_->GetPageRect(1), c.second);
    // The content widget: the cell and the side paddings.
    EXPECT_EQ(window_->width(), c.first.width() + 20);
    views_.reset();
    ASSERT_EQ(0, alice_->engine.CloseDocument(doc_, nullptr));
    room_.Pump();
  }
}

TEST_F(ThumbnailWindowTest, TheGrabShowsTheFrameAndEveryNumber) {
  ASSERT_TRUE(kDisplay);
  Show(400, 300, 9, QSize(100, 700));
  ASSERT_EQ(area_->viewport()->size(), QSize(100, 700));
  ASSERT_EQ(window_->visible_pages().size(), 9u);
  // The frame leaves the first page for the third.
  ASSERT_TRUE(WaitFor([&] { return Renderer()->renders.size() >= 9; }));
  QTest::mouseClick(window_, Qt::LeftButton, Qt::NoModifier,
                    Centre(window_->GetPageRect(2)));
  room_.Pump();
  ASSERT_EQ(Current(), 2);

  QImage grab;
  ASSERT_TRUE(WaitFor([&] { return FramedOnly(2, &grab); }))
      << "the frame is round the current picture only";

  // Renders "(n)" as the strip does over the band's background.
  auto label = [&](int page, const std::string& text) {
    const gfx::Rect band = window_->GetCaptionRect(page);
    QImage image(band.width(), band.height(), QImage::Format_RGB32);
    image.fill(grab.pixel(band.x() + 1, band.y() + band.height() - 1));
    QPainter painter(&image);
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("Arial"), 8, QFont::Bold, false));
    painter.drawText(QRect(0, 0, band.width(), band.height() - 6),
                     Qt::AlignHCenter | Qt::AlignBottom,
                     QString::fromStdString(text));
    return image;
  };
  // Pixels whose brightness differs between the grab and the picture.
  auto differences = [&](int page, const QImage& picture) {
    const gfx::Rect band = window_->GetCaptionRect(page);
    int count = 0;
    for (int y = 0; y < band.height(); ++y) {
      for (int x = 0; x < band.width(); ++x) {
        count += IsBright(grab.pixel(band.x() + x, band.y() + y)) !=
                 IsBright(picture.pixel(x, y));
      }
    }
    return count;
  };
  for (int page = 0; page < 9; ++page) {
    SCOPED_TRACE(page);
    const gfx::Rect r = window_->GetPageRect(page);
    EXPECT_EQ(grab.pixel(Centre(r)) | 0xFF000000u, qttest::kWhite);
    const gfx::Rect band = window_->GetCaptionRect(page);
    int white = 0;
    for (int y = band.y(); y < band.bottom(); ++y) {
      for (int x = band.x(); x < band.right(); ++x)
        white += (grab.pixel(x, y) | 0xFF000000u) == qttest::kWhite;
    }
    EXPECT_GT(white, 0) << "white label pixels under the picture";
  }
  const QImage nine = label(8, "(9)");
  int nine_bright = 0;
  for (int y = 0; y < nine.height(); ++y) {
    for (int x = 0; x < nine.width(); ++x)
      nine_bright += IsBright(nine.pixel(x, y));
  }
  ASSERT_GT(nine_bright, 10);
  EXPECT_LE(differences(8, nine), 2) << "(9) under the ninth picture";
  EXPECT_GT(differences(8, label(8, "(8)")), 5);
  EXPECT_LE(differences(7, label(7, "(8)")), 2);
}

TEST_F(ThumbnailWindowTest, TheFrameFollowsAPageTheOtherClientShows) {
  ASSERT_TRUE(kDisplay);
  Show(400, 300, 9, QSize(100, 700));
  QImage grab;
  ASSERT_TRUE(WaitFor([&] { return FramedOnly(0, &grab); }));
  // Bob leads: Alice's engine follows him, and her strip with it.
  ASSERT_EQ(0, bob_->engine.SetSyncMode(1));
  room_.Pump();
  ASSERT_EQ(0, bob_->FirstDoc()->SwitchPage(6, true));
  room_.Pump();
  ASSERT_EQ(Current(), 6);
  EXPECT_TRUE(WaitFor([&] { return FramedOnly(6, &grab); }));
}

TEST_F(ThumbnailWindowTest, PicturesAreRenderedAnewAfterHideAndShow) {
  ASSERT_TRUE(kDisplay);
  Show(400, 300, 4, QSize(100, 400));
  ASSERT_EQ(window_->visible_pages().size(), 4u);
  uibase::testing::TestRenderer* renderer = Renderer();
  ASSERT_TRUE(WaitFor([&] { return renderer->renders.size() >= 4; }));
  const auto& pages =
      static_cast<const uibase::WbWindow*>(window_)->layout().pages;
  auto images = [&] {
    int n = 0;
    for (const auto& entry : pages)
      n += entry->image != nullptr;
    return n;
  };
  EXPECT_EQ(images(), 4);
  // A repaint while shown takes the kept pictures.
  const size_t kept = renderer->renders.size();
  window_->repaint();
  EXPECT_EQ(renderer->renders.size(), kept);

  views_->host()->hide();
  ASSERT_TRUE(WaitFor([&] { return !window_->isVisible(); }));
  EXPECT_EQ(images(), 0);
  renderer->renders.clear();
  views_->host()->show();
  ASSERT_TRUE(WaitFor([&] { return renderer->renders.size() >= 4; }));
  std::vector<int> rendered = renderer->renders;
  std::sort(rendered.begin(), rendered.end());
  EXPECT_EQ(rendered, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(images(), 4);
}

}  // namespace
}  // namespace wb
