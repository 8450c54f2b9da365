// A document tab on a real X server with a window manager: its tool tip
// follows the pointer between the close icon and the title, and the
// framebuffer shows the three skin pieces at their columns.
#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QTest>
#include <QToolTip>
#include <QWidget>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "meeting/whiteboard/views/qt/tests/support/qt_views_test_support.h"
#include "meeting/whiteboard/views/qt/wb_image_resource_cache.h"
#include "meeting/whiteboard/views/qt/wb_views_tab_bar_button.h"
#include "tests/xvfb/screen_grab.h"
#include "tests/xvfb/xvfb_environment.h"

namespace wb {
namespace {

const auto* const kDisplay = conf::InstallXvfbEnvironment(
    {.width = 400, .height = 200, .window_manager = true});

constexpr int kTabWidth = 200;
constexpr int kTabHeight = 30;

class WbViewsTabScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qttest::EnsureApplication();
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  }

  // A frameless top-level window holding only the tab.
  void Show(WBViewsTabBarButton* tab) {
    host_ = std::make_unique<QWidget>();
    host_->setWindowFlag(Qt::FramelessWindowHint);
    host_->setFixedSize(kTabWidth + 40, kTabHeight + 40);
    tab->setParent(host_.get());
    tab->setGeometry(20, 20, kTabWidth, kTabHeight);
    host_->move(40, 40);
    host_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host_.get()));
  }

  // Moves the pointer to `at` of the tab and waits until the tab's tool tip
  // reads `wanted`; then asks Qt to show it and answers what it shows.
  QString ToolTipAt(WBViewsTabBarButton* tab,
                    const QPoint& at,
                    const QString& wanted) {
    QTest::mouseMove(tab, at);
    qttest::WaitUntil(
        [&] { return qttest::ShownText(tab->toolTip()) == wanted; });
    QHelpEvent help(QEvent::ToolTip, at, tab->mapToGlobal(at));
    QCoreApplication::sendEvent(tab, &help);
    return QToolTip::isVisible() ? qttest::ShownText(QToolTip::text())
                                 : QString();
  }

  std::unique_ptr<QWidget> host_;
};

TEST_F(WbViewsTabScreenTest, TheToolTipReadsCloseOverTheCloseIconAndTheTitle) {
  WbImageResourceCache cache;
  // A title from the room that looks like markup reads as it is.
  const QString title = QStringLiteral("<b>Plan</b> & <i>notes</i>");
  auto* tab = new WBViewsTabBarButton(kTabDocument, QPixmap(), title);
  Show(tab);
  const QRect close = tab->CloseRect();
  ASSERT_FALSE(close.isEmpty());
  struct Step {
    const char* name;
    QPoint at;
    QString wanted;
  } kSteps[] = {
      {"the title", QPoint(60, 15), title},
      {"the close icon", close.center(), QStringLiteral("Close")},
      {"the close icon's corner", close.topLeft(), QStringLiteral("Close")},
      {"just left of it", close.topLeft() - QPoint(1, 0), title},
      {"back on it", close.bottomRight(), QStringLiteral("Close")},
      {"the left piece", QPoint(2, 15), title},
  };
  for (const Step& s : kSteps) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(ToolTipAt(tab, s.at, s.wanted), s.wanted);
    EXPECT_EQ(qttest::ShownText(tab->toolTip()), s.wanted);
  }
  QToolTip::hideText();
}

TEST_F(WbViewsTabScreenTest, TheFramebufferShowsTheSkinPiecesAtTheirColumns) {
  WbImageResourceCache cache;
  auto* tab =
      new WBViewsTabBarButton(kTabDocument, QPixmap(), QStringLiteral("Plan"));
  Show(tab);
  for (bool active : {false, true}) {
    SCOPED_TRACE(active ? "active" : "inactive");
    tab->SetActive(active);
    const char* state = active ? "active" : "inactive";
    auto piece = [&](const char* part) {
      return *cache.GetImage(
          QStringLiteral("tab_%1_%2.png").arg(state, QLatin1String(part)));
    };
    const QImage left = piece("left");
    const QImage centre = piece("center");
    const QImage right = piece("right");
    ASSERT_EQ(left.height(), kTabHeight);
    ASSERT_EQ(centre.height(), kTabHeight);
    ASSERT_EQ(right.height(), kTabHeight);
    // Rows clear of the title and the close icon.
    const int kRows[] = {0, 1, 2, 3, 4, 25, 26, 27, 28, 29};
    const int right_x = kTabWidth - right.width();
    // The colour a column shows where its piece is opaque; 0 elsewhere
    // (the window shows through).
    auto expected = [&](int x, int y) -> QRgb {
      QRgb pixel;
      if (x < left.width())
        pixel = left.pixel(x, y);
      else if (x >= right_x)
        pixel = right.pixel(x - right_x, y);
      else
        pixel = centre.pixel(0, y);
      return qAlpha(pixel) == 255 ? pixel : 0;
    };
    // The centre piece is stretched: every column of a row the same.
    for (int y : kRows) {
      for (int x = 1; x < centre.width(); ++x)
        ASSERT_EQ(centre.pixel(x, y), centre.pixel(0, y)) << x << ", " << y;
    }
    QImage grab;
    auto matches = [&] {
      grab = conf::GrabScreenRect(
          QRect(tab->mapToGlobal(QPoint(0, 0)), tab->size()));
      if (grab.size() != tab->size())
        return false;
      for (int y : kRows) {
        for (int x = 0; x < kTabWidth; ++x) {
          const QRgb want = expected(x, y);
          if (want && (grab.pixel(x, y) | 0xFF000000u) != want)
            return false;
        }
      }
      return true;
    };
    qttest::WaitUntil(matches);
    ASSERT_EQ(grab.size(), tab->size());
    int opaque = 0;
    for (int y : kRows) {
      for (int x = 0; x < kTabWidth; ++x) {
        const QRgb want = expected(x, y);
        if (!want)
          continue;
        ++opaque;
        EXPECT_EQ(grab.pixel(x, y) | 0xFF000000u, want) << x << ", " << y;
      }
    }
    // Most of the checked pixels are the pieces' own.
    EXPECT_GT(opaque, kTabWidth * 5);
    // The pieces differ between the states, so a tab that did not repaint
    // would fail one of the two.
    const QImage other =
        *cache.GetImage(active ? QStringLiteral("tab_inactive_center.png")
                               : QStringLiteral("tab_active_center.png"));
    EXPECT_NE(centre.pixel(0, 2), other.pixel(0, 2));
  }
}

}  // namespace
}  // namespace wb
