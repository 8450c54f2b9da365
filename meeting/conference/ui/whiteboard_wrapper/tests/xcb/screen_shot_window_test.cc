// The screenshot window's selection rules, driven by Qt mouse and key
// events on a window over a known picture of the screen's size: the hit
// zones and cursors around a selection, drawing, resizing and moving it,
// what taking and cancelling emit, and a property test over random press,
// move and release sequences.
#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "meeting/conference/ui/whiteboard_wrapper/screen_shot_window.h"
#include "meeting/whiteboard/views/qt/tests/support/qt_views_test_support.h"
#include "tests/xvfb/screen_grab.h"
#include "tests/xvfb/xvfb_environment.h"

namespace {

const auto* const kDisplay = conf::InstallXvfbEnvironment(
    {.width = 1280, .height = 900, .window_manager = true});

class ScreenShotWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(kDisplay, nullptr);
    wb::qttest::EnsureApplication();
    window_ = new ScreenShotWindow();
    screen_ = QGuiApplication::primaryScreen()->geometry().size();
    // Left half red, right half blue.
    QPixmap picture(screen_);
    picture.fill(Qt::blue);
    QPainter painter(&picture);
    painter.fillRect(0, 0, screen_.width() / 2, screen_.height(), Qt::red);
    painter.end();
    window_->SetScreenImageForTesting(picture);
  }
  void TearDown() override { delete window_.data(); }

  void Send(QEvent::Type type,
            const QPointF& pos,
            Qt::MouseButton button,
            Qt::MouseButtons held) {
    QMouseEvent event(type, pos, window_->mapToGlobal(pos.toPoint()), button,
                      held, Qt::NoModifier);
    QApplication::sendEvent(window_.data(), &event);
  }
  void Press(const QPointF& p, Qt::MouseButton button = Qt::LeftButton) {
    Send(QEvent::MouseButtonPress, p, button, button);
  }
  void Drag(const QPointF& p) {
    Send(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
  }
  void Hover(const QPointF& p) {
    Send(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
  }
  void Release(const QPointF& p, Qt::MouseButton button = Qt::LeftButton) {
    Send(QEvent::MouseButtonRelease, p, button, Qt::NoButton);
  }
  void Key(int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(window_.data(), &event);
  }
  // Draws a selection from `a` to `b`.
  void Select(const QPointF& a, const QPointF& b) {
    Press(a);
    Drag(b);
    Release(b);
  }
  Qt::CursorShape Cursor() const { return window_->cursor().shape(); }

  QPointer<ScreenShotWindow> window_;
  QSize screen_;
};

TEST_F(ScreenShotWindowTest, ADragSelectsTheNormalisedRectangle) {
  Select({100, 100}, {50, 80});
  EXPECT_EQ(window_->state(), ScreenShotWindow::kSelected);
  EXPECT_EQ(window_->selection(), QRectF(50, 80, 50, 20));
  EXPECT_EQ(window_->begin_point(), QPointF(50, 80));
  EXPECT_EQ(window_->end_point(), QPointF(100, 100));
}

// The window is a pop-up, which the window manager leaves alone: it covers
// the whole screen only because it places itself there.
TEST_F(ScreenShotWindowTest, StartCoversTheWholeScreen) {
  window_->Start();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.data()));
  EXPECT_EQ(window_->geometry(), QGuiApplication::primaryScreen()->geometry());
}

// The window says what to do, in words on a dark plate at the top of the
// screen; while the selection reaches up there the words go to the
// bottom, so they never cover what is being cut out. Read back from the
// framebuffer.
TEST_F(ScreenShotWindowTest, TheHintSaysWhatToDoAndStepsAsideOfTheSelection) {
  EXPECT_EQ(ScreenShotWindow::HintText(),
            "Drag to select, double-click or Enter to insert, Esc to cancel");
  window_->Start();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.data()));
  // The real screen was grabbed: it is replaced by the known picture.
  QPixmap picture(screen_);
  picture.fill(Qt::red);
  window_->SetScreenImageForTesting(picture);
  window_->update();

  // White words on a near-black plate: the plate's corner pixels and the
  // brightest pixel of its middle row.
  auto shows_hint = [](const QRect& hint) {
    const QImage shot = conf::GrabScreenRect(hint);
    if (shot.isNull())
      return false;
    int brightest = 0;
    for (int x = 0; x < shot.width(); ++x)
      brightest = std::max(brightest, qGray(shot.pixel(x, shot.height() / 2)));
    const QRgb plate = shot.pixel(6, 3);
    return brightest > 200 && qRed(plate) < 40 && qGreen(plate) < 40;
  };
  // Dimmed red: no word there.
  auto shows_dimmed_red = [](const QRect& area) {
    const QImage shot = conf::GrabScreenRect(area);
    if (shot.isNull())
      return false;
    for (int y = 0; y < shot.height(); ++y) {
      for (int x = 0; x < shot.width(); ++x) {
        const QRgb p = shot.pixel(x, y);
        if (qRed(p) < 120 || qRed(p) > 190 || qGreen(p) > 20 || qBlue(p) > 20)
          return false;
      }
    }
    return true;
  };
  const QRect top = window_->HintRect();
  ASSERT_FALSE(top.isEmpty());
  EXPECT_NEAR(top.center().x(), screen_.width() / 2, 1);
  EXPECT_LT(top.top(), screen_.height() / 4);
  EXPECT_GT(top.width(), 200);
  EXPECT_TRUE(wb::qttest::WaitUntil([&] {
    return shows_hint(top) &&
           shows_dimmed_red(top.translated(0, top.height() + 8));
  }));

  // A selection away from the top leaves the hint where it is.
  Select({100, 400}, {300, 500});
  EXPECT_EQ(window_->HintRect(), top);
  // One over the top sends it to the bottom; the top shows the selection,
  // undimmed. (Escape forgets the first selection.)
  Key(Qt::Key_Escape);
  ASSERT_EQ(window_->state(), ScreenShotWindow::kIdle);
  Select(QPointF(top.left() - 10, 2),
         QPointF(top.right() + 10, top.bottom() + 10));
  ASSERT_EQ(window_->state(), ScreenShotWindow::kSelected);
  const QRect bottom = window_->HintRect();
  EXPECT_EQ(bottom.size(), top.size());
  EXPECT_GT(bottom.top(), screen_.height() * 3 / 4);
  EXPECT_LE(bottom.bottom(), screen_.height());
  EXPECT_TRUE(wb::qttest::WaitUntil([&] {
    const QImage shot = conf::GrabScreenRect(top.adjusted(4, 4, -4, -4));
    return !shot.isNull() && shot.pixel(shot.width() / 2, 2) == qRgb(255, 0, 0);
  }));
  EXPECT_TRUE(wb::qttest::WaitUntil([&] { return shows_hint(bottom); }));
}

// The hint is in the user's language: the whiteboard's translations
// built beside the program have it in both Chinese scripts.
TEST_F(ScreenShotWindowTest, TheHintIsTranslated) {
  const QString program = QString::fromUtf8(BRV_PROGRAM_FOLDER);
  struct Case {
    const char* language;
    const char* hint;
  } const kCases[] = {
      {"zh-CN", "拖动选择区域，双击或按 Enter 插入，按 Esc 取消"},
      {"zh-TW", "拖曳選取區域，按兩下或按 Enter 插入，按 Esc 取消"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.language);
    QTranslator translator;
    ASSERT_TRUE(translator.load(program + "/resources/wb/lang/" +
                                "whiteboard_wrapper_" + c.language + ".lang"));
    QCoreApplication::installTranslator(&translator);
    EXPECT_EQ(ScreenShotWindow::HintText(), QString::fromUtf8(c.hint));
    QCoreApplication::removeTranslator(&translator);
  }
  EXPECT_EQ(ScreenShotWindow::HintText(),
            "Drag to select, double-click or Enter to insert, Esc to cancel");
}

TEST_F(ScreenShotWindowTest, AClickWithoutADragSelectsNothing) {
  QSignalSpy closed(window_.data(), &ScreenShotWindow::sig_Close);
  QSignalSpy shot(window_.data(), &ScreenShotWindow::sig_ScreenShot);
  Select({300, 300}, {300, 300});
  EXPECT_EQ(window_->state(), ScreenShotWindow::kIdle);
  // Return with nothing selected does nothing.
  Key(Qt::Key_Return);
  EXPECT_EQ(closed.count(), 0);
  // A right click then closes the window, and says only that.
  Press({10, 10}, Qt::RightButton);
  EXPECT_EQ(closed.count(), 1);
  EXPECT_EQ(shot.count(), 0);
}

TEST_F(ScreenShotWindowTest, TheCursorFollowsTheHitZones) {
  Select({100, 100}, {300, 200});
  struct Case {
    const char* name;
    QPointF point;
    int zone;
    Qt::CursorShape cursor;
  } const kCases[] = {
      {"top_left", {100, 100}, 1, Qt::SizeFDiagCursor},
      {"top", {200, 100}, 2, Qt::SizeVerCursor},
      {"top_right", {300, 100}, 3, Qt::SizeBDiagCursor},
      {"left", {100, 150}, 4, Qt::SizeHorCursor},
      {"right", {300, 150}, 6, Qt::SizeHorCursor},
      {"bottom_left", {100, 200}, 7, Qt::SizeBDiagCursor},
      {"bottom", {200, 200}, 8, Qt::SizeVerCursor},
      {"bottom_right", {300, 200}, 9, Qt::SizeFDiagCursor},
      {"a_pixel_left_of_the_left_edge", {99, 130}, 4, Qt::SizeHorCursor},
      {"inside", {180, 170}, 5, Qt::SizeAllCursor},
      {"far_away", {700, 600}, 0, Qt::ArrowCursor},
      {"just_past_the_tolerance", {97.5, 130}, 0, Qt::ArrowCursor},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Hover(c.point);
    EXPECT_EQ(window_->hit_zone(), c.zone);
    EXPECT_EQ(Cursor(), c.cursor);
  }
  // A selection three pixels wide has no inside away from its handles.
  const QRectF narrow(400, 100, 3, 100);
  for (qreal y = 104; y < 196; y += 1) {
    EXPECT_NE(ScreenShotWindow::HitTest(narrow, {401.5, y}), 5) << y;
  }
}

TEST_F(ScreenShotWindowTest, AHandleDragAfterATopLeftResizeKeepsTheNewCorner) {
  Select({100, 100}, {300, 200});
  Hover({100, 100});
  Press({100, 100});
  Drag({80, 70});
  Release({80, 70});
  EXPECT_EQ(window_->selection(), QRectF(80, 70, 220, 130));
  Hover({300, 200});
  ASSERT_EQ(window_->hit_zone(), 9);
  Press({300, 200});
  Drag({350, 260});
  Release({350, 260});
  EXPECT_EQ(window_->selection(), QRectF(80, 70, 270, 190));
  // The edges: the top edge moves the top only, the right edge the right.
  Hover({215, 70});
  ASSERT_EQ(window_->hit_zone(), 2);
  Press({215, 70});
  Drag({215, 90.4});
  Release({215, 90.4});
  EXPECT_EQ(window_->selection(), QRectF(80, 90, 270, 170));
}

TEST_F(ScreenShotWindowTest, AMoveStopsShortOfTheScreensBorder) {
  Select({20, 40}, {120, 140});
  Hover({70, 90});
  ASSERT_EQ(window_->hit_zone(), 5);
  Press({70, 90});
  for (int x = 69; x >= 40; --x)
    Drag({static_cast<qreal>(x), 90});
  Release({40, 90});
  // Nineteen steps passed (left 20 down to 1); the twentieth would reach 0.
  EXPECT_EQ(window_->selection(), QRectF(1, 40, 100, 100));
  // Nor past the right and bottom edges.
  Hover({50, 90});
  Press({50, 90});
  Drag({50.0 + screen_.width(), 90.0 + screen_.height()});
  Release({50.0 + screen_.width(), 90.0 + screen_.height()});
  EXPECT_EQ(window_->selection(), QRectF(1, 40, 100, 100));
}

TEST_F(ScreenShotWindowTest, ReturnHandsOverTheSelectedPixels) {
  QSignalSpy closed(window_.data(), &ScreenShotWindow::sig_Close);
  QSignalSpy shot(window_.data(), &ScreenShotWindow::sig_ScreenShot);
  const int middle = screen_.width() / 2;
  Select({middle - 30.0, 10}, {middle + 10.0, 30});
  Key(Qt::Key_Return);
  ASSERT_EQ(shot.count(), 1);
  EXPECT_EQ(closed.count(), 1);
  const QImage image = shot.at(0).at(0).value<QPixmap>().toImage();
  ASSERT_EQ(image.size(), QSize(40, 20));
  EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(Qt::red));
  EXPECT_EQ(QColor(image.pixel(29, 19)), QColor(Qt::red));
  EXPECT_EQ(QColor(image.pixel(30, 0)), QColor(Qt::blue));
  EXPECT_EQ(QColor(image.pixel(39, 19)), QColor(Qt::blue));
}

TEST_F(ScreenShotWindowTest, EscapeClearsTheSelectionThenCloses) {
  QSignalSpy closed(window_.data(), &ScreenShotWindow::sig_Close);
  QSignalSpy shot(window_.data(), &ScreenShotWindow::sig_ScreenShot);
  Select({100, 100}, {200, 200});
  Key(Qt::Key_Escape);
  EXPECT_EQ(window_->state(), ScreenShotWindow::kIdle);
  EXPECT_TRUE(window_->selection().isNull());
  EXPECT_EQ(closed.count(), 0);
  Key(Qt::Key_Escape);
  EXPECT_EQ(closed.count(), 1);
  EXPECT_EQ(shot.count(), 0);
}

TEST_F(ScreenShotWindowTest, AOneAxisDragHandsOverNothing) {
  QSignalSpy closed(window_.data(), &ScreenShotWindow::sig_Close);
  QSignalSpy shot(window_.data(), &ScreenShotWindow::sig_ScreenShot);
  Select({100, 100}, {300, 100});
  ASSERT_EQ(window_->state(), ScreenShotWindow::kSelected);
  Key(Qt::Key_Enter);
  EXPECT_EQ(shot.count(), 0);
  EXPECT_EQ(closed.count(), 1);
}

TEST_F(ScreenShotWindowTest, ADoubleClickTakesOnlyInsideTheSelection) {
  QSignalSpy shot(window_.data(), &ScreenShotWindow::sig_ScreenShot);
  Select({100, 100}, {200, 200});
  Hover({500, 500});
  Send(QEvent::MouseButtonDblClick, {500, 500}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(shot.count(), 0);
  Hover({150, 150});
  Send(QEvent::MouseButtonDblClick, {150, 150}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(shot.count(), 1);
}

// Random presses, moves and releases of both buttons: the selection stays
// normalised, a move never takes it off the screen, and each handle's
// centre hits that handle.
TEST_F(ScreenShotWindowTest, RandomSequencesKeepTheSelectionRules) {
  std::mt19937 random(20261219);
  std::uniform_real_distribution<qreal> x(0, screen_.width() - 1);
  std::uniform_real_distribution<qreal> y(0, screen_.height() - 1);
  std::uniform_int_distribution<int> kind(0, 9);
  const QRectF screen(0, 0, screen_.width(), screen_.height());
  bool left_held = false;
  for (int step = 0; step < 4000 && window_; ++step) {
    const QPointF p(x(random), y(random));
    const QRectF before = window_->selection();
    bool moving = window_->state() == ScreenShotWindow::kSelected &&
                  window_->hit_zone() == 5 && left_held;
    const int event = kind(random);
    // Only a drag moves the selection.
    moving = moving && event > 5;
    switch (event) {
      case 0:
        Press(p);
        left_held = true;
        break;
      case 1:
        Release(p);
        left_held = false;
        break;
      case 2:
        // The right button only now and then: it cancels.
        if (step % 7 == 0)
          Press(p, Qt::RightButton);
        break;
      case 3:
      case 4:
      case 5:
        Hover(p);
        left_held = false;
        break;
      default:
        if (left_held)
          Drag(p);
        else
          Hover(p);
        break;
    }
    if (!window_)
      break;
    const QRectF now = window_->selection();
    ASSERT_GE(now.width(), 0) << step;
    ASSERT_GE(now.height(), 0) << step;
    if (moving && screen.contains(before) && before.left() > 0 &&
        before.top() > 0) {
      ASSERT_GT(now.left(), 0) << step;
      ASSERT_GT(now.top(), 0) << step;
      ASSERT_LT(now.right(), screen_.width()) << step;
      ASSERT_LT(now.bottom(), screen_.height()) << step;
    }
    if (now.width() >= 12 && now.height() >= 12) {
      for (int zone : {1, 2, 3, 4, 6, 7, 8, 9}) {
        const QPointF centre = ScreenShotWindow::HandleRect(now, zone).center();
        ASSERT_EQ(ScreenShotWindow::HitTest(now, centre), zone)
            << step << " zone " << zone;
      }
    }
  }
}

}  // namespace
