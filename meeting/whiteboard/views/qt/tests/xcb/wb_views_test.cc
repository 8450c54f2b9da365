// The view set on a private X server with openbox, over an engine of an
// in-process room, with the module entry and exit around every case: the
// bars the host brings stand in for the view set's own, an own widget's
// handle is used in place and a foreign X window made on a connection of
// the test's own receives the view set's container, the pages switch in
// the host's layout and the view-mode observers hear of it, the thumbnail
// strip follows the engine's flag, and the module's tear-down leaves no
// window or UI document behind, also for a host that never uninitialised.
#include <xcb/xcb.h>

#include <QApplication>
#include <QBoxLayout>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/message_loop.h"
#include "base/run_loop.h"
#include "core/jbase/image_buffer.h"
#include "meeting/whiteboard/client/tests/support/wb_room.h"
#include "meeting/whiteboard/renderer/wb_renderer_startup.h"
#include "meeting/whiteboard/views/qt/tests/support/qt_views_test_support.h"
#include "meeting/whiteboard/views/qt/wb_image_resource_cache.h"
#include "meeting/whiteboard/views/qt/wb_views.h"
#include "meeting/whiteboard/views/qt/wb_views_analysis_window.h"
#include "meeting/whiteboard/views/qt/wb_views_home_page_window.h"
#include "meeting/whiteboard/views/qt/wb_views_main_window.h"
#include "meeting/whiteboard/views/qt/wb_views_module.h"
#include "meeting/whiteboard/views/qt/wb_views_popup_menu.h"
#include "meeting/whiteboard/views/qt/wb_views_render_engine.h"
#include "meeting/whiteboard/views/qt/wb_views_scroll_area.h"
#include "meeting/whiteboard/views/qt/wb_views_tab_bar.h"
#include "meeting/whiteboard/views/qt/wb_views_thumbnail_window.h"
#include "meeting/whiteboard/views/qt/wb_views_workspace.h"
#include "meeting/whiteboard/views/ui_base/tests/support/recording_bars.h"
#include "meeting/whiteboard/views/ui_base/wb_caret_flash_time.h"
#include "meeting/whiteboard/views/ui_base/wb_pump_registry.h"
#include "meeting/whiteboard/views/ui_base/wb_ui_doc.h"
#include "tests/xvfb/xvfb_environment.h"

namespace wb {
namespace {

// Drives the view set through two fixtures. WBViewsScreenTest enters the module, joins two clients
// to a room and builds a host widget, but leaves the view set uninitialised so that a test can
// choose its own way in; WBViewsModuleTest brings just an application and a message loop, and its
// tests call the module's entry and exit themselves. Engine events, base tasks and X replies
// arrive on separate queues, so expectations about visibility or server state are polled while the
// queues are turned. Tear-down order matters: the view set goes before its widgets and the module
// last, an order the final test deliberately varies.
const auto* const kDisplay = conf::InstallXvfbEnvironment(
    {.width = 1024, .height = 768, .window_manager = true});

constexpr uint32_t kBackColor = 0xFF525659u;

using uibase::testing::CallLog;
using uibase::testing::RecordingAnalysisWindow;
using uibase::testing::RecordingPopupMenu;
using uibase::testing::RecordingTabBar;
using uibase::testing::RecordingToolBar;

// A clipboard that says when it goes.
class TracedClipboard : public IWBClipboard {
 public:
  // The flag belongs to the test and the destructor writes through the pointer, so the flag must
  // be declared before whatever owns the clipboard.
  explicit TracedClipboard(bool* destroyed) : destroyed_(destroyed) {}
  ~TracedClipboard() override { *destroyed_ = true; }
  void SetText(const std::string& text) override { text_ = text; }
  std::string GetText() override { return text_; }
  void SetImage(int, int, int, const uint32_t*) override {}
  std::unique_ptr<base::ImageBuffer> GetImage() override {
    // An empty clipboard answers with a buffer of zero by zero pixels, not with null.
    return std::make_unique<base::ImageBuffer>(0, 0);
  }

 private:
  bool* const destroyed_;
  std::string text_;
};

// Keeps every notification in order, repeats included. Tests compare the whole vector, so a
// missing, doubled or misplaced notification fails them.
class ModeLog : public WbViewModeObserver {
 public:
  void OnViewModeChanged(int32_t mode) override { modes.push_back(mode); }
  std::vector<int32_t> modes;
};

// Each case starts the module and a room of two; a view set made with
// MakeWBViews waits in `views_`.
class WBViewsScreenTest : public ::testing::Test {
 protected:
  // The module is entered before the view set is made, and the room is pumped after both joins so
  // that the clients' pending traffic is handled before a test begins.
  WBViewsScreenTest() {
    // One application for the program: the initialiser then makes none.
    qttest::EnsureApplication();
    // Null and 0 mean that the host supplies neither a clipboard nor a caret period; the module
    // then falls back to Qt's, as EntryInstallsAndTearDownClears checks.
    CreateWBViews(nullptr, 0, false);
    alice_ = room_.Join("alice");
    bob_ = room_.Join("bob");
    room_.Pump();
    top_ = std::make_unique<QWidget>();
    top_->setWindowFlag(Qt::FramelessWindowHint);
    top_->move(40, 40);
    top_->resize(900, 600);
    // Parented to top_, which deletes it. The host is 40 pixels smaller than the window both ways
    // (860 of 900, 560 of 600) and has no layout yet, which Initialize requires.
    host_ = new QWidget(top_.get());
    host_->setGeometry(0, 0, 860, 560);
    views_ = MakeWBViews(&alice_->engine);
  }
  // The view set goes while the host widget and the module's state still exist, then the widgets,
  // then the module. Resetting views_ in the body matters: members are destroyed only after the
  // body, which would be after DestroyWBViews.
  ~WBViewsScreenTest() override {
    views_.reset();
    top_.reset();
    DestroyWBViews();
  }

  // Needed by tests that check isVisible(), since a child widget counts as visible only when its
  // ancestors are shown. A failed assertion here leaves this helper, not the calling test.
  void ShowTop() {
    top_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top_.get()));
  }

  // Turns the room, the base loop and Qt's until `done` or 15 s.
  bool WaitFor(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    // At least one full turn runs before `done` is asked, so a condition that already holds still
    // gets pending events handled. The condition is tested before the clock, so a success in the
    // last turn counts even past the limit.
    for (;;) {
      room_.Pump();
      base::RunLoop().RunUntilIdle();
      // The 20 is an upper bound in milliseconds for handling pending events; the call does not
      // sleep when there are none, so the loop keeps polling.
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      if (done())
        return true;
      if (timer.elapsed() > 15000)
        return false;
    }
  }

  // A three-page document of alice's, loaded everywhere and active.
  void MakeActiveDocument() {
    // The document is activated only once both clients have loaded it, and the last pump hands the
    // activation on before a test initialises its view set. NewDocument answers 0 on success.
    WBID id;
    ASSERT_EQ(0,
              alice_->engine.NewDocument("board", "board", 400, 300, 3, &id));
    ASSERT_TRUE(room_.RunUntil([&] { return room_.EveryoneLoaded(1); }));
    alice_->engine.SetActiveDocument(alice_->engine.FindDocument(id));
    room_.Pump();
  }

  // Passes null for all four bars, so the view set makes its own. The result is false when the
  // view set is already initialised or the host has a layout.
  bool InitDefault(bool floating_toolbars_off = false) {
    return views_->Initialize(host_, kBackColor, nullptr, nullptr, nullptr,
                              nullptr, floating_toolbars_off);
  }

  // Declared first, so it exists before the room and the widgets and is destroyed after them.
  base::MessageLoop loop_;
  test::Room room_;
  test::RoomClient* alice_ = nullptr;
  test::RoomClient* bob_ = nullptr;
  std::unique_ptr<QWidget> top_;
  // Not owned here: it dangles once top_ is gone.
  QWidget* host_ = nullptr;
  std::unique_ptr<WBViews> views_;
};

// One view set goes through all five cases, so every pass after the first also checks that
// Uninitialize left it and the host fit for another Initialize. The recording bars are locals of
// the loop body, which is why Uninitialize comes before its end.
TEST_F(WBViewsScreenTest, HostBarsStandInForTheViewSetsOwn) {
  struct Case {
    const char* name;
    bool tool_bar;
    bool tab_bar;
    bool popup;
    bool analysis;
  } kCases[] = {
      {"none of the host's", false, false, false, false},
      {"all of the host's", true, true, true, true},
      {"only a tool bar", true, false, false, false},
      {"only a tab bar and an analysis window", false, true, false, true},
      {"only a pop-up", false, false, true, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CallLog log;
    RecordingToolBar tool_bar(&log);
    RecordingTabBar tab_bar(&log);
    RecordingPopupMenu popup(&log);
    RecordingAnalysisWindow analysis(&log);
    ASSERT_TRUE(views_->Initialize(
        host_, kBackColor, c.tool_bar ? &tool_bar : nullptr,
        c.tab_bar ? &tab_bar : nullptr, c.popup ? &popup : nullptr,
        c.analysis ? &analysis : nullptr, false));

    // The workspace is always made; it is the tool bar only without the
    // host's.
    ASSERT_NE(views_->workspace(), nullptr);
    // The casts give both arms of the conditional one type and compare addresses as the
    // interface's, which may differ from the address of the whole object.
    EXPECT_EQ(views_->tool_bar(),
              c.tool_bar ? static_cast<IWBToolBar*>(&tool_bar)
                         : static_cast<IWBToolBar*>(views_->workspace()));
    EXPECT_EQ(views_->GetToolBarTarget(), views_->tool_bar_target());
    // Beside the host's tool bar the workspace is left without a target.
    EXPECT_EQ(views_->workspace()->GetTarget(),
              c.tool_bar ? nullptr : views_->tool_bar_target());
    // Own bar and host's bar exclude each other: the own pointer is null exactly when the case
    // brings one. The analysis window and the pop-up are checked the same way.
    EXPECT_EQ(views_->own_tab_bar() == nullptr, c.tab_bar);
    EXPECT_EQ(views_->tab_bar(),
              c.tab_bar ? static_cast<IWBTabBar*>(&tab_bar)
                        : static_cast<IWBTabBar*>(views_->own_tab_bar()));
    EXPECT_EQ(views_->GetTabBarTarget(), views_->tab_bar_target());
    EXPECT_EQ(views_->own_analysis_window() == nullptr, c.analysis);
    EXPECT_EQ(views_->analysis_window(),
              c.analysis ? static_cast<IWBAnalysisWindow*>(&analysis)
                         : static_cast<IWBAnalysisWindow*>(
                               views_->own_analysis_window()));
    EXPECT_EQ(views_->GetAnalysisWindowTarget(),
              views_->analysis_window_target());
    // Without the host's pop-up the view set's own takes the window's
    // target.
    EXPECT_EQ(views_->own_popup_menu() == nullptr, c.popup);
    if (!c.popup) {
      // With no factory set, the own pop-up is the Qt one; the next test replaces it through the
      // factory.
      EXPECT_NE(dynamic_cast<WbViewsPopupMenu*>(views_->own_popup_menu()),
                nullptr);
      EXPECT_EQ(views_->own_popup_menu()->GetTarget(),
                views_->main_window()->popup_target());
    }
    // The recording pop-up exists in every case but is handed over only when c.popup is set;
    // otherwise its target must have stayed null.
    EXPECT_EQ(popup.GetTarget(),
              c.popup ? views_->main_window()->popup_target() : nullptr);

    // The page layout: the own tab bar first, then the home page.
    QVBoxLayout* layout = views_->page_layout();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(host_->layout(), layout);
    // A host's tab bar is not put into the layout. With none of the host's, the own bar is at 0
    // and the home page at 1, so the count is 2; with the host's, the home page is alone at 0.
    EXPECT_EQ(layout->count(), c.tab_bar ? 1 : 2);
    EXPECT_EQ(layout->indexOf(views_->home_page()), c.tab_bar ? 0 : 1);
    if (!c.tab_bar) {
      EXPECT_EQ(layout->indexOf(views_->own_tab_bar()), 0);
      EXPECT_EQ(views_->own_tab_bar()->height(), WBViewsTabBar::TabHeight());
    }
    // The document view: the strip beside the workspace.
    auto* document_layout =
        qobject_cast<QHBoxLayout*>(views_->document_view()->layout());
    // qobject_cast gives null for a layout of another kind, so this also checks that the view is
    // laid out horizontally.
    ASSERT_NE(document_layout, nullptr);
    EXPECT_EQ(document_layout->spacing(), 1);
    EXPECT_EQ(document_layout->indexOf(views_->thumbnail_area()), 0);
    // Stretch 1 against 6: of 860 pixels, less 1 for the spacing, the strip would get about 122
    // and the workspace about 736, unless size limits of the widgets shift that.
    EXPECT_EQ(document_layout->stretch(0), 1);
    EXPECT_EQ(document_layout->indexOf(views_->workspace()), 1);
    EXPECT_EQ(document_layout->stretch(1), 6);

    views_->Uninitialize();
    EXPECT_EQ(views_->workspace(), nullptr);
    // The next case depends on this, because Initialize refuses a host that still has a layout.
    EXPECT_EQ(host_->layout(), nullptr);
    // The host's pop-up keeps no target into the window that went.
    EXPECT_EQ(popup.GetTarget(), nullptr);
  }
}

// The factory is set on the class, not on one view set, so it has to be in place before Initialize
// and taken out again afterwards.
TEST_F(WBViewsScreenTest, ThePopupFactoryMakesTheViewSetsOwn) {
  CallLog log;
  RecordingPopupMenu* made = nullptr;
  WBViews::SetPopupMenuFactory([&]() -> std::unique_ptr<IWBPopupMenu> {
    auto popup = std::make_unique<RecordingPopupMenu>(&log);
    // Ownership moves to the view set, so a raw pointer is kept for comparing. It is dead after
    // Uninitialize and is not followed from there on.
    made = popup.get();
    return popup;
  });
  // The result is stored instead of asserted at once: a failing ASSERT would return with the
  // factory still set, and its lambda refers to locals of this test.
  const bool initialised = InitDefault();
  WBViews::SetPopupMenuFactory(nullptr);
  ASSERT_TRUE(initialised);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(views_->own_popup_menu(), made);
  EXPECT_EQ(made->GetTarget(), views_->main_window()->popup_target());
  views_->Uninitialize();
  EXPECT_EQ(views_->own_popup_menu(), nullptr);
}

TEST_F(WBViewsScreenTest, AnOwnWidgetsHandleInitialisesInPlace) {
  ShowTop();
  // winId() makes Qt create a native window for the widget if it has none. The X window id travels
  // as a pointer value and is not an address.
  void* handle = reinterpret_cast<void*>(host_->winId());
  // The caller asks for floating bars; the view set turns them off.
  ASSERT_TRUE(views_->InitializeWithNativeParent(
      handle, gfx::Rect(5, 5, 100, 100), kBackColor, nullptr, nullptr, nullptr,
      nullptr, false));
  EXPECT_EQ(host_->layout(), views_->page_layout());
  ASSERT_NE(views_->workspace(), nullptr);
  EXPECT_TRUE(views_->workspace()->floating_toolbars_off());
  // The host widget itself carries the page layout, so there is no container and hence no native
  // window to report.
  EXPECT_EQ(views_->native_container(), nullptr);
  EXPECT_EQ(views_->GetNativeWindow(), nullptr);
  // Not moved by the rectangle.
  EXPECT_EQ(host_->geometry(), QRect(0, 0, 860, 560));
  // A second initialisation changes nothing.
  EXPECT_FALSE(views_->InitializeWithNativeParent(
      handle, gfx::Rect(), 0, nullptr, nullptr, nullptr, nullptr, false));
  // Both ways in refuse while the view set is initialised, and the layout of the first call must
  // still be the host's afterwards.
  EXPECT_FALSE(InitDefault());
  EXPECT_EQ(host_->layout(), views_->page_layout());
}

// A window of the test's own connection, as another program's would be.
class ForeignWindow {
 public:
  // On a failed connection window_ stays 0, which ok() reports. The null display name makes xcb
  // read DISPLAY, so the connection goes to the server that variable names.
  ForeignWindow() {
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_))
      return;
    const xcb_screen_t* screen =
        xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    // The id is made on the client's side, so a non-zero window_ proves the connection but not
    // that the server accepted the window.
    window_ = xcb_generate_id(connection_);
    // One value for each bit of the mask, in the order of the bits; here the background pixel
    // alone.
    const uint32_t values[] = {screen->white_pixel};
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root,
                      100, 60, 640, 480, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL, values);
    xcb_map_window(connection_, window_);
    // Requests are buffered in this connection. Without the flush the server might not know the
    // window when Qt names its id over another connection.
    xcb_flush(connection_);
  }
  // Also runs after a failed connection: there is then no window to destroy, but the connection
  // object must still be released with xcb_disconnect.
  ~ForeignWindow() {
    if (window_)
      xcb_destroy_window(connection_, window_);
    xcb_flush(connection_);
    xcb_disconnect(connection_);
  }

  bool ok() const { return window_ != 0; }
  uint32_t id() const { return window_; }

  // Asks the server and waits for the answer, so it sees what has really been done there. Only
  // direct children are listed; a window deeper in the tree would not be found. The list is empty
  // when no reply comes.
  std::vector<uint32_t> Children() const {
    std::vector<uint32_t> children;
    xcb_query_tree_reply_t* reply = xcb_query_tree_reply(
        connection_, xcb_query_tree(connection_, window_), nullptr);
    if (!reply)
      return children;
    const xcb_window_t* ids = xcb_query_tree_children(reply);
    // The ids lie inside the reply, so they are copied before it is freed.
    children.assign(ids, ids + xcb_query_tree_children_length(reply));
    free(reply);
    return children;
  }

  // The window's rectangle in its parent; empty when it is not there.
  QRect Geometry(uint32_t window) const {
    // The null error pointer drops the error, so a destroyed window shows up as a null reply and
    // becomes an empty rectangle.
    xcb_get_geometry_reply_t* reply = xcb_get_geometry_reply(
        connection_, xcb_get_geometry(connection_, window), nullptr);
    if (!reply)
      return QRect();
    const QRect rect(reply->x, reply->y, reply->width, reply->height);
    free(reply);
    return rect;
  }

 private:
  xcb_connection_t* connection_ = nullptr;
  uint32_t window_ = 0;
};

TEST_F(WBViewsScreenTest, AForeignWindowGetsTheContainerAsItsChild) {
  // A local of the test, so it goes before the fixture's destructor runs; the view set is
  // therefore uninitialised explicitly further down.
  ForeignWindow foreign;
  ASSERT_TRUE(foreign.ok());
  ASSERT_TRUE(views_->InitializeWithNativeParent(
      reinterpret_cast<void*>(static_cast<uintptr_t>(foreign.id())),
      gfx::Rect(10, 20, 300, 200), kBackColor, nullptr, nullptr, nullptr,
      nullptr, false));
  QWidget* container = views_->native_container();
  ASSERT_NE(container, nullptr);
  // Qt's own dynamic property naming the foreign native parent of an embedded widget; it must hold
  // the id that was passed in.
  EXPECT_EQ(
      container->property("_q_embedded_native_parent_handle").toULongLong(),
      foreign.id());
  // The caller's choice holds for a foreign window.
  EXPECT_FALSE(views_->workspace()->floating_toolbars_off());
  EXPECT_EQ(container->layout(), views_->page_layout());
  const auto window = static_cast<uint32_t>(
      reinterpret_cast<uintptr_t>(views_->GetNativeWindow()));
  ASSERT_NE(window, 0u);
  // The container's id comes back in the form the parent's went in: an X window id carried as a
  // pointer.
  EXPECT_EQ(window, container->winId());
  EXPECT_EQ(container->geometry(), QRect(10, 20, 300, 200));
  // Qt's own geometry is checked above; this asks the server over the other connection. Qt's
  // requests arrive there asynchronously, hence the wait.
  EXPECT_TRUE(WaitFor([&] {
    const std::vector<uint32_t> children = foreign.Children();
    return std::find(children.begin(), children.end(), window) !=
               children.end() &&
           foreign.Geometry(window) == QRect(10, 20, 300, 200);
  })) << "children "
      << foreign.Children().size();

  // SetWindowRect takes exclusive right and bottom edges, while a QRect made of two points
  // includes both. For 30, 40, 530, 440 the width is 530 - 30 = 500, so the columns run from 30 to
  // 529, and the rows from 40 to 439.
  struct Case {
    int left, top, right, bottom;
    QPoint top_left, bottom_right;
  } kCases[] = {
      {0, 0, 800, 600, QPoint(0, 0), QPoint(799, 599)},
      {30, 40, 530, 440, QPoint(30, 40), QPoint(529, 439)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.right);
    views_->SetWindowRect(c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(container->geometry(), QRect(c.top_left, c.bottom_right));
    EXPECT_TRUE(WaitFor([&] {
      return foreign.Geometry(window) == QRect(c.top_left, c.bottom_right);
    }));
  }

  views_->Uninitialize();
  EXPECT_EQ(views_->native_container(), nullptr);
  EXPECT_EQ(views_->GetNativeWindow(), nullptr);
  // Polled as well, since the server handles the removal some time after Uninitialize returns.
  EXPECT_TRUE(WaitFor([&] {
    const std::vector<uint32_t> children = foreign.Children();
    return std::find(children.begin(), children.end(), window) ==
           children.end();
  }));
}

// The calls are tried both before initialisation and on a view set living in a host widget; in
// neither state is there a container to move or report.
TEST_F(WBViewsScreenTest, WithoutAContainerTheWindowCallsDoNothing) {
  EXPECT_EQ(views_->GetNativeWindow(), nullptr);
  views_->SetWindowRect(0, 0, 800, 600);
  ASSERT_TRUE(InitDefault());
  EXPECT_EQ(views_->GetNativeWindow(), nullptr);
  // The host must keep its 860 by 560 and not take the 100 by 100 given here.
  views_->SetWindowRect(0, 0, 100, 100);
  EXPECT_EQ(host_->geometry(), QRect(0, 0, 860, 560));
  // Neither a null handle nor a parent with a layout of its own is used.
  views_->Uninitialize();
  // Tried after Uninitialize, so the refusal comes from the null argument and not from the view
  // set being initialised already.
  EXPECT_FALSE(views_->InitializeWithNativeParent(
      nullptr, gfx::Rect(), 0, nullptr, nullptr, nullptr, nullptr, false));
  EXPECT_FALSE(views_->Initialize(nullptr, 0, nullptr, nullptr, nullptr,
                                  nullptr, false));
  // Constructing the layout with host_ installs it there, which works because Uninitialize removed
  // the page layout. The refused Initialize must leave this layout in place.
  auto* other = new QVBoxLayout(host_);
  EXPECT_FALSE(InitDefault());
  EXPECT_FALSE(views_->initialised());
  EXPECT_EQ(host_->layout(), other);
}

TEST_F(WBViewsScreenTest, PagesSwitchAndTheViewModeObserversHear) {
  ShowTop();
  ModeLog modes;
  // Registered before Initialize, because the first notification, for the home page, is sent
  // during it.
  views_->AddViewModeObserver(&modes);
  ASSERT_TRUE(InitDefault());
  // No active document: the home page.
  EXPECT_EQ(modes.modes, std::vector<int32_t>{kViewModeHome});
  // Drops the start-up notification, so the table below is compared from an empty log.
  modes.modes.clear();

  // The pages are looked up through functions because they are asked for after the switch. Two
  // rows show a page that is already shown: it must not be added twice, yet observers are told
  // again.
  struct Case {
    const char* name;
    std::function<void(WBViews*)> show;
    int32_t mode;
    std::function<QWidget*(WBViews*)> page;
  } kCases[] = {
      {"home page while shown", [](WBViews* v) { v->ShowHomePage(); },
       kViewModeHome, [](WBViews* v) { return v->home_page(); }},
      {"document view", [](WBViews* v) { v->ShowDocumentView(); },
       kViewModeDocument, [](WBViews* v) { return v->document_view(); }},
      {"document view again", [](WBViews* v) { v->ShowDocumentView(); },
       kViewModeDocument, [](WBViews* v) { return v->document_view(); }},
      {"analysis window", [](WBViews* v) { v->ShowAnalysisView(); },
       kViewModeAnalysis,
       [](WBViews* v) -> QWidget* { return v->own_analysis_window(); }},
      {"home page", [](WBViews* v) { v->ShowHomePage(); }, kViewModeHome,
       [](WBViews* v) { return v->home_page(); }},
  };
  std::vector<int32_t> expected;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    c.show(views_.get());
    // The expected log grows by one per step and is compared whole, ending as home, document,
    // document, analysis, home.
    expected.push_back(c.mode);
    EXPECT_EQ(modes.modes, expected);
    QWidget* shown = c.page(views_.get());
    QVBoxLayout* layout = views_->page_layout();
    // The tab bar and exactly the one page, never added twice.
    EXPECT_EQ(layout->count(), 2);
    EXPECT_EQ(layout->indexOf(views_->own_tab_bar()), 0);
    EXPECT_EQ(layout->indexOf(shown), 1);
    EXPECT_TRUE(WaitFor([&] { return shown->isVisible(); }));
    // The casts give the list one element type. Pages not shown still exist as widgets and must be
    // hidden, not merely out of the layout.
    for (QWidget* page :
         {static_cast<QWidget*>(views_->home_page()), views_->document_view(),
          static_cast<QWidget*>(views_->own_analysis_window())}) {
      if (page != shown) {
        EXPECT_FALSE(page->isVisible());
      }
    }
    EXPECT_TRUE(views_->own_tab_bar()->isVisible());
  }
  // The observer is a local, while the view set lives on until the fixture's destructor.
  views_->RemoveViewModeObserver(&modes);
}

TEST_F(WBViewsScreenTest, TheAnalysisWindowOfTheHostIsNotShownHere) {
  ShowTop();
  CallLog log;
  RecordingAnalysisWindow analysis(&log);
  ModeLog modes;
  views_->AddViewModeObserver(&modes);
  ASSERT_TRUE(views_->Initialize(host_, kBackColor, nullptr, nullptr, nullptr,
                                 &analysis, false));
  // Waits until the home page is really up; otherwise the later check that it stayed visible would
  // say nothing about the switch.
  ASSERT_TRUE(WaitFor([&] { return views_->home_page()->isVisible(); }));
  QVBoxLayout* layout = views_->page_layout();
  const int count = layout->count();
  views_->ShowAnalysisView();
  // The mode is told; the page stays.
  EXPECT_EQ(modes.modes,
            (std::vector<int32_t>{kViewModeHome, kViewModeAnalysis}));
  // With the host's analysis window there is nothing to put into the layout, so the count is
  // unchanged and the home page keeps its place.
  EXPECT_EQ(layout->count(), count);
  EXPECT_GE(layout->indexOf(views_->home_page()), 0);
  EXPECT_TRUE(views_->home_page()->isVisible());
  views_->RemoveViewModeObserver(&modes);
}

TEST_F(WBViewsScreenTest, TheStripFollowsTheEnginesFlag) {
  ShowTop();
  // Made active before Initialize, so the view set opens on the document view and not on the home
  // page.
  MakeActiveDocument();
  ASSERT_TRUE(InitDefault());
  ASSERT_TRUE(WaitFor([&] { return views_->document_view()->isVisible(); }));
  // The flag is clear at first: the strip starts hidden.
  EXPECT_FALSE(views_->thumbnail_area()->isVisible());
  EXPECT_TRUE(views_->workspace()->isVisible());
  // Covers both directions and ends with the flag set, which the second initialisation below
  // relies on.
  for (bool shown : {true, false, true}) {
    SCOPED_TRACE(shown);
    ASSERT_EQ(0, alice_->engine.ShowThumbView(shown));
    EXPECT_TRUE(WaitFor(
        [&] { return views_->thumbnail_area()->isVisible() == shown; }));
  }
  // The windows are the main window, then the strip; a set flag shows the
  // strip from the start.
  views_->Uninitialize();
  ASSERT_TRUE(InitDefault());
  EXPECT_TRUE(WaitFor([&] { return views_->thumbnail_area()->isVisible(); }));
  EXPECT_EQ(views_->GetMainWindow(),
            static_cast<uibase::WbWindow*>(views_->main_window()));
  ASSERT_NE(views_->GetShownDoc(), nullptr);
  // Strip and main window work on one and the same UI document, not on two copies.
  EXPECT_EQ(views_->thumbnail_window()->GetDocument(), views_->GetShownDoc());
}

TEST_F(WBViewsScreenTest, ASecondModuleEntryKeepsTheFirstState) {
  // Records what the fixture's own entry installed; the second entry must leave these very objects
  // in place, so addresses are compared.
  uibase::WbCanvasPumpFactory* canvases = uibase::GetCanvasPumpFactory();
  IWBClipboard* clipboard = uibase::GetClipboard();
  DefaultRenderEngine* engine = GetDefaultRenderEngine();
  WbImageResourceCache* pictures = WbImageResourceCache::Instance();
  ASSERT_NE(canvases, nullptr);
  ASSERT_NE(clipboard, nullptr);
  ASSERT_NE(engine, nullptr);
  ASSERT_NE(pictures, nullptr);
  const int flash = uibase::GetCaretFlashTime();

  bool destroyed = false;
  // The second entry still takes ownership of the clipboard it is given and, having no use for it,
  // lets it be destroyed. The 900 is there to be ignored: the flash time must remain the earlier
  // one.
  CreateWBViews(std::make_unique<TracedClipboard>(&destroyed), 900, true);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(uibase::GetCanvasPumpFactory(), canvases);
  EXPECT_EQ(uibase::GetClipboard(), clipboard);
  EXPECT_EQ(GetDefaultRenderEngine(), engine);
  EXPECT_EQ(WbImageResourceCache::Instance(), pictures);
  EXPECT_EQ(uibase::GetCaretFlashTime(), flash);
  EXPECT_TRUE(IsWhiteboardRendererInitialized());
}

// Without the module: the module's tear-down touches nothing, and its
// entry installs what it is given.
class WBViewsModuleTest : public ::testing::Test {
 protected:
  WBViewsModuleTest() { qttest::EnsureApplication(); }
  base::MessageLoop loop_;
};

TEST_F(WBViewsModuleTest, TearDownWithoutTheModuleDoesNothing) {
  // A precondition: if the module were already created, the call below would be a real tear-down.
  ASSERT_FALSE(IsWBViewsCreated());
  // State of someone else's that a tear-down must leave alone.
  InitWhiteboardRenderer(std::make_unique<WbViewsRenderEngine>());
  bool destroyed = false;
  TracedClipboard clipboard(&destroyed);
  // The registry holds a plain pointer to an object on the stack, so it must be cleared before
  // this function returns.
  uibase::SetClipboard(&clipboard);
  DestroyWBViews();
  EXPECT_TRUE(IsWhiteboardRendererInitialized());
  EXPECT_EQ(uibase::GetClipboard(), &clipboard);
  EXPECT_FALSE(IsWBViewsCreated());
  uibase::SetClipboard(nullptr);
  UninitWhiteboardRenderer();
}

TEST_F(WBViewsModuleTest, EntryInstallsAndTearDownClears) {
  // A positive period is used as given, 800 staying 800; both 0 and -5 select Qt's cursor flash
  // time.
  struct Case {
    const char* name;
    bool own_clipboard;
    int caret_blink_ms;
    int expected_flash;
  } kCases[] = {
      {"the host's clipboard and period", true, 800, 800},
      {"Qt's clipboard and flash time", false, 0,
       QGuiApplication::styleHints()->cursorFlashTime()},
      {"a negative period", false, -5,
       QGuiApplication::styleHints()->cursorFlashTime()},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    bool destroyed = false;
    // Made in every case but handed over only with own_clipboard. Otherwise it stays in this local
    // and outlives the tear-down, so `destroyed` is still false when checked and the registry's
    // clipboard is a different object.
    auto clipboard = std::make_unique<TracedClipboard>(&destroyed);
    IWBClipboard* given = clipboard.get();
    CreateWBViews(c.own_clipboard ? std::move(clipboard) : nullptr,
                  c.caret_blink_ms, false);
    EXPECT_TRUE(IsWBViewsCreated());
    EXPECT_TRUE(IsWhiteboardRendererInitialized());
    EXPECT_NE(uibase::GetCanvasPumpFactory(), nullptr);
    EXPECT_NE(WbImageResourceCache::Instance(), nullptr);
    ASSERT_NE(uibase::GetClipboard(), nullptr);
    EXPECT_EQ(uibase::GetClipboard() == given, c.own_clipboard);
    EXPECT_EQ(uibase::GetCaretFlashTime(), c.expected_flash);

    DestroyWBViews();
    EXPECT_FALSE(IsWBViewsCreated());
    // The module owns a clipboard it was given and destroys it on tear-down.
    EXPECT_EQ(destroyed, c.own_clipboard);
    EXPECT_FALSE(IsWhiteboardRendererInitialized());
    // The checks from here on cover what the entry installs globally. Anything left over would
    // also blur the next case, as an entry keeps state that already exists.
    EXPECT_EQ(GetDefaultRenderEngine(), nullptr);
    EXPECT_EQ(uibase::GetPathPumpFactory(), nullptr);
    EXPECT_EQ(uibase::GetImagePumpFactory(), nullptr);
    EXPECT_EQ(uibase::GetRegionPumpFactory(), nullptr);
    EXPECT_EQ(uibase::GetCanvasPumpFactory(), nullptr);
    EXPECT_EQ(uibase::GetFontMetricsPumpFactory(), nullptr);
    EXPECT_EQ(uibase::GetClipboard(), nullptr);
    EXPECT_EQ(WbImageResourceCache::Instance(), nullptr);
  }
}

// A host that never uninitialised its view set, with a document shown, in
// every order of tear-down.
TEST_F(WBViewsModuleTest, HostsThatSkippedUninitializeAreTornDownSafely) {
  struct Case {
    const char* name;
    enum Order { kModuleFirst, kViewSetFirst, kHostWidgetFirst } order;
  } kCases[] = {
      // As the conference host does.
      {"module torn down first", Case::kModuleFirst},
      {"view set destroyed first", Case::kViewSetFirst},
      {"host widget deleted first", Case::kHostWidgetFirst},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Every case enters the module afresh, since each branch below ends with it torn down.
    CreateWBViews(nullptr, 0, false);
    test::Room room;
    test::RoomClient* alice = room.Join("alice");
    room.Join("bob");
    room.Pump();
    WBID id;
    ASSERT_EQ(0, alice->engine.NewDocument("board", "board", 400, 300, 2, &id));
    ASSERT_TRUE(room.RunUntil([&] { return room.EveryoneLoaded(1); }));
    alice->engine.SetActiveDocument(alice->engine.FindDocument(id));
    room.Pump();

    auto top = std::make_unique<QWidget>();
    top->resize(600, 400);
    // QPointer turns null when the widget is deleted by whoever owns it, so the test can follow
    // widgets it does not own.
    QPointer<QWidget> host = new QWidget(top.get());
    host->setGeometry(0, 0, 600, 400);
    std::unique_ptr<WBViews> views = MakeWBViews(&alice->engine);
    ASSERT_TRUE(views->Initialize(host, kBackColor, nullptr, nullptr, nullptr,
                                  nullptr, false));
    top->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top.get()));
    // Makes sure there is a UI document to lose, so that finding none after the tear-down means
    // something.
    ASSERT_EQ(views->docs().size(), 1u);
    QPointer<QWidget> workspace = views->workspace();
    // Paints the pages, so their renderers hold pictures.
    ASSERT_TRUE(qttest::WaitUntil([&] {
      return views->document_view()->isVisible() &&
             views->main_window()->isVisible();
    }));
    top->repaint();

    if (c.order == Case::kModuleFirst) {
      // The tear-down reaches the view set that is still alive and uninitialises it: its widgets
      // and documents go, while the object and the host widget stay.
      DestroyWBViews();
      EXPECT_FALSE(views->initialised());
      EXPECT_TRUE(views->docs().empty());
      EXPECT_TRUE(workspace.isNull());
      EXPECT_EQ(host->layout(), nullptr);
      // Without the picture cache a new widget paints its pictures null.
      WBViewsTabBar bar(nullptr, top.get());
      EXPECT_TRUE(bar.open_button()->icon().isNull());
      bar.show();
      bar.repaint();
      // Destroying the view set after the module is part of the case; its destructor must cope
      // with having been uninitialised already.
      views.reset();
    } else if (c.order == Case::kViewSetFirst) {
      // The destructor does the uninitialising here. The host outlives it and must be left without
      // a layout.
      views.reset();
      EXPECT_TRUE(workspace.isNull());
      EXPECT_EQ(host->layout(), nullptr);
      DestroyWBViews();
    } else {
      // Deleting the host takes its child widgets along, and the view set must notice that by
      // itself. The host also leaves its parent's child list, so resetting top later does not
      // delete it twice.
      delete host.data();
      EXPECT_FALSE(views->initialised());
      EXPECT_TRUE(views->docs().empty());
      EXPECT_TRUE(workspace.isNull());
      // The view set's own pointer must be null too, not merely the widget gone.
      EXPECT_EQ(views->workspace(), nullptr);
      // The engine's events find no window of the view set.
      ASSERT_EQ(0, alice->engine.ShowThumbView(true));
      // Runs the room once with the flag just changed and the view set object still alive, so that
      // events reach it while it has no widgets.
      room.Pump();
      views.reset();
      DestroyWBViews();
    }
    EXPECT_FALSE(IsWhiteboardRendererInitialized());
    top.reset();
    // Handles events still pending from this case before the next one starts or the test ends.
    QCoreApplication::processEvents();
  }
}

}  // namespace
}  // namespace wb
