// The cells' pictures on a real X server (one 1280 x 720 screen, no window
// manager), on Qt's xcb platform: a grab of the framebuffer itself shows
// each camera in its cell, the background picture in the empty one, and
// over each camera the name of the participant it belongs to.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <string>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/camera_cells_check.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/panel_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/xvfb/xvfb_environment.h"

namespace conf {

// The X server of the program (both of its files), made before the Qt
// application.
extern const XvfbEnvironment* const kVideoAreaDisplay;
const XvfbEnvironment* const kVideoAreaDisplay =
    InstallXvfbEnvironment({.width = 1280, .height = 720});

namespace {

QImage GrabPanel(QWidget* panel) {
  const QPoint origin = panel->mapToGlobal(QPoint(0, 0));
  return QGuiApplication::primaryScreen()
      ->grabWindow(0, origin.x(), origin.y(), panel->width(), panel->height())
      .toImage();
}

// Every pattern camera paints all of its picture in its tint; what is
// drawn over a picture in white, black or grey (the name, with its shadow)
// has none.
bool IsNeutral(QRgb pixel) {
  const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
  const double u = -0.148 * r - 0.291 * g + 0.439 * b + 128;
  const double v = 0.439 * r - 0.368 * g - 0.071 * b + 128;
  return std::abs(u - 128) < 10 && std::abs(v - 128) < 10;
}

// The neutral pixels inside the picture a cell shows (the tinted pixels'
// bounding box: the bars around a picture of another shape are neutral
// too).
struct Ink {
  int pixels = 0;
  QRect picture;
  QRect bounds;
};

Ink InkOverPicture(const QImage& image, const QRect& cell) {
  Ink ink;
  const QRect area = cell.intersected(image.rect());
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (!IsNeutral(image.pixel(x, y)))
        ink.picture |= QRect(x, y, 1, 1);
    }
  }
  for (int y = ink.picture.top(); y <= ink.picture.bottom(); ++y) {
    for (int x = ink.picture.left(); x <= ink.picture.right(); ++x) {
      if (IsNeutral(image.pixel(x, y))) {
        ++ink.pixels;
        ink.bounds |= QRect(x, y, 1, 1);
      }
    }
  }
  return ink;
}

std::string Describe(const Ink& ink) {
  return std::to_string(ink.pixels) + " pixels in " +
         std::to_string(ink.bounds.width()) + "x" +
         std::to_string(ink.bounds.height()) + " at " +
         std::to_string(ink.bounds.x() - ink.picture.x()) + "," +
         std::to_string(ink.bounds.y() - ink.picture.y()) + " of a " +
         std::to_string(ink.picture.width()) + "x" +
         std::to_string(ink.picture.height()) + " picture";
}

TEST(VideoAreaX11Test, EachCameraShowsItsParticipantsName) {
  ASSERT_FALSE(kVideoAreaDisplay->display().empty());
  // Two names of very different widths, so that the texts tell which is
  // which.
  const std::string kLongName = "Carl Friedrich Gauss";
  VideoAreaRoom room(1);
  std::string error;
  ASSERT_TRUE(room.Start(&error)) << error;
  ASSERT_TRUE(room.AddPeer(VideoAreaRoom::kCarl, kLongName, &error)) << error;
  PanelWindow window(0, 1280, 720);
  ASSERT_TRUE(window.WaitLaidOut());
  ConfVideoContainerPanel* panel = window.panel();
  panel->SetScreenLayout(16);
  ConfControlCenter* center = room.center()->control_center();
  const char* const kShown[] = {"bob", "carl"};
  for (const char* account : kShown)
    ASSERT_EQ(0,
              center->OpenAccountVideo(account, room.CameraOf(account), 0, 0));
  const std::vector<ConfVideoWindowContainer*> cells = panel->VisibleCells();
  ASSERT_EQ(4u, cells.size());
  const auto cell_rect = [&](size_t i) {
    const gfx::Rect b = cells[i]->GetBounds();
    return QRect(b.x(), b.y(), b.width(), b.height());
  };

  // Each peer's camera carries its participant's name in its record.
  EXPECT_TRUE(PumpUntil([&] {
    const auto bob = room.center()->FindAttendee("bob");
    const auto carl = room.center()->FindAttendee("carl");
    return bob && carl &&
           bob->GetVideoDeviceShowText(room.CameraOf("bob")) == "bob" &&
           carl->GetVideoDeviceShowText(room.CameraOf("carl")) == kLongName;
  }));

  // On the screen: a text in the top left corner of each picture, as wide
  // as its name.
  const QFontMetrics metrics(QFont(QString(), 24));
  const double expected_ratio =
      static_cast<double>(
          metrics.horizontalAdvance(QString::fromStdString(kLongName))) /
      metrics.horizontalAdvance(QStringLiteral("bob"));
  Ink bob, carl;
  const bool shown = PumpUntil([&] {
    const QImage grabbed = GrabPanel(panel);
    bob = InkOverPicture(grabbed, cell_rect(0));
    carl = InkOverPicture(grabbed, cell_rect(1));
    if (bob.pixels < 20 || carl.pixels < 20)
      return false;
    const double ratio =
        static_cast<double>(carl.bounds.width()) / bob.bounds.width();
    return ratio > expected_ratio * 0.7 && ratio < expected_ratio * 1.4;
  });
  EXPECT_TRUE(shown) << "bob: " << Describe(bob) << "; carl: " << Describe(carl)
                     << "; expected width ratio " << expected_ratio;
  for (const Ink* ink : {&bob, &carl}) {
    EXPECT_LT(ink->bounds.left() - ink->picture.left(),
              ink->picture.width() / 8);
    EXPECT_LT(ink->bounds.bottom() - ink->picture.top(),
              ink->picture.height() / 4);
  }
  for (const char* account : kShown)
    center->CloseAccountVideos(account);
}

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
