// The main frames, their workspace and panels on the offscreen platform,
// with the program's data center and control center and video areas that
// are plain widgets.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "meeting/conference/common/business/business_handler.h"
#include "meeting/conference/ui/brivantel_wrapper/base_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_sync_position.h"
#include "meeting/conference/ui/brivantel_wrapper/conference_instance.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_function_panel.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_main_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_control_bar.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_title_bar.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_tool_bar.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_workspace.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_module_panel.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/tests/support/mainframe_test_env.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/widget_container.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_av_test_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_popup_video_container_window.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/server/test_server.h"
#include "widgets/frameless_helper.h"
#include "widgets/widget_manager.h"

namespace conf {
namespace {

// The layouts sig_ChangeLayout carried, in order.
class LayoutRecorder {
 public:
  // The connection is made from a lambda without a receiver object, so Qt cannot break it by
  // itself. The handle is kept for the destructor, which has to cut it before |seen| goes away;
  // otherwise a later layout change would write into a dead recorder.
  explicit LayoutRecorder(ConfControlCenter* cc) {
    connection_ =
        QObject::connect(cc, &ConfControlCenter::sig_ChangeLayout,
                         [this](int frame_index, PvConferenceLayout layout) {
                           seen.push_back({frame_index, layout});
                         });
  }
  ~LayoutRecorder() { QObject::disconnect(connection_); }
  // Pairs of frame index and layout code. Nothing clears the list, so a test creates the recorder
  // after its preparing calls to leave those out of the count.
  std::vector<std::pair<int, int32_t>> seen;

 private:
  QMetaObject::Connection connection_;
};

// Each test gets its own environment with a fresh data center and control center. TearDown() drops
// the environment while the guards still exist, so a window deleted along with its frame simply
// turns its guard null.
class MainframeTest : public testing::Test {
 protected:
  void SetUp() override { env_ = std::make_unique<MainframeTestEnv>(); }
  void TearDown() override { env_.reset(); }

  ConfDataCenter* center() { return env_->center(); }
  ConfControlCenter* cc() { return env_->control(); }
  // A refused index comes back as null, and the cast keeps null as null, so callers compare the
  // result with nullptr to test a refusal.
  ConfMainframe* MakeFrame(int index) {
    return static_cast<ConfMainframe*>(center()->CreateMainframe(index));
  }
  // Registers a dockable window of |kind| that the test owns.
  TestDockableWindow* Offer(ConfDockableKind kind) {
    // After release() the entry left in windows_ is empty and deletes nothing. From then on the
    // window belongs to whichever panel docks it, or to TearDownWindows() through the guard, and
    // is not deleted twice.
    windows_.push_back(std::make_unique<TestDockableWindow>());
    // A docked window is deleted with its panel; the test keeps a guard.
    TestDockableWindow* window = windows_.back().release();
    guards_.push_back(window);
    // The moment of the call matters. A window offered before MakeFrame() is docked while the
    // frame is built; one offered later merely counts as an existing data module when a layout is
    // chosen.
    center()->SetDockableWindow(kind, window);
    return window;
  }
  // The tests that call Offer() end with this. The data center's entries are cleared first, so it
  // holds no pointer to a window that is being deleted. A window that already went with its panel
  // has a null guard, and deleting null does nothing.
  void TearDownWindows() {
    for (int i = 0; i < kDockableKindCount; ++i)
      center()->SetDockableWindow(static_cast<ConfDockableKind>(i), nullptr);
    for (QPointer<QWidget>& guard : guards_)
      delete guard.data();
  }

  std::unique_ptr<MainframeTestEnv> env_;
  std::vector<std::unique_ptr<TestDockableWindow>> windows_;
  std::vector<QPointer<QWidget>> guards_;
};

// Outside a room (no own record, no start-up options) the bars offer
// what needs neither.
TEST_F(MainframeTest, BarsOutsideARoom) {
  ConfMainframe* primary = MakeFrame(0);
  ASSERT_NE(primary, nullptr);
  ASSERT_NE(primary->title_bar(), nullptr);
  ASSERT_NE(primary->tool_bar(), nullptr);
  ASSERT_NE(primary->control_bar(), nullptr);
  // The widget tree: title bar above the page stack, the tool bar first
  // and the control bar last in the main widget.
  auto* central = static_cast<QVBoxLayout*>(primary->centralWidget()->layout());
  EXPECT_EQ(central->itemAt(0)->widget(), primary->title_bar());
  auto* main_layout =
      static_cast<QVBoxLayout*>(primary->main_widget()->layout());
  EXPECT_EQ(main_layout->indexOf(primary->tool_bar()), 0);
  EXPECT_EQ(main_layout->indexOf(primary->workspace()), 1);
  EXPECT_EQ(main_layout->indexOf(primary->control_bar()), 2);
  // No start-up options: no video-panel fold, no views, no screen share or
  // record button; fold and layout signals leave the bar as it is.
  QButtonGroup* tools = primary->tool_bar()->button_group();
  // The button is looked up twice, by its id in the group and by object name in the widget tree,
  // so a button that was created but not registered in the group would be noticed too.
  EXPECT_EQ(tools->button(ConfMainframeToolBar::kLeftPanel), nullptr);
  EXPECT_EQ(primary->tool_bar()->findChild<QWidget*>("left_panel_button"),
            nullptr);
  // These two signals normally update buttons that do not exist here. The calls show that the
  // bar's handlers cope with a null button; a handler that used the button unchecked would crash
  // at this point.
  cc()->FoldLeftPanel(0, true);
  cc()->ChangeLayout(0, static_cast<PvConferenceLayout>(16));
  // The control bar keeps two button groups, and a button could sit in either one, so an id counts
  // as absent when both groups return null for it.
  for (int id : {6, 7, 8, 9, 10, 11}) {
    EXPECT_EQ(primary->control_bar()->action_buttons()->button(id), nullptr)
        << id;
    EXPECT_EQ(primary->control_bar()->module_buttons()->button(id), nullptr)
        << id;
  }
  for (int id : {0, 1, 2, 3, 4, 5, 12})
    EXPECT_NE(primary->control_bar()->action_buttons()->button(id), nullptr);
  // Without an own record the buttons keep their first look.
  EXPECT_TRUE(primary->control_bar()->action_buttons()->button(1)->isEnabled());
  EXPECT_TRUE(
      primary->control_bar()->action_buttons()->button(12)->text().isEmpty());
  // The main menu shows only what needs no own record.
  ConfMainMenu menu(primary->control_bar());
  std::vector<int> codes;
  // Separators are skipped because an action without data converts to 0, which would put a code
  // into the list that no menu entry has.
  for (QAction* action : menu.actions()) {
    if (!action->isSeparator())
      codes.push_back(action->data().toInt());
  }
  EXPECT_EQ(codes, (std::vector<int>{ConfMainMenu::kMoreFunction,
                                     ConfMainMenu::kSystemSetting,
                                     ConfMainMenu::kExitConference}));
  // "System setting" opens the modal dialog on its general page, over the
  // frame when the frame shows.
  QAction* system_setting = menu.FindAction(ConfMainMenu::kSystemSetting);
  EXPECT_TRUE(system_setting->isEnabled());
  InstallSettingDialogMaker();
  // The test goes on right after trigger() and finds the dialog open, so the menu has to open it
  // without a nested event loop. With exec() this call would not return until somebody closed the
  // dialog.
  system_setting->trigger();
  InstallSettingDialogMaker(false);
  ConfSettingDialog* dialog = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* shown = qobject_cast<ConfSettingDialog*>(widget);
        shown && shown->isVisible()) {
      dialog = shown;
    }
  }
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isModal());
  EXPECT_EQ(dialog->parentWidget(),
            primary->isHidden() ? nullptr : static_cast<QWidget*>(primary));
  auto* stack = dialog->findChild<QStackedLayout*>("stackedLayout");
  ASSERT_NE(stack, nullptr);
  EXPECT_EQ(stack->currentWidget(),
            dialog->GetPage(ConfSettingDialog::kGeneral));
  // Closing posts the deletion instead of doing it at once. The guard becomes null when the
  // deferred-delete event is delivered, which the next call forces because no event loop runs
  // here.
  QPointer<ConfSettingDialog> closing(dialog);
  dialog->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(closing.isNull());
  // A secondary frame: a tool bar only, hidden by its maker.
  ConfMainframe* second =
      static_cast<ConfMainframe*>(cc()->CreateScreenFrame(1));
  // This frame comes from the control center and not from MakeFrame(). That path also fills and
  // arranges the frame, which includes hiding its tool bar.
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->title_bar(), nullptr);
  EXPECT_EQ(second->control_bar(), nullptr);
  ASSERT_NE(second->tool_bar(), nullptr);
  EXPECT_TRUE(second->tool_bar()->isHidden());
  EXPECT_EQ(second->tool_bar()->objectName(), "mainframe_tool_bar");
}

// The frame's pending opening of the audio and video test: its one
// single-shot timer of 1000 ms.
QTimer* AVTestTimer(QWidget* frame) {
  // findChildren() searches the whole tree below the frame, so timers of bars and panels turn up
  // as well. Interval, single-shot flag and running state together pick the right one; a timer
  // that has fired or was stopped no longer counts.
  for (QTimer* timer : frame->findChildren<QTimer*>()) {
    if (timer->isSingleShot() && timer->interval() == 1000 &&
        timer->isActive()) {
      return timer;
    }
  }
  return nullptr;
}

// Hidden dialogs are left out, so one that was closed and awaits its deletion does not count as
// shown.
std::vector<ConfAVTestDialog*> ShownTestDialogs() {
  std::vector<ConfAVTestDialog*> dialogs;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* dialog = dynamic_cast<ConfAVTestDialog*>(widget);
        dialog && dialog->isVisible()) {
      dialogs.push_back(dialog);
    }
  }
  return dialogs;
}

// The first entry opens the audio and video test a second later, while
// the settings ask for it; later entries and a refusal open nothing.
TEST_F(MainframeTest, FirstEntryOpensTheAudioAndVideoTest) {
  ConfMainframe* primary = MakeFrame(0);
  ASSERT_NE(primary, nullptr);
  InstallAVTestDialogMaker();
  // The test opens when both inputs are true. Each of the other two rows turns one input off,
  // which shows that neither is enough alone.
  struct Case {
    bool show;
    bool first;
    bool opens;
  } const kCases[] = {
      {true, true, true}, {true, false, false}, {false, true, false}};
  for (const Case& c : kCases) {
    // The setting is written before the signal is emitted because the frame reads it while
    // handling the entry. The timer is looked up right after the emit, so the frame has to react
    // within the call.
    center()->settings()->av_test.show = c.show;
    emit cc()->sig_EnterConference(c.first);
    QTimer* timer = AVTestTimer(primary);
    ASSERT_EQ(timer != nullptr, c.opens) << c.show << c.first;
    if (!timer)
      continue;
    // The timeout signal is private to QTimer, so it is invoked by name, which also saves the
    // second of waiting. Firing it by hand does not stop the timer, yet the next row expects no
    // running one, so the handler has to stop or drop it itself.
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout"));
    std::vector<ConfAVTestDialog*> dialogs = ShownTestDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->mode(), 0);
    EXPECT_TRUE(dialogs[0]->isModal());
    // Each opened dialog is removed here, so the count of exactly one starts from zero in every
    // row.
    delete dialogs[0];
  }
  InstallAVTestDialogMaker(false);
}

// The object names checked here are more than labels: Qt style sheets select widgets by them and
// findChild() looks them up, so a renamed widget can lose its look without any compile error.
TEST_F(MainframeTest, WidgetTreeNamesAndSizes) {
  ConfMainframe* primary = MakeFrame(0);
  ASSERT_NE(primary, nullptr);
  EXPECT_EQ(center()->FindPrimaryMainframe(), primary);
  EXPECT_TRUE(primary->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(primary->testAttribute(Qt::WA_DeleteOnClose));
  EXPECT_EQ(primary->size(), QSize(1216, 714));
  EXPECT_EQ(primary->centralWidget()->objectName(), "centralWidget_frameless");
  EXPECT_EQ(primary->centralWidget()->layout()->contentsMargins(),
            QMargins(1, 1, 1, 1));
  EXPECT_EQ(primary->main_widget()->objectName(), "main_widget");
  // Page 0 holds the conference and page 1 the waiting widget. A new frame has to start on page 0.
  EXPECT_EQ(primary->page_stack()->count(), 2);
  EXPECT_EQ(primary->page_stack()->widget(1)->objectName(), "waiting_widget");
  EXPECT_EQ(primary->page_stack()->currentIndex(), 0);
  ConfMainframeWorkspace* ws = primary->workspace();
  EXPECT_EQ(ws->objectName(), "mainframe_workspace");
  for (WidgetContainer* holder :
       {ws->left_holder(), ws->center_holder(), ws->right_holder()}) {
    EXPECT_EQ(holder->objectName(), "widget_container");
  }
  ASSERT_NE(ws->video_area_widget(), nullptr);
  EXPECT_EQ(ws->video_area_widget()->objectName(), "video_container");
  // The three holders have fixed roles in the primary frame: videos on the left, data modules in
  // the center, the function panel on the right. The layout and folding tests below rely on this
  // placing.
  EXPECT_EQ(ws->left_holder()->widget, ws->video_area_widget());
  EXPECT_EQ(ws->center_holder()->widget, ws->module_panel());
  // The module panel carries no object name, so it has to be reached through the workspace and
  // cannot be found by name or styled with an id selector.
  EXPECT_EQ(ws->module_panel()->objectName(), "");
  EXPECT_EQ(ws->right_holder()->widget, ws->function_panel());
  EXPECT_EQ(ws->function_panel()->objectName(), "function_panel");
  // The first layout of the video area is Standard, sent nowhere.
  TestVideoArea* area = LastVideoArea(0);
  ASSERT_NE(area, nullptr);
  // The area notes the deferral counter at the moment it receives a layout. The 1 shows that the
  // workspace raised the counter around the call, and the 0 read afterwards shows that it was
  // lowered again; a counter left raised would hold back later synchronisation records.
  ASSERT_EQ(area->layouts.size(), 1u);
  EXPECT_EQ(area->layouts[0].code, 1);
  EXPECT_EQ(area->layouts[0].sync_deferral, 1);
  EXPECT_EQ(center()->sync_deferral(), 0);
  ASSERT_NE(primary->frameless_helper(), nullptr);
  EXPECT_EQ(primary->frameless_helper()->TitleHeight(), 35);
  EXPECT_EQ(primary->frameless_helper()->BorderWidth(), 5);
  EXPECT_TRUE(primary->frameless_helper()->WidgetMovable());
  EXPECT_TRUE(primary->frameless_helper()->WidgetResizable());
  EXPECT_FALSE(primary->frameless_helper()->RubberBandOnResize());

  // A frame for another screen keeps the native window border, so it has neither the frameless
  // flag nor a helper for moving and resizing. Its workspace stays empty after this call; it is
  // CreateScreenFrame() that puts a video area into one.
  ConfMainframe* second = MakeFrame(1);
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(second->windowTitle(), "2 screen");
  EXPECT_EQ(second->size(), QSize(1200, 675));
  EXPECT_EQ(second->centralWidget()->objectName(), "centralWidget");
  EXPECT_EQ(second->main_widget()->layout()->contentsMargins(),
            QMargins(0, 1, 0, 0));
  EXPECT_EQ(second->frameless_helper(), nullptr);
  // A frame of another screen starts with an empty workspace.
  EXPECT_EQ(second->workspace()->left_holder()->widget, nullptr);
  EXPECT_EQ(second->workspace()->module_panel(), nullptr);
  EXPECT_EQ(second->workspace()->function_panel(), nullptr);
  EXPECT_EQ(second->video_area(), nullptr);
}

TEST_F(MainframeTest, TheFrameListRefusesDuplicatesAndANinthFrame) {
  ASSERT_NE(MakeFrame(0), nullptr);
  // Index 0 is taken by now, so both ways of making a frame, through the data center and through
  // the control center, have to return null and not the existing frame.
  EXPECT_EQ(MakeFrame(0), nullptr);
  EXPECT_EQ(cc()->CreateScreenFrame(0), nullptr);
  // Indexes 1 to 7 fill the list up to its eight frames, each of which has to be accepted. Index 8
  // would be the ninth, and a negative index is refused as well.
  for (int i = 1; i < 8; ++i)
    ASSERT_NE(MakeFrame(i), nullptr) << i;
  EXPECT_EQ(MakeFrame(8), nullptr);
  EXPECT_EQ(MakeFrame(-1), nullptr);
  EXPECT_EQ(center()->GetMainframeKeys(),
            (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  // Closing a frame takes it off the list; its index may be used again.
  QPointer<QWidget> third = center()->FindMainframe(3)->window();
  // The frame has WA_DeleteOnClose, so close() only schedules its deletion. After the flush the
  // guard is null and index 3 is free again.
  third->close();
  FlushDeferredDeletes();
  EXPECT_TRUE(third.isNull());
  EXPECT_EQ(center()->FindMainframe(3), nullptr);
  EXPECT_NE(MakeFrame(3), nullptr);
  // Only the frames beside the primary one are closed, so key 0 is what remains of the eight.
  center()->CloseSecondaryMainframes();
  FlushDeferredDeletes();
  EXPECT_EQ(center()->GetMainframeKeys(), std::vector<int>{0});
}

TEST_F(MainframeTest, WorkspaceHoldersAndFolding) {
  ConfMainframe* frame = MakeFrame(0);
  frame->show();
  // The holders' rectangles are read after the frame is visible, because Qt's layouts settle the
  // sizes of the children when the window is shown.
  ASSERT_TRUE(PumpUntil([&] { return frame->isVisible(); }));
  ConfMainframeWorkspace* ws = frame->workspace();
  const QRect left = ws->left_holder()->geometry();
  const QRect center_rect = ws->center_holder()->geometry();
  const QRect right = ws->right_holder()->geometry();
  EXPECT_GE(left.width(), 180);
  EXPECT_EQ(right.width(), 280);
  // QRect::right() is the last pixel inside the rectangle, so a neighbour that touches starts at
  // right() + 1 and one with a gap of one pixel at right() + 2. With a left holder ending at 199,
  // the center one starts at 201 and column 200 stays free.
  EXPECT_EQ(center_rect.left(), left.right() + 2) << "1 px apart";
  EXPECT_EQ(right.left(), center_rect.right() + 2) << "1 px apart";
  EXPECT_EQ(right.right(), ws->width() - 1);

  // The rows build on each other, each starting from the state the row before left. The rows for
  // another frame ask for the opposite of the current state, so a frame that listened to a foreign
  // index would visibly change.
  struct Case {
    const char* name;
    bool left;  // which side is folded
    int frame_index;
    bool fold;
    bool left_hidden, right_hidden;
  } const kCases[] = {
      {"fold left", true, 0, true, true, false},
      {"again", true, 0, true, true, false},
      {"other frame", true, 1, false, true, false},
      {"unfold left", true, 0, false, false, false},
      {"fold right", false, 0, true, false, true},
      {"other frame", false, 3, false, false, true},
      {"unfold right", false, 0, false, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.left)
      cc()->FoldLeftPanel(c.frame_index, c.fold);
    else
      cc()->FoldRightPanel(c.frame_index, c.fold);
    // isHidden() tells whether the holder itself was hidden. The fold flag of the frame and the
    // hidden state of its holder have to agree after each row.
    EXPECT_EQ(ws->left_holder()->isHidden(), c.left_hidden);
    EXPECT_EQ(ws->right_holder()->isHidden(), c.right_hidden);
    EXPECT_EQ(frame->left_panel_folded(), c.left_hidden);
    EXPECT_EQ(frame->right_panel_folded(), c.right_hidden);
  }
}

// Besides the current layout, the tables remember for each frame the last module layout and the
// last video layout. These decide what the frame returns to later, so a change of one kind must
// leave the memory of the other kind alone.
TEST_F(MainframeTest, LayoutChangesMoveTheVideoAreaAndKeepTheTables) {
  ConfMainframe* frame = MakeFrame(0);
  ConfMainframeWorkspace* ws = frame->workspace();
  QWidget* area = ws->video_area_widget();
  ConfFunctionPanel* panel = ws->function_panel();
  // This is a reference to the data center's own tables, so each read below sees the state after
  // the latest change.
  ConfScreenTables& tables = center()->screen_tables();
  // With a data module offered the two module layouts stand as asked.
  Offer(ConfDockableKind::kWhiteboard);
  QSignalSpy transfers(cc(), &ConfControlCenter::sig_TransferVideoContainer);
  struct Case {
    int32_t layout;
    // Layouts 1 and 2 are the module layouts and update |module|; the other codes here update
    // |video|. Layout 2 in the second row therefore keeps video 6 from the first, and layout 2 in
    // the fifth keeps 13 from the fourth, while layout 16 at the end keeps module 2.
    int32_t main, module, video;
    bool in_panel;  // the video area sits in the function panel
    bool left_visible, center_visible;
    bool flag;  // the free layout's flag
  } const kCases[] = {
      {6, 6, 1, 6, false, true, false, false},
      {2, 2, 2, 6, true, false, true, false},
      {1, 1, 1, 6, false, true, true, false},
      {13, 13, 1, 13, false, true, false, true},
      {2, 2, 2, 13, true, false, true, false},
      {16, 16, 2, 16, false, true, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.layout);
    cc()->ChangeLayout(0, static_cast<PvConferenceLayout>(c.layout));
    EXPECT_EQ(tables.GetFrameMainLayout(0), c.main);
    EXPECT_EQ(tables.GetFrameModuleLayout(0), c.module);
    EXPECT_EQ(tables.GetFrameVideoLayout(0), c.video);
    // The area has exactly one home at a time. In layout 2 it sits in the function panel's lower
    // holder and the left holder is empty; in the other layouts it is the other way round and the
    // lower part of the panel is hidden.
    EXPECT_EQ(panel->bottom_holder()->widget == area, c.in_panel);
    EXPECT_EQ(ws->left_holder()->widget == area, !c.in_panel);
    EXPECT_EQ(panel->bottom_area()->isHidden(), !c.in_panel);
    EXPECT_EQ(!ws->left_holder()->isHidden(), c.left_visible);
    EXPECT_EQ(!ws->center_holder()->isHidden(), c.center_visible);
    // Even a layout that moves the area into the panel has to reach the area as its last layout.
    // The recorded deferral of 1 and the 0 afterwards show that the whole step ran with
    // synchronisation held back and then let it go.
    const TestVideoArea::Layout last = LastVideoArea(0)->layouts.back();
    EXPECT_EQ(last.code, c.layout);
    EXPECT_EQ(last.flag, c.flag);
    EXPECT_EQ(last.sync_deferral, 1);
    EXPECT_EQ(center()->sync_deferral(), 0);
  }
  EXPECT_GT(transfers.count(), 0);
  EXPECT_EQ(panel->bottom_holder()->height(), 220);
  // Closing the frame in the Training layout deletes the video area too.
  cc()->ChangeLayout(0, static_cast<PvConferenceLayout>(2));
  ASSERT_EQ(panel->bottom_holder()->widget, area);
  QPointer<QWidget> area_guard = area;
  frame->close();
  FlushDeferredDeletes();
  EXPECT_TRUE(area_guard.isNull());
  // A layout of 0 is no request at all.
  LayoutRecorder layouts(cc());
  // The recorder listens to the control center itself, so this check needs no frame: a request
  // with 0 must not even be announced.
  cc()->ChangeLayout(0, static_cast<PvConferenceLayout>(0));
  EXPECT_TRUE(layouts.seen.empty());
  TearDownWindows();
}

// No dockable window is offered here, so a request for module layout 1 or 2 has nothing to show
// and is replaced by the frame's remembered video layout.
TEST_F(MainframeTest, WithoutDataModulesTheModuleLayoutsShowVideos) {
  ConfMainframe* frame = MakeFrame(0);
  ConfScreenTables& tables = center()->screen_tables();
  ConfSettingData* settings = center()->settings();
  settings->general.frame_layout.use_last = true;
  settings->general.video_layout.use_last = true;
  LayoutRecorder layouts(cc());
  // The frame's video layout as the settings left it.
  const int32_t stored = tables.GetFrameVideoLayout(0);
  // The table needs a stored layout that differs from 1, 2 and 9. Otherwise a replaced request
  // could not be told from one taken as asked, nor the rows before layout 9 from those after it.
  ASSERT_FALSE(stored == 1 || stored == 2 || stored == 9);
  struct Case {
    // Traced: 1 and 2 show the stored layout. 9 is shown as asked and becomes the new remembered
    // video layout, so the next requests for 1 and 2 show 9 and no longer the first value. 20 is
    // taken as asked again.
    int32_t asked, shown;
  } const kCases[] = {{1, stored}, {2, stored}, {9, 9},
                      {1, 9},      {2, 9},      {20, 20}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.asked);
    cc()->ChangeLayout(0, static_cast<PvConferenceLayout>(c.asked));
    ASSERT_FALSE(layouts.seen.empty());
    // The signal carries the layout that was put in place of the asked one. The tables and the
    // remembered setting have to hold that same value, so a restart does not bring back a layout
    // that could not be shown.
    EXPECT_EQ(layouts.seen.back().second, c.shown);
    EXPECT_EQ(tables.GetFrameMainLayout(0), c.shown);
    EXPECT_EQ(settings->general.frame_layout.value[0], c.shown);
    EXPECT_EQ(frame->workspace()->left_holder()->widget,
              frame->workspace()->video_area_widget());
  }
}

TEST_F(MainframeTest, RememberedLayoutChoices) {
  MakeFrame(0);
  Offer(ConfDockableKind::kWhiteboard);
  ConfSettingData::General& general = center()->settings()->general;
  general.frame_layout.use_last = true;
  general.video_layout.use_last = true;
  // All entries start at 0, which is not a layout, so an entry still at 0 after a change proves
  // that it was not written.
  general.frame_layout.value.fill(0);
  general.video_layout.value.fill(0);
  struct Case {
    // Module layouts 1 and 2 are written to the frame's entry alone, while 7 and 16 are written to
    // both lists. Frame 3 was not created in this test; its entries are kept all the same.
    int frame_index;
    int32_t layout;
    int32_t frame_value, video_value;  // entries of that frame afterwards
  } const kCases[] = {
      {0, 2, 2, 0}, {0, 16, 16, 16}, {3, 1, 1, 0}, {3, 7, 7, 7}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.layout);
    cc()->ChangeLayout(c.frame_index,
                       static_cast<PvConferenceLayout>(c.layout));
    EXPECT_EQ(general.frame_layout.value[c.frame_index], c.frame_value);
    EXPECT_EQ(general.video_layout.value[c.frame_index], c.video_value);
  }
  // Without use_last nothing is written.
  general.frame_layout.use_last = false;
  // Layout 9 is requested while use_last is off, so the entry keeps the 16 from the second row.
  cc()->ChangeLayout(0, static_cast<PvConferenceLayout>(9));
  EXPECT_EQ(general.frame_layout.value[0], 16);
  // The stored video layout of frame 0 comes back translated.
  center()->screen_tables().SetFrameVideoLayout(0, 8);
  // The stored code is not used as it stands: 8 in the video table ends up as main layout 3.
  cc()->ApplyStoredVideoLayout();
  EXPECT_EQ(center()->screen_tables().GetFrameMainLayout(0), 3);
  // Module, tab and folds are remembered the same way.
  general.data_module.use_last = true;
  general.function_panel_module.use_last = true;
  general.fold_video_container.use_last = true;
  general.fold_right_panel.use_last = true;
  // The data module is remembered per frame, here in the entry of frame 2, whereas the function
  // panel's tab and the two folds are single values for the whole program.
  cc()->SetCurrentModule(2, PV_DATA_MODULE_FILE_SHARE);
  cc()->SwitchFunctionPanelModule(0, FUNCTION_PANEL_TEXT_MESSAGE);
  cc()->FoldLeftPanel(0, true);
  cc()->FoldRightPanel(0, true);
  EXPECT_EQ(general.data_module.value[2], 3);
  EXPECT_EQ(general.function_panel_module.value, 1);
  EXPECT_TRUE(general.fold_video_container.value);
  EXPECT_TRUE(general.fold_right_panel.value);
  TearDownWindows();
}

TEST_F(MainframeTest, ModuleChoiceBeforeAndAfterEntry) {
  MakeFrame(0);
  ConfScreenTables& tables = center()->screen_tables();
  Offer(ConfDockableKind::kFileShare);
  // Layout 2 is chosen first so that it is remembered as the module layout, then 7 takes its place
  // on the frame. The module choice after entry has to find its way back from 7 to 2.
  cc()->ChangeLayout(0, static_cast<PvConferenceLayout>(2));
  cc()->ChangeLayout(0, static_cast<PvConferenceLayout>(7));
  LayoutRecorder layouts(cc());
  // Before the conference is entered, choosing a module just stores it, here as 3. The layout
  // stays at 7 and no change is announced.
  cc()->SetCurrentModule(0, PV_DATA_MODULE_FILE_SHARE);
  EXPECT_EQ(tables.GetFrameDataModule(0), 3);
  EXPECT_TRUE(layouts.seen.empty()) << "not entered: only the module is kept";
  EXPECT_EQ(tables.GetFrameMainLayout(0), 7);
  center()->SetConferenceEntered(true);
  // After entry the same kind of call also brings the module into view. It changes from video
  // layout 7 to the remembered module layout 2, with exactly one layout signal.
  cc()->SetCurrentModule(0, PV_DATA_MODULE_MEDIA_PLAY);
  EXPECT_EQ(tables.GetFrameDataModule(0), 2);
  ASSERT_EQ(layouts.seen.size(), 1u);
  EXPECT_EQ(tables.GetFrameMainLayout(0), 2) << "back to the module layout";
  // Another frame's module leaves frame 0 alone.
  cc()->SetCurrentModule(4, PV_DATA_MODULE_WHITEBOARD);
  EXPECT_EQ(tables.GetFrameDataModule(0), 2);
  center()->SetConferenceEntered(false);
  TearDownWindows();
}

// Index 5 belongs to no frame here. The state of frame 0 is noted first, then each kind of request
// is sent to index 5, and at the end nothing of frame 0 may have moved.
TEST_F(MainframeTest, SignalsForAnotherFrameAreIgnored) {
  ConfMainframe* frame = MakeFrame(0);
  frame->show();
  ASSERT_TRUE(PumpUntil([&] { return frame->isVisible(); }));
  const QRect geometry = frame->geometry();
  ConfScreenTables& tables = center()->screen_tables();
  const size_t layouts = LastVideoArea(0)->layouts.size();
  cc()->Minimization(5);
  cc()->Maximization(5);
  cc()->Restore(5);
  cc()->FullScreen(5, true);
  cc()->VisibleFrame(5, false);
  cc()->ChangeLayout(5, static_cast<PvConferenceLayout>(16));
  cc()->SetCurrentModule(5, PV_DATA_MODULE_FILE_SHARE);
  cc()->SwitchFunctionPanelModule(5, FUNCTION_PANEL_MY_DEVICE);
  cc()->FoldLeftPanel(5, true);
  cc()->FoldRightPanel(5, true);
  cc()->TransferVideoContainer(5, nullptr, true);
  // Queued reactions get a chance to run before the checks, so a late change of frame 0 would
  // still be caught.
  QCoreApplication::processEvents();
  EXPECT_TRUE(frame->isVisible());
  EXPECT_FALSE(frame->isMinimized());
  EXPECT_FALSE(frame->isMaximized());
  EXPECT_FALSE(frame->IsFullScreen());
  EXPECT_EQ(frame->geometry(), geometry);
  // Layout 1 and module 1 are the values a new frame starts with; the requests above asked for
  // other ones on index 5.
  EXPECT_EQ(tables.GetFrameMainLayout(0), 1);
  EXPECT_EQ(tables.GetFrameDataModule(0), 1);
  EXPECT_EQ(LastVideoArea(0)->layouts.size(), layouts);
  EXPECT_FALSE(frame->left_panel_folded());
  EXPECT_FALSE(frame->right_panel_folded());
  EXPECT_EQ(frame->function_panel_module(), FUNCTION_PANEL_PARTICIPANTS);
  EXPECT_TRUE(frame->workspace()->function_panel()->bottom_area()->isHidden());
}

TEST_F(MainframeTest, FullScreenStateFoldsTheRightPanelAndRestoresIt) {
  ConfMainframe* frame = MakeFrame(0);
  center()->settings()->general.pinning_bar_when_fullscreen = false;
  QSignalSpy pinning(cc(), &ConfControlCenter::sig_PinningBar);
  struct Case {
    const char* name;
    bool folded_before;
    // The last entry of each list is the report of leaving full screen; the ones before it report
    // entering it.
    std::vector<bool> states;  // reported full-screen states in order
    bool folded_after;
  } const kCases[] = {
      {"open panel", false, {true, false}, false},
      {"folded panel", true, {true, false}, true},
      // Minimising a full-screen frame reports full screen again; the
      // saved fold is not overwritten.
      {"reported twice", false, {true, true, false}, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    cc()->FoldRightPanel(0, c.folded_before);
    // The loop stops before the last state. After each report of full screen the right panel has
    // to be folded, whatever it was before; the last report then restores the saved fold. For
    // true, true, false with an open panel, the second true finds the panel folded already and
    // must not save that as the user's choice.
    for (size_t i = 0; i + 1 < c.states.size(); ++i) {
      cc()->FullScreenState(0, c.states[i]);
      EXPECT_TRUE(frame->right_panel_folded());
    }
    cc()->FullScreenState(0, c.states.back());
    EXPECT_EQ(frame->right_panel_folded(), c.folded_after);
    EXPECT_EQ(frame->workspace()->right_holder()->isHidden(), c.folded_after);
  }
  // The bars hide on entering (pinning off) and come back on leaving.
  ASSERT_GE(pinning.count(), 2);
  // Argument 1 of the signal is the pin flag. The first two signals come from the first row: false
  // on entering, so that the bars hide, and true on leaving.
  EXPECT_FALSE(pinning.at(0).at(1).toBool());
  EXPECT_TRUE(pinning.at(1).at(1).toBool());
  // With the bars pinned in full screen they are not told to hide.
  center()->settings()->general.pinning_bar_when_fullscreen = true;
  pinning.clear();
  cc()->FullScreenState(0, true);
  cc()->FullScreenState(0, false);
  // With pinning kept in full screen, entering sends no signal at all, so the only one recorded
  // comes from leaving.
  ASSERT_EQ(pinning.count(), 1);
  EXPECT_TRUE(pinning.at(0).at(1).toBool());
  // Only the primary frame follows the state.
  ConfMainframe* second = MakeFrame(1);
  (void)second;
  // The panel of frame 0 is opened first, so a reaction to frame 1's full-screen report would show
  // as a fold. Frame 1 exists by now, so the report does concern a real frame.
  cc()->FoldRightPanel(0, false);
  cc()->FullScreenState(1, true);
  EXPECT_FALSE(frame->right_panel_folded());
}

TEST_F(MainframeTest, FunctionPanelTabsWithoutSideWindowsAreDisabled) {
  ConfMainframe* frame = MakeFrame(0);
  ConfFunctionPanel* panel = frame->workspace()->function_panel();
  // Outside a room there are no start-up options: no text tab.
  EXPECT_EQ(panel->button(ConfFunctionPanel::kTextMessageButton), nullptr);
  // A tab without its window stays in place, disabled and with a tool tip, so the user sees that
  // the function exists. It stays checkable, so it needs no further setup once its window is
  // docked.
  for (int id : {ConfFunctionPanel::kParticipantsButton,
                 ConfFunctionPanel::kMyDeviceButton}) {
    QAbstractButton* tab = panel->button(id);
    ASSERT_NE(tab, nullptr) << id;
    EXPECT_FALSE(tab->isEnabled()) << id;
    EXPECT_EQ(tab->toolTip(), "Not available in this version") << id;
    EXPECT_TRUE(tab->isCheckable()) << id;
  }
  EXPECT_EQ(panel->button(ConfFunctionPanel::kParticipantsButton)->objectName(),
            "participants_button");
  EXPECT_EQ(panel->button(ConfFunctionPanel::kParticipantsButton)->text(),
            "Participants(0)");
  EXPECT_EQ(panel->button(ConfFunctionPanel::kMyDeviceButton)->objectName(),
            "my_device_button");
  EXPECT_EQ(panel->button(ConfFunctionPanel::kPopupButton)->objectName(),
            "popup_button");
  EXPECT_EQ(panel->stack()->count(), 0);
  // There is one split bar between the two tabs present here. In a room the text tab adds a second
  // one, which the room test below checks.
  EXPECT_EQ(panel->findChildren<QWidget*>("v_split_bar").size(), 1);
  // Run-state changes set the participants count.
  ConfRunState five, six;
  five.set_attendee_count(5);
  six.set_attendee_count(6);
  // The handler is called directly with the old and the new state, so the test needs no server. A
  // count that did not change, as in the second call, must leave the label as it is.
  panel->OnRunStateChanged(QConfRunState(five), QConfRunState(six));
  EXPECT_EQ(panel->button(ConfFunctionPanel::kParticipantsButton)->text(),
            "Participants(6)");
  panel->OnRunStateChanged(QConfRunState(six), QConfRunState(six));
  EXPECT_EQ(panel->button(ConfFunctionPanel::kParticipantsButton)->text(),
            "Participants(6)");
}

TEST_F(MainframeTest, FunctionPanelDocksSwitchesAndPopsOutItsWindows) {
  // Both windows are offered before the frame is made, because the panel docks what the data
  // center holds while it is being built.
  TestDockableWindow* participants = Offer(ConfDockableKind::kParticipants);
  TestDockableWindow* device = Offer(ConfDockableKind::kDevice);
  ConfMainframe* frame = MakeFrame(0);
  ConfFunctionPanel* panel = frame->workspace()->function_panel();
  QAbstractButton* popup = panel->button(ConfFunctionPanel::kPopupButton);
  QAbstractButton* people =
      panel->button(ConfFunctionPanel::kParticipantsButton);
  QAbstractButton* mine = panel->button(ConfFunctionPanel::kMyDeviceButton);
  EXPECT_TRUE(people->isEnabled());
  EXPECT_TRUE(mine->isEnabled());
  EXPECT_EQ(participants->frame_index(), 0);
  EXPECT_EQ(device->frame_index(), 0);
  EXPECT_EQ(panel->stack()->currentWidget(), participants);

  // The spy starts after the frame is built, so a switch made during construction does not enter
  // the counts below.
  QSignalSpy switches(cc(), &ConfControlCenter::sig_SwitchFunctionPanelModule);
  mine->click();
  EXPECT_EQ(panel->stack()->currentWidget(), device);
  EXPECT_TRUE(mine->isChecked());
  // The pop-out button belongs to the current tab: hidden while the device window is shown, back
  // again as soon as the participants are.
  EXPECT_TRUE(popup->isHidden()) << "the device window does not pop out";
  EXPECT_EQ(frame->function_panel_module(), FUNCTION_PANEL_MY_DEVICE);
  people->click();
  EXPECT_EQ(panel->stack()->currentWidget(), participants);
  EXPECT_FALSE(popup->isHidden());
  EXPECT_EQ(switches.count(), 2);

  // Popping out: without a text tab the next tab is "My device".
  popup->click();
  EXPECT_EQ(participants->parentWidget(), nullptr);
  EXPECT_EQ(panel->stack()->indexOf(participants), -1);
  EXPECT_FALSE(people->isEnabled());
  EXPECT_EQ(panel->stack()->currentWidget(), device);
  EXPECT_EQ(participants->frame_index(), 0) << "still this frame's";
  // Popping out switched tabs itself, so the count is taken again here. Asking for the state that
  // already holds must not add a signal, in either direction.
  const int after_popout = switches.count();
  cc()->PopupParticipants(0, true);
  EXPECT_EQ(switches.count(), after_popout) << "already out";
  cc()->PopupParticipants(0, false);
  EXPECT_NE(participants->parentWidget(), nullptr);
  EXPECT_TRUE(people->isEnabled());
  EXPECT_EQ(panel->stack()->currentWidget(), participants);
  cc()->PopupParticipants(0, false);
  // Two requests to return were made, but only the first did anything: it docked the window and
  // switched back to its tab, which gives one more signal.
  EXPECT_EQ(switches.count(), after_popout + 1) << "already in";

  // The remembered tab follows the shown window only with use_last.
  ConfSettingData* settings = center()->settings();
  settings->general.function_panel_module.use_last = false;
  settings->general.function_panel_module.value = 1;
  // The device tab is now the current one. The save keeps the old value 1 while use_last is off
  // and writes 2, the device tab, once it is on.
  mine->click();
  emit cc()->sig_SaveConfig();
  EXPECT_EQ(settings->general.function_panel_module.value, 1);
  settings->general.function_panel_module.use_last = true;
  emit cc()->sig_SaveConfig();
  EXPECT_EQ(settings->general.function_panel_module.value, 2);

  // Undocking is more than popping out: the window loses its parent and also its frame index,
  // which goes to -1. A second call finds nothing docked and changes nothing.
  panel->UndockWindow(ConfDockableKind::kDevice);
  EXPECT_EQ(device->frame_index(), -1);
  EXPECT_EQ(device->parentWidget(), nullptr);
  panel->UndockWindow(ConfDockableKind::kDevice);
  EXPECT_EQ(device->frame_index(), -1);
  TearDownWindows();
}

TEST_F(MainframeTest, ModulePanelAddsTakesAndShowsPages) {
  ConfMainframe* frame = MakeFrame(0);
  ConfModulePanel* modules = frame->workspace()->module_panel();
  // Outside a room there are no start-up options: no page.
  EXPECT_EQ(modules->count(), 0);
  auto* media = new QWidget;
  auto* files = new QWidget;
  modules->AddModule(PV_DATA_MODULE_MEDIA_PLAY, media);
  modules->AddModule(PV_DATA_MODULE_FILE_SHARE, files);
  // The module already has a page, so this call is refused: the count stays at two, |media|
  // remains the page of its module and |files| is not moved.
  modules->AddModule(PV_DATA_MODULE_MEDIA_PLAY, files);
  EXPECT_EQ(modules->count(), 2);
  // Adding a further page does not switch to it; the first one added stays current until a module
  // is chosen.
  EXPECT_EQ(modules->currentWidget(), media);
  cc()->SetCurrentModule(0, PV_DATA_MODULE_FILE_SHARE);
  EXPECT_EQ(modules->currentWidget(), files);
  cc()->SetCurrentModule(1, PV_DATA_MODULE_MEDIA_PLAY);
  EXPECT_EQ(modules->currentWidget(), files) << "another frame";
  cc()->SetCurrentModule(0, PV_DATA_MODULE_WHITEBOARD);
  EXPECT_EQ(modules->currentWidget(), files) << "a module without a page";
  // Taking a page hands it to the caller without a parent. The second call for the same module
  // returns null because the page is gone from the panel.
  EXPECT_EQ(modules->TakeModule(PV_DATA_MODULE_MEDIA_PLAY), media);
  EXPECT_EQ(media->parentWidget(), nullptr);
  EXPECT_EQ(modules->TakeModule(PV_DATA_MODULE_MEDIA_PLAY), nullptr);
  // The page is put back so that both widgets are children of the panel when the frame closes.
  // That is the state in which they could be deleted along with it.
  modules->AddModule(PV_DATA_MODULE_MEDIA_PLAY, media);
  EXPECT_EQ(media->parentWidget(), modules);
  // The data-module pages outlive the primary frame.
  QPointer<QWidget> media_guard = media, files_guard = files;
  // Qt deletes the children of a widget together with it, so the panel has to release its pages
  // before it goes. They come out without a parent and the test has to delete them.
  frame->close();
  FlushDeferredDeletes();
  ASSERT_FALSE(media_guard.isNull());
  ASSERT_FALSE(files_guard.isNull());
  EXPECT_EQ(media->parentWidget(), nullptr);
  delete media;
  delete files;
}

// A managed window of the conference, closed and deleted at shut-down.
class ManagedWindow : public QWidget, public WidgetManager {
 public:
  void CloseWidget() override {
    ++*closes;
    close();
  }
  // Points to a counter of the test, because the window is deleted before the count is read. It
  // has to be set before the window can be closed: CloseWidget() uses it without a check.
  int* closes = nullptr;
};

TEST_F(MainframeTest, ClosingThePrimaryFrameOutsideAConference) {
  ConfMainframe* primary = MakeFrame(0);
  ConfMainframe* second = MakeFrame(2);
  ASSERT_NE(primary, nullptr);
  ASSERT_NE(second, nullptr);
  primary->show();
  // This is the condition for the whole test: with a conference instance present, closing the
  // primary frame would also start the teardown of the conference and take the data center with
  // it.
  ASSERT_EQ(FindConferenceInstance(), nullptr);
  int closes = 0;
  QPointer<ManagedWindow> managed = new ManagedWindow;
  managed->closes = &closes;
  managed->show();
  QSignalSpy videos(cc(), &ConfControlCenter::sig_CloseAllFrameVideo);
  QPointer<QWidget> guard = primary;
  // The right panel's fold is written back at the save before leaving.
  ConfSettingData* settings = center()->settings();
  // The setting starts at false while the panel is folded, so the true read after the save can
  // only come from the frame writing back its own state.
  settings->general.fold_right_panel.use_last = true;
  settings->general.fold_right_panel.value = false;
  cc()->FoldRightPanel(0, true);
  emit cc()->sig_SaveConfig();
  EXPECT_TRUE(settings->general.fold_right_panel.value);

  // close() returning true means that the frame accepted the close event, so no question held it
  // back.
  EXPECT_TRUE(primary->close());
  FlushDeferredDeletes();
  EXPECT_TRUE(guard.isNull());
  EXPECT_EQ(center()->FindMainframe(0), nullptr);
  EXPECT_EQ(center()->FindMainframe(2), second) << "not the primary's";
  ASSERT_EQ(videos.count(), 1);
  // The closing is announced once, with index 0, so that just the videos of this frame are closed
  // and not those of frame 2.
  EXPECT_EQ(videos.at(0).at(0).toInt(), 0);
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(managed.isNull()) << "managed windows are deleted";
  // No conference to quit: the data center stays.
  EXPECT_EQ(ConfDataCenter::GetInstance(false), center());
  second->close();
  FlushDeferredDeletes();
  EXPECT_EQ(center()->FindMainframe(2), nullptr);
}

TEST_F(MainframeTest, ClosingThePrimaryFrameEndsTheConference) {
  ConferenceInstance* instance = GetConferenceInstance(nullptr);
  ASSERT_NE(instance, nullptr);
  ConfMainframe* primary = MakeFrame(0);
  ASSERT_NE(primary, nullptr);
  primary->show();
  primary->close();
  // Only deferred deletions are delivered here. The queued teardown of the instance has not run
  // yet, so |instance| can still be asked whether it is quitting.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(instance->IsQuitting());
  // The instance's queued teardown takes the data center down with it.
  EXPECT_TRUE(PumpUntil([] {
    return FindConferenceInstance() == nullptr &&
           ConfDataCenter::GetInstance(false) == nullptr;
  }));
}

TEST_F(MainframeTest, ScreenFramesOnAMissingScreenStayHidden) {
  // The test depends on the offscreen platform offering one screen: index 1 then has no screen to
  // go to, which is what keeps the new frame hidden.
  ASSERT_EQ(QGuiApplication::screens().size(), 1);
  MakeFrame(0);
  ConfMainframeHost* frame = cc()->CreateScreenFrame(1);
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->window()->isHidden());
  // Video only: the video area with the frame's layout.
  auto* mainframe = static_cast<ConfMainframe*>(frame);
  ConfMainframeWorkspace* ws = mainframe->workspace();
  // The frame is hidden but complete: its video area is in place and has received its layout,
  // while the holders for modules and the function panel are hidden.
  EXPECT_EQ(ws->left_holder()->widget, ws->video_area_widget());
  EXPECT_TRUE(ws->center_holder()->isHidden());
  EXPECT_TRUE(ws->right_holder()->isHidden());
  ASSERT_NE(LastVideoArea(1), nullptr);
  EXPECT_EQ(LastVideoArea(1)->layouts.back().code,
            center()->screen_tables().GetFrameMainLayout(1));
  // The same flag was false for the primary frame in all layouts but 13. A frame on another screen
  // gets it set on its first layout.
  EXPECT_TRUE(LastVideoArea(1)->layouts.back().flag);
  EXPECT_EQ(cc()->CreateScreenFrame(1), nullptr);
  QSignalSpy videos(cc(), &ConfControlCenter::sig_CloseAllFrameVideo);
  cc()->CloseAllFrameVideo(1);
  // The frame is off the list as soon as the call returns, before its deferred deletion is carried
  // out.
  EXPECT_EQ(center()->FindMainframe(1), nullptr);
  ASSERT_GE(videos.count(), 1);
  EXPECT_EQ(videos.at(0).at(0).toInt(), 1);
  cc()->CloseAllFrameVideo(1);  // none: nothing
  FlushDeferredDeletes();
}

// The frames' state as a follower ends up with it.
struct FrameDump {
  std::vector<int> keys;
  int32_t layout = 0;
  int32_t module = 0;
  bool left = false, right = false;
  // The comparison covers every field, including the order of the keys, so a frame opened by
  // mistake makes a dump differ even if frame 0 is right.
  bool operator==(const FrameDump&) const = default;
};

TEST_F(MainframeTest, AppliedRecordsDriveTheFrames) {
  ConfMainframe* primary = MakeFrame(0);
  Offer(ConfDockableKind::kWhiteboard);
  // Reads everything anew from the data center and the primary frame on each call, so a row's
  // result is compared as a whole.
  auto dump = [&] {
    FrameDump d;
    d.keys = center()->GetMainframeKeys();
    d.layout = center()->screen_tables().GetFrameMainLayout(0);
    d.module = center()->screen_tables().GetFrameDataModule(0);
    d.left = primary->left_panel_folded();
    d.right = primary->right_panel_folded();
    return d;
  };
  // Returns the added entry so that a row can fill in more, as the one that sets a screen index
  // does.
  auto frame = [](ConfSyncState_Data* data, uint32_t index, uint32_t layout,
                  uint32_t module, bool left, bool right) {
    ConfSyncState_MainframeLayout* f = data->add_frames();
    f->set_frame_index(index);
    f->set_layout(layout);
    f->set_data_module(module);
    f->set_fold_left_panel(left);
    f->set_fold_right_panel(right);
    return f;
  };
  struct Case {
    const char* name;
    // The rows run in order on the same frame, and an unusable value leaves what the previous row
    // set. Layout 99 in the third row therefore keeps layout 2 from the second, while the folds of
    // the same record are still applied.
    std::function<void(ConfSyncState_Data*)> build;
    FrameDump expected;
  } const kCases[] = {
      {"layout, module and folds",
       [&](ConfSyncState_Data* d) { frame(d, 0, 6, 3, true, true); },
       {{0}, 6, 3, true, true}},
      {"training layout",
       [&](ConfSyncState_Data* d) { frame(d, 0, 2, 3, false, true); },
       {{0}, 2, 3, false, true}},
      {"unknown layout code kept",
       [&](ConfSyncState_Data* d) { frame(d, 0, 99, 3, false, false); },
       {{0}, 2, 3, false, false}},
      {"a frame for a missing screen index",
       [&](ConfSyncState_Data* d) {
         frame(d, 0, 16, 1, false, false);
         frame(d, 3, 9, 1, false, false)
             ->mutable_position()
             ->set_screen_index(4);
       },
       {{0}, 16, 1, false, false}},
      {"frame indexes beyond eight frames are ignored",
       [&](ConfSyncState_Data* d) {
         frame(d, 0, 11, 1, false, false);
         frame(d, 9, 5, 1, false, false);
         // The index arrives as an unsigned 32-bit number but frames are numbered with int.
         // 4000000000 turns into -294967296 in a 32-bit int, so the range has to be checked on
         // both sides for this entry to be ignored.
         frame(d, 4000000000u, 5, 1, false, false);
       },
       {{0}, 11, 1, false, false}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ConfSyncState_Data data;
    c.build(&data);
    cc()->ApplySyncState(data);
    FlushDeferredDeletes();
    EXPECT_TRUE(dump() == c.expected);
  }
  // A record equal to the local state asks for nothing.
  ConfSyncState_Data same;
  // These are the values the last row left behind. Applying them again must not announce anything,
  // or a follower would answer each record with needless changes.
  frame(&same, 0, 11, 1, false, false);
  LayoutRecorder layouts(cc());
  int modules = 0;
  QObject::connect(cc(), &ConfControlCenter::sig_CurrentModule,
                   [&modules] { ++modules; });
  QSignalSpy folds(cc(), &ConfControlCenter::sig_FoldLeftPanel);
  // The signal is overloaded, so the version with a frame index and a flag has to be picked by its
  // argument types.
  QSignalSpy fulls(
      cc(), QOverload<int, bool>::of(&ConfControlCenter::sig_FullScreen));
  cc()->ApplySyncState(same);
  EXPECT_TRUE(layouts.seen.empty());
  EXPECT_EQ(modules + folds.count() + fulls.count(), 0);
  TearDownWindows();
}

TEST_F(MainframeTest, AFrameTheSyncerDoesNotListCloses) {
  MakeFrame(0);
  ASSERT_NE(MakeFrame(1), nullptr);
  struct Case {
    const char* name;
    // A frame left out of the record closes only when the syncer has a screen for it. With one
    // screen the syncer cannot show frame 1 at all, so its absence says nothing and the follower
    // keeps its own.
    int syncer_screens;
    bool listed;
    bool stays;
  } const kCases[] = {
      {"syncer lists it", 2, true, true},
      {"syncer has only one screen", 1, false, true},
      {"syncer has two screens, no frame", 2, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ConfSyncState_Data data;
    for (int i = 0; i < c.syncer_screens; ++i) {
      ConfSyncState_ScreenSize* size = data.add_screens();
      size->set_index(static_cast<uint32_t>(i));
      size->set_width(1920);
      size->set_height(1080);
    }
    data.add_frames()->set_frame_index(0);
    if (c.listed)
      data.add_frames()->set_frame_index(1);
    cc()->ApplySyncState(data);
    FlushDeferredDeletes();
    EXPECT_EQ(center()->FindMainframe(1) != nullptr, c.stays);
  }
}

TEST_F(MainframeTest, TheSyncRecordOfAFrame) {
  ConfMainframe* frame = MakeFrame(0);
  Offer(ConfDockableKind::kWhiteboard);
  cc()->ChangeLayout(0, static_cast<PvConferenceLayout>(2));
  cc()->SetCurrentModule(0, PV_DATA_MODULE_MEDIA_PLAY);
  cc()->FoldLeftPanel(0, true);
  cc()->SwitchFunctionPanelModule(0, FUNCTION_PANEL_MY_DEVICE);
  center()->settings()->video.fill_mode = 2;
  center()->settings()->general.pinning_bar_when_fullscreen = true;
  TestVideoArea* area = LastVideoArea(0);
  // Four cells exist and two are filled, at 1 and 3. The record therefore gives a count of 4 but
  // two entries, each with its own cell index, so a follower can put the videos back into the same
  // places.
  area->cells.resize(4);
  area->cells[1] = {false, "peer", 0x20001, 0, -1};
  area->cells[3] = {false, "me", 0x10001, 1, 5};
  ConfSyncState_MainframeLayout record;
  frame->FillSyncState(&record);
  EXPECT_EQ(record.frame_index(), 0u);
  EXPECT_EQ(record.position().screen_index(), 0u);
  EXPECT_FALSE(record.position().full_screen());
  EXPECT_EQ(record.layout(), 2u);
  EXPECT_EQ(record.data_module(), 2u);
  EXPECT_EQ(record.function_panel_module(), 2u);
  EXPECT_TRUE(record.fold_left_panel());
  EXPECT_FALSE(record.fold_right_panel());
  EXPECT_EQ(record.video_fill_mode(), 2u);
  EXPECT_TRUE(record.pinning_bar_when_fullscreen());
  EXPECT_EQ(record.cell_count(), 4u) << "free cells are counted";
  ASSERT_EQ(record.open_videos_size(), 2) << "but not listed";
  EXPECT_EQ(record.open_videos(0).cell_index(), 1u);
  EXPECT_EQ(record.open_videos(0).account(), "peer");
  EXPECT_EQ(record.open_videos(0).device_id(), 0x20001u);
  EXPECT_EQ(record.open_videos(0).tour_index(), -1);
  EXPECT_EQ(record.open_videos(1).cell_index(), 3u);
  EXPECT_EQ(record.open_videos(1).cell_kind(), 1u);
  EXPECT_EQ(record.open_videos(1).tour_index(), 5);
  // Without start-up options the positions of a received record are not
  // applied; the rest is.
  ConfSyncState_MainframeLayout other = record;
  // Only the left fold differs from the local state, so an open left panel afterwards shows that
  // the record was applied, while the counter of applied positions shows which part was left out.
  other.set_fold_left_panel(false);
  EXPECT_TRUE(frame->ApplySyncState(other, {}));
  EXPECT_EQ(area->applied_positions, 0);
  EXPECT_FALSE(frame->left_panel_folded());
  TearDownWindows();
}

// The syncer's side in a room of the loopback servers: the layout records
// the control center sends while the own account holds the sync right.
// The video area moves into the popped-out video window and back: from the
// left holder in a screen layout, from the function panel in the Training
// layout, each announced; a request for another frame, or a return when no
// window holds the area, changes nothing.
TEST_F(MainframeTest, TheVideoAreaPopsOutAndBack) {
  ConfMainframe* frame = MakeFrame(0);
  ConfMainframeWorkspace* ws = frame->workspace();
  QWidget* area = ws->video_area_widget();
  ConfFunctionPanel* panel = ws->function_panel();
  Offer(ConfDockableKind::kWhiteboard);
  QSignalSpy transfers(cc(), &ConfControlCenter::sig_TransferVideoContainer);
  struct Case {
    int32_t layout;
    bool in_panel;  // where the layout keeps the area
  } const kCases[] = {{16, false}, {2, true}, {1, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.layout);
    cc()->ChangeLayout(0, static_cast<PvConferenceLayout>(c.layout));
    // Looks the holder up anew at each call, because its content changes with every move below.
    const auto home = [&] {
      return c.in_panel ? panel->bottom_holder()->widget
                        : ws->left_holder()->widget;
    };
    ASSERT_EQ(area, home());
    // Frame 1 is not the frame that owns the area, so no window may appear. GetInstance(false)
    // returns the existing window or null and does not make one.
    cc()->PopupVideoContainer(1, true);
    EXPECT_EQ(nullptr, ConfPopupVideoContainerWindow::GetInstance(false));
    transfers.clear();
    cc()->PopupVideoContainer(0, true);
    ConfPopupVideoContainerWindow* window =
        ConfPopupVideoContainerWindow::GetInstance(false);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(area, window->video_panel());
    EXPECT_EQ(nullptr, home());
    // A move out of the function panel is announced with one signal, a move out of the left holder
    // with none. The return below follows the same rule.
    EXPECT_EQ(c.in_panel ? 1 : 0, transfers.count());
    EXPECT_TRUE(window->isVisible());
    // The holder stays visible, empty.
    EXPECT_FALSE(ws->left_holder()->isHidden() && !c.in_panel);
    transfers.clear();
    cc()->PopupVideoContainer(0, false);
    // The window goes away by deferred deletion, so it has to be flushed before the check that no
    // instance is left.
    FlushDeferredDeletes();
    EXPECT_EQ(nullptr, ConfPopupVideoContainerWindow::GetInstance(false));
    EXPECT_EQ(area, home());
    EXPECT_EQ(c.in_panel ? 1 : 0, transfers.count());
    EXPECT_FALSE(area->isHidden());
    // No window holds the area: nothing happens.
    cc()->PopupVideoContainer(0, false);
    EXPECT_EQ(area, home());
  }
  frame->close();
  FlushDeferredDeletes();
  TearDownWindows();
}

TEST(MainframeRoomTest, TheSyncerSendsOneRecordPerChangeOrBatch) {
  testserver::RoomDescription room;
  room.roles["chair"] = 2;
  testserver::TestServer server(room);
  std::string error;
  ASSERT_TRUE(server.Start(testserver::ServerOptions(), &error)) << error;
  // Declared after the server, the environment is destroyed before it, so the client side is gone
  // before the server it talks to stops.
  MainframeTestEnv env(room.conference_id);
  ConfDataCenter* center = env.center();
  ConfControlCenter* cc = env.control();
  EntryConfInfo info;
  info.conference_id = static_cast<int32_t>(room.conference_id);
  info.server_addresses = server.access_address_list();
  info.token = room.token;
  info.password = room.password;
  info.account = "chair";
  info.nickname = "Chair";
  Business* business = center->business_wrapper()->business();
  ASSERT_EQ(0, business->EntryConference(info));
  Base* engine = center->GetEngine();
  // Both conditions are needed: the state tells that the entry is complete, and the own account
  // has to be known before anything can be compared with the syncer.
  ASSERT_TRUE(PumpUntil([&] {
    return engine->GetBusinessState() == kEntryEntered &&
           center->GetSelfAccount() == "chair";
  }));
  // In a room the start-up options exist: the module panel stacks the
  // data-module windows that exist and the text tab is there, disabled
  // while there is no text-message window.
  TestDockableWindow* media = new TestDockableWindow;
  QPointer<QWidget> media_guard = media;
  center->SetDockableWindow(ConfDockableKind::kMediaPlayer, media);
  auto* frame = static_cast<ConfMainframe*>(center->CreateMainframe(0));
  ASSERT_NE(frame, nullptr);
  ConfModulePanel* modules = frame->workspace()->module_panel();
  EXPECT_EQ(modules->count(), 1);
  EXPECT_EQ(modules->page(PV_DATA_MODULE_MEDIA_PLAY), media);
  EXPECT_EQ(media->frame_index(), 0);
  QAbstractButton* text = frame->workspace()->function_panel()->button(
      ConfFunctionPanel::kTextMessageButton);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->objectName(), "text_msg_button");
  EXPECT_FALSE(text->isEnabled());
  EXPECT_EQ(frame->workspace()
                ->function_panel()
                ->findChildren<QWidget*>("v_split_bar")
                .size(),
            2);
  // Counts the answers the server gave to layout records and not the calls made by the client, so
  // each counted record went the whole way.
  auto records = [&] {
    return server.events().Count([](const testserver::ServerEvent& e) {
      return e.type == testserver::ServerEvent::kAnswered &&
             e.command == testserver::kSyncLayoutAnswer;
    });
  };
  // Waits for at least n and then asks for exactly n, so both a lost record and a surplus one that
  // has arrived fail the check.
  auto wait_records = [&](size_t n) {
    return PumpUntil([&] { return records() >= n; }) && records() == n;
  };

  // Without the room's synchronisation nothing is sent.
  cc->ChangeLayout(0, static_cast<PvConferenceLayout>(6));
  cc->FoldLeftPanel(0, true);
  // A record sent by mistake may not have arrived yet, but it would still spoil the exact count of
  // 1 that is awaited below.
  EXPECT_EQ(records(), 0u);
  ASSERT_EQ(0, business->ApplySyncRight(true));
  ASSERT_TRUE(PumpUntil([&] {
    const QConfSyncState state = engine->GetConfSyncState();
    return state.Get().syncing() && state.Get().syncer() == "chair";
  }));
  // The control bar sends the arrangement once the own application for
  // the syncer's right is granted.
  ASSERT_TRUE(wait_records(1));
  // The room's synchronisation turning on with the own account as syncer
  // sends the arrangement at once; another syncer, or a state that was on
  // before, sends nothing.
  ConfSyncState off_state, on_state, other_state;
  on_state.set_syncing(true);
  on_state.set_syncer("chair");
  other_state.set_syncing(true);
  other_state.set_syncer("someone");
  // Only the third call goes from off to on with the own account as syncer, so the three calls
  // together raise the count from 1 to 2.
  frame->OnSyncStateChanged(QConfSyncState(off_state),
                            QConfSyncState(other_state));
  frame->OnSyncStateChanged(QConfSyncState(on_state), QConfSyncState(on_state));
  frame->OnSyncStateChanged(QConfSyncState(off_state),
                            QConfSyncState(on_state));
  ASSERT_TRUE(wait_records(2));

  // One change, one record.
  cc->ChangeLayout(0, static_cast<PvConferenceLayout>(9));
  ASSERT_TRUE(wait_records(3));
  // Three changes inside a batch: one record after it.
  int& deferral = center->sync_deferral();
  // While the counter is not 0 each change adds one to it and sends nothing. It starts at 1 for
  // the batch itself, and layout, fold and tab add three, which gives the 4 expected below.
  ++deferral;
  cc->ChangeLayout(0, static_cast<PvConferenceLayout>(16));
  cc->FoldLeftPanel(0, false);
  cc->SwitchFunctionPanelModule(0, FUNCTION_PANEL_MY_DEVICE);
  const int held = deferral;
  // The counter goes back to 0 before the record is sent, because a raised counter would hold this
  // one back too. A value of 2 or more means that at least one change was held; with 1 there would
  // be nothing to send.
  deferral = 0;
  EXPECT_EQ(held, 4);
  if (held >= 2)
    cc->SendSyncState();
  // A later change is the next record on the same connection, so the count
  // it reaches shows that the batch sent exactly one.
  cc->FoldRightPanel(0, true);
  // Three records were counted before the batch, the batch adds the fourth and this fold the
  // fifth. Had each change of the batch sent its own record, the count would go past 5.
  EXPECT_TRUE(wait_records(5));
  // The room answers with the record it keeps.
  ASSERT_TRUE(PumpUntil([&] {
    return engine->GetConfSyncState().Get().data().frames_size() == 1 &&
           engine->GetConfSyncState().Get().data().frames(0).fold_right_panel();
  }));
  const QConfSyncState state = engine->GetConfSyncState();
  const ConfSyncState_Data& data = state.Get().data();
  EXPECT_EQ(data.frames(0).layout(), 16u);
  EXPECT_EQ(data.frames(0).function_panel_module(), 2u);
  EXPECT_TRUE(data.frames(0).fold_right_panel());
  EXPECT_EQ(data.screens_size(), QGuiApplication::screens().size());
  // The media window is docked in frame 0, and the record carries that frame index for its panel.
  EXPECT_EQ(data.media_player_panel().frame_index(), 0u);

  // The remembered refusal keeps the whiteboard's (and the frames') own
  // arrangement while the room does not force synchronisation.
  ConfSyncState_Data record;
  ConfSyncState_MainframeLayout* entry = record.add_frames();
  entry->set_frame_index(0);
  // Layout 5 differs from the current 16, so the next two checks can tell a record that was
  // ignored from one that was applied.
  entry->set_layout(5);
  entry->set_data_module(2);
  cc->SetWhiteboardEditable(true, true);
  EXPECT_TRUE(center->whiteboard_editable());
  // With the choice to edit locally remembered, the record is passed over and the layout stays at
  // 16. Once that choice is withdrawn below, the very same record takes effect and gives 5.
  cc->ApplySyncState(record);
  EXPECT_EQ(center->screen_tables().GetFrameMainLayout(0), 16);
  cc->SetWhiteboardEditable(false, true);
  EXPECT_FALSE(center->whiteboard_editable());
  cc->ApplySyncState(record);
  EXPECT_EQ(center->screen_tables().GetFrameMainLayout(0), 5);
  // Records that reach the frame from the room: none but the syncer's
  // (here the own account, whose own records are not applied again).
  entry->set_layout(9);
  QConfSyncData pushed(record);
  for (const char* sender : {"intruder", "chair", ""}) {
    frame->OnSyncDataReceived(sender, pushed);
    EXPECT_EQ(center->screen_tables().GetFrameMainLayout(0), 5) << sender;
  }
  // The media window outlives the frame; the test deletes it. The test
  // leaves the room without the frame's question.
  center->SetLeavingConference(true);
  frame->close();
  FlushDeferredDeletes();
  // The data center's entry is cleared before the window is deleted, so that it is not left with a
  // dangling pointer.
  center->SetDockableWindow(ConfDockableKind::kMediaPlayer, nullptr);
  ASSERT_FALSE(media_guard.isNull());
  EXPECT_EQ(media->parentWidget(), nullptr);
  delete media;
}

TEST(SyncPositionTest, PositionsAreScaledToTheLocalScreen) {
  // These tests create no environment, so they have to see to the application and its thread
  // themselves before they touch a screen or a widget.
  EnsureUiThread();
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const QRect local = screen->geometry();
  // In the first row the other screen is one and a half times the local size, so each number
  // shrinks to two thirds: 960 to 640, 540 to 360, 480 to 320 and 270 to 180, plus the offset of
  // the local screen. In the second the other size is unknown (0), so nothing is scaled, which
  // also avoids dividing by zero.
  struct Case {
    int x, y, w, h;
    uint32_t sw, sh;
    QRect expected;
  } const kCases[] = {
      {960, 540, 480, 270, static_cast<uint32_t>(local.width()) * 3 / 2,
       static_cast<uint32_t>(local.height()) * 3 / 2,
       QRect(local.left() + 640, local.top() + 360, 320, 180)},
      {10, 20, 30, 40, 0, 0,
       QRect(local.left() + 10, local.top() + 20, 30, 40)},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(MapSyncPosition(c.x, c.y, c.w, c.h, c.sw, c.sh, screen),
              c.expected);
  }
  // Without a local screen there is nothing to scale to or to offset by, so the rectangle comes
  // back unchanged.
  EXPECT_EQ(MapSyncPosition(960, 540, 480, 270, 1920, 1080, nullptr),
            QRect(960, 540, 480, 270));
}

TEST(SyncPositionTest, AWindowIsPlacedAsTheSyncerHadIt) {
  EnsureUiThread();
  QScreen* screen = QGuiApplication::primaryScreen();
  const QRect local = screen->geometry();
  QWidget window;
  window.show();
  ASSERT_TRUE(PumpUntil([&] { return window.isVisible(); }));
  ConfSyncState_ScreenSize syncer;
  // The syncer's screen is twice as large in both directions, so positions and sizes are halved:
  // 200, 100, 600, 400 becomes 100, 50, 300, 200.
  syncer.set_width(static_cast<uint32_t>(local.width()) * 2);
  syncer.set_height(static_cast<uint32_t>(local.height()) * 2);
  ConfSyncState_Position position;
  position.set_x(200);
  position.set_y(100);
  position.set_width(600);
  position.set_height(400);
  ApplySyncPosition(position, syncer, &window);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.geometry(),
            QRect(local.left() + 100, local.top() + 50, 300, 200));
  // Recorded back relative to the screen, in local pixels.
  ConfSyncState_Position recorded;
  FillSyncPosition(&recorded, &window, true);
  EXPECT_EQ(recorded.screen_index(), 0u);
  EXPECT_FALSE(recorded.full_screen());
  // The x is relative to the screen and not to the desktop, so 100 is expected even when the local
  // screen does not begin at 0.
  EXPECT_EQ(recorded.x(), 100);
  EXPECT_EQ(recorded.width(), 300u);
  // A screen this computer lacks hides the window.
  position.set_screen_index(3);
  ApplySyncPosition(position, syncer, &window);
  EXPECT_TRUE(window.isHidden());
}

// Counts the calls of the geometry hook, which is how the tests below see whether a burst of moves
// was merged.
class CountingWidget : public BaseWidget {
 public:
  CountingWidget() : BaseWidget(nullptr) {}
  ~CountingWidget() override = default;
  int calls = 0;

 protected:
  void OnGeometryTimeout() override { ++calls; }
};

// A subclass of QWidget does not draw a style sheet background by itself; its paint code has to
// ask the style for it. The test catches the loss of that code in BaseWidget.
TEST(BaseWidgetTest, PaintsTheStyleSheetBackground) {
  EnsureUiThread();
  QWidget window;
  window.setStyleSheet("QWidget#window { background-color: rgb(0, 0, 0); }");
  window.setObjectName("window");
  window.resize(100, 40);
  auto* styled = new CountingWidget;
  styled->setParent(&window);
  styled->setObjectName("tile");
  styled->resize(40, 30);
  window.setStyleSheet(window.styleSheet() +
                       "QWidget#tile { background-color: rgb(10, 200, 30); }");
  const QImage image = window.grab().toImage();
  // Pixel (20, 15) is the middle of the 40 x 30 tile. Pixel (45, 15) lies just to the right of it
  // and shows the window's own black, so the tile paints its own area and no more.
  EXPECT_EQ(QColor(image.pixel(20, 15)), QColor(10, 200, 30));
  EXPECT_EQ(QColor(image.pixel(45, 15)), QColor(0, 0, 0)) << "the window";
}

TEST(BaseWidgetTest, AGeometryBurstGivesOneHookCall) {
  EnsureUiThread();
  CountingWidget widget;
  widget.show();
  ASSERT_TRUE(PumpUntil([&] { return widget.isVisible(); }));
  // This move happens before the timer is enabled and must not start it; otherwise widgets that do
  // not use the hook would pay for it.
  widget.move(5, 5);
  EXPECT_FALSE(widget.geometry_timer_running()) << "off by default";
  widget.SetGeometryTimerEnabled(true);
  // Enabling twice has to be harmless: there is still a single call after the burst.
  widget.SetGeometryTimerEnabled(true);
  // Ten moves and one resize make eleven geometry changes in a row without returning to the event
  // loop. They have to end in one call of the hook, after which the timer rests until the next
  // change.
  for (int i = 0; i < 10; ++i)
    widget.move(10 + i, 10);
  widget.resize(50, 50);
  EXPECT_TRUE(widget.geometry_timer_running());
  ASSERT_TRUE(PumpUntil([&] { return widget.calls > 0; }));
  EXPECT_EQ(widget.calls, 1);
  EXPECT_FALSE(widget.geometry_timer_running());
  // Switching off cancels a pending call; destroying a running widget is
  // safe.
  widget.move(40, 40);
  EXPECT_TRUE(widget.geometry_timer_running());
  widget.SetGeometryTimerEnabled(false);
  EXPECT_FALSE(widget.geometry_timer_running());
  auto running = std::make_unique<CountingWidget>();
  running->show();
  running->SetGeometryTimerEnabled(true);
  running->move(1, 1);
  EXPECT_TRUE(running->geometry_timer_running());
  running.reset();
  EXPECT_EQ(widget.calls, 1);
}

}  // namespace
}  // namespace conf
