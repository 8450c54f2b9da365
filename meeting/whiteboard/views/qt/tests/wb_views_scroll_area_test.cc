/*
 * Drives a scroll area with simulated and hand-made Qt events and checks what its observers hear,
 * what becomes of the event and where the content ends up. Observers write into one log shared by
 * the test, so comparing logs checks the order of notifications as well as their content. The
 * fixture shows a 200 x 100 area holding a 400 x 1000 content, so it can scroll both ways. The
 * parent widget behind it counts input that leaks through. Some tests run a hook inside a
 * notification, to read the area's state or change its observers midway.
 */
#include "meeting/whiteboard/views/qt/wb_views_scroll_area.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "meeting/whiteboard/views/qt/tests/support/qt_views_test_support.h"

namespace wb {
namespace {

using Log = std::vector<std::string>;

// Writes every notification into the shared log under its name; marks
// wheel turns and key presses handled when asked, and runs `hook` (once
// set) at the start of every notification.
class RecordingObserver : public uibase::WbScrollView::Observer {
 public:
  // Keeps a bare pointer to the log. The fixture owns the log, so it outlives the observers, which
  // are locals of the tests.
  RecordingObserver(std::string name, Log* log)
      : name_(std::move(name)), log_(log) {}

  void OnScrollViewResized(const gfx::Size& size) override {
    Note("resized " + size.ToString());
  }
  void OnScrollViewScrolled(int dx, int dy) override {
    Note("scrolled " + std::to_string(dx) + "," + std::to_string(dy));
  }
  void OnScrollViewMouseMove(const gfx::Point& point) override {
    Note("move " + point.ToString());
  }
  void OnScrollViewMousePress(const gfx::Point& point) override {
    Note("press " + point.ToString());
  }
  void OnScrollViewWheel(const uibase::WbWheelEvent& event,
                         bool* handled) override {
    // Writes the flag as it arrives, before setting it below. The word "handled" in a line
    // therefore means that an observer told earlier had set it.
    Note("wheel " + std::to_string(event.GetDelta()) +
         (*handled ? " handled" : ""));
    if (handles)
      *handled = true;
  }
  void OnScrollViewKeyPress(const uibase::WbKeyEvent& event,
                            bool* handled) override {
    Note("key " + std::to_string(event.GetKey()) +
         (*handled ? " handled" : ""));
    if (handles)
      *handled = true;
  }
  void OnScrollBarPressed() override { Note("slider pressed"); }
  void OnScrollBarReleased() override { Note("slider released"); }

  bool handles = false;
  std::function<void()> hook;

 private:
  // The line is written before the hook runs, so it is in the log even when the hook removes this
  // very observer.
  void Note(const std::string& what) {
    log_->push_back(name_ + " " + what);
    if (hook)
      hook();
  }

  const std::string name_;
  Log* const log_;
};

// Records the input that reaches it from its children.
class ParentWidget : public QWidget {
 public:
  int presses = 0;
  int moves = 0;
  int key_releases = 0;

 protected:
  // None of these handlers ignores its event or calls the base class, so an event that gets this
  // far is counted and stops here.
  void mousePressEvent(QMouseEvent*) override { ++presses; }
  void mouseMoveEvent(QMouseEvent*) override { ++moves; }
  void keyReleaseEvent(QKeyEvent*) override { ++key_releases; }
};

constexpr uint32_t kBackground = 0xFF525659u;

class WBViewsScrollAreaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qttest::EnsureApplication();
    parent_ = std::make_unique<ParentWidget>();
    parent_->resize(300, 200);
    // The parent owns the area, and the area takes over the content in setWidget(). The fixture
    // therefore keeps plain pointers to both and deletes only the parent.
    area_ = new WBViewsScrollArea(kBackground, parent_.get());
    area_->setGeometry(0, 0, 200, 100);
    content_ = new QWidget;
    content_->resize(400, 1000);
    area_->setWidget(content_);
    parent_->show();
    // Waits until the window is on screen, so the first layout is over before a test adds
    // observers and expects an exact log.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(parent_.get()));
  }

  QScrollBar* vbar() const { return area_->verticalScrollBar(); }
  QScrollBar* hbar() const { return area_->horizontalScrollBar(); }

  // Sends the event to the viewport, where the area's input arrives;
  // answers whether it stayed accepted.
  bool SendToViewport(QEvent* event) {
    // sendEvent() delivers at once and leaves the event with the caller, so the accepted flag can
    // be read straight afterwards.
    QApplication::sendEvent(area_->viewport(), event);
    return event->isAccepted();
  }

  Log log_;
  std::unique_ptr<ParentWidget> parent_;
  WBViewsScrollArea* area_ = nullptr;
  QWidget* content_ = nullptr;
};

// Fills in the angle delta and leaves the pixel delta empty, as a plain mouse wheel does. One
// notch is 120; a negative value scrolls down.
QWheelEvent VerticalWheel(int delta) {
  return QWheelEvent(QPointF(10, 10), QPointF(10, 10), QPoint(),
                     QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
}

TEST_F(WBViewsScrollAreaTest, ObserversHearInRegistrationOrderOnce) {
  RecordingObserver a("a", &log_), b("b", &log_), c("c", &log_);
  // Registered as b, a, b, c, the observers hear as b, a, c: the second b neither adds an entry
  // nor moves the first one.
  area_->AddObserver(&b);
  area_->AddObserver(&a);
  area_->AddObserver(&b);
  area_->AddObserver(&c);
  // A null observer must not enter the list, since the press that follows is told to everyone on
  // it.
  area_->AddObserver(nullptr);
  QTest::mousePress(area_->viewport(), Qt::LeftButton, {}, QPoint(7, 8));
  EXPECT_EQ(log_, (Log{"b press 7,8", "a press 7,8", "c press 7,8"}));

  log_.clear();
  area_->RemoveObserver(&a);
  // Removing an observer that has already left changes nothing.
  area_->RemoveObserver(&a);
  QTest::mousePress(area_->viewport(), Qt::LeftButton, {}, QPoint(1, 2));
  EXPECT_EQ(log_, (Log{"b press 1,2", "c press 1,2"}));
}

TEST_F(WBViewsScrollAreaTest, WheelAndKeysScrollOnlyWhenNoObserverHandled) {
  enum Input { kWheelDown, kPageDown };
  // For cases that scroll, log is only the beginning of what is expected, as scroll notices follow
  // it. For the others it is the whole log.
  const struct Case {
    const char* name;
    Input input;
    bool first_handles;
    bool second_handles;
    Log log;
    bool scrolls;
  } cases[] = {
      {"an unhandled wheel scrolls",
       kWheelDown,
       false,
       false,
       {"a wheel -120", "b wheel -120"},
       true},
      {"a wheel the first marks still reaches the second",
       kWheelDown,
       true,
       false,
       {"a wheel -120", "b wheel -120 handled"},
       false},
      {"a wheel the last marks",
       kWheelDown,
       false,
       true,
       {"a wheel -120", "b wheel -120"},
       false},
      {"an unhandled key goes to the area's key handling",
       kPageDown,
       false,
       false,
       {"a key " + std::to_string(Qt::Key_PageDown),
        "b key " + std::to_string(Qt::Key_PageDown)},
       true},
      {"a handled key still reaches the second",
       kPageDown,
       true,
       false,
       {"a key " + std::to_string(Qt::Key_PageDown),
        "b key " + std::to_string(Qt::Key_PageDown) + " handled"},
       false},
  };
  RecordingObserver a("a", &log_), b("b", &log_);
  area_->AddObserver(&a);
  area_->AddObserver(&b);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.clear();
    vbar()->setValue(0);
    // Putting the bar back to 0 can itself be told as a scroll, so the log is emptied again after
    // it.
    log_.clear();
    a.handles = c.first_handles;
    b.handles = c.second_handles;
    if (c.input == kWheelDown) {
      QWheelEvent wheel = VerticalWheel(-120);
      SendToViewport(&wheel);
    } else {
      // A click is a press and a release. The exact comparison in the handled case also shows that
      // the release is not told.
      QTest::keyClick(area_, Qt::Key_PageDown);
    }
    // A scroll is told to the observers after the input itself.
    if (c.scrolls) {
      // Must come before the comparison, which would otherwise build a range past the end of a
      // short log.
      ASSERT_GE(log_.size(), c.log.size());
      EXPECT_EQ(Log(log_.begin(), log_.begin() + c.log.size()), c.log);
      EXPECT_GT(vbar()->value(), 0);
    } else {
      EXPECT_EQ(log_, c.log);
      EXPECT_EQ(vbar()->value(), 0);
    }
  }
}

TEST_F(WBViewsScrollAreaTest, PressesAndMovesStayAwayFromQtsHandlers) {
  RecordingObserver a("a", &log_);
  area_->AddObserver(&a);
  // Positions are rounded to the nearest integer, not cut: (10.5, 3.4) becomes 11,3 and (20.2,
  // 30.7) becomes 20,31. For -1.6 the result is -2, where cutting would give -1.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(10.5, 3.4),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent held_move(QEvent::MouseMove, QPointF(20.2, 30.7), Qt::NoButton,
                        Qt::LeftButton, Qt::NoModifier);
  // A move with no button held is told just like a drag.
  QMouseEvent free_move(QEvent::MouseMove, QPointF(-1.6, 0), Qt::NoButton,
                        Qt::NoButton, Qt::NoModifier);
  EXPECT_TRUE(SendToViewport(&press));
  EXPECT_TRUE(SendToViewport(&held_move));
  EXPECT_TRUE(SendToViewport(&free_move));
  EXPECT_EQ(log_, (Log{"a press 11,3", "a move 20,31", "a move -2,0"}));
  // QAbstractScrollArea's own handlers ignore the events, which would pass
  // them on to the parent.
  EXPECT_EQ(parent_->presses, 0);
  EXPECT_EQ(parent_->moves, 0);
}

TEST_F(WBViewsScrollAreaTest, KeyReleasesAreSwallowed) {
  RecordingObserver a("a", &log_);
  area_->AddObserver(&a);
  QTest::keyRelease(area_, Qt::Key_A);
  // Built by hand because QTest::keyRelease() does not give its event back, and the accepted flag
  // is needed here. Page Down is a key that scrolls when pressed, so the bar staying at 0 says
  // something.
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_PageDown, Qt::NoModifier);
  SendToViewport(&release);
  EXPECT_TRUE(release.isAccepted());
  EXPECT_EQ(parent_->key_releases, 0);
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(vbar()->value(), 0);
}

TEST_F(WBViewsScrollAreaTest, ResizesAndScrollsAreToldThenDone) {
  RecordingObserver a("a", &log_);
  gfx::Size viewport_when_told;
  // Reads the size from inside the notification. It has to equal the size read afterwards, which
  // proves that observers are told once the new layout is in force.
  a.hook = [&] { viewport_when_told = area_->GetViewportSize(); };
  area_->AddObserver(&a);
  area_->resize(250, 120);
  // Qt hands the area its resizes through the viewport, laid out by then:
  // the size told is the visible area's.
  const gfx::Size viewport = area_->GetViewportSize();
  EXPECT_EQ(viewport,
            gfx::Size(area_->viewport()->width(), area_->viewport()->height()));
  // An exact comparison: one resize gives one notice and no scroll notice.
  EXPECT_EQ(log_, (Log{"a resized " + viewport.ToString()}));
  EXPECT_EQ(viewport_when_told, viewport);
  // Both bars are shown for the 400 x 1000 content.
  EXPECT_EQ(viewport,
            gfx::Size(250 - vbar()->width() - 2 * area_->frameWidth(),
                      120 - hbar()->height() - 2 * area_->frameWidth()));

  log_.clear();
  a.hook = nullptr;
  area_->GetVerticalScrollBar()->SetPosition(30);
  // The numbers are the content's movement, not the bar's: going from 0 to 30 shifts the content
  // up, so dy is -30 and the content's y becomes -30.
  EXPECT_EQ(log_, (Log{"a scrolled 0,-30"}));
  EXPECT_EQ(area_->GetVerticalScrollBar()->GetPosition(), 30);
  EXPECT_EQ(content_->y(), -30);

  log_.clear();
  area_->GetHorizontalScrollBar()->SetPosition(15);
  // The horizontal bar follows the same rule, with the movement in dx and dy left at 0.
  EXPECT_EQ(log_, (Log{"a scrolled -15,0"}));
  EXPECT_EQ(content_->x(), -15);
  // Beyond the range the bar holds at its end.
  area_->GetHorizontalScrollBar()->SetPosition(100000);
  EXPECT_EQ(area_->GetHorizontalScrollBar()->GetPosition(), hbar()->maximum());
}

TEST_F(WBViewsScrollAreaTest, SlidersOfBothBarsAreTold) {
  RecordingObserver a("a", &log_);
  area_->AddObserver(&a);
  for (QScrollBar* bar : {hbar(), vbar()}) {
    log_.clear();
    // setSliderDown() makes Qt emit the pressed and released signals without a mouse, so the test
    // needs no slider geometry.
    bar->setSliderDown(true);
    bar->setSliderDown(false);
    EXPECT_EQ(log_, (Log{"a slider pressed", "a slider released"}));
  }
}

TEST_F(WBViewsScrollAreaTest, ContentSizeSetsTheRanges) {
  const struct Case {
    gfx::Size content;
  } cases[] = {
      {gfx::Size(400, 1000)}, {gfx::Size(900, 300)}, {gfx::Size(20, 20)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content.ToString());
    area_->SetContentSize(c.content);
    EXPECT_EQ(content_->size(), QSize(c.content.width(), c.content.height()));
    // Read again for each case, because a scroll bar that appears or vanishes changes the
    // viewport.
    const gfx::Size viewport = area_->GetViewportSize();
    // The range is the part that does not fit. The 20 x 20 content fits both ways, so both maxima
    // are 0 and not negative.
    EXPECT_EQ(hbar()->maximum(),
              std::max(0, c.content.width() - viewport.width()));
    EXPECT_EQ(vbar()->maximum(),
              std::max(0, c.content.height() - viewport.height()));
  }
  // A small content sits in the middle of the viewport's background.
  const gfx::Size viewport = area_->GetViewportSize();
  EXPECT_EQ(content_->pos(),
            QPoint((viewport.width() - 20) / 2, (viewport.height() - 20) / 2));
  // The last case left the 20 x 20 content in the middle, so the pixel at (1, 1) belongs to the
  // viewport and must show the colour given to the constructor.
  const QImage shot = area_->viewport()->grab().toImage();
  EXPECT_EQ(qttest::PixelAt(shot, 1, 1), kBackground);

  // Places the content directly; the point is its new position, not a distance to move by.
  area_->MoveContent(gfx::Point(3, 4));
  EXPECT_EQ(content_->pos(), QPoint(3, 4));
}

// With no widget set, both calls have to return without effect. Asking for 500 x 500 in an area of
// 100 x 80 would otherwise give the bars a range.
TEST_F(WBViewsScrollAreaTest, WithoutContentNothingIsSizedOrMoved) {
  WBViewsScrollArea empty(kBackground);
  empty.resize(100, 80);
  empty.SetContentSize(gfx::Size(500, 500));
  empty.MoveContent(gfx::Point(5, 5));
  EXPECT_EQ(empty.widget(), nullptr);
  EXPECT_EQ(empty.horizontalScrollBar()->maximum(), 0);
  EXPECT_EQ(empty.verticalScrollBar()->maximum(), 0);
}

// Observers in these tests are locals that are often still registered when the fixture destroys
// the area. A notice sent from the destructor would then reach an object that no longer exists.
TEST_F(WBViewsScrollAreaTest, DestructionTellsNobody) {
  RecordingObserver a("a", &log_);
  area_->AddObserver(&a);
  // Deleting a child takes it off its parent's list, so the parent does not delete it a second
  // time. The pointer is cleared because the fixture's helpers go through it.
  delete area_;
  area_ = nullptr;
  EXPECT_TRUE(log_.empty());
}

// The margins are the area's to set; the page windows' areas keep none.
class MarginedArea : public WBViewsScrollArea {
 public:
  // The using-declaration below makes the protected setViewportMargins() callable from a test.
  MarginedArea() : WBViewsScrollArea(kBackground) {}
  using WBViewsScrollArea::setViewportMargins;
};

TEST_F(WBViewsScrollAreaTest, AnInvertedViewportReportsZero) {
  MarginedArea area;
  // Without a frame the margins alone decide the viewport's size.
  area.setFrameShape(QFrame::NoFrame);
  area.resize(100, 80);
  // Margins wider than the area turn the viewport's rectangle inside out
  // horizontally.
  area.setViewportMargins(70, 10, 60, 20);
  area.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
  // The width would be 100 - 70 - 60 = -30 and is reported as 0. The height is still valid, 80 -
  // 10 - 20 = 50, so each side is limited on its own.
  EXPECT_EQ(area.GetViewportSize(), gfx::Size(0, 50));
}

TEST_F(WBViewsScrollAreaTest, ObserversMayLeaveWhileBeingTold) {
  RecordingObserver a("a", &log_), b("b", &log_), c("c", &log_);
  area_->AddObserver(&a);
  area_->AddObserver(&b);
  area_->AddObserver(&c);
  // b leaves and takes c with it; a has already been told.
  b.hook = [&] {
    // Changes the list while the area is going through it. c was registered when the press began
    // but is removed before its turn, so it must not be told.
    area_->RemoveObserver(&b);
    area_->RemoveObserver(&c);
  };
  QTest::mousePress(area_->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
  EXPECT_EQ(log_, (Log{"a press 4,4", "b press 4,4"}));

  log_.clear();
  area_->AddObserver(&c);
  // Now an observer in front of the running one leaves. The list is a, c at this point, and c must
  // be neither skipped nor told twice when a drops out.
  c.hook = [&] { area_->RemoveObserver(&a); };
  // Turned upwards with the bar already at 0, so no scroll follows and the log holds the two wheel
  // lines alone.
  QWheelEvent wheel = VerticalWheel(120);
  SendToViewport(&wheel);
  EXPECT_EQ(log_, (Log{"a wheel 120", "c wheel 120"}));
  log_.clear();
  // The hook has done its work; the next press shows that the removal of a lasted beyond the
  // notification in which it happened.
  c.hook = nullptr;
  QTest::mousePress(area_->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
  EXPECT_EQ(log_, (Log{"c press 4,4"}));
}

}  // namespace
}  // namespace wb
