// The cells' pictures on a real X server (one 1280 x 720 screen, no window
// manager), on Qt's xcb platform: a grab of the framebuffer itself shows
// each camera in its cell and the background picture in the empty one.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <memory>
#include <string>

#include "tests/xvfb/xvfb_environment.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/camera_cells_check.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"

namespace conf {

// The X server of the program (both of its files), made before the Qt
// application.
extern const XvfbEnvironment* const kVideoAreaDisplay;
const XvfbEnvironment* const kVideoAreaDisplay =
    InstallXvfbEnvironment({.width = 1280, .height = 720});

namespace {

TEST(VideoAreaX11Test, TheFramebufferShowsEachCamerasPictureInItsCell) {
  ASSERT_FALSE(kVideoAreaDisplay->display().empty());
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
