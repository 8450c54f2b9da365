// Drawing in the conference whiteboard window on a private X server with
// openbox, over the engines of an in-process room: "Mark" opens the view
// tool bar over alice's document; the user's clicks on its tools and
// menus, and mouse strokes on the views' main window, reach bob's engine
// as items with the tools' configurations. The style panels, the item tool
// bar with its order menu, the screenshot and the picture insertion.
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/utf_string_conversions.h"
#include "meeting/conference/ui/whiteboard_wrapper/init_whiteboard_wrapper.h"
#include "meeting/conference/ui/whiteboard_wrapper/screen_shot_window.h"
#include "meeting/conference/ui/whiteboard_wrapper/tests/support/whiteboard_test_room.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_control_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_data_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_fill_sytle_menu.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_graphical_tool_menu.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_item_order_menu.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_line_sytle_menu.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_setting_data.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_targets.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_text_sytle_menu.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_document_page.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_item_toolbar.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_view_toolbar.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_window.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_wrapper.h"
#include "meeting/whiteboard/client/tests/support/wb_room.h"
#include "meeting/whiteboard/common/wb_client_observer.h"
#include "meeting/whiteboard/common/wb_item.h"
#include "meeting/whiteboard/common/wb_page_interface.h"
#include "meeting/whiteboard/views/qt/tests/support/file_dialog_test_support.h"
#include "meeting/whiteboard/views/qt/wb_views.h"
#include "meeting/whiteboard/views/qt/wb_views_main_window.h"
#include "meeting/whiteboard/views/qt/wb_views_scroll_area.h"
#include "meeting/whiteboard/views/qt/wb_views_workspace.h"
#include "meeting/whiteboard/views/ui_base/wb_tool_bar_interface.h"
#include "tests/xvfb/screen_grab.h"
#include "tests/xvfb/xvfb_environment.h"
#include "widgets/clicked_slider.h"
#include "widgets/tests/support/file_dialog_choice.h"

namespace {

using wb_testing::QuietSetting;

// The initializer runs during static initialization, before main, so the private X server is set
// up before main can create a QApplication that connects to one. A null result is not handled
// here; SetUp checks it and fails the test instead.
const auto* const kDisplay = conf::InstallXvfbEnvironment(
    {.width = 1280, .height = 900, .window_manager = true});

// What bob's engine reports.
class EngineLog : public wb::IWBClientObserver {
 public:
  // The item that was added is the last parameter; the unnamed item before it is a different one
  // and is ignored. OnItemOrdered has the same shape.
  void OnItemAdded(wb::IWBDoc*,
                   wb::IWBPage*,
                   wb::IWBItem*,
                   wb::IWBItem* item) override {
    // Entries are appended and not removed again, so tests remember size() before an action and
    // wait for it to grow, then read back(). DrawForBob is built on this.
    added.push_back(item);
  }
  void OnItemsDeleted(wb::IWBDoc*,
                      wb::IWBPage*,
                      const std::vector<wb::IWBItem*>& items) override {
    deleted += items.size();
  }
  void OnItemsUpdated(wb::IWBDoc*,
                      wb::IWBPage*,
                      const std::vector<wb::IWBItem*>& items,
                      uint32_t mask) override {
    // One entry is stored per item rather than per call: an update of two items with mask 24 adds
    // two pairs, both with 24. A growing updates.size() therefore counts changed items.
    for (wb::IWBItem* item : items)
      updates.push_back({item, mask});
  }
  void OnItemOrdered(wb::IWBDoc*,
                     wb::IWBPage*,
                     wb::IWBItem*,
                     wb::IWBItem* item) override {
    ordered.push_back(item);
  }
  void OnTextEdited(wb::IWBDoc*,
                    wb::IWBPage*,
                    wb::IWBItem* item,
                    const wb::WBTextEdit&) override {
    edited.push_back(item);
  }
  // The pointers belong to bob's engine and are only borrowed. An erased item is not taken out of
  // this list, so a test that wants what is on the page now asks Drawn(BobPage()) instead.
  std::vector<wb::IWBItem*> added;
  size_t deleted = 0;
  std::vector<std::pair<wb::IWBItem*, uint32_t>> updates;
  std::vector<wb::IWBItem*> ordered;
  std::vector<wb::IWBItem*> edited;
};

// Records the item pop-up requests the views make.
class PopupLog : public WhiteboardWrapperObserver {
 public:
  // Registered on the wrapper next to the document page, which handles the same request itself.
  // This log therefore shows what the views asked for, even while the page still holds the item
  // tool bar back for `delay`.
  void OnShowPopupMenu(void* parent,
                       const gfx::Rect&,
                       const gfx::Point& anchor,
                       int32_t mask,
                       const wb::WBItemDrawConfig&,
                       base::TimeDelta delay) override {
    shows.push_back({parent, anchor, mask, delay});
  }
  void OnHidePopupMenu() override { ++hides; }
  struct Show {
    void* parent;
    gfx::Point anchor;
    int32_t mask;
    base::TimeDelta delay;
  };
  // The list is not cleared between selections. Waiting for it to be non-empty proves a new
  // request only for the first selection of a test; after that, back() has to be examined, as the
  // text test does with its mask.
  std::vector<Show> shows;
  int hides = 0;
};

// A window of one colour.
class ColourWindow : public QWidget {
 public:
  explicit ColourWindow(const QColor& colour) : colour_(colour) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    // One flat fill without text or border, so every pixel of the window on the screen has the
    // given colour and a grab of it can be compared exactly.
    QPainter(this).fillRect(rect(), colour_);
  }

 private:
  const QColor colour_;
};

// Closes the pop-up menu that opens next, after `act` ran on it.
void OnNextMenu(std::function<void(QMenu*)> act) {
  // Call this before the click that opens the menu. The zero timer cannot fire until an event loop
  // runs, which is after the menu has opened or in the loop the menu itself runs. It is a single
  // shot: if no QMenu is the active pop-up when it fires, `act` is dropped without a failure, and
  // the test notices only through its later checks.
  QTimer::singleShot(0, [act] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      // A null `act` just closes the menu, which is how a test checks what opening it does without
      // choosing an entry.
      if (act)
        act(menu);
      // Triggering an action from code does not close the menu the way a user's click does, so
      // without this the menu would stay open and a click that waits for it would not return.
      menu->close();
    }
  });
}

// Picks an entry by its data rather than its text or position, so tests name entries by the menu's
// own constants.
void TriggerData(QMenu* menu, int data) {
  for (QAction* action : menu->actions()) {
    // An action without data, such as a separator, yields 0 from toInt(). The isNull() test keeps
    // such an action from being taken for the entry whose data really is 0.
    if (action->data().toInt() == data && !action->data().isNull()) {
      action->trigger();
      return;
    }
  }
  // The failure is not fatal: the test goes on, and its later expectations show what the missing
  // entry changed.
  ADD_FAILURE() << "no entry " << data;
}

// Set-up has two stages. SetUp only parks the pointer and attaches bob's log; each test then calls
// Open(), because the setting passed to it must be chosen before the room starts. Most helpers
// read the views, the tool bar or page_ and so need Open() to have succeeded. Strokes go in
// through alice's views, and results are read from bob's engine.
class WhiteboardDrawingTest : public wb_testing::WhiteboardRoomTest {
 protected:
  void SetUp() override {
    ASSERT_NE(kDisplay, nullptr);
    // Real pointer moves stay off the windows.
    QCursor::setPos(1270, 890);
    // Attached before Open() starts the room, so the log covers everything bob receives from the
    // first document on.
    bob_->engine.AddObserver(&bob_log_);
  }
  void TearDown() override {
    // The wrapper can be missing when Open() stopped early. Both logs are members of this class
    // and are destroyed before the base class's members, bob_ among them, so leaving them
    // registered would leave observers that point to dead objects.
    if (WhiteboardWrapper* wrapper = WbWrapper())
      wrapper->RemoveObserver(&popups_);
    // After this window_ and page_ must not be used: they are plain pointers into the window that
    // was built for top_.
    top_.reset();
    bob_->engine.RemoveObserver(&bob_log_);
  }

  // The window with alice's two-page document shown and the view tool bar
  // opened through "Mark".
  void Open(wb_launcher::WhiteboardSetting setting = QuietSetting()) {
    ASSERT_TRUE(Start(setting));
    top_ = std::make_unique<QWidget>();
    // With the 1280 x 900 screen the window's content spans x 20 to 1120 and y 20 to 820. That
    // leaves the lower right corner free for the parked pointer at (1270, 890) and for the
    // coloured window of the screenshot test.
    top_->move(20, 20);
    top_->resize(1100, 800);
    window_ =
        static_cast<WhiteboardWindow*>(CreateWhiteboardWindow(top_.get()));
    ASSERT_NE(window_, nullptr);
    top_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top_.get()));
    NewDocument(alice_, "board", 2, 1);
    auto* tabs = window_->findChild<QTabBar*>("wb_doc_tabbar");
    // The document's tab is the second one, hence index 1 below. The tab bar's signal is emitted
    // directly, which avoids having to find the tab's pixels.
    ASSERT_TRUE(WaitFor([&] { return tabs->count() == 2; }));
    tabs->tabBarClicked(1);
    // All the conditions are needed before input is sent: the stack shows the document page, a
    // target exists and has the current page loaded, and the views' window is visible. The order
    // matters as well, since Target() and Win() may still be null on early polls.
    ASSERT_TRUE(WaitFor([&] {
      return window_->pages()->currentIndex() ==
                 WhiteboardWindow::kDocumentPageIndex &&
             Target() && Target()->IsCurrentPageLoaded() && Win() &&
             Win()->isVisible();
    }));
    // The page classes have no meta-object of their own: found by place.
    page_ = static_cast<WhiteboardDocumentPage*>(
        window_->pages()->widget(WhiteboardWindow::kDocumentPageIndex));
    ASSERT_NE(page_, nullptr);
    // Added only now, so requests made while the document was opening are not in the log.
    WbWrapper()->AddObserver(&popups_);
    // The selector, not drawing: where the tests start from.
    Target()->SetTool(wb::kToolSelect);
    // The selector and the drawing tools share kToolSelect; IsDrawing() tells them apart. SetTool
    // alone would leave a drawing tool active if one was on, so it is always paired with
    // StopDrawing() here and in SelectAt().
    Target()->StopDrawing();
    ClickMark();
    ASSERT_NE(Bar(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Bar()));
  }
  // "Mark" is a toggle: a click with the bar open closes it. The button is checked for being
  // enabled first, because a simulated click on a disabled button does nothing and the test would
  // fail later with a less clear message.
  void ClickMark() {
    auto* mark = window_->findChild<QPushButton*>("doc_mark_button");
    ASSERT_NE(mark, nullptr);
    ASSERT_TRUE(mark->isEnabled());
    QTest::mouseClick(mark, Qt::LeftButton);
  }
  bool MarkChecked() {
    return window_->findChild<QPushButton*>("doc_mark_button")->isChecked();
  }

  static wb::IWBToolBar::Target* Target() { return WbToolBarTarget(); }
  // Looked up anew on each call rather than stored, because the wrapper and its views come and go
  // with the room. The result is null until both exist.
  static wb::WBViewsMainWindow* Win() {
    WhiteboardWrapper* wrapper = WbWrapper();
    return wrapper && wrapper->views() ? wrapper->views()->main_window()
                                       : nullptr;
  }
  // Null while the bar is closed, so the tests use it both to reach the bar and to check that it
  // is gone.
  static WhiteboardViewToolbar* Bar() {
    return WhiteboardViewToolbar::instance();
  }
  QAbstractButton* Tool(int id) { return Bar()->tool_group()->button(id); }
  QAbstractButton* Action(int id) { return Bar()->action_group()->button(id); }
  // For kGraphical the click opens a menu, so OnNextMenu must have been called beforehand;
  // ChooseShape does both in the right order.
  void ClickTool(int id) { QTest::mouseClick(Tool(id), Qt::LeftButton); }
  // Opens the graphical menu and picks `entry`.
  void ChooseShape(int entry) {
    OnNextMenu([entry](QMenu* menu) { TriggerData(menu, entry); });
    ClickTool(WhiteboardViewToolbar::kGraphical);
  }

  // Waits with the deletions closed windows asked for delivered too.
  bool Gone(const std::function<bool()>& done) {
    // Qt's processEvents() does not deliver DeferredDelete events, so an object closed with
    // deleteLater() would stay alive for as long as the test merely polls. Sending them explicitly
    // before every check lets a QPointer become null or a findChild() come back empty.
    return WaitFor([&] {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return done();
    });
  }

  int32_t CurrentPage() { return Target()->GetCurrentPageIndex(); }
  // Converts a page point to a point of the views' window for the page now shown. The result
  // depends on zoom and layout, so it should be computed after the last resize and not kept across
  // one.
  QPoint At(const wb::WBPoint& p) {
    const gfx::Point w =
        Win()->PageToWindowPoint(CurrentPage(), gfx::Point(p.x, p.y));
    return QPoint(w.x(), w.y());
  }
  // The way back from At(), in whole numbers. When the page is scaled, the trip to the window and
  // back can end on a neighbouring page point, so tests compare bob's points with Mapped(At(p))
  // and not with p itself.
  wb::WBPoint Mapped(const QPoint& w) {
    const gfx::Point p =
        Win()->WindowToPagePoint(CurrentPage(), gfx::Point(w.x(), w.y()));
    return wb::WBPoint{p.x(), p.y()};
  }
  void Press(const QPoint& p) {
    QTest::mousePress(Win(), Qt::LeftButton, Qt::NoModifier, p);
  }
  void Move(const QPoint& p) {
    // A drag as Qt reports it: no button caused this event, but the left one is held. sendEvent()
    // delivers it before returning, so the points of a stroke arrive one by one and none are
    // merged.
    QMouseEvent move(QEvent::MouseMove, p, Win()->mapToGlobal(p), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Win(), &move);
  }
  void Release(const QPoint& p) {
    QTest::mouseRelease(Win(), Qt::LeftButton, Qt::NoModifier, p);
  }
  // A stroke through `points` (page points); the widget points it went
  // through.
  std::vector<QPoint> Draw(const std::vector<wb::WBPoint>& points) {
    // Every point is converted before the press, so one mapping holds for the whole stroke even if
    // the views change while it is drawn. `points` must not be empty, because front() and back()
    // are used unchecked. Three points give a press, two moves and a release at the third.
    std::vector<QPoint> widget;
    for (const wb::WBPoint& p : points)
      widget.push_back(At(p));
    Press(widget.front());
    for (size_t i = 1; i < widget.size(); ++i)
      Move(widget[i]);
    Release(widget.back());
    return widget;
  }
  // Draws and waits until bob has one more item.
  wb::IWBItem* DrawForBob(const std::vector<wb::WBPoint>& points,
                          std::vector<QPoint>* widget = nullptr) {
    // The count is taken before the stroke, since bob's copy may arrive at any time after the
    // press.
    const size_t before = bob_log_.added.size();
    std::vector<QPoint> drawn = Draw(points);
    if (widget)
      *widget = drawn;
    // Exactly one more item is required. A stroke that gives bob none, or two at once, runs into
    // the timeout and returns null, which the callers assert on.
    if (!WaitFor([&] { return bob_log_.added.size() == before + 1; }))
      return nullptr;
    return bob_log_.added.back();
  }
  // Takes bob's first document, which is enough as Open() creates a single one, and the page index
  // that alice's views show. Null when bob has no document yet.
  wb::IWBPage* BobPage() {
    std::vector<wb::IWBDoc*> docs;
    bob_->engine.GetDocuments(&docs);
    return docs.empty() ? nullptr : docs[0]->GetPage(CurrentPage());
  }
  // Filters out the page's content items and keeps the order of GetItems(), which is the stacking
  // order from bottom to top: the item drawn first is [0], and the order tests read front() as the
  // bottom and back() as the top. A null page gives an empty list, so callers may pass BobPage()
  // straight in while polling.
  std::vector<wb::IWBItem*> Drawn(wb::IWBPage* page) {
    std::vector<wb::IWBItem*> drawn;
    if (!page)
      return drawn;
    for (wb::IWBItem* item : page->GetItems()) {
      if (!item->IsContent())
        drawn.push_back(item);
    }
    return drawn;
  }
  wb::IWBPage* AlicePage() {
    std::vector<wb::IWBDoc*> docs;
    alice_->engine.GetDocuments(&docs);
    return docs.empty() ? nullptr : docs[0]->GetPage(CurrentPage());
  }
  // The views' visible area on the screen, and a widget point in it.
  QImage Grab() {
    // This copies the real screen, so a window lying over the views is in the picture too. Its
    // origin is the viewport's corner, not the corner of the views' window; InGrab() converts
    // between the two.
    QWidget* viewport =
        WbWrapper()->views()->workspace()->scroll_area()->viewport();
    return conf::GrabScreenRect(
        QRect(viewport->mapToGlobal(QPoint(0, 0)), viewport->size()));
  }
  // The views' window sits inside the scroll area's viewport, so scrolling is accounted for. A
  // point scrolled out of view lands outside the grab, which a test should rule out before reading
  // the pixel.
  QPoint InGrab(const QPoint& widget_point) {
    return Win()->mapTo(
        WbWrapper()->views()->workspace()->scroll_area()->viewport(),
        widget_point);
  }
  void SelectAt(const QPoint& p) {
    Target()->SetTool(wb::kToolSelect);
    Target()->StopDrawing();
    // Press and release at the same point, with no move between them, make a plain click rather
    // than a drag or a rubber band.
    Press(p);
    Release(p);
  }
  // Runs the item tool bar's pending show now.
  void FireShowTimer() {
    QTimer* timer = page_->item_toolbar_timer();
    // Does nothing when no show is pending. The timer is stopped first so that it does not fire a
    // second time on its own. QTimer's timeout is a private signal that outside code cannot emit,
    // so it is invoked by name.
    if (timer->isActive()) {
      timer->stop();
      QMetaObject::invokeMethod(timer, "timeout");
    }
  }

  std::unique_ptr<QWidget> top_;
  WhiteboardWindow* window_ = nullptr;
  WhiteboardDocumentPage* page_ = nullptr;
  EngineLog bob_log_;
  PopupLog popups_;
};

// The three values a tool click leaves in the target: GetTool(), IsDrawing() and GetItemType(), in
// that order.
struct ToolState {
  int32_t mode;
  bool drawing;
  int32_t type;
};

// The rows of the table run in order on one bar, and the target's state carries over from row to
// row. The item type shows it: opening the shape menu turns the text tool's 8 into 1, and the
// eraser, hand and selector rows after it all still expect 1.
TEST_F(WhiteboardDrawingTest, ToolClicksDriveTheTargetAndTheButtons) {
  Open();
  // At start: the selector alone, no style.
  EXPECT_TRUE(Tool(WhiteboardViewToolbar::kSelector)->isChecked());
  EXPECT_EQ(Bar()->tool_group()->checkedId(), WhiteboardViewToolbar::kSelector);
  for (int id :
       {WhiteboardViewToolbar::kLineStyle, WhiteboardViewToolbar::kFillStyle,
        WhiteboardViewToolbar::kTextStyle}) {
    EXPECT_FALSE(Action(id)->isEnabled()) << id;
  }
  struct Case {
    const char* name;
    int tool;
    ToolState after;
    int checked;
    bool line, fill, text;
  } const kCases[] = {
      {"pen",
       WhiteboardViewToolbar::kFluorescentPen,
       {1, true, 2},
       WhiteboardViewToolbar::kFluorescentPen,
       true,
       false,
       false},
      {"text",
       WhiteboardViewToolbar::kText,
       {1, true, 8},
       WhiteboardViewToolbar::kText,
       false,
       true,
       true},
      // The menu alone switches to the remembered shape, the curve.
      {"graphical",
       WhiteboardViewToolbar::kGraphical,
       {1, true, 1},
       WhiteboardViewToolbar::kGraphical,
       true,
       false,
       false},
      {"eraser",
       WhiteboardViewToolbar::kEraser,
       {2, true, 1},
       WhiteboardViewToolbar::kEraser,
       false,
       false,
       false},
      {"hand",
       WhiteboardViewToolbar::kHandTool,
       {0, true, 1},
       WhiteboardViewToolbar::kHandTool,
       false,
       false,
       false},
      {"selector",
       WhiteboardViewToolbar::kSelector,
       {1, false, 1},
       WhiteboardViewToolbar::kSelector,
       false,
       false,
       false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.tool == WhiteboardViewToolbar::kGraphical)
      OnNextMenu(nullptr);
    ClickTool(c.tool);
    EXPECT_EQ(Target()->GetTool(), c.after.mode);
    EXPECT_EQ(Target()->IsDrawing(), c.after.drawing);
    EXPECT_EQ(Target()->GetItemType(), c.after.type);
    EXPECT_EQ(Bar()->tool_group()->checkedId(), c.checked);
    EXPECT_EQ(Action(WhiteboardViewToolbar::kLineStyle)->isEnabled(), c.line);
    EXPECT_EQ(Action(WhiteboardViewToolbar::kFillStyle)->isEnabled(), c.fill);
    EXPECT_EQ(Action(WhiteboardViewToolbar::kTextStyle)->isEnabled(), c.text);
  }
  // The text style panel opens only with the text tool.
  ClickTool(WhiteboardViewToolbar::kFluorescentPen);
  // The menu opened by the "graphical" row is a child of the bar and may still be waiting for its
  // deletion. Without this wait, the search for a menu below could find that old one.
  ASSERT_TRUE(Gone([&] { return Bar()->findChild<QMenu*>() == nullptr; }));
  // The slot is called directly because the text style button is disabled with the pen, so a click
  // would not get as far as the check inside.
  Bar()->OnActionClicked(WhiteboardViewToolbar::kTextStyle);
  EXPECT_EQ(Bar()->findChild<QMenu*>(), nullptr);
  // A type beyond the tools leaves the buttons but not the style.
  Target()->SetItemType(9);
  EXPECT_EQ(Bar()->tool_group()->checkedId(),
            WhiteboardViewToolbar::kFluorescentPen);
  EXPECT_FALSE(Action(WhiteboardViewToolbar::kLineStyle)->isEnabled());
}

TEST_F(WhiteboardDrawingTest, TheBarSitsAtThePagesCornerAndDrags) {
  Open();
  // A lambda, because the page's size differs between the two uses. The bar's right edge keeps 21
  // pixels from the page's: a page at x 0 that is 1100 wide and a bar 40 wide give 0 + 1100 - 40 -
  // 21 = 1039.
  const auto expected = [&] {
    const QRect g = page_->geometry();
    return QPoint(g.x() + g.width() - Bar()->width() - 21, g.y() + 50);
  };
  EXPECT_EQ(Bar()->pos(), expected());
  top_->resize(900, 700);
  // The resize reaches the page some time later; comparing positions before that would test the
  // old layout.
  ASSERT_TRUE(WaitFor([&] { return page_->width() < 1000; }));
  EXPECT_EQ(Bar()->pos(), expected());

  // The right button neither starts nor ends a drag.
  const QPoint start = Bar()->pos();
  // `b` is the button that caused the event and `held` the buttons down after it; the bar has to
  // look at both for the cases below. The global position is worked out at each call, so it
  // follows the bar once it has moved.
  auto send = [&](QEvent::Type type, const QPoint& local, Qt::MouseButton b,
                  Qt::MouseButtons held) {
    QMouseEvent e(type, local, Bar()->mapToGlobal(local), b, held,
                  Qt::NoModifier);
    QApplication::sendEvent(Bar(), &e);
  };
  const QPoint grip(Bar()->width() / 2, 2);
  send(QEvent::MouseButtonPress, grip, Qt::RightButton, Qt::RightButton);
  send(QEvent::MouseMove, grip + QPoint(-30, 20), Qt::NoButton,
       Qt::RightButton);
  EXPECT_EQ(Bar()->pos(), start);
  send(QEvent::MouseButtonRelease, grip, Qt::RightButton, Qt::NoButton);
  // The right button is released while the left one is still held. The drag must survive that, so
  // the move afterwards still shifts the bar by (-30, 20).
  send(QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, grip, Qt::RightButton, Qt::LeftButton);
  send(QEvent::MouseMove, grip + QPoint(-30, 20), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(Bar()->pos(), start + QPoint(-30, 20));
  send(QEvent::MouseButtonRelease, grip, Qt::LeftButton, Qt::NoButton);
  const QPoint dropped = Bar()->pos();
  // After the left button is released, a move with no button held must leave the bar where it was
  // dropped.
  send(QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(Bar()->pos(), dropped);
}

// In a window as low as the main frame allows at 1280 x 800, and lower,
// every button of the bar stays inside the page: the bar takes a second
// column (or more) instead of running off the bottom; a tall window keeps
// one column.
TEST_F(WhiteboardDrawingTest, TheBarFitsALowWindowInMoreColumns) {
  Open();
  EXPECT_EQ(Bar()->column_count(), 1);
  for (int height : {560, 420, 300}) {
    SCOPED_TRACE(height);
    top_->resize(1100, height);
    // The window manager handles the resize, so the new height arrives later; processEvents() then
    // lets the layout and the bar's columns catch up before they are measured.
    ASSERT_TRUE(WaitFor([&] { return top_->height() == height; }));
    QApplication::processEvents();
    EXPECT_GT(Bar()->column_count(), 1);
    const QRect inside(QPoint(0, 0), page_->size());
    for (QAbstractButton* button : Bar()->findChildren<QAbstractButton*>()) {
      SCOPED_TRACE(button->objectName().toStdString());
      // Buttons may be nested inside the bar, so each rectangle is mapped to the page before the
      // test that it lies wholly inside.
      const QRect on_page(button->mapTo(page_, QPoint(0, 0)), button->size());
      EXPECT_TRUE(inside.contains(on_page));
      EXPECT_TRUE(button->isVisible());
    }
  }
  // Growing the window again shows that the columns are worked out anew in both directions and do
  // not stay split once they were.
  top_->resize(1100, 1000);
  ASSERT_TRUE(WaitFor([&] { return top_->height() == 1000; }));
  QApplication::processEvents();
  EXPECT_EQ(Bar()->column_count(), 1);
}

TEST_F(WhiteboardDrawingTest, CloseAndMarkFollowEachOther) {
  Open();
  EXPECT_TRUE(MarkChecked());
  QSignalSpy shown(WbDataCenter::GetInstance(false)->control_center(),
                   &WbControlCenter::sig_ShowViewToolbar);
  // A second request reuses the bar.
  QPointer<WhiteboardViewToolbar> bar = Bar();
  // The signal is emitted by hand while the bar is already open, as a second request would do; the
  // existing instance and a single "wb_toolbar" child prove that no second bar was made.
  emit WbDataCenter::GetInstance(false)->control_center()->sig_ShowViewToolbar(
      true);
  EXPECT_EQ(Bar(), bar.data());
  EXPECT_EQ(
      page_->findChildren<QWidget*>("wb_toolbar", Qt::FindDirectChildrenOnly)
          .size(),
      1);
  // The request emitted above is in the spy as well. It is dropped so that the count of 1 below
  // stands for the close click alone.
  shown.clear();
  QTest::mouseClick(Action(WhiteboardViewToolbar::kClose), Qt::LeftButton);
  ASSERT_EQ(shown.count(), 1);
  EXPECT_FALSE(shown.at(0).at(0).toBool());
  EXPECT_FALSE(MarkChecked());
  // The bar is deleted later rather than within the click, so the QPointer is polled with deferred
  // deletions delivered.
  ASSERT_TRUE(Gone([&] { return bar.isNull(); }));
  EXPECT_EQ(Bar(), nullptr);
  // "Mark" again: a new bar, and "Mark" closes it too.
  ClickMark();
  ASSERT_NE(Bar(), nullptr);
  EXPECT_TRUE(MarkChecked());
  bar = Bar();
  ClickMark();
  EXPECT_FALSE(MarkChecked());
  ASSERT_TRUE(Gone([&] { return bar.isNull(); }));
  // Without the data-operation right "Mark" stays off.
  launcher_.allow_data_operation = false;
  ClickMark();
  EXPECT_FALSE(MarkChecked());
  EXPECT_EQ(Bar(), nullptr);
}

TEST_F(WhiteboardDrawingTest, ThePenAndEveryShapeReachBob) {
  Open();
  ClickTool(WhiteboardViewToolbar::kFluorescentPen);
  // 30 points with x from 40 to 272 in steps of 8 and y in a repeating zigzag from 60 to 84. Point
  // 10 is (120, 60), the one looked up on the screen at the end.
  std::vector<wb::WBPoint> stroke;
  for (int i = 0; i < 30; ++i)
    stroke.push_back({40 + i * 8, 60 + (i % 5) * 6});
  std::vector<QPoint> widget;
  wb::IWBItem* pen = DrawForBob(stroke, &widget);
  ASSERT_NE(pen, nullptr);
  EXPECT_EQ(pen->GetType(), static_cast<uint32_t>(wb::kItemMarker));
  // The pen keeps every point: one from the press and 29 from the moves. The release repeats the
  // last position and must not add a 31st.
  ASSERT_EQ(pen->GetPoints().size(), widget.size());
  for (size_t k = 0; k < widget.size(); ++k) {
    EXPECT_EQ(pen->GetPoints()[k], Mapped(widget[k])) << k;
  }
  const wb::WBItemDrawConfig pen_config =
      Target()->GetItemDrawConfig(wb::kItemMarker);
  EXPECT_EQ(pen->GetPenColor(), pen_config.penColor);
  EXPECT_EQ(pen->GetPenWidth(), pen_config.penWidth);

  struct Case {
    const char* name;
    int entry;
    uint32_t type;
    // The arrow type expected of a line item; -1 marks the shapes for which arrow and pen style
    // are not checked.
    int arrow;
  } const kCases[] = {
      {"rectangle", WBGraphicalToolMenu::kRectangle, wb::kItemRectangle, -1},
      {"round_rectangle", WBGraphicalToolMenu::kRoundRectangle, 4, -1},
      {"rhombus", WBGraphicalToolMenu::kRhombus, wb::kItemRhombus, -1},
      {"ellipse", WBGraphicalToolMenu::kEllipse, wb::kItemEllipse, -1},
      {"curve", WBGraphicalToolMenu::kCurve, wb::kItemCurve, -1},
      {"line", WBGraphicalToolMenu::kStraightLine, wb::kItemLine, 0},
      {"single_arrow", WBGraphicalToolMenu::kSingleArrow, wb::kItemLine, 1},
      {"double_arrow", WBGraphicalToolMenu::kDoubleArrow, wb::kItemLine, 2},
  };
  int row = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ChooseShape(c.entry);
    ASSERT_EQ(Target()->GetItemType(), static_cast<int32_t>(c.type));
    EXPECT_EQ(Bar()->tool_group()->checkedId(),
              WhiteboardViewToolbar::kGraphical);
    // The eight shapes fill two columns of four rows. The sixth, with `row` 5, starts at x = 40 +
    // 180 * 1 = 220 and y = 130 + 40 * 1 = 170. Each is 120 wide and 30 high, less than the steps
    // of 180 and 40, so no press lands on an earlier shape.
    const int y = 130 + 40 * (row % 4);
    const int x = 40 + 180 * (row / 4);
    ++row;
    wb::IWBItem* item =
        DrawForBob({{x, y}, {x + 60, y + 14}, {x + 120, y + 30}}, &widget);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetType(), c.type);
    const wb::WBItemDrawConfig want =
        Target()->GetItemDrawConfig(static_cast<int32_t>(c.type));
    EXPECT_EQ(item->GetPenColor(), want.penColor);
    EXPECT_EQ(item->GetPenWidth(), want.penWidth);
    if (c.type == wb::kItemCurve) {
      ASSERT_EQ(item->GetPoints().size(), widget.size());
      EXPECT_EQ(item->GetPoints().back(), Mapped(widget.back()));
    } else {
      // Only the first and last stroke points shape these items. The smallest x and the largest y
      // are compared, so the check holds whichever of the two corners the item stores as its
      // start.
      const wb::WBPoint a = Mapped(widget.front());
      const wb::WBPoint b = Mapped(widget.back());
      EXPECT_EQ(std::min(item->GetStartPoint().x, item->GetEndPoint().x),
                std::min(a.x, b.x));
      EXPECT_EQ(std::max(item->GetStartPoint().y, item->GetEndPoint().y),
                std::max(a.y, b.y));
    }
    if (c.arrow >= 0) {
      EXPECT_EQ(item->GetArrowType(), c.arrow);
      EXPECT_EQ(item->GetPenStyle(), 1);
    }
    if (c.type != wb::kItemCurve && c.type != wb::kItemLine) {
      EXPECT_EQ(item->GetBrushColor(), want.brushColor);
    }
  }

  // A text box "Hello".
  ClickTool(WhiteboardViewToolbar::kText);
  // A click without a drag creates the text box, and the still empty item reaches bob before
  // anything is typed.
  const QPoint at = At({300, 250});
  const size_t before = bob_log_.added.size();
  Press(at);
  Release(at);
  ASSERT_TRUE(WaitFor([&] { return bob_log_.added.size() == before + 1; }));
  wb::IWBItem* text = bob_log_.added.back();
  EXPECT_EQ(text->GetType(), static_cast<uint32_t>(wb::kItemText));
  // Text is entered the way an input method commits it, in one event to the views' window, so the
  // test does not depend on a keyboard layout.
  QInputMethodEvent commit;
  commit.setCommitString("Hello");
  QApplication::sendEvent(Win(), &commit);
  ASSERT_TRUE(
      WaitFor([&] { return text->GetText() == base::UTF8ToUTF16("Hello"); }));
  Win()->StopTextEditing();

  // On the screen: pen pixels along the stroke.
  WaitFor([] { return true; });
  const QImage grab = Grab();
  const QPoint on_stroke = InGrab(widget.empty() ? QPoint() : At(stroke[10]));
  ASSERT_TRUE(grab.rect().contains(on_stroke));
  // The second pixel is at page point (30, 500), below everything drawn here, and stands for the
  // bare background.
  EXPECT_NE(grab.pixel(on_stroke), grab.pixel(InGrab(At({30, 500}))));
}

TEST_F(WhiteboardDrawingTest, TheEraserAndClearPageEmptyThePageEverywhere) {
  Open();
  ClickTool(WhiteboardViewToolbar::kFluorescentPen);
  ASSERT_NE(DrawForBob({{50, 50}, {150, 60}, {250, 70}}), nullptr);
  ChooseShape(WBGraphicalToolMenu::kRectangle);
  ASSERT_NE(DrawForBob({{60, 150}, {160, 220}}), nullptr);
  ASSERT_EQ(Drawn(BobPage()).size(), 2u);
  // The eraser over the stroke.
  ClickTool(WhiteboardViewToolbar::kEraser);
  // The path crosses the pen stroke at its middle point (150, 60) and ends at y 80, well above the
  // rectangle that starts at y 150, so exactly one of the two items goes.
  Draw({{140, 40}, {150, 60}, {160, 80}});
  ASSERT_TRUE(WaitFor([&] { return Drawn(BobPage()).size() == 1; }));
  EXPECT_EQ(Drawn(AlicePage()).size(), 1u);
  EXPECT_EQ(Drawn(BobPage())[0]->GetType(),
            static_cast<uint32_t>(wb::kItemRectangle));
  // "Clear current page".
  QTest::mouseClick(Action(WhiteboardViewToolbar::kClearPage), Qt::LeftButton);
  ASSERT_TRUE(WaitFor(
      [&] { return Drawn(BobPage()).empty() && Drawn(AlicePage()).empty(); }));
  // The digests compare the two engines' whole state, where the counts above would also agree if
  // the pages differed in some other way.
  ASSERT_TRUE(WaitFor([&] { return alice_->Digest() == bob_->Digest(); }));
}

TEST_F(WhiteboardDrawingTest, TheGraphicalMenuShowsAndRemembersTheChoice) {
  Open();
  WbDataCenter* center = WbDataCenter::GetInstance(false);
  // Returns the data of the checked entry, or -1 when none is checked, and reports a failure if a
  // second checked entry turns up.
  const auto checked_entry = [](WBGraphicalToolMenu* menu) {
    int found = -1;
    for (QAction* action : menu->actions()) {
      if (action->isChecked()) {
        EXPECT_EQ(found, -1) << "two checked";
        found = action->data().toInt();
      }
    }
    return found;
  };
  // Each row sets the state before the menu opens: the current item type, the arrow of the line
  // configuration and the remembered shape. With a type that is no shape, such as text (8) or the
  // pen (2), the remembered shape is taken; with type 0 the arrow selects the entry. Arrow 5
  // matches no entry, so none is checked and the type stays 0.
  struct Case {
    const char* name;
    int32_t type;
    int line_arrow;
    int remembered;
    int checked;
    int32_t type_after;
  } const kCases[] = {
      {"text_opens_on_the_curve", 8, 0, 1, WBGraphicalToolMenu::kCurve, 1},
      {"pen_opens_on_the_curve", 2, 0, 1, WBGraphicalToolMenu::kCurve, 1},
      {"double_arrow", 0, 2, 1, WBGraphicalToolMenu::kDoubleArrow, 0},
      {"arrow_outside_leaves_the_lines", 0, 5, 1, -1, 0},
      {"remembered_ellipse", 2, 0, 7, WBGraphicalToolMenu::kEllipse, 7},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    wb::WBItemDrawConfig line = Target()->GetItemDrawConfig(0);
    line.arrowType = c.line_arrow;
    Target()->SetItemDrawConfig(0, line);
    Target()->SetTool(wb::kToolSelect);
    Target()->StartDrawing();
    Target()->SetItemType(c.type);
    center->set_graphical_tool(c.remembered);
    // Building the menu is enough to switch the tool, so it is never shown. It is a child of the
    // bar and would live as long as the bar, hence the delete at the end of each round.
    auto* menu = new WBGraphicalToolMenu(Bar());
    EXPECT_EQ(checked_entry(menu), c.checked);
    // Opening alone switched the tool.
    EXPECT_EQ(Target()->GetItemType(), c.type_after);
    EXPECT_TRUE(Target()->IsDrawing());
    delete menu;
  }
  // "Straight line": solid pen, no arrow, remembered.
  auto* menu = new WBGraphicalToolMenu(Bar());
  // Only the line entries change the remembered arrow kind: "Single arrow" sets 1, ellipse and
  // curve leave it at 1, and "Straight line" sets it back to 0. The shapes are remembered
  // separately in graphical_tool().
  TriggerData(menu, WBGraphicalToolMenu::kSingleArrow);
  EXPECT_EQ(center->arrow_kind(), 1);
  TriggerData(menu, WBGraphicalToolMenu::kEllipse);
  EXPECT_EQ(Target()->GetItemType(), wb::kItemEllipse);
  EXPECT_EQ(center->arrow_kind(), 1);
  EXPECT_EQ(center->graphical_tool(), wb::kItemEllipse);
  TriggerData(menu, WBGraphicalToolMenu::kCurve);
  EXPECT_EQ(center->arrow_kind(), 1);
  TriggerData(menu, WBGraphicalToolMenu::kStraightLine);
  EXPECT_EQ(Target()->GetItemDrawConfig(0).penStyle, 1);
  EXPECT_EQ(Target()->GetItemDrawConfig(0).arrowType, 0);
  EXPECT_EQ(center->arrow_kind(), 0);
  delete menu;
}

TEST_F(WhiteboardDrawingTest, StylePanelsInToolModeSetTheNextStroke) {
  Open();
  ClickTool(WhiteboardViewToolbar::kFluorescentPen);
  wb::WBItemDrawConfig config = Target()->GetItemDrawConfig(2);
  config.penWidth = 3;
  // The top byte is the opacity: 0x80 is 128, the value the slider must show, and the rest,
  // FF0000, selects the red button.
  config.penColor = static_cast<int32_t>(0x80FF0000u);
  Target()->SetItemDrawConfig(2, config);
  {
    // `false` puts the panel in tool mode, where a choice is written to the target's configuration
    // for the current item type. The item tool bar's panels pass `true` and change the selected
    // item.
    WBLineSytleMenu line(false, Target()->GetItemDrawConfig(2), nullptr);
    EXPECT_TRUE(
        line.findChild<QPushButton*>("line_2_width_button")->isChecked());
    EXPECT_TRUE(line.findChild<QPushButton*>("red_button")->isChecked());
    auto* slider = line.findChild<ClickedSlider*>("transparency_slider");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->value(), 128);
    // Choosing a colour replaces only the lower three bytes: 0x80FF0000 becomes 0x800000FF. The
    // slider then replaces only the top one: 200 is 0xC8, giving 0xC80000FF.
    line.findChild<QPushButton*>("blue_button")->click();
    EXPECT_EQ(static_cast<uint32_t>(Target()->GetItemDrawConfig(2).penColor),
              0x800000FFu);
    emit slider->sig_ValueChanged(200);
    EXPECT_EQ(static_cast<uint32_t>(Target()->GetItemDrawConfig(2).penColor),
              0xC80000FFu);
    line.findChild<QPushButton*>("line_4_width_button")->click();
    EXPECT_EQ(Target()->GetItemDrawConfig(2).penWidth, 7.0f);
  }
  wb::IWBItem* stroke = DrawForBob({{40, 40}, {90, 50}, {140, 60}});
  ASSERT_NE(stroke, nullptr);
  EXPECT_EQ(static_cast<uint32_t>(stroke->GetPenColor()), 0xC80000FFu);
  EXPECT_EQ(stroke->GetPenWidth(), 7.0f);

  // A colour outside the table: none in the line panel, green in the text
  // panel.
  config = Target()->GetItemDrawConfig(2);
  // This colour is only handed to the panels' constructors and not set on the target, so the
  // configuration made above stays in force.
  config.penColor = static_cast<int32_t>(0xFF123456u);
  {
    WBLineSytleMenu line(false, config, nullptr);
    QButtonGroup* colors = line.findChild<QPushButton*>("red_button")->group();
    EXPECT_EQ(colors->checkedButton(), nullptr);
    WBTextSytleMenu text(false, config, nullptr);
    EXPECT_TRUE(text.findChild<QPushButton*>("green_button")->isChecked());
  }

  // The fill panel makes the fill solid.
  ChooseShape(WBGraphicalToolMenu::kRectangle);
  config = Target()->GetItemDrawConfig(3);
  // The fill starts hollow, so style 1 on bob's rectangle can only come from the colour chosen in
  // the panel.
  config.brushStyle = 0;
  Target()->SetItemDrawConfig(3, config);
  {
    WBFillSytleMenu fill(false, Target()->GetItemDrawConfig(3), nullptr);
    fill.findChild<QPushButton*>("yellow_button")->click();
  }
  wb::IWBItem* box = DrawForBob({{60, 150}, {200, 260}});
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetBrushStyle(), 1);
  // The mask removes the opacity byte, which this panel's colour choice is not being tested for.
  EXPECT_EQ(static_cast<uint32_t>(box->GetBrushColor()) & 0xFFFFFFu, 0xFFFF00u);

  // Text: size 14 shows "12"; picking "12" sets it; bold unchecked sends
  // the font with it.
  ClickTool(WhiteboardViewToolbar::kText);
  config = Target()->GetItemDrawConfig(8);
  config.font.pixelSize = 14;
  config.font.bold = 1;
  Target()->SetItemDrawConfig(8, config);
  {
    WBTextSytleMenu text(false, Target()->GetItemDrawConfig(8), nullptr);
    auto* sizes = text.findChild<QComboBox*>("font_size_combo");
    ASSERT_NE(sizes, nullptr);
    EXPECT_EQ(sizes->currentText(), "12");
    // "12" is already the entry shown, yet the stored size is 14. Choosing it must still write 12,
    // so the panel cannot skip a choice just because the shown text is the same.
    text.OnFontSizeActivated("12");
    EXPECT_EQ(Target()->GetItemDrawConfig(8).font.pixelSize, 12.0f);
    auto* bold = text.findChild<QPushButton*>("bold_button");
    EXPECT_TRUE(bold->isChecked());
    // The panel was built with size 14. If it sent that first configuration along with the bold
    // change, the size would jump back from 12 to 14.
    bold->click();
    EXPECT_EQ(Target()->GetItemDrawConfig(8).font.bold, 0);
    EXPECT_EQ(Target()->GetItemDrawConfig(8).font.pixelSize, 12.0f);
  }
}

// The palette's line colour and width, chosen with one shape, hold for the
// pen and every shape drawn next, its fill for every filled shape; the
// highlighter keeps its own. With one item selected the palette restyles
// it too.
TEST_F(WhiteboardDrawingTest, PaletteStylesHoldForEveryShapeAndTheSelection) {
  Open();
  // Read before the palette is used, to be compared at the end: the highlighter must not take the
  // red chosen for the shapes.
  const uint32_t highlighter = static_cast<uint32_t>(
      Target()->GetItemDrawConfig(wb::kItemMarker).penColor);
  ChooseShape(WBGraphicalToolMenu::kRectangle);
  {
    // Both panels start from the rectangle's configuration, type 3, but the strokes that follow
    // are other shapes. They show that the choice is shared and not kept for the rectangle alone.
    WBLineSytleMenu line(false, Target()->GetItemDrawConfig(3), nullptr);
    line.findChild<QPushButton*>("red_button")->click();
    line.findChild<QPushButton*>("line_4_width_button")->click();
    WBFillSytleMenu fill(false, Target()->GetItemDrawConfig(3), nullptr);
    fill.findChild<QPushButton*>("yellow_button")->click();
  }
  struct Case {
    const char* name;
    int entry;
    std::vector<wb::WBPoint> points;
    bool filled;
  } const kCases[] = {
      {"ellipse", WBGraphicalToolMenu::kEllipse, {{40, 40}, {160, 120}}, true},
      {"single arrow",
       WBGraphicalToolMenu::kSingleArrow,
       {{60, 200}, {200, 260}},
       false},
      {"curve",
       WBGraphicalToolMenu::kCurve,
       {{220, 40}, {260, 60}, {300, 90}},
       false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ChooseShape(c.entry);
    wb::IWBItem* item = DrawForBob(c.points);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(static_cast<uint32_t>(item->GetPenColor()) & 0xFFFFFFu,
              0xFF0000u);
    EXPECT_EQ(item->GetPenWidth(), 7.0f);
    if (c.filled) {
      EXPECT_EQ(static_cast<uint32_t>(item->GetBrushColor()) & 0xFFFFFFu,
                0xFFFF00u);
    }
  }
  EXPECT_EQ(static_cast<uint32_t>(
                Target()->GetItemDrawConfig(wb::kItemMarker).penColor),
            highlighter);

  // The ellipse selected, then a tool chosen again: the palette's colour
  // reaches it on both engines.
  wb::IWBItem* bobs_ellipse = Drawn(BobPage())[0];
  // The centre of the ellipse drawn from (40, 40) to (160, 120).
  SelectAt(At({100, 80}));
  ASSERT_TRUE(WaitFor([&] { return !popups_.shows.empty(); }));
  // Back to drawing, which keeps the ellipse selected. The panel below is in tool mode, so this
  // covers the case where the palette changes the next stroke and the one selected item together.
  Target()->SetTool(wb::kToolSelect);
  Target()->StartDrawing();
  Target()->SetItemType(wb::kItemEllipse);
  const size_t updates = bob_log_.updates.size();
  {
    WBLineSytleMenu line(false, Target()->GetItemDrawConfig(7), nullptr);
    line.findChild<QPushButton*>("blue_button")->click();
  }
  ASSERT_TRUE(WaitFor([&] { return bob_log_.updates.size() > updates; }));
  EXPECT_EQ(bob_log_.updates.back().first, bobs_ellipse);
  EXPECT_EQ(static_cast<uint32_t>(bobs_ellipse->GetPenColor()) & 0xFFFFFFu,
            0x0000FFu);
}

TEST_F(WhiteboardDrawingTest, TheItemToolBarRestylesAndRestacksTheSelection) {
  Open();
  // A hollow ellipse, so that a fill changes its brush style too.
  wb::WBItemDrawConfig hollow = Target()->GetItemDrawConfig(wb::kItemEllipse);
  hollow.brushStyle = 0;
  Target()->SetItemDrawConfig(wb::kItemEllipse, hollow);
  ChooseShape(WBGraphicalToolMenu::kEllipse);
  ASSERT_NE(DrawForBob({{40, 40}, {180, 150}}), nullptr);
  ChooseShape(WBGraphicalToolMenu::kRectangle);
  ASSERT_NE(DrawForBob({{220, 60}, {360, 200}}), nullptr);
  ASSERT_EQ(Drawn(BobPage()).size(), 2u);
  wb::IWBItem* bobs_ellipse = Drawn(BobPage())[0];
  // Taken while the ellipse is hollow and nothing is selected, for the comparison of the pixel at
  // its centre after it is filled.
  const QImage before = Grab();
  const QPoint inside = At({110, 95});

  // Nothing selected: no change at all.
  const size_t updates = bob_log_.updates.size();
  const size_t orders = bob_log_.ordered.size();
  {
    WBFillSytleMenu fill(true, wb::WBItemDrawConfig(), nullptr);
    fill.findChild<QPushButton*>("red_button")->click();
    WBItemOrderMenu order(nullptr);
    TriggerData(&order, wb::kOrderTop);
  }
  // Something that must not happen cannot be waited for, so any stray update gets time to reach
  // bob before the counts are compared.
  Settle();
  EXPECT_EQ(bob_log_.updates.size(), updates);
  EXPECT_EQ(bob_log_.ordered.size(), orders);

  // Selecting the ellipse asks for the pop-up; the bar shows after the
  // delay next to it, in the views' widget.
  SelectAt(inside);
  ASSERT_TRUE(WaitFor([&] { return !popups_.shows.empty(); }));
  const PopupLog::Show asked = popups_.shows.back();
  EXPECT_EQ(asked.mask, 31);
  EXPECT_EQ(asked.delay.InMilliseconds(), 500);
  WhiteboardItemToolbar* bar = page_->item_toolbar();
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->isVisible());
  EXPECT_TRUE(page_->item_toolbar_timer()->isActive());
  // Runs the pending show at once instead of waiting the 500 ms.
  FireShowTimer();
  EXPECT_TRUE(bar->isVisible());
  // The bar is moved into the widget that asked for it, so the anchor is a position in that widget
  // and can be compared with pos() directly.
  EXPECT_EQ(bar->parentWidget(), static_cast<QWidget*>(asked.parent));
  EXPECT_EQ(bar->pos(), QPoint(asked.anchor.x(), asked.anchor.y()));

  // The fill colour from the bar reaches bob as an update of the fill
  // colour and style: the hollow ellipse is solid on both engines, whose
  // pages agree.
  {
    WBFillSytleMenu fill(true, bar->config(), bar);
    fill.findChild<QPushButton*>("green_button")->click();
  }
  ASSERT_TRUE(WaitFor([&] { return !bob_log_.updates.empty(); }));
  EXPECT_EQ(bob_log_.updates.back().first, bobs_ellipse);
  // 24 in all: both changes come in one update, as the hollow ellipse gets a colour and becomes
  // solid with a single click.
  EXPECT_EQ(bob_log_.updates.back().second, 8u + 16u);
  EXPECT_EQ(static_cast<uint32_t>(bobs_ellipse->GetBrushColor()) & 0xFFFFFFu,
            0x00FF00u);
  EXPECT_EQ(Drawn(AlicePage())[0]->GetBrushStyle(), 1);
  EXPECT_EQ(bobs_ellipse->GetBrushStyle(), 1);
  ASSERT_TRUE(WaitFor([&] { return alice_->Digest() == bob_->Digest(); }));
  ASSERT_TRUE(WaitFor([&] {
    return Grab().pixel(InGrab(inside)) != before.pixel(InGrab(inside));
  }));

  // "Upward" then "Bottom" on both engines.
  {
    WBItemOrderMenu order(bar);
    // The stack is ellipse, rectangle; one step up makes it rectangle, ellipse, so bob's last item
    // is the ellipse. "Bottom" then has to bring it back to the front of the list.
    TriggerData(&order, wb::kOrderUp);
  }
  ASSERT_TRUE(WaitFor([&] { return !bob_log_.ordered.empty(); }));
  EXPECT_EQ(Drawn(BobPage()).back(), bobs_ellipse);
  {
    WBItemOrderMenu order(bar);
    TriggerData(&order, wb::kOrderBottom);
  }
  ASSERT_TRUE(
      WaitFor([&] { return Drawn(BobPage()).front() == bobs_ellipse; }));
}

TEST_F(WhiteboardDrawingTest, TheItemToolBarFollowsTheFlagsAndTheDelay) {
  Open();
  WhiteboardItemToolbar* bar = page_->item_toolbar();
  ASSERT_NE(bar, nullptr);
  struct Case {
    const char* name;
    int32_t flags;
    bool line, fill, text;
  } const kCases[] = {
      {"text", 89, false, true, true},     {"shape", 31, true, true, false},
      {"line", 39, true, false, false},    {"curve", 3, true, false, false},
      {"nothing", 0, false, false, false},
  };
  QButtonGroup* buttons = bar->button_group();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The page's handler is called directly with a zero delay, so the bar follows at once and the
    // flags can be set freely without drawing an item of each kind.
    page_->OnShowPopupMenu(Win(), gfx::Rect(), gfx::Point(30, 40), c.flags,
                           wb::WBItemDrawConfig(), base::TimeDelta());
    EXPECT_EQ(buttons->button(WhiteboardItemToolbar::kLineStyle)->isEnabled(),
              c.line);
    EXPECT_EQ(buttons->button(WhiteboardItemToolbar::kFillStyle)->isEnabled(),
              c.fill);
    EXPECT_EQ(buttons->button(WhiteboardItemToolbar::kTextStyle)->isEnabled(),
              c.text);
    // Restacking applies to any item, so this button stays enabled even with flags 0.
    EXPECT_TRUE(buttons->button(WhiteboardItemToolbar::kOrder)->isEnabled());
    // Hides the bar again so that the next row is a first show and not an update of a visible bar.
    page_->OnHidePopupMenu();
  }
  // A hide during the delay cancels the show.
  page_->OnShowPopupMenu(Win(), gfx::Rect(), gfx::Point(30, 40), 31,
                         wb::WBItemDrawConfig(),
                         base::TimeDelta::FromMilliseconds(500));
  // The wrapper already answers that the pop-up is shown while the page's timer is still running
  // and the bar itself is not visible.
  EXPECT_TRUE(static_cast<wb::IWBPopupMenu*>(WbWrapper())->IsShown());
  page_->OnHidePopupMenu();
  EXPECT_FALSE(page_->item_toolbar_timer()->isActive());
  Settle();
  EXPECT_FALSE(bar->isVisible());
  // A second show while visible updates without moving.
  page_->OnShowPopupMenu(Win(), gfx::Rect(), gfx::Point(30, 40), 31,
                         wb::WBItemDrawConfig(), base::TimeDelta());
  ASSERT_TRUE(bar->isVisible());
  wb::WBItemDrawConfig other;
  other.penWidth = 5;
  page_->OnShowPopupMenu(Win(), gfx::Rect(), gfx::Point(300, 200), 89, other,
                         base::TimeDelta());
  // The second anchor (300, 200) is ignored while the bar is visible, so it does not jump away
  // from under the pointer. The new flags and configuration are still taken over: 89 disables the
  // line style, and the pen width is 5.
  EXPECT_EQ(bar->pos(), QPoint(30, 40));
  EXPECT_EQ(bar->config().penWidth, 5.0f);
  EXPECT_FALSE(bar->button_group()
                   ->button(WhiteboardItemToolbar::kLineStyle)
                   ->isEnabled());
}

TEST_F(WhiteboardDrawingTest, TwoSelectedItemsChangeNothing) {
  Open();
  ChooseShape(WBGraphicalToolMenu::kEllipse);
  ASSERT_NE(DrawForBob({{40, 40}, {140, 140}}), nullptr);
  ChooseShape(WBGraphicalToolMenu::kRectangle);
  ASSERT_NE(DrawForBob({{200, 60}, {300, 160}}), nullptr);
  // A rubber band over both.
  Target()->SetTool(wb::kToolSelect);
  Target()->StopDrawing();
  // The band starts on empty page, so it selects instead of moving an item, and its end (360, 250)
  // lies beyond both shapes, which reach to (140, 140) and (300, 160).
  Draw({{20, 20}, {200, 200}, {360, 250}});
  Settle();
  const size_t updates = bob_log_.updates.size();
  const size_t orders = bob_log_.ordered.size();
  const std::string digest = bob_->Digest();
  {
    // `true` is the mode that changes the selection; with two items selected neither the colour
    // nor the order command may go out. The digest also catches changes that the two counters
    // would miss.
    WBLineSytleMenu line(true, wb::WBItemDrawConfig(), nullptr);
    line.findChild<QPushButton*>("blue_button")->click();
    WBItemOrderMenu order(nullptr);
    TriggerData(&order, wb::kOrderDown);
  }
  Settle();
  EXPECT_EQ(bob_log_.updates.size(), updates);
  EXPECT_EQ(bob_log_.ordered.size(), orders);
  EXPECT_EQ(bob_->Digest(), digest);
}

TEST_F(WhiteboardDrawingTest, TwoQuickScreenshotClicksOpenOneWindow) {
  wb_launcher::WhiteboardSetting setting = QuietSetting();
  setting.screenshot_mini_window = false;
  Open(setting);
  QTest::mouseClick(Action(WhiteboardViewToolbar::kScreenshot), Qt::LeftButton);
  // A click only starts a timer, and the screenshot window opens when it fires. The second click
  // arrives while it is pending and must keep the same timer instead of starting another.
  QPointer<QTimer> timer = Bar()->screenshot_timer();
  ASSERT_FALSE(timer.isNull());
  EXPECT_TRUE(timer->isActive());
  QTest::mouseClick(Action(WhiteboardViewToolbar::kScreenshot), Qt::LeftButton);
  EXPECT_EQ(Bar()->screenshot_timer(), timer.data());
  timer->stop();
  QMetaObject::invokeMethod(timer.data(), "timeout");
  ASSERT_NE(Bar()->screenshot_window(), nullptr);
  int windows = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    windows += qobject_cast<ScreenShotWindow*>(w) != nullptr;
  EXPECT_EQ(windows, 1);
  // Not minimised.
  EXPECT_TRUE(launcher_.screenshots.empty());
  QPointer<ScreenShotWindow> shot = Bar()->screenshot_window();
  // Escape drops the timer at once, while the window is deleted later, so only the second is
  // polled for.
  QTest::keyClick(shot.data(), Qt::Key_Escape);
  EXPECT_EQ(Bar()->screenshot_timer(), nullptr);
  EXPECT_TRUE(launcher_.screenshots.empty());
  ASSERT_TRUE(Gone([&] { return shot.isNull(); }));
}

TEST_F(WhiteboardDrawingTest, AScreenshotRegionLandsOnThePageForBob) {
  wb_launcher::WhiteboardSetting setting = QuietSetting();
  setting.screenshot_mini_window = true;
  Open(setting);
  // A window of a known colour for the grab.
  ColourWindow marker(QColor(250, 20, 120));
  // Bypassing the window manager puts the window exactly where it is asked to be, without a frame,
  // and keeps it above the others.
  marker.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                        Qt::X11BypassWindowManagerHint);
  const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
  // On the 1280 x 900 screen this is (1150, 770), to the right of the whiteboard window's content,
  // which ends at x 1120. The known colour is therefore found only here before the screenshot.
  const QPoint corner(screen.width() - 130, screen.height() - 130);
  marker.setGeometry(QRect(corner, QSize(100, 100)));
  marker.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&marker));
  // An exposed window need not have been painted yet, so the middle pixel is polled on the screen
  // until it has the colour.
  ASSERT_TRUE(WaitFor([&] {
    return QColor(
               conf::GrabScreenRect(QRect(corner + QPoint(50, 50), QSize(1, 1)))
                   .pixel(0, 0)) == QColor(250, 20, 120);
  }));

  QTest::mouseClick(Action(WhiteboardViewToolbar::kScreenshot), Qt::LeftButton);
  // The request to minimise goes out with the click, before the timer fires; the matching `false`
  // must follow once the region is confirmed.
  ASSERT_EQ(launcher_.screenshots, std::vector<bool>{true});
  QTimer* timer = Bar()->screenshot_timer();
  ASSERT_NE(timer, nullptr);
  timer->stop();
  QMetaObject::invokeMethod(timer, "timeout");
  QPointer<ScreenShotWindow> shot = Bar()->screenshot_window();
  ASSERT_FALSE(shot.isNull());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(shot.data()));
  // Screen coordinates are used as the window's own, which holds because the screenshot window
  // covers the screen from its origin. The region from (20, 20) to (80, 80) inside the 100 x 100
  // marker holds nothing but its colour and gives the 60 x 60 image expected below.
  QTest::mousePress(shot.data(), Qt::LeftButton, Qt::NoModifier,
                    corner + QPoint(20, 20));
  QMouseEvent move(QEvent::MouseMove, corner + QPoint(80, 80),
                   shot->mapToGlobal(corner + QPoint(80, 80)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(shot.data(), &move);
  QTest::mouseRelease(shot.data(), Qt::LeftButton, Qt::NoModifier,
                      corner + QPoint(80, 80));
  const size_t before = bob_log_.added.size();
  QTest::keyClick(shot.data(), Qt::Key_Return);
  EXPECT_EQ(launcher_.screenshots, (std::vector<bool>{true, false}));
  ASSERT_TRUE(WaitFor([&] { return bob_log_.added.size() == before + 1; }));
  wb::IWBItem* image = bob_log_.added.back();
  EXPECT_EQ(image->GetType(), static_cast<uint32_t>(wb::kItemImage));
  EXPECT_EQ(image->GetImageSize().width, 60);
  EXPECT_EQ(image->GetImageSize().height, 60);
  // Alice's page shows the region's colour once the window that had it is
  // gone.
  marker.hide();
  // The page scales the picture: its inside keeps the colour within a
  // rounding step of the scaler.
  const QColor want(250, 20, 120);
  // Starts at 765, the largest distance three channels can have, and keeps the best value over all
  // polls for the failure message.
  int nearest = 255 * 3;
  EXPECT_TRUE(WaitFor([&] {
    const QImage grab = Grab();
    // Every second pixel in both directions is enough to hit the picture and keeps each poll
    // short. A pixel matches when its three channels differ from the wanted colour by at most 6 in
    // total.
    for (int y = 0; y < grab.height(); y += 2) {
      for (int x = 0; x < grab.width(); x += 2) {
        const QColor seen(grab.pixel(x, y));
        const int distance = std::abs(seen.red() - want.red()) +
                             std::abs(seen.green() - want.green()) +
                             std::abs(seen.blue() - want.blue());
        nearest = std::min(nearest, distance);
        if (distance <= 6)
          return true;
      }
    }
    return false;
  })) << "the nearest colour on the page was "
      << nearest << " away";
}

TEST_F(WhiteboardDrawingTest, APictureFileLandsOnThePageAndABadOneSaysSo) {
  Open();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString good = folder.filePath("picture.png");
  QImage picture(40, 30, QImage::Format_ARGB32);
  picture.fill(QColor(20, 160, 60));
  ASSERT_TRUE(picture.save(good));
  // The name ends in .png so that the file can be chosen like a picture; only reading its contents
  // shows that it is none.
  const QString bad = folder.filePath("notes.png");
  {
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("just some text, no picture\n");
  }
  // A native dialog would be out of the watcher's reach; with this attribute QFileDialog is an
  // ordinary Qt widget.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
  QString choose = good;
  // `choose` is captured by reference, so assigning `bad` to it later changes the answer to the
  // second dialog without a new watcher.
  wb::qttest::FileDialogWatcher watcher([&](QFileDialog* dialog) {
    widgets_testing::ChooseInFileDialog(dialog, choose);
    // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call is
    // virtual, so the file dialog's own version still runs.
    static_cast<QDialog*>(dialog)->accept();
  });
  const size_t before = bob_log_.added.size();
  QTest::mouseClick(Action(WhiteboardViewToolbar::kInsertPicture),
                    Qt::LeftButton);
  EXPECT_EQ(watcher.shown, 1);
  ASSERT_TRUE(WaitFor([&] { return bob_log_.added.size() == before + 1; }));
  EXPECT_EQ(bob_log_.added.back()->GetType(),
            static_cast<uint32_t>(wb::kItemImage));
  EXPECT_EQ(Bar()->findChild<QLabel*>("message_label"), nullptr);

  choose = bad;
  QTest::mouseClick(Action(WhiteboardViewToolbar::kInsertPicture),
                    Qt::LeftButton);
  EXPECT_EQ(watcher.shown, 2);
  auto* message = Bar()->findChild<QLabel*>("message_label");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text(), "Insert image file failed failure!");
  // Gives an item that should not exist time to reach bob before the count is checked.
  Settle();
  EXPECT_EQ(bob_log_.added.size(), before + 1);
}

}  // namespace

namespace {

TEST_F(WhiteboardDrawingTest, UncheckingBoldOnATextItemSendsTheWholeFont) {
  Open();
  ClickTool(WhiteboardViewToolbar::kText);
  // Bold and size 20 are set before the click, because the new text item takes its font from the
  // type's configuration at that moment.
  wb::WBItemDrawConfig config = Target()->GetItemDrawConfig(wb::kItemText);
  config.font.bold = 1;
  config.font.pixelSize = 20;
  Target()->SetItemDrawConfig(wb::kItemText, config);
  const QPoint at = At({100, 100});
  Press(at);
  Release(at);
  ASSERT_TRUE(WaitFor([&] { return bob_log_.added.size() == 1; }));
  wb::IWBItem* bobs = bob_log_.added.back();
  QInputMethodEvent commit;
  commit.setCommitString("Hello");
  QApplication::sendEvent(Win(), &commit);
  ASSERT_TRUE(
      WaitFor([&] { return bobs->GetText() == base::UTF8ToUTF16("Hello"); }));
  Win()->StopTextEditing();
  ASSERT_EQ(bobs->GetFont().bold, 1);
  // A rubber band selects it, and the views ask for the text's pop-up.
  Target()->SetTool(wb::kToolSelect);
  Target()->StopDrawing();
  // The band from (20, 20) to (390, 290) encloses the text box that was placed at (100, 100).
  Draw({{20, 20}, {200, 200}, {390, 290}});
  // The mask is awaited as well, since an earlier request in the log may be for something other
  // than the selected text.
  ASSERT_TRUE(WaitFor([&] {
    return !popups_.shows.empty() && popups_.shows.back().mask == 89;
  }));
  FireShowTimer();
  WhiteboardItemToolbar* bar = page_->item_toolbar();
  ASSERT_TRUE(bar->isVisible());
  EXPECT_FALSE(bar->button_group()
                   ->button(WhiteboardItemToolbar::kLineStyle)
                   ->isEnabled());
  EXPECT_TRUE(bar->button_group()
                  ->button(WhiteboardItemToolbar::kTextStyle)
                  ->isEnabled());
  {
    WBTextSytleMenu text(true, bar->config(), bar);
    auto* bold = text.findChild<QPushButton*>("bold_button");
    ASSERT_TRUE(bold->isChecked());
    bold->click();
  }
  ASSERT_TRUE(WaitFor([&] { return !bob_log_.updates.empty(); }));
  // The update carries the font as a whole, so besides bold the size travels along: it must still
  // be 20 on bob's item, and the text must be untouched.
  EXPECT_EQ(bob_log_.updates.back().second, 64u);
  EXPECT_EQ(bobs->GetFont().bold, 0);
  EXPECT_EQ(bobs->GetFont().pixelSize, 20.0f);
  EXPECT_EQ(bobs->GetText(), base::UTF8ToUTF16("Hello"));
  // The text type's default follows the item.
  EXPECT_EQ(Target()->GetItemDrawConfig(wb::kItemText).font.bold, 0);
}

}  // namespace
