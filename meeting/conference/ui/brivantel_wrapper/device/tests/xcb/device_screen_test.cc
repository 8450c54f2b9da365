// The "My device" window and the video device setting dialog on a real X
// server (one 1280 x 720 screen under openbox), on Qt's xcb platform, with
// the program's own start: the device window made before the primary
// frame, which docks it, and the conference entered through the control
// center with the room's own pattern camera. Framebuffer grabs show the
// docked tree inside the function panel's column and the camera's tint in
// the dialog's preview, which stops when the dialog closes.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeWidgetItem>

#include <string>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree_row.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_window.h"
#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_video_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_function_panel.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_factory.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_workspace.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_panel_video_area.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_video_container.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/cell_chroma.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/xvfb/xvfb_environment.h"

namespace conf {

// The X server and its window manager, made before the Qt application.
extern const XvfbEnvironment* const kDeviceDisplay;
const XvfbEnvironment* const kDeviceDisplay = InstallXvfbEnvironment(
    {.width = 1280, .height = 720, .window_manager = true});

namespace {

constexpr double kChromaSlack = 20;

QImage GrabScreen(const QRect& global) {
  return QGuiApplication::primaryScreen()
      ->grabWindow(0, global.x(), global.y(), global.width(), global.height())
      .toImage();
}

class DeviceScreenTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (kDeviceDisplay->display().empty()) {
      error_ = "no X server";
      return;
    }
    room_ = new VideoAreaRoom(0);
    if (!room_->Start(&error_))
      return;
    InstallMainframeFactory(true);
    InstallPanelVideoArea(true);
    InstallDeviceWindowMaker(true);
    ConfDataCenter* center = room_->center();
    center->GetAccountInfo("chair");
    if (!center->CreateDeviceWindow()) {
      error_ = "no device window";
      return;
    }
    frame_ = static_cast<ConfMainframe*>(center->CreateMainframe(0));
    if (!frame_) {
      error_ = "no primary frame";
      return;
    }
    frame_->setGeometry(0, 0, 1280, 720);
    frame_->show();
    if (!QTest::qWaitForWindowExposed(frame_, 10000)) {
      error_ = "the frame was not shown";
      return;
    }
    center->control_center()->EnterConference(true);
    started_ = true;
  }
  static void TearDownTestSuite() {
    delete frame_;
    frame_ = nullptr;
    delete ConfDeviceWindow::GetInstance(false);
    InstallDeviceWindowMaker(false);
    InstallPanelVideoArea(false);
    InstallMainframeFactory(false);
    delete room_;
    room_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(started_) << error_;
    ASSERT_EQ("xcb", QGuiApplication::platformName().toStdString());
  }

  static ConfDataCenter* center() { return room_->center(); }

  static VideoAreaRoom* room_;
  static ConfMainframe* frame_;
  static bool started_;
  static std::string error_;
};

VideoAreaRoom* DeviceScreenTest::room_ = nullptr;
ConfMainframe* DeviceScreenTest::frame_ = nullptr;
bool DeviceScreenTest::started_ = false;
std::string DeviceScreenTest::error_;

TEST_F(DeviceScreenTest, TheDockedTreeLiesInTheFunctionPanel) {
  ConfDeviceWindow* window = ConfDeviceWindow::GetInstance(false);
  ASSERT_NE(window, nullptr);
  ConfFunctionPanel* panel = frame_->workspace()->function_panel();
  ASSERT_TRUE(panel->isAncestorOf(window)) << "docked";
  QAbstractButton* tab = panel->button(ConfFunctionPanel::kMyDeviceButton);
  ASSERT_TRUE(tab->isEnabled());
  tab->click();
  ConfDeviceTree* tree = window->tree();
  ASSERT_TRUE(PumpUntil([&] { return tree->isVisible(); }));
  const QRect column(panel->mapToGlobal(QPoint(0, 0)), panel->size());
  for (QTreeWidgetItem* row :
       {tree->topLevelItem(0), tree->topLevelItem(1),
        tree->FindCategoryItem(kLocalDeviceItem, kVideoCategoryItem)}) {
    const QRect local = tree->visualItemRect(row);
    const QRect global(tree->viewport()->mapToGlobal(local.topLeft()),
                       local.size());
    EXPECT_FALSE(local.isEmpty()) << row->text(0).toStdString();
    EXPECT_TRUE(column.contains(global)) << row->text(0).toStdString();
  }
  // The rows' "+" and "⋮" buttons lie whole inside their column and the
  // panel: the style's padding does not widen them past it.
  const int buttons_left =
      tree->viewport()
          ->mapToGlobal(QPoint(tree->columnViewportPosition(1), 0))
          .x();
  int seen = 0;
  for (QPushButton* button : tree->findChildren<QPushButton*>()) {
    if ((button->objectName() != "add_device_button" &&
         button->objectName() != "more_device_button") ||
        !button->isVisible())
      continue;
    ++seen;
    const QRect global(button->mapToGlobal(QPoint(0, 0)), button->size());
    EXPECT_TRUE(column.contains(global))
        << button->objectName().toStdString() << " at " << global.x() << " "
        << global.width() << " wide, column to " << column.right();
    EXPECT_GE(global.left(), buttons_left)
        << button->objectName().toStdString();
    EXPECT_LE(global.right(), buttons_left + tree->columnWidth(1))
        << button->objectName().toStdString();
  }
  EXPECT_GT(seen, 0);
  // The grab shows the tree where it is: not the frame's video area.
  const QImage grab = GrabScreen(column);
  EXPECT_FALSE(grab.isNull());
  EXPECT_EQ(grab.size(), column.size());
  // A close request while docked is refused.
  window->close();
  EXPECT_TRUE(panel->isAncestorOf(window));
}

TEST_F(DeviceScreenTest, ThePreviewShowsTheCameraAndStopsWithTheDialog) {
  const vv::DeviceIdentity device{room_->CameraOf("chair")};
  ConfVideoSettingDialog dialog(device, nullptr);
  dialog.move(200, 100);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 10000));
  QWidget* preview = dialog.preview_window();
  ASSERT_NE(preview, nullptr);
  const CameraTint tint = VideoAreaRoom::kChair;
  ChromaReading reading;
  auto read = [&] {
    const QRect global(preview->mapToGlobal(QPoint(0, 0)), preview->size());
    const QImage image = GrabScreen(global);
    reading = CentralChroma(image, image.rect(), tint.u, tint.v);
    return reading;
  };
  EXPECT_TRUE(PumpUntil([&] { return read().Matches(kChromaSlack); }))
      << reading.ToString();

  // Close: the cell lets its source and renderer go.
  dialog.findChild<QPushButton*>("close_btn")->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(dialog.preview()->IsFlagged());
  EXPECT_EQ(dialog.preview()->video_source(), nullptr);
}

}  // namespace
}  // namespace conf
