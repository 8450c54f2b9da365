// The caption tool bar on a real X server: what the framebuffer shows of
// its background and its shadow over the views' backdrop. The program's
// other file starts the server.
#include <QApplication>
#include <QPalette>
#include <QWidget>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "meeting/whiteboard/views/qt/tests/support/qt_views_test_support.h"
#include "meeting/whiteboard/views/qt/wb_views_caption_toolbar.h"
#include "tests/xvfb/screen_grab.h"

namespace wb {
namespace {

// A channel of the shadow `distance` pixels out from the window in a band
// of 5 with the fall-off exponent 0.5: the shade falls from 255 next to the
// window to 0 at the band's outer edge, and the channel keeps the rest.
int ShadowChannel(int channel, int distance) {
  const double v =
      256.0 - std::sqrt(static_cast<double>(distance)) * 256.0 / std::sqrt(5.0);
  const int shade = v > 255.0 ? 255 : v < 0.0 ? 0 : static_cast<int>(v);
  return channel * (255 - shade) / 255;
}

TEST(WbToolbarsScreenTest, TheCaptionBarsShadowFallsOntoTheBackdrop) {
  qttest::EnsureApplication();
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  struct Case {
    const char* name;
    QColor backdrop;
  } kCases[] = {
      {"the views' backdrop", QColor(0x52, 0x56, 0x59)},
      {"a white backdrop", QColor(255, 255, 255)},
      {"a coloured backdrop", QColor(40, 160, 220)},
  };
  constexpr int kWidth = 320;
  constexpr int kBarHeight = 53;
  const int kBand = WBViewsCaptionToolbar::kShadowRows;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The workspace's backdrop with the bar across its top.
    QWidget host;
    host.setWindowFlag(Qt::FramelessWindowHint);
    host.setFixedSize(kWidth, 80);
    QPalette palette = host.palette();
    palette.setColor(QPalette::Window, c.backdrop);
    host.setPalette(palette);
    host.setAutoFillBackground(true);
    WBViewsCaptionToolbar bar(&host, c.backdrop);
    bar.setGeometry(0, 0, kWidth, kBarHeight);
    bar.SetTitle(QStringLiteral("Plan"));
    bar.SetPageCount(4);
    bar.SetCurrentPage(0);
    host.move(30, 30);
    host.show();

    // The middle of the bar's right half is clear of the title and the
    // page fields; its columns are the band's straight part.
    const int column = kWidth * 3 / 4;
    struct Row {
      int y;
      QRgb rgb;
    };
    std::vector<Row> rows = {
        {0, qRgb(50, 54, 57)},
        {kBarHeight - kBand - 1, qRgb(50, 54, 57)},
        {kBarHeight, c.backdrop.rgb()},
        {79, c.backdrop.rgb()},
    };
    // The band shows the painter's rows 2 to 4 out from the bar's edge.
    for (int row = 0; row < kBand; ++row) {
      const int distance = row + 2;
      rows.push_back({kBarHeight - kBand + row,
                      qRgb(ShadowChannel(c.backdrop.red(), distance),
                           ShadowChannel(c.backdrop.green(), distance),
                           ShadowChannel(c.backdrop.blue(), distance))});
    }
    QImage grab;
    auto shows = [&] {
      grab = conf::GrabScreenRect(
          QRect(host.mapToGlobal(QPoint(0, 0)), host.size()));
      if (grab.size() != host.size())
        return false;
      for (const Row& r : rows) {
        if ((grab.pixel(column, r.y) | 0xFF000000u) != r.rgb)
          return false;
      }
      return true;
    };
    // The server shows the window once it is mapped and painted.
    qttest::WaitUntil(shows);
    ASSERT_EQ(grab.size(), host.size());
    for (const Row& r : rows) {
      EXPECT_EQ(grab.pixel(column, r.y) | 0xFF000000u, r.rgb) << "row " << r.y;
    }
    // Across the bar's width the band darkens the backdrop, most next to
    // the bar; towards the ends its corners fade into the backdrop.
    for (int x = 0; x < kWidth; ++x) {
      int previous = -1;
      for (int y = kBarHeight - kBand; y < kBarHeight; ++y) {
        const QColor pixel = grab.pixelColor(x, y);
        const int sum = pixel.red() + pixel.green() + pixel.blue();
        EXPECT_LE(pixel.red(), c.backdrop.red()) << x << ", " << y;
        EXPECT_LE(pixel.green(), c.backdrop.green()) << x << ", " << y;
        EXPECT_LE(pixel.blue(), c.backdrop.blue()) << x << ", " << y;
        EXPECT_GT(sum, previous) << x << ", " << y;
        previous = sum;
      }
    }
  }
}

}  // namespace
}  // namespace wb
