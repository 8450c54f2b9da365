// The cells' pictures on a real X server (one 1280 x 720 screen, no window
// manager), on Qt's xcb platform: a grab of the framebuffer itself shows
// each camera in its cell and the background picture in the empty one.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <memory>
#include <string>

#include "core/jrtc/desktop/tests/support/xvfb_display.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/camera_cells_check.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"

namespace conf {
namespace {

TEST(VideoAreaX11Test, TheFramebufferShowsEachCamerasPictureInItsCell) {
  // Kept for the process: the Qt application made on it is never deleted.
  static auto* display = new jrtc::testing::XvfbDisplay(1280, 720);
  ASSERT_TRUE(display->ok());
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  VideoAreaRoom room;
  std::string error;
  ASSERT_TRUE(room.Start(&error)) << error;
  ASSERT_EQ("xcb", QGuiApplication::platformName().toStdString());
  CheckCameraCells(&room, 1280, 720, [](QWidget* panel) {
    const QPoint origin = panel->mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, origin.x(), origin.y(), panel->width(), panel->height())
        .toImage();
  });
}

}  // namespace
}  // namespace conf
