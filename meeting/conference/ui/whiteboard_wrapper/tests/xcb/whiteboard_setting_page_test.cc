// The whiteboard's settings page in a plain host widget over an engine of
// an in-process room: the four switches show the values the host gave,
// each real change is handed to the host at once, and the zoom switch
// writes the engine's flag only when it differs.
#include <QCheckBox>
#include <QGroupBox>
#include <QLayout>
#include <QTest>
#include <QWidget>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "meeting/conference/ui/whiteboard_wrapper/init_whiteboard_wrapper.h"
#include "meeting/conference/ui/whiteboard_wrapper/tests/support/whiteboard_test_room.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_setting_page.h"
#include "tests/xvfb/xvfb_environment.h"

namespace {

using wb_testing::QuietSetting;

// Drives the settings page's check boxes with clicks or direct calls and compares three places:
// the box, the settings recorded in launcher_.saved, and the flag in alice_'s engine. Open starts
// the library before it builds the page in host_, and Switch then finds a box by its object name.
// The display is made by a namespace-scope initializer, ahead of the test bodies, and SetUp checks
// its result.
const auto* const kDisplay = conf::InstallXvfbEnvironment(
    {.width = 1280, .height = 900, .window_manager = true});

class WhiteboardSettingPageTest : public wb_testing::WhiteboardRoomTest {
 protected:
  // A fatal failure in SetUp makes googletest skip the test body, so no widget is created without
  // a display.
  void SetUp() override { ASSERT_NE(kDisplay, nullptr); }
  // The page is a child of host_ and goes with it here, while the room's engine and launcher_
  // still exist.
  void TearDown() override { host_.reset(); }

  void Open(const wb_launcher::WhiteboardSetting& setting) {
    ASSERT_TRUE(Start(setting));
    host_ = std::make_unique<QWidget>();
    CreateWhiteboardSettingPage(host_.get());
    host_->resize(600, 400);
    host_->show();
    // show() only requests the window; the visibility checks and mouse clicks need it on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host_.get()));
  }
  // Null when no check box has that object name, so callers assert the result before using it.
  QCheckBox* Switch(const char* name) {
    return host_->findChild<QCheckBox*>(name);
  }

  std::unique_ptr<QWidget> host_;
};

TEST_F(WhiteboardSettingPageTest, TheHostWidgetGetsTheFourSwitches) {
  wb_launcher::WhiteboardSetting setting = QuietSetting();
  setting.show_new_dialog = true;
  setting.screenshot_mini_window = true;
  // Set on the engine, not in setting, and before Open: the refuse_scale_sync row expects its box
  // to start checked.
  alice_->engine.SetIgnoreRemoteZoom(true);
  Open(setting);
  ASSERT_NE(host_->layout(), nullptr);
  EXPECT_EQ(host_->layout()->contentsMargins(), QMargins());
  EXPECT_EQ(host_->layout()->spacing(), 0);
  auto* box = host_->findChild<QGroupBox*>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->title(), "Basic setting");
  struct Case {
    const char* name;
    const char* text;
    bool on;
  } const kCases[] = {
      {"show_dialog_when_new_doc",
       "Attribute dialog box pops up when you create a new whiteboard", true},
      {"show_dialog_when_close_doc",
       "Prompt confirmation when closing whiteboard", false},
      {"mini_window_when_screenshot",
       "Minimize the main window for screen capture", true},
      {"refuse_scale_sync", "Refuse scale synchronization", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    QCheckBox* check = Switch(c.name);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->text(), c.text);
    EXPECT_EQ(check->isChecked(), c.on);
    EXPECT_TRUE(check->isVisible());
  }
  // Giving the boxes their first values must not count as a change by the user.
  EXPECT_TRUE(launcher_.saved.empty());
}

TEST_F(WhiteboardSettingPageTest,
       TogglingTwiceSavesTwiceAndEndsOnTheFirstValue) {
  Open(QuietSetting());
  using Field = bool wb_launcher::WhiteboardSetting::*;
  struct Case {
    const char* name;
    // A pointer to member lets one loop body read a different switch of the saved settings in each
    // row.
    Field field;
  } const kCases[] = {
      {"show_dialog_when_new_doc",
       &wb_launcher::WhiteboardSetting::show_new_dialog},
      {"show_dialog_when_close_doc",
       &wb_launcher::WhiteboardSetting::show_close_tip},
      {"mini_window_when_screenshot",
       &wb_launcher::WhiteboardSetting::screenshot_mini_window},
      {"refuse_scale_sync", &wb_launcher::WhiteboardSetting::refuse_sync_scale},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    QCheckBox* check = Switch(c.name);
    ASSERT_NE(check, nullptr);
    const bool first = check->isChecked();
    // Saves pile up across the rows, so counts are relative: the second row starts at 2 and
    // expects 3, then 4.
    const size_t before = launcher_.saved.size();
    // A check box reacts only on its indicator and text and may be laid out wider than both, so
    // the click goes near the left edge instead of the default centre.
    QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier,
                      QPoint(8, check->height() / 2));
    ASSERT_EQ(launcher_.saved.size(), before + 1);
    EXPECT_EQ(launcher_.saved.back().*c.field, !first);
    QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier,
                      QPoint(8, check->height() / 2));
    ASSERT_EQ(launcher_.saved.size(), before + 2);
    EXPECT_EQ(launcher_.saved.back().*c.field, first);
    EXPECT_EQ(check->isChecked(), first);
  }
  // The zoom switch also went to the engine and back.
  EXPECT_FALSE(alice_->engine.IsIgnoringRemoteZoom());
}

TEST_F(WhiteboardSettingPageTest, TheZoomSwitchLeavesAnEngineAlreadyOn) {
  Open(QuietSetting());
  QCheckBox* check = Switch("refuse_scale_sync");
  ASSERT_NE(check, nullptr);
  ASSERT_FALSE(check->isChecked());
  // Turned on elsewhere after the page was built.
  alice_->engine.SetIgnoreRemoteZoom(true);
  check->click();
  EXPECT_TRUE(alice_->engine.IsIgnoringRemoteZoom());
  // The host is still told once, because the box itself went from off to on.
  ASSERT_EQ(launcher_.saved.size(), 1u);
  EXPECT_TRUE(launcher_.saved.back().refuse_sync_scale);
  // On again with nothing different: nothing saved.
  auto* page =
      static_cast<WhiteboardSettingPage*>(host_->layout()->itemAt(0)->widget());
  // Direct calls get past the check box, which signals only real changes, so the page's own
  // comparison is tested; 7 stands for an id it must ignore.
  page->OnSettingToggled(WhiteboardSettingPage::kRefuseScaleSync, true);
  page->OnSettingToggled(WhiteboardSettingPage::kShowCloseTip, false);
  page->OnSettingToggled(7, true);
  EXPECT_EQ(launcher_.saved.size(), 1u);
}

TEST_F(WhiteboardSettingPageTest, NoPageBeforeTheStart) {
  // A local host, as Open is not called here; host_ stays null and TearDown has nothing to delete.
  QWidget host;
  CreateWhiteboardSettingPage(&host);
  EXPECT_EQ(host.layout(), nullptr);
  EXPECT_TRUE(host.findChildren<QWidget*>().isEmpty());
}

}  // namespace
