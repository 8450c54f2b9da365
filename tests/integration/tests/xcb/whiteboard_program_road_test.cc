// The whiteboard as the program wires it, in a room of the loopback
// servers: the program's data center enters as chair with the program's
// makers installed (the main frame, its panel, the whiteboard window and
// the setting dialog) on a private X server with openbox; bob and carol
// are headless brivantel-test-client peers. The control bar offers the
// whiteboard and its button shows the window with bob's document as a
// tab; the main menu's "Refuse synchronization" turns the engine's
// ignoring of the others' views on and off; the whiteboard's own
// "Setting" opens the setting dialog on its whiteboard page.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStackedLayout>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_main_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_control_bar.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_factory.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_panel_video_area.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_setting_dialog.h"
#include "meeting/conference/ui/whiteboard_wrapper/init_whiteboard_wrapper.h"
#include "tests/integration/tests/xcb/whiteboard_views_room.h"

namespace conf {
namespace {

std::vector<ConfSettingDialog*> ShownSettingDialogs() {
  std::vector<ConfSettingDialog*> dialogs;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* dialog = qobject_cast<ConfSettingDialog*>(widget);
        dialog && dialog->isVisible()) {
      dialogs.push_back(dialog);
    }
  }
  return dialogs;
}

// The page a setting dialog shows, by its id; -1 for none.
int ShownPageId(ConfSettingDialog* dialog) {
  auto* stack = dialog->findChild<QStackedLayout*>("stackedLayout");
  QWidget* current = stack ? stack->currentWidget() : nullptr;
  for (int id = 0; id < ConfSettingDialog::kPageCount; ++id) {
    if (current && dialog->GetPage(id) == current)
      return id;
  }
  return -1;
}

class WhiteboardProgramRoadTest : public WhiteboardViewsRoomTest {
 protected:
  void SetUp() override {
    WhiteboardViewsRoomTest::SetUp();
    if (HasFatalFailure())
      return;
    InstallMainframeFactory(true);
    InstallPanelVideoArea(true);
    InstallSettingDialogMaker(true);
    center()->SetWhiteboardWindowMaker(&MakeWhiteboardWindow);
  }

  void TearDown() override {
    for (ConfSettingDialog* dialog : ShownSettingDialogs())
      dialog->close();
    if (ConfDataCenter* data = center()) {
      data->SetLeavingConference(true);
      for (int key : data->GetMainframeKeys()) {
        if (ConfMainframeHost* frame = data->FindMainframe(key))
          frame->window()->close();
      }
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QCoreApplication::processEvents();
      // The window before the data center that owns the view set.
      data->DestroyWhiteboardWindow();
      data->SetWhiteboardWindowMaker(nullptr);
      data->SetLeavingConference(false);
    }
    InstallSettingDialogMaker(false);
    InstallPanelVideoArea(false);
    InstallMainframeFactory(false);
    WhiteboardViewsRoomTest::TearDown();
  }

  // Chair enters, the program's whiteboard host and primary frame come up
  // as the program makes them, and both peers enter.
  void EnterWithFrame() {
    ASSERT_NO_FATAL_FAILURE(EnterChair());
    ASSERT_TRUE(center()->CreateWhiteboardWindow())
        << "the room's whiteboard window was not made";
    frame_ = static_cast<ConfMainframe*>(center()->CreateMainframe(0));
    ASSERT_NE(frame_, nullptr);
    frame_->resize(1280, 820);
    frame_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_, 10000));
    for (const char* peer : kPeers)
      ASSERT_NO_FATAL_FAILURE(EnterPeer(peer));
  }

  QTabBar* DocumentTabs() {
    return frame_->findChild<QTabBar*>("wb_doc_tabbar");
  }

  ConfMainframe* frame_ = nullptr;
};

TEST_F(WhiteboardProgramRoadTest, TheControlBarsButtonShowsTheWhiteboard) {
  ASSERT_NO_FATAL_FAILURE(EnterWithFrame());
  auto* button = frame_->control_bar()->findChild<QAbstractButton*>(
      QStringLiteral("whiteboard_button"));
  ASSERT_NE(button, nullptr) << "the control bar offers no whiteboard";
  EXPECT_TRUE(button->isVisible());
  EXPECT_EQ(button->toolTip(), "Whiteboard");

  // Bob's document, made before the window is shown, waits as a tab.
  ASSERT_EQ(0, business()->AuthorizeDataOperation(kBob, true));
  Expect(kBob, WbEvent("OnAuthorityChanged", {{"authority", true}}),
         "the right to make documents");
  ASSERT_NO_FATAL_FAILURE(MakeBobsDocument("plan", 2));

  button->click();
  ASSERT_TRUE(Until([&] {
    QTabBar* tabs = DocumentTabs();
    return tabs && tabs->isVisible() && button->isChecked();
  })) << "the whiteboard window never showed in the frame";
  ASSERT_TRUE(Until([&] { return DocumentTabs()->count() == 2; }));
  EXPECT_EQ(DocumentTabs()->tabText(1), "  plan");
  DocumentTabs()->tabBarClicked(1);
  auto* pages = frame_->findChild<QComboBox*>("page_combo");
  ASSERT_NE(pages, nullptr);
  EXPECT_TRUE(Until([&] { return pages->isVisible() && pages->count() == 2; }));
  EXPECT_EQ(pages->itemText(1), "2/2");
}

TEST_F(WhiteboardProgramRoadTest, RefusingSynchronisationIgnoresRemoteViews) {
  ASSERT_NO_FATAL_FAILURE(EnterWithFrame());
  // Offered only while another participant leads synchronisation: bob
  // asks for the right and chair grants it.
  Run(kBob, {{"op", "apply_sync_right"}, {"apply", true}});
  ASSERT_EQ(0, business()->AuthorizeSyncRight(kBob, true));
  ASSERT_TRUE(Until([&] {
    const QConfSyncState state = base()->GetConfSyncState();
    return state.Get().syncing() && state.Get().syncer() == kBob;
  })) << "bob never led synchronisation";
  ASSERT_FALSE(Engine()->IsIgnoringRemoteView());

  for (const bool refuse : {true, false}) {
    SCOPED_TRACE(refuse ? "refusing" : "following again");
    ConfMainMenu menu(frame_->control_bar());
    QAction* action = menu.FindAction(ConfMainMenu::kRefuseSync);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), "Refuse synchronization");
    EXPECT_EQ(action->isChecked(), !refuse);
    action->trigger();
    EXPECT_EQ(Engine()->IsIgnoringRemoteView(), refuse);
    EXPECT_EQ(center()->whiteboard_editable(), refuse);
  }
}

TEST_F(WhiteboardProgramRoadTest, TheWhiteboardsSettingOpensItsSettingPage) {
  ASSERT_NO_FATAL_FAILURE(EnterWithFrame());
  auto* button = frame_->control_bar()->findChild<QAbstractButton*>(
      QStringLiteral("whiteboard_button"));
  ASSERT_NE(button, nullptr);
  button->click();
  ASSERT_TRUE(Until([&] {
    QTabBar* tabs = DocumentTabs();
    return tabs && tabs->isVisible();
  }));
  ASSERT_TRUE(ShownSettingDialogs().empty());

  // The tab bar's document button drops the file menu down; its
  // "Setting" is chosen from the menu's own loop.
  bool picked = false;
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
      return;
    for (QAction* action : menu->actions()) {
      if (action->text() == "Setting") {
        picked = true;
        action->trigger();
        break;
      }
    }
    menu->close();
  });
  auto* file = frame_->findChild<QPushButton*>("wb_doc_button");
  ASSERT_NE(file, nullptr);
  QTest::mouseClick(file, Qt::LeftButton);
  ASSERT_TRUE(Until([&] { return picked; })) << "no file menu with Setting";

  ConfSettingDialog* dialog = nullptr;
  ASSERT_TRUE(Until([&] {
    const std::vector<ConfSettingDialog*> shown = ShownSettingDialogs();
    dialog = shown.empty() ? nullptr : shown.front();
    return dialog != nullptr;
  })) << "no setting dialog opened";
  EXPECT_EQ(ShownPageId(dialog), ConfSettingDialog::kWhiteboard);
  auto* list = dialog->findChild<QListWidget*>("item_list");
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->currentItem(), nullptr);
  EXPECT_EQ(list->currentItem()->text(), "Whiteboard");
}

}  // namespace
}  // namespace conf
