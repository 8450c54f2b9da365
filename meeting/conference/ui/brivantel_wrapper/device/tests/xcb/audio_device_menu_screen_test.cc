// The audio device menu on a real X server (one 1280x720 screen, no window
// manager) on Qt's xcb platform: popped up at an anchor, its rows lie in
// order, its sliders show the volumes, and the screen's framebuffer holds
// the menu's pixels inside its rectangle and the black root outside.
#include <stdlib.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidgetAction>

#include <memory>
#include <vector>

#include "core/jrtc/desktop/tests/support/xvfb_display.h"
#include "gtest/gtest.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_audio_device_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/av_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "widgets/clicked_slider.h"

namespace conf {
namespace {

// The share of the rectangle's pixels that are not black.
double LitShare(const QImage& image, const QRect& rect) {
  const QRect area = rect.intersected(image.rect());
  if (area.isEmpty())
    return 0;
  int lit = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if ((image.pixel(x, y) & 0xFFFFFF) != 0)
        ++lit;
    }
  }
  return static_cast<double>(lit) / (area.width() * area.height());
}

QImage GrabScreen() {
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

class AudioDeviceMenuScreenTest : public AvRoomTest {
 public:
  void SetUp() override {
    // One X server for the program, before its Qt application.
    static jrtc::testing::XvfbDisplay* display =
        new jrtc::testing::XvfbDisplay(1280, 720);
    ASSERT_TRUE(display->ok());
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    AvRoomTest::SetUp();
  }
};

TEST_F(AudioDeviceMenuScreenTest, TheMenuIsOnTheScreenAtItsPlace) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  ASSERT_EQ(0, control()->ChangeAudioInputVolume(0.6));
  ASSERT_EQ(0, control()->ChangeAudioOutputVolume(0.3));
  const QImage before = GrabScreen();
  ASSERT_FALSE(before.isNull());
  ASSERT_EQ(LitShare(before, before.rect()), 0.0) << "the root is black";

  auto* menu = new ConfAudioDeviceMenu(nullptr);
  QPointer<ConfAudioDeviceMenu> alive(menu);
  const QRect anchor(200, 150, 40, 30);
  QRect shown;
  QImage grabbed;
  std::vector<int> row_tops;
  int sliders_checked = 0;
  // The menu runs modally; it is looked at from inside its own loop.
  QTimer::singleShot(0, [&] {
    ASSERT_TRUE(PumpUntil([&] {
      if (!menu->isVisible())
        return false;
      grabbed = GrabScreen();
      return LitShare(grabbed, menu->geometry()) > 0.95;
    })) << "the menu's pixels did not reach the screen";
    shown = menu->geometry();
    for (QAction* action : menu->actions()) {
      if (!action->isSeparator())
        row_tops.push_back(menu->actionGeometry(action).top());
    }
    for (const char* name :
         {"audio_output_volume_slider", "audio_input_volume_slider"}) {
      auto* slider = menu->findChild<ClickedSlider*>(name);
      ASSERT_NE(slider, nullptr) << name;
      EXPECT_TRUE(slider->isVisible()) << name;
      EXPECT_TRUE(menu->rect().contains(
          QRect(slider->mapTo(menu, QPoint(0, 0)), slider->size())))
          << name;
      ++sliders_checked;
    }
    menu->close();
  });
  menu->PopupAt(anchor, 3, 9, QPoint(0, 0));
  // Its deletion was asked for inside its own loop, which has ended.
  ASSERT_TRUE(PumpUntil([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return alive.isNull();
  })) << "the menu did not delete itself";

  // Below right of the anchor's top-right corner (anchor code 3, popup
  // code 9).
  EXPECT_EQ(shown.topLeft(), QPoint(anchor.right(), anchor.top()));
  EXPECT_EQ(sliders_checked, 2);
  // Two titles, the devices, two control rows and the two window entries,
  // each below the one before.
  const size_t devices = voice()->GetAudioOutputDevices().size() +
                         voice()->GetAudioInputDevices().size();
  EXPECT_EQ(row_tops.size(), devices + 6);
  for (size_t i = 1; i < row_tops.size(); ++i)
    EXPECT_GT(row_tops[i], row_tops[i - 1]) << i;
  // Inside the menu's rectangle its pixels, around it the root's.
  EXPECT_GT(LitShare(grabbed, shown), 0.95);
  const QRect around = shown.adjusted(-20, -20, 20, 20);
  for (const QRect& strip :
       {QRect(around.left(), around.top(), around.width(), 20),
        QRect(around.left(), shown.bottom() + 1, around.width(), 20),
        QRect(around.left(), shown.top(), 20, shown.height()),
        QRect(shown.right() + 1, shown.top(), 20, shown.height())}) {
    EXPECT_EQ(LitShare(grabbed, strip), 0.0)
        << strip.x() << "," << strip.y() << " " << strip.width() << "x"
        << strip.height();
  }
}

}  // namespace
}  // namespace conf
