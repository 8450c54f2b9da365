// The main drawing window as a Qt widget on a private X server with openbox,
// in a plain top-level window under the view set, in the workspace's
// scroll area: Qt mouse, key and input-method events drawn and typed
// into it become items and text edits of the engine's page, which a second
// client of an in-process room receives; the framebuffer shows them, and
// what the second client adds; cursors, the hand drag, text input and the
// window's observers.
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/utf_string_conversions.h"
#include "meeting/whiteboard/client/tests/support/wb_room.h"
#include "meeting/whiteboard/common/wb_client_observer.h"
#include "meeting/whiteboard/common/wb_page_interface.h"
#include "meeting/whiteboard/renderer/wb_renderer_startup.h"
#include "meeting/whiteboard/views/qt/tests/support/qt_views_test_support.h"
#include "meeting/whiteboard/views/qt/wb_initializer.h"
#include "meeting/whiteboard/views/qt/wb_views.h"
#include "meeting/whiteboard/views/qt/wb_views_home_page_window.h"
#include "meeting/whiteboard/views/qt/wb_views_main_window.h"
#include "meeting/whiteboard/views/qt/wb_views_render_engine.h"
#include "meeting/whiteboard/views/qt/wb_views_scroll_area.h"
#include "meeting/whiteboard/views/qt/wb_views_workspace.h"
#include "meeting/whiteboard/views/ui_base/wb_tool_bar_interface.h"
#include "meeting/whiteboard/views/ui_base/wb_ui_doc.h"
#include "tests/xvfb/screen_grab.h"
#include "tests/xvfb/xvfb_environment.h"

namespace wb {
namespace {

// Set up during static initialization, so the X server and window manager are in place before a
// test body runs. The 1024 by 768 screen has to hold both the test window and the corner where the
// fixture parks the pointer.
const auto* const kDisplay = conf::InstallXvfbEnvironment(
    {.width = 1024, .height = 768, .window_manager = true});

// No colour the tests draw with equals this one, so a probe that finds its colour can't be seeing
// the bare backdrop.
constexpr uint32_t kBackColor = 0xFF525659u;

// What the second client's engine reports.
class EngineLog : public IWBClientObserver {
 public:
  // Keeps the fourth argument and ignores the third. Items are stored in arrival order, which lets
  // a test pair added[i] with the i-th item it drew. The pointers are borrowed from the engine.
  void OnItemAdded(IWBDoc*, IWBPage*, IWBItem*, IWBItem* item) override {
    added.push_back(item);
  }
  // Only the item is kept, not the edit. Tests read the resulting text from the item itself.
  void OnTextEdited(IWBDoc*,
                    IWBPage*,
                    IWBItem* item,
                    const WBTextEdit&) override {
    edited.push_back(item);
  }
  std::vector<IWBItem*> added;
  std::vector<IWBItem*> edited;
};

// Passes every call on to the window's own target and names it.
class RecordingTarget : public uibase::WbEventTarget {
 public:
  // The inner target is borrowed and must outlive this one. Tests pass the window's own
  // event_target(), install the recorder on the painter, and put the own target back before the
  // recorder leaves scope.
  explicit RecordingTarget(uibase::WbEventTarget* inner) : inner_(inner) {}
  // The name is written before the call is forwarded, here and in the overrides below, so the list
  // shows the order in which calls arrived even if the inner target causes further ones.
  void OnLeftButtonPress(const uibase::WbMouseEvent& e) override {
    calls.push_back("left down");
    inner_->OnLeftButtonPress(e);
  }
  void OnLeftButtonRelease(const uibase::WbMouseEvent& e) override {
    calls.push_back("left up");
    inner_->OnLeftButtonRelease(e);
  }
  void OnRightButtonPress(const uibase::WbMouseEvent& e) override {
    calls.push_back("right down");
    inner_->OnRightButtonPress(e);
  }
  void OnRightButtonRelease(const uibase::WbMouseEvent& e) override {
    calls.push_back("right up");
    inner_->OnRightButtonRelease(e);
  }
  void OnMouseMove(const uibase::WbMouseEvent& e) override {
    calls.push_back("move");
    inner_->OnMouseMove(e);
  }
  void OnKeyPress(const uibase::WbKeyEvent& e) override {
    calls.push_back("key down");
    inner_->OnKeyPress(e);
  }
  void OnKeyRelease(const uibase::WbKeyEvent& e) override {
    calls.push_back("key up");
    inner_->OnKeyRelease(e);
  }
  void OnInputMethod(const uibase::WbInputMethodEvent& e) override {
    calls.push_back("input method");
    inner_->OnInputMethod(e);
  }
  // Zoom calls are forwarded without a name, so they never appear in the list that tests compare
  // as a whole.
  void OnZoomGesture(float step) override { inner_->OnZoomGesture(step); }
  void OnResetZoom() override { inner_->OnResetZoom(); }

  std::vector<std::string> calls;

 private:
  uibase::WbEventTarget* const inner_;
};

// Writes what it hears; may remove an observer (itself too) when pressed.
class PointLog : public WBViewsMainWindow::Observer {
 public:
  // Several observers can share one log, which is how a test sees the order in which the window
  // notifies them.
  PointLog(std::vector<std::string>* log, const std::string& name)
      : log_(log), name_(name) {}
  void OnMouseMove(const gfx::Point& p) override {
    log_->push_back(name_ + " move " + p.ToString());
  }
  // The line is logged before the removal, so an observer that removes itself still shows the
  // press that made it leave. With removeOnPress set, window must be set too, as it is used
  // without a null check.
  void OnMousePress(const gfx::Point& p) override {
    log_->push_back(name_ + " press " + p.ToString());
    if (removeOnPress)
      window->RemoveObserver(removeOnPress);
  }
  WBViewsMainWindow* window = nullptr;
  WBViewsMainWindow::Observer* removeOnPress = nullptr;

 private:
  std::vector<std::string>* const log_;
  const std::string name_;
};

// The host's tool bar: it only keeps the target the controller gives it.
class TargetHoldingToolBar : public IWBToolBar {
 public:
  void SetTarget(Target* target) override { target_ = target; }
  Target* GetTarget() const override { return target_; }
  void OnShownDocChanged(const WBID&, const WBID&) override {}
  void OnPageChanged(int32_t, int32_t) override {}
  void OnZoomChanged(const WbZoomState&, const WbZoomState&) override {}
  void OnScaleChanged(double, double) override {}
  void OnRunStateValues(int32_t, int32_t) override {}
  void OnSlideShowChanged(bool) override {}
  void OnThumbViewShown(bool) override {}
  void OnToolChanged(int32_t, int32_t) override {}
  void OnDrawingStarted() override {}
  void OnDrawingStopped() override {}
  void OnItemTypeChanged(int32_t, int32_t) override {}

 private:
  Target* target_ = nullptr;
};

// Forces the alpha byte to 0xFF so that only red, green and blue are compared: 0x00D02020 and
// 0xFFD02020 both become 0xFFD02020.
uint32_t Opaque(uint32_t argb) {
  return argb | 0xFF000000u;
}

class MainWindowScreenTest : public ::testing::Test {
 protected:
  // Checks here are EXPECT and not ASSERT, because gtest's fatal assertions return from the
  // function and can't be used in a constructor. A failed step is therefore reported, but the
  // setup goes on.
  MainWindowScreenTest() {
    // The renderer is started before the clients join and the views exist, and the destructor
    // stops it only after the views are gone.
    InitWhiteboardRenderer(std::make_unique<WbViewsRenderEngine>());
    alice_ = room_.Join("alice");
    bob_ = room_.Join("bob");
    room_.Pump();
    WBID id;
    // The page points the tests use stay within 400 by 300, and the page indexes go no higher than
    // 2, the last of three pages.
    EXPECT_EQ(0,
              alice_->engine.NewDocument("board", "board", 400, 300, 3, &id));
    // Both clients must have the document before a test begins, since BobPage() looks it up on the
    // second client without waiting.
    EXPECT_TRUE(room_.RunUntil([&] { return room_.EveryoneLoaded(1); }));
    doc_ = alice_->engine.FindDocument(id);
    alice_->engine.SetActiveDocument(doc_);
    room_.Pump();
    // Added only after the document has loaded, so the log starts with what the test itself
    // causes.
    bob_->engine.AddObserver(&bobLog_);
    // Real pointer moves stay off the window.
    QCursor::setPos(1000, 760);
    // Without its frame the window covers x 40 to 740 and y 40 to 540, which leaves the pointer at
    // (1000, 760) outside.
    top_.move(40, 40);
    top_.resize(700, 500);
    views_ = std::make_unique<WBViews>(&alice_->engine);
    EXPECT_TRUE(views_->Initialize(&top_, kBackColor, &toolBar_, nullptr,
                                   nullptr, nullptr, false));
    top_.show();
    // Grabs read the real screen, so the window has to be exposed before any pixel of it can be
    // expected there.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&top_));
    room_.Pump();
  }
  // The observer leaves first, while the second client's engine still exists. The views go next,
  // before the renderer they draw with and before the room that holds the engine they were built
  // on.
  ~MainWindowScreenTest() override {
    bob_->engine.RemoveObserver(&bobLog_);
    views_.reset();
    UninitWhiteboardRenderer();
  }

  // Not cached, because the window is gone after Uninitialize() and this then gives null.
  WBViewsMainWindow* Window() { return views_->main_window(); }
  IWBToolBar::Target* Tools() {
    return static_cast<IWBViews*>(views_.get())->GetToolBarTarget();
  }
  // Turns the room, the base loop and Qt's until `done` or 15 s.
  bool WaitFor(const std::function<bool()>& done) {
    // The condition is tested after each turn, so at least one full turn runs even if it already
    // holds. It may be called many times, and the screen tests use that to take a fresh grab on
    // each call.
    QElapsedTimer timer;
    timer.start();
    for (;;) {
      room_.Pump();
      base::RunLoop().RunUntilIdle();
      // The 20 is a limit in milliseconds on one pass through Qt's events, so a steady stream of
      // them can't keep the condition from being tested.
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      if (done())
        return true;
      // Checked after the condition, so a result that arrives in the last turn still counts as
      // success.
      if (timer.elapsed() > 15000)
        return false;
    }
  }
  // Gives a point in the whole window widget, not in its visible part. The mapping ends in whole
  // pixels, so a page point may not survive the way there and back.
  QPoint At(int32_t page, const WBPoint& p) {
    const gfx::Point w =
        Window()->PageToWindowPoint(page, gfx::Point(p.x, p.y));
    return QPoint(w.x(), w.y());
  }
  // The page point the window's mapping gives a widget point.
  WBPoint Mapped(int32_t page, const QPoint& w) {
    // Expected item positions come from here and not from the page points of the test tables. They
    // then carry the same rounding as the pixel that was really pressed.
    const gfx::Point p =
        Window()->WindowToPagePoint(page, gfx::Point(w.x(), w.y()));
    return WBPoint{p.x(), p.y()};
  }
  void Press(const QPoint& p, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(Window(), button, Qt::NoModifier, p);
  }
  // A move carrying the held buttons.
  void Move(const QPoint& p, Qt::MouseButtons held = Qt::LeftButton) {
    // A move has no button of its own, so the button argument is NoButton and the held ones go in
    // the button set. sendEvent delivers at once, so the effect of a drag can be checked as soon
    // as this returns.
    QMouseEvent move(QEvent::MouseMove, p, Window()->mapToGlobal(p),
                     Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(Window(), &move);
  }
  void Release(const QPoint& p, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseRelease(Window(), button, Qt::NoModifier, p);
  }
  // Selects a tool, turns drawing on and then picks the item type. Pen and brush settings go in
  // before this call, and the line style after it.
  void Choose(int32_t kind) {
    Tools()->SetTool(kToolSelect);
    Tools()->StartDrawing();
    Tools()->SetItemType(kind);
  }
  // Leaves out items that report themselves as content, so a page nobody has drawn on counts as
  // empty.
  std::vector<IWBItem*> AliceItems(int32_t page) {
    std::vector<IWBItem*> drawn;
    for (IWBItem* item : doc_->GetPage(page)->GetItems()) {
      if (!item->IsContent())
        drawn.push_back(item);
    }
    return drawn;
  }
  // The first document is the right one because the fixture creates just one. Null means the
  // second client has none.
  IWBPage* BobPage(int32_t page) {
    std::vector<IWBDoc*> docs;
    bob_->engine.GetDocuments(&docs);
    return docs.empty() ? nullptr : docs[0]->GetPage(page);
  }
  // The visible part of the window on the screen, and where a widget point
  // of the window lies in it.
  QImage Grab() {
    // Reads the screen and not the widget, so it shows what really got there. Pixel (0, 0) of the
    // image is the viewport's top left corner.
    QWidget* viewport = views_->workspace()->scroll_area()->viewport();
    return conf::GrabScreenRect(
        QRect(viewport->mapToGlobal(QPoint(0, 0)), viewport->size()));
  }
  // Takes the scroll position into account: with the bars at 40 and 50, widget point (340, 250)
  // lies at (300, 200) in the grab. mapTo needs the viewport to be an ancestor of the window.
  QPoint InGrab(const QPoint& widget_point) {
    return Window()->mapTo(views_->workspace()->scroll_area()->viewport(),
                           widget_point);
  }
  // Whether a pixel within 1 of the point shows the colour.
  static bool ShowsNear(const QImage& grab, const QPoint& p, uint32_t argb) {
    // Looks at up to nine pixels, which absorbs the one-pixel rounding of mapped points and halved
    // sums. Pixels outside the grab are skipped, so a point well outside it gives false.
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const QPoint q = p + QPoint(dx, dy);
        if (grab.rect().contains(q) &&
            Opaque(qttest::PixelAt(grab, q.x(), q.y())) == Opaque(argb)) {
          return true;
        }
      }
    }
    return false;
  }
  // The value is in thousandths, so 2000 means a zoom of 2.0. The window follows the engine with a
  // delay, hence the wait. A failed ASSERT leaves only this function, and the calling test carries
  // on.
  void SetZoomValue(int32_t value) {
    ASSERT_EQ(0, alice_->engine.SetZoom(doc_, WBZoom(0, value)));
    ASSERT_TRUE(WaitFor(
        [&] { return std::abs(Window()->zoom() - value / 1000.0) < 1e-6; }));
  }

  // Members are destroyed in reverse order, so the loop outlives the room, and the room outlives
  // the widgets and views declared after it.
  base::MessageLoop loop_;
  WbInitializer initializer_{false};
  test::Room room_;
  test::RoomClient* alice_ = nullptr;
  test::RoomClient* bob_ = nullptr;
  IWBDoc* doc_ = nullptr;
  EngineLog bobLog_;
  TargetHoldingToolBar toolBar_;
  QWidget top_;
  std::unique_ptr<WBViews> views_;
};

TEST_F(MainWindowScreenTest, TheControllerPlacesTheWindowAsTheViewSetWill) {
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(views_->GetMainWindow(), Window());
  EXPECT_EQ(views_->GetViews(), static_cast<IWBViews*>(views_.get()));
  EXPECT_EQ(views_->workspace()->scroll_area()->widget(), Window());
  EXPECT_EQ(Window()->scroll_view(), views_->workspace()->scroll_area());
  EXPECT_EQ(Window()->GetNativeWidget(), static_cast<QWidget*>(Window()));
  EXPECT_EQ(Window()->GetViewSize(),
            gfx::Size(Window()->width(), Window()->height()));
  // Without tracking, Qt sends a widget moves only while a button is held, and hovering would go
  // unnoticed.
  EXPECT_TRUE(Window()->hasMouseTracking());
  EXPECT_EQ(Window()->focusPolicy(), Qt::StrongFocus);
  // The active document shows the document view; the switches swap it
  // with the home page.
  EXPECT_TRUE(views_->document_view()->isVisible());
  EXPECT_FALSE(views_->home_page()->isVisible());
  // Each switch must change both widgets, so exactly one of the two is visible after every step.
  views_->ShowHomePage();
  EXPECT_FALSE(views_->document_view()->isVisible());
  EXPECT_TRUE(views_->home_page()->isVisible());
  views_->ShowDocumentView();
  EXPECT_TRUE(views_->document_view()->isVisible());
  EXPECT_FALSE(views_->home_page()->isVisible());
  EXPECT_EQ(views_->document_view()->parentWidget(), &top_);
}

// One drag and the look it should have. For a line or a shape only the first and last points show
// in the result; strokes keep the middle point as well.
struct DrawCase {
  const char* name;
  int32_t kind;
  int32_t arrow;                // -1: no line style
  std::vector<WBPoint> points;  // page units: press, moves, release at the last
  uint32_t pen;
  float width;
  uint32_t brush;  // 0: no fill
};

// Tells the filled kinds apart. They are probed once in the middle, where the brush shows, while
// the others are probed along their path.
bool IsShape(int32_t kind) {
  return kind == kItemRectangle || kind == kItemRoundRectangle ||
         kind == kItemRhombus || kind == kItemEllipse;
}

TEST_F(MainWindowScreenTest, DrawnItemsReachTheSecondClientAndTheScreen) {
  ASSERT_TRUE(kDisplay);
  ASSERT_NE(Window(), nullptr);
  ASSERT_NE(Tools(), nullptr);
  ASSERT_NE(Window()->GetDocument(), nullptr);
  const DrawCase cases[] = {
      {"stroke",
       kItemCurve,
       -1,
       {{20, 20}, {60, 45}, {100, 20}},
       0xFFD02020u,
       6,
       0},
      {"marker",
       kItemMarker,
       -1,
       {{20, 75}, {60, 80}, {110, 75}},
       0xFF20A020u,
       10,
       0},
      {"line with arrow",
       kItemLine,
       1,
       {{140, 20}, {180, 40}, {220, 60}},
       0xFF2020D0u,
       6,
       0},
      {"rectangle",
       kItemRectangle,
       -1,
       {{240, 20}, {270, 40}, {300, 70}},
       0xFF202020u,
       4,
       0xFFE0C000u},
      {"rounded rectangle",
       kItemRoundRectangle,
       -1,
       {{320, 20}, {350, 50}, {380, 80}},
       0xFF800080u,
       4,
       0xFF00C0C0u},
      {"rhombus",
       kItemRhombus,
       -1,
       {{20, 120}, {60, 160}, {100, 200}},
       0xFF804000u,
       4,
       0xFFFF8000u},
      {"ellipse",
       kItemEllipse,
       -1,
       {{140, 120}, {180, 160}, {220, 200}},
       0xFF004080u,
       4,
       0xFFFF60A0u},
  };
  std::vector<std::vector<QPoint>> sent;
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from the current settings, so fields not set below keep their values. A case without
    // a brush leaves the fill settings alone.
    WBItemDrawConfig config = Tools()->GetItemDrawConfig(c.kind);
    config.penColor = static_cast<int32_t>(c.pen);
    config.penWidth = c.width;
    config.penStyle = 1;
    if (c.brush) {
      config.brushColor = static_cast<int32_t>(c.brush);
      config.brushStyle = 1;
    }
    Tools()->SetItemDrawConfig(c.kind, config);
    Choose(c.kind);
    if (c.arrow >= 0)
      Tools()->SetLineStyle(1, c.arrow);
    std::vector<QPoint> widget;
    for (const WBPoint& p : c.points)
      widget.push_back(At(0, p));
    Press(widget.front());
    // The last move already ends where the release happens. Strokes are later expected to hold
    // exactly as many points as were sent, three here, so the release must not add a fourth.
    for (size_t i = 1; i < widget.size(); ++i)
      Move(widget[i]);
    Release(widget.back());
    sent.push_back(widget);
    // Waiting for each item before drawing the next keeps the arrival order equal to the case
    // order, which the indexing below depends on.
    const size_t made = sent.size();
    ASSERT_TRUE(WaitFor([&] { return bobLog_.added.size() >= made; }));
  }
  // An exact count, so an item that arrives twice fails here.
  ASSERT_EQ(bobLog_.added.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const DrawCase& c = cases[i];
    SCOPED_TRACE(c.name);
    const IWBItem* item = bobLog_.added[i];
    const WBItemDrawConfig want = Tools()->GetItemDrawConfig(c.kind);
    EXPECT_EQ(item->GetType(), static_cast<uint32_t>(c.kind));
    // Colours are stored as signed numbers, and an opaque one is negative there. Both sides are
    // compared unsigned.
    EXPECT_EQ(static_cast<uint32_t>(item->GetPenColor()), c.pen);
    EXPECT_EQ(item->GetPenWidth(), want.penWidth);
    EXPECT_EQ(item->GetPenStyle(), want.penStyle);
    const std::vector<QPoint>& w = sent[i];
    if (c.kind == kItemCurve || c.kind == kItemMarker) {
      ASSERT_EQ(item->GetPoints().size(), w.size());
      for (size_t k = 0; k < w.size(); ++k)
        EXPECT_EQ(item->GetPoints()[k], Mapped(0, w[k])) << k;
    } else if (c.kind == kItemLine) {
      EXPECT_EQ(item->GetStartPoint(), Mapped(0, w.front()));
      EXPECT_EQ(item->GetEndPoint(), Mapped(0, w.back()));
      EXPECT_EQ(item->GetArrowType(), c.arrow);
    } else {
      const WBPoint a = Mapped(0, w.front());
      const WBPoint b = Mapped(0, w.back());
      const WBPoint s = item->GetStartPoint();
      const WBPoint e = item->GetEndPoint();
      // An item may hold its two corners in either order, so the bounds are compared and not the
      // corners. For a drag from (240, 20) to (300, 70) that is x 240 to 300 and y 20 to 70, give
      // or take the mapping.
      EXPECT_EQ(std::min(s.x, e.x), std::min(a.x, b.x));
      EXPECT_EQ(std::max(s.x, e.x), std::max(a.x, b.x));
      EXPECT_EQ(std::min(s.y, e.y), std::min(a.y, b.y));
      EXPECT_EQ(std::max(s.y, e.y), std::max(a.y, b.y));
      EXPECT_EQ(static_cast<uint32_t>(item->GetBrushColor()), c.brush);
      EXPECT_EQ(item->GetBrushStyle(), 1);
    }
  }
  // On the screen: the pen along each stroke (the middle of every segment),
  // the brush inside each shape.
  struct Probe {
    const char* what;
    QPoint at;
    uint32_t argb;
  };
  // Ten probes in all: one for each of the four shapes and two for each of the three strokes and
  // lines, which have two segments apiece.
  std::vector<Probe> probes;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const DrawCase& c = cases[i];
    const std::vector<QPoint>& w = sent[i];
    if (IsShape(c.kind)) {
      probes.push_back({c.name, InGrab((w.front() + w.back()) / 2), c.brush});
      continue;
    }
    for (size_t k = 1; k < w.size(); ++k)
      probes.push_back({c.name, InGrab((w[k - 1] + w[k]) / 2), c.pen});
  }
  QImage grab;
  // Each call replaces the grab, so after the wait it holds the last screen seen, and the checks
  // below read that same image.
  const auto all_shown = [&] {
    grab = Grab();
    for (const Probe& p : probes) {
      if (!ShowsNear(grab, p.at, p.argb))
        return false;
    }
    return true;
  };
  // The result is dropped on purpose: after a timeout the loop below reports each probe that
  // failed, with its place and colour.
  WaitFor(all_shown);
  for (const Probe& p : probes) {
    EXPECT_TRUE(ShowsNear(grab, p.at, p.argb))
        << p.what << " at (" << p.at.x() << ", " << p.at.y() << ") shows "
        << std::hex << grab.pixel(p.at);
  }
}

TEST_F(MainWindowScreenTest, WhatTheSecondClientAddsAppearsAtItsMappedPlace) {
  struct Case {
    const char* name;
    uint32_t type;
    std::vector<WBPoint> points;
    uint32_t argb;
  } cases[] = {
      {"rectangle", kItemRectangle, {{250, 150}, {330, 230}}, 0xFF10B0F0u},
      {"stroke", kItemCurve, {{40, 240}, {120, 260}, {200, 240}}, 0xFFB01060u},
  };
  std::vector<QPoint> probes;
  for (const Case& c : cases) {
    WBItemDrawConfig config;
    config.penColor = static_cast<int32_t>(c.argb);
    config.penWidth = 6;
    config.penStyle = 1;
    // The fill gets the pen's colour because the probe falls on the middle of the diagonal, page
    // point (290, 190), which is inside the rectangle and far from its outline.
    if (c.type == kItemRectangle) {
      config.brushColor = static_cast<int32_t>(c.argb);
      config.brushStyle = 1;
    }
    IWBItem* item = bob_->engine.CreateItem(c.type);
    ASSERT_NE(item, nullptr);
    if (c.type == kItemCurve)
      item->SetPoints(c.points);
    else
      item->SetCorners(c.points.front(), c.points.back());
    // Geometry and look are both set before AddItem, so the item is complete when it joins the
    // page.
    item->SetDrawConfig(0x1F, config);
    ASSERT_EQ(0, BobPage(0)->AddItem(item));
  }
  ASSERT_TRUE(WaitFor([&] { return AliceItems(0).size() == 2; }));
  QImage grab;
  const auto shown = [&] {
    grab = Grab();
    for (const Case& c : cases) {
      for (size_t k = 1; k < c.points.size(); ++k) {
        const QPoint mid =
            InGrab((At(0, c.points[k - 1]) + At(0, c.points[k])) / 2);
        if (!ShowsNear(grab, mid, c.argb))
          return false;
      }
    }
    return true;
  };
  WaitFor(shown);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t k = 1; k < c.points.size(); ++k) {
      const QPoint mid =
          InGrab((At(0, c.points[k - 1]) + At(0, c.points[k])) / 2);
      EXPECT_TRUE(ShowsNear(grab, mid, c.argb))
          << "(" << mid.x() << ", " << mid.y() << ") shows " << std::hex
          << grab.pixel(mid);
    }
  }
}

// Every press tells the observers; the left and right buttons reach the
// target's operations of their own, the middle one none, and makes
// nothing.
TEST_F(MainWindowScreenTest, PressesTellTheObserversAndReachTheirButtons) {
  // Lists the calls the target should see. The middle button's press and release are missing from
  // its row, but its move is there.
  struct Case {
    const char* name;
    Qt::MouseButton button;
    std::vector<std::string> calls;
  } cases[] = {
      {"left", Qt::LeftButton, {"left down", "move", "left up"}},
      {"right", Qt::RightButton, {"right down", "move", "right up"}},
      {"middle", Qt::MiddleButton, {"move"}},
  };
  std::vector<std::string> log;
  PointLog observer(&log, "o");
  Window()->AddObserver(&observer);
  // The hand tool: a left drag moves nothing on the page either.
  Tools()->SetTool(kToolHand);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    RecordingTarget target(Window()->event_target());
    Window()->painter()->SetEventTarget(&target);
    const QPoint from = At(0, {40, 40});
    const QPoint to = At(0, {42, 41});
    Press(from, c.button);
    Move(to, c.button);
    Release(to, c.button);
    room_.Pump();
    // The recorder lives for one pass of the loop, so the own target must be back before the pass
    // ends.
    Window()->painter()->SetEventTarget(Window()->event_target());
    // Observers hear the press and the move but no release. They are given viewport points, which
    // equal widget points here because nothing is scrolled; the hand drag goes right and down,
    // which can't move bars already at 0.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "o press " + gfx::Point(from.x(), from.y()).ToString(),
                       "o move " + gfx::Point(to.x(), to.y()).ToString()}));
    EXPECT_EQ(target.calls, c.calls);
  }
  // A middle drag with a drawing tool makes nothing.
  Choose(kItemRectangle);
  Press(At(0, {40, 40}), Qt::MiddleButton);
  Move(At(0, {120, 100}), Qt::MiddleButton);
  Release(At(0, {120, 100}), Qt::MiddleButton);
  room_.Pump();
  Window()->RemoveObserver(&observer);
  EXPECT_TRUE(AliceItems(0).empty());
  EXPECT_TRUE(bobLog_.added.empty());
  // The ignored button must not leave a gesture open either, or the next move would continue it.
  EXPECT_EQ(Window()->gesture().mode, uibase::kGestureNone);
}

TEST_F(MainWindowScreenTest, WithoutADocumentAMoveReachesOnlyTheTarget) {
  std::vector<std::string> log;
  PointLog observer(&log, "o");
  Window()->AddObserver(&observer);
  // Kept so that the window leaves the test with the document it came with.
  uibase::WbDoc* shown = Window()->GetDocument();
  Window()->SetDocument(nullptr);
  RecordingTarget target(Window()->event_target());
  Window()->painter()->SetEventTarget(&target);
  Move(QPoint(50, 60), Qt::NoButton);
  Press(QPoint(50, 60));
  Release(QPoint(50, 60));
  Window()->painter()->SetEventTarget(Window()->event_target());
  Window()->RemoveObserver(&observer);
  Window()->SetDocument(shown);
  EXPECT_TRUE(log.empty());
  // The press and release went nowhere, neither to the observer nor to the target; only the move
  // was passed on.
  EXPECT_EQ(target.calls, std::vector<std::string>{"move"});
}

TEST_F(MainWindowScreenTest, CursorShapesFollowTheTable) {
  // Code 0 is expected to bring this shape back.
  const Qt::CursorShape first = Window()->cursor().shape();
  struct Case {
    int code;
    Qt::CursorShape shape;
  } cases[] = {
      {1, Qt::SizeFDiagCursor}, {2, Qt::SizeHorCursor},
      {3, Qt::SizeBDiagCursor}, {4, Qt::SizeVerCursor},
      {5, Qt::SizeFDiagCursor}, {6, Qt::SizeHorCursor},
      {7, Qt::SizeBDiagCursor}, {8, Qt::SizeVerCursor},
      {9, Qt::SizeBDiagCursor}, {10, Qt::SizeBDiagCursor},
      {11, Qt::IBeamCursor},    {12, Qt::SizeAllCursor},
  };
  for (const Case& c : cases) {
    // Going back to code 0 first makes each code prove itself. Codes 9 and 10 share a shape, so a
    // 10 that did nothing would otherwise still pass.
    Window()->SetCursorShape(0);
    Window()->SetCursorShape(c.code);
    EXPECT_EQ(Window()->cursor().shape(), c.shape) << c.code;
  }
  // Codes outside the table leave the cursor.
  for (int code : {13, -1, 1000}) {
    // Starts from a known shape, so any change by the unknown code shows. 13 is the first code
    // past the table.
    Window()->SetCursorShape(11);
    Window()->SetCursorShape(code);
    EXPECT_EQ(Window()->cursor().shape(), Qt::IBeamCursor) << code;
  }
  Window()->SetCursorShape(12);
  Window()->SetCursorShape(0);
  EXPECT_EQ(Window()->cursor().shape(), first);
}

TEST_F(MainWindowScreenTest, AHandDragScrollsAndPutsBackItsCursor) {
  SetZoomValue(2000);
  QScrollBar* h = views_->workspace()->scroll_area()->horizontalScrollBar();
  QScrollBar* v = views_->workspace()->scroll_area()->verticalScrollBar();
  // The drag has to end at 70 on both bars. A smaller range could clamp that and hide a wrong
  // distance.
  ASSERT_GT(h->maximum(), 100);
  ASSERT_GT(v->maximum(), 100);
  struct Case {
    const char* name;
    int before;   // the cursor code when the drag begins
    int between;  // a cursor code set during the drag, or -1
  } cases[] = {
      {"default cursor", 0, -1},
      {"I-beam", 11, -1},
      {"changed during the drag", 11, 12},
  };
  Tools()->SetTool(kToolHand);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    h->setValue(40);
    v->setValue(50);
    Window()->SetCursorShape(c.before);
    const Qt::CursorShape began = Window()->cursor().shape();
    // A point of the viewport's middle, in the widget.
    const QPoint p = QPoint(300, 200) + QPoint(h->value(), v->value());
    Press(p);
    ASSERT_TRUE(Window()->has_hand_move());
    EXPECT_EQ(Window()->cursor().shape(), Qt::ClosedHandCursor);
    if (c.between >= 0)
      Window()->SetCursorShape(c.between);
    // The page follows the hand, so the bars move against the drag: 30 to the left takes 40 to 70,
    // and 20 up takes 50 to 70.
    Move(p + QPoint(-30, -20));
    EXPECT_EQ(h->value(), 70);
    EXPECT_EQ(v->value(), 70);
    Release(p + QPoint(-30, -20));
    EXPECT_FALSE(Window()->has_hand_move());
    // The shape from before the drag returns even in the third case, where code 12 was set
    // meanwhile: it ends as the I-beam of code 11.
    EXPECT_EQ(Window()->cursor().shape(), began);
  }
}

TEST_F(MainWindowScreenTest, DestroyingTheWindowDuringAHandDragIsClean) {
  Tools()->SetTool(kToolHand);
  Press(At(0, {100, 100}));
  ASSERT_TRUE(Window()->has_hand_move());
  Move(At(0, {90, 90}));
  // No release is sent, so the window goes away with the hand move still open. The fixture's
  // destructor later destroys a view set that is already uninitialized.
  views_->Uninitialize();
  EXPECT_EQ(views_->main_window(), nullptr);
  QCoreApplication::processEvents();
}

TEST_F(MainWindowScreenTest, ATextBoxTakesACommittedInputMethodText) {
  Choose(kItemText);
  const QPoint at = At(0, {60, 230});
  // Press and release at the same point: a plain click is enough to make a text box, and it
  // reaches the second client while still empty.
  Press(at);
  Release(at);
  ASSERT_TRUE(WaitFor([&] { return bobLog_.added.size() == 1; }));
  ASSERT_NE(Window()->text_editor(), nullptr);
  EXPECT_TRUE(Window()->testAttribute(Qt::WA_InputMethodEnabled));
  EXPECT_TRUE(Window()->testAttribute(Qt::WA_KeyCompression));
  // Composition alone commits nothing.
  IWBItem* bobs = bobLog_.added[0];
  // The bytes C3 A9 are one letter in UTF-8, so this preedit text is two characters long.
  QInputMethodEvent preedit(QString::fromUtf8("h\xC3\xA9"), {});
  QApplication::sendEvent(Window(), &preedit);
  room_.Pump();
  EXPECT_TRUE(bobs->GetText().empty());
  EXPECT_TRUE(bobLog_.edited.empty());
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf8("h\xC3\xA9llo"));
  QApplication::sendEvent(Window(), &commit);
  ASSERT_TRUE(WaitFor([&] { return !bobLog_.edited.empty(); }));
  // The first edit need not carry the whole text, so the text itself is awaited separately.
  ASSERT_TRUE(WaitFor(
      [&] { return bobs->GetText() == base::UTF8ToUTF16("h\xC3\xA9llo"); }));
  EXPECT_EQ(bobLog_.edited.back(), bobs);
  Window()->StopTextEditing();
  EXPECT_FALSE(Window()->testAttribute(Qt::WA_InputMethodEnabled));
  EXPECT_FALSE(Window()->testAttribute(Qt::WA_KeyCompression));
}

// Keys reach the window with the focus of the active window (the window
// manager's); Page Down passes on to the scroll area, whose observer turns
// the page, and Page Up turns it back.
TEST_F(MainWindowScreenTest, PageKeysOfTheFocusedWindowTurnThePage) {
  top_.activateWindow();
  // Activation is granted by the window manager and takes time, and setFocus gives real keyboard
  // focus only in an active window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&top_));
  Window()->setFocus();
  ASSERT_TRUE(WaitFor([&] { return Window()->hasFocus(); }));
  // Page indexes count from 0, and each row starts where the last one ended: 0 to 1, 1 to 2, then
  // back to 1.
  struct Case {
    Qt::Key key;
    int32_t page;
  } cases[] = {
      {Qt::Key_PageDown, 1}, {Qt::Key_PageDown, 2}, {Qt::Key_PageUp, 1}};
  for (const Case& c : cases) {
    QTest::keyClick(Window(), c.key);
    EXPECT_TRUE(WaitFor([&] {
      return Window()->GetDocument()->GetCurrentPageIndex() == c.page;
    })) << c.page;
  }
}

TEST_F(MainWindowScreenTest, TextInputSetsAndClearsBothAttributes) {
  struct Case {
    // The order includes repeats: two enables followed by one disable must leave both attributes
    // off, so calls are not counted up.
    bool enable;
  } cases[] = {{true}, {false}, {true}, {true}, {false}, {false}};
  for (const Case& c : cases) {
    if (c.enable)
      Window()->EnableTextInput();
    else
      Window()->DisableTextInput();
    EXPECT_EQ(Window()->testAttribute(Qt::WA_InputMethodEnabled), c.enable);
    EXPECT_EQ(Window()->testAttribute(Qt::WA_KeyCompression), c.enable);
  }
}

TEST_F(MainWindowScreenTest, ObserversAreAddedOnceAndMayLeaveDuringTheWalk) {
  SetZoomValue(2000);
  QScrollBar* h = views_->workspace()->scroll_area()->horizontalScrollBar();
  QScrollBar* v = views_->workspace()->scroll_area()->verticalScrollBar();
  // With the bars away from 0, widget point (220, 180) and viewport point (200, 150) differ, so
  // the log shows which of them observers are given.
  h->setValue(20);
  v->setValue(30);
  Tools()->SetTool(kToolSelect);
  Tools()->StopDrawing();
  std::vector<std::string> log;
  PointLog twice(&log, "twice");
  PointLog leaving(&log, "leaving");
  // Registered right behind the one that leaves, so it would be the one skipped if a removal upset
  // the walk.
  PointLog after(&log, "after");
  leaving.window = Window();
  leaving.removeOnPress = &leaving;
  Window()->AddObserver(&twice);
  Window()->AddObserver(&twice);
  Window()->AddObserver(&leaving);
  Window()->AddObserver(&after);
  const QPoint p = QPoint(200, 150) + QPoint(h->value(), v->value());
  const std::string viewport = gfx::Point(200, 150).ToString();
  Press(p);
  Release(p);
  // Added two times, the first observer still appears once, and the leaving one is told of the
  // press before it goes.
  EXPECT_EQ(log, (std::vector<std::string>{"twice press " + viewport,
                                           "leaving press " + viewport,
                                           "after press " + viewport}));
  log.clear();
  // One removal of the twice-added observer removes it.
  Window()->RemoveObserver(&twice);
  Press(p);
  Release(p);
  EXPECT_EQ(log, std::vector<std::string>{"after press " + viewport});
  // This observer lives on the test's stack, while the window lasts until the fixture is torn
  // down, so it has to be removed here. The other two are already gone from the list.
  Window()->RemoveObserver(&after);
}

}  // namespace
}  // namespace wb
