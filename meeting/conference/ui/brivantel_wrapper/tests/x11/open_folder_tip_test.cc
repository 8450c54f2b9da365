// The open-folder tip under a window manager (openbox on a private Xvfb)
// beside a stand-in for the primary main frame: the tip goes away while
// the frame is hidden (as during a screen share) or minimised, and comes
// back with it; a tip popped up over a hidden frame stays shown.
#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>

#include "base/file_path.h"
#include "gtest/gtest.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_open_folder_tip_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/xvfb/xvfb_environment.h"

namespace conf {
namespace {

XvfbEnvironment* const kDisplay = InstallXvfbEnvironment([] {
  XvfbOptions options;
  options.window_manager = true;
  return options;
}());

QWidget* g_primary_frame = nullptr;
QWidget* PrimaryFrameStandIn() {
  return g_primary_frame;
}

class OpenFolderTipTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(kDisplay->display().empty());
    EnsureUiThread();
    ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
    frame_ = std::make_unique<QWidget>();
    frame_->setWindowTitle(QStringLiteral("Program room"));
    frame_->setGeometry(100, 100, 600, 400);
    g_primary_frame = frame_.get();
    SetPrimaryFrameLookup(&PrimaryFrameStandIn);
  }
  void TearDown() override {
    delete ConfOpenFolderTipDialog::Find(
        ConfOpenFolderTipDialog::kMeetingRecording);
    SetPrimaryFrameLookup(nullptr);
    g_primary_frame = nullptr;
    frame_.reset();
    ConfDataCenter::DestroyInstance();
  }

  void ShowFrame() {
    frame_->showNormal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_.get(), 10000));
  }
  ConfOpenFolderTipDialog* PopUpTip() {
    ConfOpenFolderTipDialog* tip = ConfOpenFolderTipDialog::GetInstance(
        ConfOpenFolderTipDialog::kMeetingRecording);
    tip->folder = base::FilePath("/tmp");
    tip->PopUp();
    return tip;
  }
  static bool Shown(QWidget* tip) {
    return tip->isVisible() && tip->windowHandle() &&
           tip->windowHandle()->isExposed();
  }

  std::unique_ptr<QWidget> frame_;
};

// The frame goes away and comes back: the tip follows it both ways.
TEST_F(OpenFolderTipTest, TheTipGoesAndComesBackWithItsFrame) {
  const struct {
    const char* name;
    std::function<void(QWidget*)> away;
    std::function<void(QWidget*)> back;
  } kCases[] = {
      {"hidden for a screen share", [](QWidget* w) { w->hide(); },
       [](QWidget* w) { w->show(); }},
      {"minimised", [](QWidget* w) { w->showMinimized(); },
       [](QWidget* w) { w->showNormal(); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(ShowFrame());
    ConfOpenFolderTipDialog* tip = PopUpTip();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tip, 10000));
    c.away(frame_.get());
    EXPECT_TRUE(PumpUntil([&] { return !tip->isVisible(); },
                          base::TimeDelta::FromSeconds(10)));
    c.back(frame_.get());
    EXPECT_TRUE(PumpUntil([&] { return Shown(tip); },
                          base::TimeDelta::FromSeconds(10)));
    EXPECT_EQ(tip, ConfOpenFolderTipDialog::Find(
                       ConfOpenFolderTipDialog::kMeetingRecording));
  }
}

// Popped up while the frame is hidden (a recording that ends during a
// share), the tip shows over the desktop; it still goes with the frame
// once the frame is back and hides again.
TEST_F(OpenFolderTipTest, ATipPoppedUpOverAHiddenFrameStays) {
  ConfOpenFolderTipDialog* tip = PopUpTip();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(tip, 10000));
  ASSERT_NO_FATAL_FAILURE(ShowFrame());
  EXPECT_TRUE(Shown(tip));
  frame_->hide();
  EXPECT_TRUE(PumpUntil([&] { return !tip->isVisible(); },
                        base::TimeDelta::FromSeconds(10)));
  // A file saved meanwhile pops it up again while the frame stays hidden.
  PopUpTip();
  EXPECT_TRUE(
      PumpUntil([&] { return Shown(tip); }, base::TimeDelta::FromSeconds(10)));
}

}  // namespace
}  // namespace conf
