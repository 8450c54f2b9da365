// Toasts of the control center on a real X server (one 1280x720 screen, no
// window manager: no window state is asked for), checked on the
// framebuffer.
#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <vector>

#include "gtest/gtest.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "tests/xvfb/screen_grab.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/shown_notices.h"
#include "tests/xvfb/xvfb_environment.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace conf {
namespace {

XvfbEnvironment* const kDisplay = InstallXvfbEnvironment(XvfbOptions());

QWidget* g_primary_frame = nullptr;
QWidget* PrimaryFrame() {
  return g_primary_frame;
}

class ControlCenterToastTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(kDisplay->display().empty());
    EnsureUiThread();
    ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
    screen_ = QGuiApplication::primaryScreen()->geometry();
    ASSERT_EQ(screen_.size(), QSize(1280, 720));
  }
  void TearDown() override {
    CloseNotices();
    SetPrimaryFrameLookup(nullptr);
    g_primary_frame = nullptr;
    ConfDataCenter::DestroyInstance();
  }

  QRect screen_;
};

TEST_F(ControlCenterToastTest, WithoutAFrameItSitsOnThePrimaryScreen) {
  ShowToast("Current conference room is locked.", nullptr, 3000);
  const std::vector<ShownToast> toasts = ShownToasts();
  ASSERT_EQ(toasts.size(), 1u);
  const ShownToast& toast = toasts[0];
  EXPECT_EQ(toast.text, QString("Current conference room is locked."));
  EXPECT_EQ(toast.duration_ms, 3000);
  EXPECT_EQ(toast.parent, nullptr);
  // Centred horizontally, its top at three quarters of the free height.
  const QRect& g = toast.geometry;
  EXPECT_EQ(g.left(), (screen_.width() - g.width()) / 2);
  EXPECT_EQ(g.top(), ((screen_.height() - g.height()) * 3) / 4);
}

// A hidden primary frame lends its screen but not itself: the toast goes
// to the desktop then, which Qt takes as no parent on that screen. A shown
// frame is the toast's parent.
TEST_F(ControlCenterToastTest, AHiddenPrimaryFrameParentsToTheDesktop) {
  QWidget frame;
  frame.setGeometry(100, 100, 400, 300);
  QPalette green = frame.palette();
  green.setColor(QPalette::Window, QColor(0, 170, 60));
  frame.setPalette(green);
  frame.setAutoFillBackground(true);
  g_primary_frame = &frame;
  SetPrimaryFrameLookup(&PrimaryFrame);
  ShowToast("hidden frame", nullptr, 5000);
  std::vector<ShownToast> toasts = ShownToasts();
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0].parent, nullptr);
  EXPECT_EQ(toasts[0].duration_ms, 5000);
  CloseNotices();

  frame.show();
  // The frame is on the framebuffer, green inside its rectangle and the
  // black root window beside it.
  // BT.601 chroma of rgb(0, 170, 60).
  constexpr double kGreenCb = 128 - 0.331264 * 170 + 0.5 * 60;
  constexpr double kGreenCr = 128 - 0.418688 * 170 - 0.081312 * 60;
  auto green_at = [&](const QRect& rect) {
    const Chroma c = MeanChroma(GrabScreenRect(rect));
    return std::abs(c.cb - kGreenCb) < 3 && std::abs(c.cr - kGreenCr) < 3;
  };
  ASSERT_TRUE(PumpUntil([&] { return green_at(frame.geometry()); },
                        base::TimeDelta::FromSeconds(10)));
  const QRect beside(frame.geometry().right() + 10, 100, 100, 300);
  EXPECT_LT(MeanLuma(GrabScreenRect(beside)), 8);
  const Chroma black = MeanChroma(GrabScreenRect(beside));
  EXPECT_NEAR(black.cb, 128, 2);
  EXPECT_NEAR(black.cr, 128, 2);
  ShowToast("shown frame", nullptr, 3000);
  toasts = ShownToasts();
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0].parent, &frame);
  EXPECT_EQ(toasts[0].text, QString("shown frame"));
}

}  // namespace
}  // namespace conf
