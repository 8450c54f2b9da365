// The workspace on a private X server with openbox, in a top-level window
// under the test controller, with the two engines of an in-process room:
// its floating bars come on hover and on document changes, slide away when
// their timers run out, stay while the pointer or the focus holds them,
// and pass their requests to the tool-bar target. Timers and slides are
// driven: the hide slots are invoked by name, the slides set to their end.
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/message_loop.h"
#include "base/run_loop.h"
#include "meeting/whiteboard/client/tests/support/wb_room.h"
#include "meeting/whiteboard/common/wb_item.h"
#include "meeting/whiteboard/renderer/wb_renderer_startup.h"
#include "meeting/whiteboard/views/qt/tests/support/qt_test_views.h"
#include "meeting/whiteboard/views/qt/wb_initializer.h"
#include "meeting/whiteboard/views/qt/wb_views_caption_toolbar.h"
#include "meeting/whiteboard/views/qt/wb_views_main_window.h"
#include "meeting/whiteboard/views/qt/wb_views_render_engine.h"
#include "meeting/whiteboard/views/qt/wb_views_scroll_area.h"
#include "meeting/whiteboard/views/qt/wb_views_updown_toolbar.h"
#include "meeting/whiteboard/views/qt/wb_views_workspace.h"
#include "meeting/whiteboard/views/qt/wb_views_zoom_toolbar.h"
#include "meeting/whiteboard/views/ui_base/wb_tool_bar_interface.h"
#include "tests/xvfb/screen_grab.h"
#include "tests/xvfb/xvfb_environment.h"

namespace wb {
namespace {

// Static initialisation sets up the display, and each test asserts the pointer before it starts
// any views. The 1024 by 768 screen holds the top window, which runs from (40, 40) to (800, 600),
// and still leaves (1000, 760) free as a resting place for the pointer.
const auto* const kDisplay = conf::InstallXvfbEnvironment(
    {.width = 1024, .height = 768, .window_manager = true});

// Opaque, with the colour bytes 0x52, 0x56, 0x59. The screen grab in the hover case looks for
// these same three values below the caption bar, so the two places must change together.
constexpr uint32_t kBackColor = 0xFF525659u;
// Where the real pointer rests, off the window.
const QPoint kPointerAway(1000, 760);

using Bar = WBViewsWorkspace::Bar;
// Loops over the bars run through this list. A further bar would need an entry here and a slot
// name in Expire().
constexpr Bar kBars[] = {WBViewsWorkspace::kCaptionBar,
                         WBViewsWorkspace::kZoomBar,
                         WBViewsWorkspace::kUpDownBar};

// The controller's target, passing every call on and writing down the
// requests the bars make.
class RecordingTarget : public IWBToolBar::Target {
 public:
  // The inner target is borrowed and has to stay alive for as long as calls can arrive here.
  // Stop() therefore takes the recorder out of the workspace before it destroys the views.
  explicit RecordingTarget(IWBToolBar::Target* inner) : inner_(inner) {}
  void ExecutePageCommand(int32_t command) override {
    // Written down before the call goes on, so a request raised from inside the inner call would
    // be listed after the one that caused it.
    requests.push_back("page command " + std::to_string(command));
    inner_->ExecutePageCommand(command);
  }
  void ShowPage(int32_t index) override {
    requests.push_back("show page " + std::to_string(index));
    inner_->ShowPage(index);
  }
  void ExecuteZoomCommand(int32_t command) override {
    requests.push_back("zoom command " + std::to_string(command));
    inner_->ExecuteZoomCommand(command);
  }
  // From here on calls are forwarded without a record. A case can set a tool or an item type
  // through the recorder and still compare the whole list of page and zoom requests.
  void SetZoom(const WbZoomState& zoom) override { inner_->SetZoom(zoom); }
  void SetRotation(int32_t rotation) override { inner_->SetRotation(rotation); }
  void SetTool(int32_t tool) override { inner_->SetTool(tool); }
  void StartDrawing() override { inner_->StartDrawing(); }
  void StopDrawing() override { inner_->StopDrawing(); }
  void SetItemType(int32_t type) override { inner_->SetItemType(type); }
  void SetLineStyle(int32_t pen_style, int32_t arrow_type) override {
    inner_->SetLineStyle(pen_style, arrow_type);
  }
  void SetItemDrawConfig(int32_t index,
                         const WBItemDrawConfig& config) override {
    inner_->SetItemDrawConfig(index, config);
  }
  void ShowThumbnails(bool shown) override { inner_->ShowThumbnails(shown); }
  void ClearCurrentPage() override { inner_->ClearCurrentPage(); }
  bool InsertImageFile(const std::string& path) override {
    return inner_->InsertImageFile(path);
  }
  bool InsertImagePixels(const uint8_t* pixels,
                         int32_t width,
                         int32_t height,
                         int32_t row_bytes) override {
    return inner_->InsertImagePixels(pixels, width, height, row_bytes);
  }
  int32_t GetTool() const override { return inner_->GetTool(); }
  const WBItemDrawConfig& GetItemDrawConfig(int32_t index) const override {
    return inner_->GetItemDrawConfig(index);
  }
  int32_t GetItemType() const override { return inner_->GetItemType(); }
  WbZoomState GetZoom() const override { return inner_->GetZoom(); }
  double GetZoomScale() const override { return inner_->GetZoomScale(); }
  int32_t GetRotation() const override { return inner_->GetRotation(); }
  bool IsDrawing() const override { return inner_->IsDrawing(); }
  bool IsSlidePlaying() const override { return inner_->IsSlidePlaying(); }
  bool IsThumbnailShown() const override { return inner_->IsThumbnailShown(); }
  std::string GetDocName() const override { return inner_->GetDocName(); }
  int32_t GetDocPageCount() const override { return inner_->GetDocPageCount(); }
  int32_t GetCurrentPageIndex() const override {
    return inner_->GetCurrentPageIndex();
  }
  bool IsCurrentPageLoaded() const override {
    return inner_->IsCurrentPageLoaded();
  }
  bool IsDocFullyLoaded() const override { return inner_->IsDocFullyLoaded(); }

  // In the order of the calls, with the raw command numbers or the zero-based page index in the
  // text. Start() makes a new recorder, so the list is empty at the start of a case.
  std::vector<std::string> requests;

 private:
  IWBToolBar::Target* const inner_;
};

// Public: the table's cases reach it through a pointer.
class WorkspaceScreenTest : public ::testing::Test {
 public:
  // Leaves one active document titled "board" with three pages, loaded by both clients, and an
  // exposed window with no views in it yet. The renderer is set up before the clients join. The
  // checks are EXPECT_* because the fatal ASSERT_* macros cannot be used in a constructor.
  WorkspaceScreenTest() {
    InitWhiteboardRenderer(std::make_unique<WbViewsRenderEngine>());
    alice_ = room_.Join("alice");
    bob_ = room_.Join("bob");
    room_.Pump();
    WBID id;
    EXPECT_EQ(0,
              alice_->engine.NewDocument("board", "board", 400, 300, 3, &id));
    EXPECT_TRUE(room_.RunUntil([&] { return room_.EveryoneLoaded(1); }));
    doc_ = alice_->engine.FindDocument(id);
    alice_->engine.SetActiveDocument(doc_);
    room_.Pump();
    // Done before the window is shown, because the real pointer's position decides whether an
    // expired bar stays. Left over the window, it could hold a bar that a case expects to go.
    QCursor::setPos(kPointerAway);
    top_.move(40, 40);
    top_.resize(760, 560);
    // A child host resizes at once, without the window manager.
    host_ = new QWidget(&top_);
    // The table loop restores this size before each case, so positions derived from the workspace
    // size start out the same.
    host_->setGeometry(0, 0, 700, 500);
    top_.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&top_));
  }
  // The views have to go while the renderer is still set up, hence Stop() first. After a test that
  // has already stopped, the call finds nothing to do.
  ~WorkspaceScreenTest() override {
    Stop();
    UninitWhiteboardRenderer();
  }

  // Initialises the controller with the workspace as its tool bar and puts
  // the recording target between the workspace and the controller.
  void Start(bool floating_toolbars_off) {
    // Needs views_ to be empty, as it is at first and after Stop(). The recorder can be built only
    // after Initialize(), since it wraps the target which the controller has given the workspace
    // by then. A failed ASSERT_* leaves just this function, so callers test HasFatalFailure()
    // before they go on.
    views_ = std::make_unique<qttest::QtTestViews>(&alice_->engine);
    ASSERT_TRUE(views_->Initialize(host_, kBackColor, nullptr, nullptr, nullptr,
                                   nullptr, floating_toolbars_off));
    ASSERT_NE(Space(), nullptr);
    target_ = std::make_unique<RecordingTarget>(Space()->GetTarget());
    Space()->SetTarget(target_.get());
    // The controller must hand out whatever target its tool bar holds now, and not the one it
    // installed itself. Otherwise calls made through the controller's interface would go round the
    // recorder.
    ASSERT_EQ(static_cast<IWBViews*>(views_.get())->GetToolBarTarget(),
              target_.get());
    // The workspace need not be visible when Initialize() returns, so the loops are turned until
    // it is.
    ASSERT_TRUE(WaitFor([&] { return Space()->isVisible(); }));
  }
  // The order matters: the workspace gets the controller's own target back, then the views go,
  // then the recorder. No view is then left with a pointer to a destroyed recorder. Both
  // conditions are needed, as Start() can fail before there is a workspace, and a second call
  // finds views_ empty.
  void Stop() {
    if (views_ && Space())
      Space()->SetTarget(views_->tool_bar_target());
    views_.reset();
    target_.reset();
  }

  // Valid only between Start() and Stop(), like the other accessors that go through views_.
  WBViewsWorkspace* Space() { return views_->workspace(); }
  WBViewsMainWindow* Window() { return views_->main_window(); }
  // This is the recorder, so page and zoom commands that a case gives through it land in the
  // request list beside those of the bars. Cases clear the list, or count their own commands in.
  IWBToolBar::Target* Tools() { return target_.get(); }
  QWidget* BarWidget(Bar bar) { return Space()->toolbar(bar); }
  // A bar that has not been made stays null through the cast, so a case can test the result before
  // using it.
  WBViewsCaptionToolbar* Caption() {
    return static_cast<WBViewsCaptionToolbar*>(
        BarWidget(WBViewsWorkspace::kCaptionBar));
  }
  WBViewsUpDownToolbar* UpDown() {
    return static_cast<WBViewsUpDownToolbar*>(
        BarWidget(WBViewsWorkspace::kUpDownBar));
  }
  // Up means visible with the hide timer running. A bar that is sliding out is still visible but
  // its timer has stopped, so it is neither up nor hidden until the slide ends.
  bool IsUp(Bar bar) {
    QTimer* timer = Space()->hide_timer(bar);
    return BarWidget(bar) && BarWidget(bar)->isVisible() && timer &&
           timer->isActive();
  }
  // A bar that was never made does not count as hidden; the cases for that compare toolbar() with
  // null instead. A missing timer is accepted, a running one is not.
  bool IsHidden(Bar bar) {
    QTimer* timer = Space()->hide_timer(bar);
    return BarWidget(bar) && !BarWidget(bar)->isVisible() &&
           !(timer && timer->isActive());
  }
  // Turns the room, the base loop and Qt's until `done` or 15 s.
  bool WaitFor(const std::function<bool()>& done) {
    // The loops turn at least once before the condition is looked at, even if it already holds. It
    // is tested before the time limit, so a condition that comes true in the last round still
    // counts. All three loops are needed, as a page change may have to pass through the room
    // before a widget shows it.
    QElapsedTimer timer;
    timer.start();
    for (;;) {
      room_.Pump();
      base::RunLoop().RunUntilIdle();
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      if (done())
        return true;
      if (timer.elapsed() > 15000)
        return false;
    }
  }
  // With a direct connection the slot has finished when this returns, so the caller can check its
  // effects at once. A slot name the workspace does not have makes invokeMethod() return false and
  // fails the assertion.
  void Invoke(const char* slot) {
    ASSERT_TRUE(QMetaObject::invokeMethod(Space(), slot, Qt::DirectConnection))
        << slot;
  }
  void Expire(Bar bar) {
    // Indexed by the Bar value, so the names must keep the order of the enumerators: caption,
    // zoom, then page bar. The timer itself is not touched here; stopping or restarting it is left
    // to the slot, and cases check that.
    static const char* const kSlots[] = {"OnTimeWithHideCaptionToolbar",
                                         "OnTimeWithHideZoomToolbar",
                                         "OnTimeWithHideUpDownToolbar"};
    Invoke(kSlots[bar]);
  }
  // Puts a running slide at its end.
  void EndSlide(Bar bar) {
    // Moving the clock of a running animation to its full duration applies the end value, stops it
    // and emits finished inside this call. What the workspace does at the end of a slide can thus
    // be checked without waiting for real time.
    QPropertyAnimation* slide = Space()->slide(bar);
    ASSERT_NE(slide, nullptr);
    slide->setCurrentTime(slide->duration());
  }
  // Every bar that is up slides away and is hidden.
  void HideAll() {
    // Works only while neither the real pointer nor the focus holds a bar, because the expiry
    // would then keep it up and the assertion below would fail. Bars that were not made are
    // skipped.
    for (Bar bar : kBars) {
      if (!BarWidget(bar))
        continue;
      Expire(bar);
      EndSlide(bar);
      ASSERT_TRUE(IsHidden(bar)) << bar;
    }
  }
  // A pointer move over the workspace point, through the main window where
  // it lies, otherwise through the scroll area's viewport.
  void Hover(const QPoint& workspace_point, bool through_viewport = false) {
    // The event is sent straight to the widget and the real pointer stays where it is, so a bar
    // brought in this way is not held when its timer expires. The point is given in workspace
    // coordinates and mapped to the receiver. With through_viewport set, the viewport gets the
    // move even where the main window covers the point.
    QWidget* viewport = Space()->scroll_area()->viewport();
    const QPoint in_window = Window()->mapFrom(Space(), workspace_point);
    QWidget* receiver =
        Window()->rect().contains(in_window) && !through_viewport ? Window()
                                                                  : viewport;
    const QPoint local = receiver->mapFrom(Space(), workspace_point);
    QMouseEvent move(QEvent::MouseMove, local, receiver->mapToGlobal(local),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(receiver, &move);
  }
  QPoint Centre(Bar bar) { return BarWidget(bar)->geometry().center(); }
  QLineEdit* PageEdit() {
    // The caption bar has two line edits, told apart by their read-only flag: the page number can
    // be edited, the page count cannot.
    for (QLineEdit* edit : Caption()->findChildren<QLineEdit*>()) {
      if (!edit->isReadOnly())
        return edit;
    }
    return nullptr;
  }
  QString PageCountText() {
    for (QLineEdit* edit : Caption()->findChildren<QLineEdit*>()) {
      if (edit->isReadOnly())
        return edit->text();
    }
    return QString();
  }
  // The text is the page number as the user sees it, counted from 1. Typing "3" asks for page
  // index 2. Return is what commits the entry.
  void TypePage(const QString& text) {
    QLineEdit* edit = PageEdit();
    ASSERT_NE(edit, nullptr);
    edit->clear();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
  }
  // The index counts from 0. The change is waited for and not read once, since it need not have
  // happened when the request returns.
  bool SwitchesTo(int32_t page) {
    return WaitFor([&] { return Tools()->GetCurrentPageIndex() == page; });
  }

  // Members are destroyed in reverse order, so the message loop declared first outlives the room
  // and the widgets that may still use it.
  base::MessageLoop loop_;
  WbInitializer initializer_{false};
  test::Room room_;
  test::RoomClient* alice_ = nullptr;
  test::RoomClient* bob_ = nullptr;
  IWBDoc* doc_ = nullptr;
  QWidget top_;
  // Owned by top_ as its child widget, so nothing deletes it here. The views are placed inside it
  // and are gone before top_ is destroyed.
  QWidget* host_ = nullptr;
  std::unique_ptr<qttest::QtTestViews> views_;
  std::unique_ptr<RecordingTarget> target_;
};

// A host's tool bar: it keeps the target the controller gives it and
// counts the documents it is told of.
class HostToolBar : public IWBToolBar {
 public:
  void SetTarget(Target* target) override { target_ = target; }
  Target* GetTarget() const override { return target_; }
  // Counted so that the test can demand exactly one notification for the document that was already
  // active when the controller started.
  void OnShownDocChanged(const WBID&, const WBID&) override { ++documents; }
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

  int documents = 0;

 private:
  Target* target_ = nullptr;
};

// Follows the chain of parents from the document view through the workspace and its scroll area to
// the main window, and checks that the controller reports the same objects.
TEST_F(WorkspaceScreenTest, TheControllerPlacesTheWorkspaceAsItsToolBar) {
  ASSERT_TRUE(kDisplay);
  Start(false);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(views_->tool_bar(), static_cast<IWBToolBar*>(Space()));
  EXPECT_EQ(Space()->parentWidget(), views_->document_view());
  EXPECT_EQ(views_->scroll_area(), Space()->scroll_area());
  EXPECT_EQ(Space()->scroll_area()->parentWidget(), Space());
  EXPECT_EQ(Space()->scroll_area()->widget(), Window());
  EXPECT_EQ(Window()->scroll_view(), Space()->scroll_area());
  EXPECT_EQ(views_->GetMainWindow(), Window());
  // Without mouse tracking Qt drops moves made with no button held, and hovering over the window
  // would bring no bar. The strong focus policy lets the window take the keyboard focus by click
  // or Tab.
  EXPECT_TRUE(Window()->hasMouseTracking());
  EXPECT_EQ(Window()->focusPolicy(), Qt::StrongFocus);
  // The shown document brought all three bars.
  for (Bar bar : kBars)
    EXPECT_TRUE(IsUp(bar)) << bar;
  Stop();
}

// The views are initialised directly and not through Start(), because here the workspace has no
// target that a recorder could wrap. The typed page must still arrive at the controller.
TEST_F(WorkspaceScreenTest, WithAHostToolBarTheBarsReachItsTarget) {
  ASSERT_TRUE(kDisplay);
  HostToolBar host;
  views_ = std::make_unique<qttest::QtTestViews>(&alice_->engine);
  ASSERT_TRUE(views_->Initialize(host_, kBackColor, &host, nullptr, nullptr,
                                 nullptr, false));
  ASSERT_TRUE(WaitFor([&] { return Space()->isVisible(); }));
  EXPECT_EQ(views_->tool_bar(), &host);
  EXPECT_EQ(host.documents, 1);
  EXPECT_EQ(Space()->GetTarget(), nullptr);
  // The workspace hears of no document: no bar until the pointer comes.
  for (Bar bar : kBars)
    EXPECT_EQ(Space()->toolbar(bar), nullptr) << bar;
  // The point lies in the top strip. The caption bar is made by this first move and has to fill in
  // title and page count on its own, as no document notification came before.
  Hover(QPoint(10, 10));
  ASSERT_TRUE(IsUp(WBViewsWorkspace::kCaptionBar));
  EXPECT_EQ(Caption()->findChild<QLabel*>()->text(), QStringLiteral("board"));
  EXPECT_EQ(PageCountText(), QStringLiteral("/ 3"));
  QLineEdit* edit = PageEdit();
  ASSERT_NE(edit, nullptr);
  edit->clear();
  // Page 2 as typed is index 1 as the controller counts.
  QTest::keyClicks(edit, QStringLiteral("2"));
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_TRUE(WaitFor(
      [&] { return views_->tool_bar_target()->GetCurrentPageIndex() == 1; }));
  // The host bar is a local of this test, while the fixture's destructor runs after the body has
  // ended. The views are destroyed here so that they do not outlive the bar they were given.
  views_.reset();
}

// One row of the table. The name becomes the trace shown with a failure, the flag goes to Start(),
// and run gets the fixture with its views started.
struct Case {
  const char* name;
  bool floatingToolbarsOff;
  std::function<void(WorkspaceScreenTest*)> run;
};

// The cases share one room and one document, while views and recorder are new for each. A case
// that changes the page or starts the slides therefore has to put that back before it ends.
TEST_F(WorkspaceScreenTest, FloatingBarsFollowHoverDocumentAndTimers) {
  ASSERT_TRUE(kDisplay);
  using W = WBViewsWorkspace;
  using T = WorkspaceScreenTest;
  const Case kCases[] = {
      {"with the floating bars off no bar is ever made", true,
       [](T* t) {
         W* space = t->Space();
         const int w = space->width();
         const int h = space->height();
         // The top strip, the zoom corner and the page bar's place.
         for (const QPoint& p :
              {QPoint(10, 10), QPoint(w - 50, h - 100), QPoint(w - 50, 150)})
           t->Hover(p);
         // Notifications and slots are called as if bars existed. They have to cope with missing
         // bars, timers and slides, and must neither make a bar nor pass a request on.
         space->OnShownDocChanged(WBID(), t->doc_->GetId());
         space->OnSlideShowChanged(true);
         space->OnToolChanged(kToolHand, kToolSelect);
         for (const char* slot :
              {"OnTimeWithHideCaptionToolbar", "OnTimeWithHideZoomToolbar",
               "OnTimeWithHideUpDownToolbar", "OnCaptionToolbarAnimFinished",
               "OnZoomToolbarAnimFinished", "OnUpDownToolbarAnimFinished"})
           t->Invoke(slot);
         EXPECT_TRUE(QMetaObject::invokeMethod(
             space, "OnUpDownToolbarTypeChanged", Qt::DirectConnection,
             Q_ARG(int, kPageCommandNext)));
         EXPECT_TRUE(
             QMetaObject::invokeMethod(space, "OnCaptionToolbarPageChanged",
                                       Qt::DirectConnection, Q_ARG(int, 2)));
         for (Bar bar : kBars) {
           EXPECT_EQ(space->toolbar(bar), nullptr) << bar;
           EXPECT_EQ(space->hide_timer(bar), nullptr) << bar;
         }
         EXPECT_TRUE(space->findChildren<WBViewsCaptionToolbar*>().isEmpty());
         EXPECT_TRUE(space->BarRect(W::kZoomBar).isEmpty());
         EXPECT_TRUE(space->BarRect(W::kUpDownBar).isEmpty());
         EXPECT_TRUE(t->target_->requests.empty());
         EXPECT_EQ(t->Tools()->GetCurrentPageIndex(), 0);
       }},
      {"hovering the top strip slides the caption bar in with title, page "
       "and count",
       false,
       [](T* t) {
         // Start() has brought all bars in with the shown document, so they are sent away first;
         // otherwise the hover would prove nothing.
         t->HideAll();
         const int v = t->Space()->scroll_area()->viewport()->width();
         // Just below the strip nothing comes.
         t->Hover(QPoint(10, W::kCaptionZoneHeight));
         EXPECT_TRUE(t->IsHidden(W::kCaptionBar));
         // The strip covers the rows from 0 to kCaptionZoneHeight - 1. The row at
         // kCaptionZoneHeight, tried just above, is the first one outside.
         t->Hover(QPoint(10, W::kCaptionZoneHeight - 1));
         ASSERT_TRUE(t->IsUp(W::kCaptionBar));
         EXPECT_EQ(t->Space()->hide_timer(W::kCaptionBar)->interval(),
                   W::kHideDelayMs);
         QPropertyAnimation* slide = t->Space()->slide(W::kCaptionBar);
         EXPECT_EQ(slide->duration(), W::kSlideMs);
         // The bar is 53 pixels high, so at y = -53 its lower edge just touches the top of the
         // workspace and nothing of it shows. The slide takes it from there to y = 0.
         EXPECT_EQ(slide->startValue().toPoint(), QPoint(0, -53));
         t->EndSlide(W::kCaptionBar);
         EXPECT_EQ(t->Caption()->geometry(), QRect(0, 0, v, 53));
         EXPECT_TRUE(t->Caption()->isVisible());
         // The finished slide in leaves the bar up.
         EXPECT_TRUE(t->IsUp(W::kCaptionBar));
         EXPECT_EQ(t->Caption()->findChild<QLabel*>()->text(),
                   QStringLiteral("board"));
         EXPECT_EQ(t->PageEdit()->text(), QStringLiteral("1"));
         EXPECT_EQ(t->PageCountText(), QStringLiteral("/ 3"));
         // The screen shows the dark bar across the top of the workspace,
         // the views' backdrop below it.
         const QPoint origin = t->Space()->mapToGlobal(QPoint(0, 0));
         EXPECT_TRUE(t->WaitFor([&] {
           const QImage grab =
               conf::GrabScreenRect(QRect(origin, QSize(v, 80)));
           // Row 25 lies inside the 53 rows of the bar and row 70 below it. The column 4 pixels
           // from the right edge shows that the bar reaches across the viewport. Painting reaches
           // the screen some time later, so the grab is repeated until both colours match.
           return QColor(grab.pixel(v - 4, 25)) == QColor(50, 54, 57) &&
                  QColor(grab.pixel(v - 4, 70)) == QColor(0x52, 0x56, 0x59);
         }));
         // The scroll area's own moves test the strip as well.
         t->HideAll();
         t->Hover(QPoint(10, 10), true);
         EXPECT_TRUE(t->IsUp(W::kCaptionBar));
       }},
      {"typing the current page sends no request, another page switches", false,
       [](T* t) {
         ASSERT_NE(t->Caption(), nullptr);
         t->TypePage(QStringLiteral("1"));
         EXPECT_TRUE(t->target_->requests.empty());
         t->TypePage(QStringLiteral("3"));
         // The field counts from 1 and the request from 0, so "3" becomes page 2. The earlier "1"
         // left no entry, as that page was already the current one.
         EXPECT_EQ(t->target_->requests,
                   std::vector<std::string>{"show page 2"});
         EXPECT_TRUE(t->SwitchesTo(2));
         // The controller's page notification reaches the field.
         EXPECT_TRUE(t->WaitFor(
             [&] { return t->PageEdit()->text() == QStringLiteral("3"); }));
         t->target_->requests.clear();
         t->TypePage(QStringLiteral("3"));
         EXPECT_TRUE(t->target_->requests.empty());
         // Back to the first page, where the later case with the page buttons starts counting.
         t->TypePage(QStringLiteral("1"));
         EXPECT_TRUE(t->SwitchesTo(0));
       }},
      {"while the document plays its slides only the page bar comes", false,
       [](T* t) {
         for (Bar bar : kBars)
           t->EndSlide(bar);
         ASSERT_TRUE(t->IsUp(W::kCaptionBar));
         ASSERT_TRUE(t->IsUp(W::kZoomBar));
         // Goes through the real controller, so that IsSlidePlaying() is true when the workspace
         // asks. Merely telling the workspace of a show would not make the document play.
         t->Tools()->ExecutePageCommand(kPageCommandStartShow);
         ASSERT_TRUE(t->WaitFor([&] { return t->Tools()->IsSlidePlaying(); }));
         // The document update while it plays.
         t->Space()->OnShownDocChanged(t->doc_->GetId(), t->doc_->GetId());
         // Both bars must be hidden as soon as the notification returns, with no slide out to wait
         // for.
         EXPECT_TRUE(t->IsHidden(W::kCaptionBar));
         EXPECT_TRUE(t->IsHidden(W::kZoomBar));
         EXPECT_TRUE(t->IsUp(W::kUpDownBar));
         EXPECT_TRUE(t->UpDown()->first_toggle());
         t->Expire(W::kUpDownBar);
         t->EndSlide(W::kUpDownBar);
         ASSERT_TRUE(t->IsHidden(W::kUpDownBar));
         // The rectangle is where the bar would stand, and it is available although the bar is
         // hidden. Hovering there shows that the running slides, and not a missed spot, keep the
         // bar away.
         const QRect zoom = t->Space()->BarRect(W::kZoomBar);
         t->Hover(QPoint(10, 10));
         t->Hover(zoom.center());
         EXPECT_TRUE(t->IsHidden(W::kCaptionBar));
         EXPECT_TRUE(t->IsHidden(W::kZoomBar));
         t->Hover(t->Space()->BarRect(W::kUpDownBar).center());
         EXPECT_TRUE(t->IsUp(W::kUpDownBar));
         // The document is shared, so the show has to end here or the next case would start with
         // its slides playing.
         t->Tools()->ExecutePageCommand(kPageCommandStopShow);
         ASSERT_TRUE(t->WaitFor([&] { return !t->Tools()->IsSlidePlaying(); }));
       }},
      {"a document id number of -1 or without an owner hides all three", false,
       [](T* t) {
         // Either half of the id is enough to make it invalid: the default id, number -1 with an
         // owner, and the real number with an empty owner.
         const WBID kInvalid[] = {WBID(), WBID(-1, "alice"),
                                  WBID(t->doc_->GetId().number, "")};
         for (const WBID& id : kInvalid) {
           SCOPED_TRACE(id.number);
           // Brings all bars back, as the previous round has hidden them. Their slides in may
           // still be running when the invalid id arrives, which is why the slides are checked as
           // well as the bars.
           t->Space()->OnShownDocChanged(WBID(), t->doc_->GetId());
           for (Bar bar : kBars)
             ASSERT_TRUE(t->IsUp(bar)) << bar;
           t->Space()->OnShownDocChanged(t->doc_->GetId(), id);
           for (Bar bar : kBars) {
             EXPECT_TRUE(t->IsHidden(bar)) << bar;
             EXPECT_NE(t->Space()->slide(bar)->state(),
                       QAbstractAnimation::Running)
                 << bar;
           }
         }
       }},
      {"the pointer over the zoom bar at expiry keeps it; away it slides out "
       "and comes back from the hidden place",
       false,
       [](T* t) {
         const Bar bar = W::kZoomBar;
         t->EndSlide(bar);
         QWidget* zoom = t->BarWidget(bar);
         const QRect shown = t->Space()->BarRect(bar);
         ASSERT_EQ(zoom->geometry(), shown);
         QTimer* timer = t->Space()->hide_timer(bar);
         // Here the real pointer has to move, since Hover() only sends an event and would leave it
         // off the window. The expiry goes by where the pointer is at that moment.
         QCursor::setPos(zoom->mapToGlobal(zoom->rect().center()));
         // Repeated to show that the bar is kept for as long as the pointer stays, and not just
         // for one more delay.
         for (int expiry = 0; expiry < 3; ++expiry) {
           // A long count shows that the expiry started a new one.
           timer->start(60000);
           t->Expire(bar);
           EXPECT_TRUE(timer->isActive());
           EXPECT_EQ(timer->interval(), W::kHideDelayMs);
           EXPECT_EQ(zoom->geometry(), shown);
           EXPECT_NE(t->Space()->slide(bar)->state(),
                     QAbstractAnimation::Running);
         }
         QCursor::setPos(kPointerAway);
         // With the pointer away the same slot starts the slide out and no new count. The bar
         // stays visible on its way, kSideSlide pixels to the right, and is hidden when the slide
         // has ended.
         t->Expire(bar);
         EXPECT_FALSE(timer->isActive());
         QPropertyAnimation* slide = t->Space()->slide(bar);
         EXPECT_EQ(slide->state(), QAbstractAnimation::Running);
         EXPECT_EQ(slide->endValue().toPoint(),
                   shown.topLeft() + QPoint(W::kSideSlide, 0));
         EXPECT_TRUE(zoom->isVisible());
         t->EndSlide(bar);
         EXPECT_TRUE(t->IsHidden(bar));
         EXPECT_EQ(zoom->pos(), shown.topLeft() + QPoint(W::kSideSlide, 0));
         // Back in the corner it slides in from there.
         t->Hover(shown.center());
         EXPECT_TRUE(t->IsUp(bar));
         EXPECT_EQ(zoom->pos(), shown.topLeft() + QPoint(W::kSideSlide, 0));
         t->EndSlide(bar);
         EXPECT_EQ(zoom->geometry(), shown);
       }},
      {"the page field's focus keeps the caption bar", false,
       [](T* t) {
         t->EndSlide(W::kCaptionBar);
         // A line edit gets the focus only in an active window, so the activation is requested and
         // waited for before setFocus().
         t->top_.activateWindow();
         ASSERT_TRUE(QTest::qWaitForWindowActive(&t->top_));
         t->PageEdit()->setFocus();
         ASSERT_TRUE(
             t->WaitFor([&] { return t->Caption()->IsPageEditFocused(); }));
         QTimer* timer = t->Space()->hide_timer(W::kCaptionBar);
         timer->start(60000);
         t->Expire(W::kCaptionBar);
         EXPECT_TRUE(t->IsUp(W::kCaptionBar));
         EXPECT_EQ(timer->interval(), W::kHideDelayMs);
         EXPECT_EQ(t->Caption()->pos(), QPoint(0, 0));
         // Takes the focus from the page field. The pointer is away too, so nothing holds the bar
         // any longer and the next expiry sends it out.
         t->Window()->setFocus();
         ASSERT_TRUE(
             t->WaitFor([&] { return !t->Caption()->IsPageEditFocused(); }));
         t->Expire(W::kCaptionBar);
         t->EndSlide(W::kCaptionBar);
         EXPECT_TRUE(t->IsHidden(W::kCaptionBar));
         EXPECT_EQ(t->Caption()->pos(), QPoint(0, -53));
       }},
      {"a resize during a slide leaves the position to the slide", false,
       [](T* t) {
         t->HideAll();
         const Bar bar = W::kZoomBar;
         const QRect before = t->Space()->BarRect(bar);
         t->Hover(before.center());
         ASSERT_TRUE(t->IsUp(bar));
         QPropertyAnimation* slide = t->Space()->slide(bar);
         // The zoom bar comes in from the right, from x + kSideSlide to x. Halfway through the
         // time it must lie strictly between the two, which proves that the resize below meets a
         // moving bar.
         slide->setCurrentTime(W::kSlideMs / 2);
         ASSERT_EQ(slide->state(), QAbstractAnimation::Running);
         const QPoint midway = t->BarWidget(bar)->pos();
         EXPECT_GT(midway.x(), before.x());
         EXPECT_LT(midway.x(), before.x() + W::kSideSlide);
         // Changes the place BarRect() gives while the slide still heads for the old one. Layout
         // must not move the bar now, and the slide ends at the old corner; the next resize puts
         // the bar in its place.
         t->host_->resize(640, 440);
         const QRect after = t->Space()->BarRect(bar);
         ASSERT_NE(after, before);
         EXPECT_EQ(t->BarWidget(bar)->pos(), midway);
         t->EndSlide(bar);
         EXPECT_EQ(t->BarWidget(bar)->pos(), before.topLeft());
         // Once still, a resize puts it in its place.
         t->host_->resize(700, 500);
         EXPECT_EQ(t->BarWidget(bar)->geometry(), t->Space()->BarRect(bar));
         // The caption bar that is up takes the viewport's width.
         t->Hover(QPoint(5, 5));
         t->EndSlide(W::kCaptionBar);
         t->host_->resize(600, 500);
         EXPECT_EQ(
             t->Caption()->geometry(),
             QRect(0, 0, t->Space()->scroll_area()->viewport()->width(), 53));
         // Resized while hidden, the bars that are up are in place when the
         // workspace shows again.
         t->host_->hide();
         // A hidden widget gets its resize event only when it is shown again, so the bars have to
         // be laid out at that point. The width of 660 shows that the new size has reached the
         // workspace.
         t->host_->resize(660, 470);
         t->host_->show();
         ASSERT_TRUE(t->WaitFor([&] { return t->Space()->width() == 660; }));
         EXPECT_EQ(
             t->Caption()->geometry(),
             QRect(0, 0, t->Space()->scroll_area()->viewport()->width(), 53));
         EXPECT_EQ(t->BarWidget(bar)->geometry(), t->Space()->BarRect(bar));
       }},
      {"the zoom bar's presses reach the target, its toggle follows the "
       "zoom",
       false,
       [](T* t) {
         t->EndSlide(W::kZoomBar);
         auto* zoom =
             static_cast<WBViewsZoomToolbar*>(t->BarWidget(W::kZoomBar));
         // Starts from a known state, zoom mode 0 with the toggle off. The command is recorded
         // too, so the list is cleared before the presses that count.
         t->Tools()->ExecuteZoomCommand(kZoomCommandActualSize);
         ASSERT_TRUE(
             t->WaitFor([&] { return t->Tools()->GetZoom().mode == 0; }));
         EXPECT_FALSE(zoom->toggle());
         t->target_->requests.clear();
         // The point (19, 19) hits the toggle button. The press further down, at y = 58 + 19 = 77,
         // hits another one, which sends zoom command 2.
         QTest::mouseClick(zoom, Qt::LeftButton, {}, QPoint(19, 19));
         EXPECT_TRUE(
             t->WaitFor([&] { return t->Tools()->GetZoom().mode == 2; }));
         EXPECT_TRUE(zoom->toggle());
         // Another zoom turns the toggle off, so the next press fits the
         // width again.
         t->Tools()->ExecuteZoomCommand(kZoomCommandFitPage);
         ASSERT_TRUE(
             t->WaitFor([&] { return t->Tools()->GetZoom().mode == 1; }));
         EXPECT_FALSE(zoom->toggle());
         QTest::mouseClick(zoom, Qt::LeftButton, {}, QPoint(19, 19));
         EXPECT_TRUE(
             t->WaitFor([&] { return t->Tools()->GetZoom().mode == 2; }));
         QTest::mouseClick(zoom, Qt::LeftButton, {}, QPoint(19, 58 + 19));
         // The first and third entries are the two toggle presses and the last is the lower
         // button. The second, "zoom command 1", is the fit-page command this case gave through
         // the recorder itself. The list is compared before the command below adds one more.
         EXPECT_EQ(
             t->target_->requests,
             (std::vector<std::string>{"zoom command 0", "zoom command 1",
                                       "zoom command 0", "zoom command 2"}));
         t->Tools()->ExecuteZoomCommand(kZoomCommandActualSize);
         EXPECT_TRUE(
             t->WaitFor([&] { return t->Tools()->GetZoom().mode == 0; }));
       }},
      {"a slide show's end hides the caption and zoom bars, the page bar's "
       "first toggle follows the show",
       false,
       [](T* t) {
         for (Bar bar : kBars)
           t->EndSlide(bar);
         // Only the notification is sent and the document does not play, so the caption and zoom
         // bars stay up this time. The end notification alone is what hides them.
         t->Space()->OnSlideShowChanged(true);
         EXPECT_TRUE(t->IsUp(W::kCaptionBar));
         EXPECT_TRUE(t->IsUp(W::kZoomBar));
         EXPECT_TRUE(t->UpDown()->first_toggle());
         t->Space()->OnSlideShowChanged(false);
         EXPECT_TRUE(t->IsHidden(W::kCaptionBar));
         EXPECT_TRUE(t->IsHidden(W::kZoomBar));
         EXPECT_TRUE(t->IsUp(W::kUpDownBar));
         EXPECT_FALSE(t->UpDown()->first_toggle());
       }},
      {"the page bar's previous and next buttons switch pages", false,
       [](T* t) {
         t->EndSlide(W::kUpDownBar);
         QWidget* bar = t->UpDown();
         // Between the second and the third button nothing is sent.
         QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(19, 96));
         EXPECT_TRUE(t->target_->requests.empty());
         // Each press is followed by a wait, since the next one counts from the page then current.
         // The path is 0, 1, 2, 1, 0, which also leaves the shared document on its first page.
         QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(19, 154 + 19));
         EXPECT_TRUE(t->SwitchesTo(1));
         QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(19, 154 + 19));
         EXPECT_TRUE(t->SwitchesTo(2));
         QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(19, 106 + 19));
         EXPECT_TRUE(t->SwitchesTo(1));
         QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(19, 106 + 19));
         EXPECT_TRUE(t->SwitchesTo(0));
         EXPECT_EQ(
             t->target_->requests,
             (std::vector<std::string>{"page command 1", "page command 1",
                                       "page command 0", "page command 0"}));
       }},
      {"the marker toggle follows a right-click that ended drawing", false,
       [](T* t) {
         t->EndSlide(W::kUpDownBar);
         WBViewsUpDownToolbar* bar = t->UpDown();
         const QPoint marker(19, 48 + 19);
         QTest::mouseClick(bar, Qt::LeftButton, {}, marker);
         EXPECT_TRUE(bar->second_toggle());
         EXPECT_TRUE(t->Tools()->IsDrawing());
         EXPECT_EQ(t->Tools()->GetItemType(), kItemMarker);
         // A right-click on the page ends drawing and turns the toggle off.
         const QPoint on_page(t->Window()->width() / 2, 150);
         QTest::mouseClick(t->Window(), Qt::RightButton, {}, on_page);
         EXPECT_FALSE(t->Tools()->IsDrawing());
         EXPECT_FALSE(bar->second_toggle());
         // So the next press turns the marker on again.
         QTest::mouseClick(bar, Qt::LeftButton, {}, marker);
         EXPECT_TRUE(bar->second_toggle());
         EXPECT_TRUE(t->Tools()->IsDrawing());
         // Another item type or tool turns it off as well.
         t->Tools()->SetItemType(kItemLine);
         EXPECT_FALSE(bar->second_toggle());
         t->Tools()->SetItemType(kItemMarker);
         EXPECT_TRUE(bar->second_toggle());
         t->Tools()->SetTool(kToolHand);
         EXPECT_FALSE(bar->second_toggle());
         // Just the two presses of the marker button are listed. Item type and tool calls are
         // forwarded without a record, and a toggle that follows the state must not send a request
         // of its own.
         EXPECT_EQ(
             t->target_->requests,
             (std::vector<std::string>{"page command 4", "page command 4"}));
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A case may leave the pointer on a bar or the host at another size, as the resize case does
    // with 660 by 470. Both are put back before Start(), so the new views are laid out for 700 by
    // 500.
    QCursor::setPos(kPointerAway);
    host_->resize(700, 500);
    Start(c.floatingToolbarsOff);
    if (HasFatalFailure())
      return;
    c.run(this);
    Stop();
    // A fatal assertion inside a case leaves only its lambda, so it is looked for here. The test
    // then ends, since the next case would work on a document in an unknown state.
    if (HasFatalFailure())
      return;
  }
}

}  // namespace
}  // namespace wb
