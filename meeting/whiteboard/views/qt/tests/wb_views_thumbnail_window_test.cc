#include "meeting/whiteboard/views/qt/wb_views_thumbnail_window.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "meeting/whiteboard/views/qt/tests/support/qt_views_test_support.h"
#include "meeting/whiteboard/views/qt/wb_views_input_events.h"
#include "meeting/whiteboard/views/qt/wb_views_scroll_area.h"

namespace wb {
namespace {

// Counts the presses and notes the keys (with the flag as it reached it)
// that the area passes on after the strip.
class LaterObserver : public uibase::WbScrollView::Observer {
 public:
  void OnScrollViewResized(const gfx::Size&) override { ++resizes; }
  void OnScrollViewScrolled(int, int) override {}
  void OnScrollViewMouseMove(const gfx::Point&) override {}
  void OnScrollViewMousePress(const gfx::Point&) override { ++presses; }
  void OnScrollViewWheel(const uibase::WbWheelEvent&, bool*) override {}
  void OnScrollViewKeyPress(const uibase::WbKeyEvent& event,
                            bool* handled) override {
    keys.push_back(std::to_string(event.GetKey()) +
                   (*handled ? " handled" : ""));
  }
  void OnScrollBarPressed() override {}
  void OnScrollBarReleased() override {}

  int resizes = 0;
  int presses = 0;
  std::vector<std::string> keys;
};

// The strip in its area, as the view set places it.
struct Strip {
  Strip() : area(std::make_unique<WBViewsScrollArea>(0xFF525659u)) {
    window = new WBViewsThumbnailWindow(nullptr);
    area->setWidget(window);
    window->GetScrollTarget()->SetScrollView(area.get());
    area->resize(120, 200);
  }
  std::unique_ptr<WBViewsScrollArea> area;
  WBViewsThumbnailWindow* window = nullptr;
};

TEST(WbViewsThumbnailWindowTest, LeavesItsAreaWhicheverGoesFirst) {
  qttest::EnsureApplication();
  struct Case {
    const char* what;
    bool area_first;
  } const kCases[] = {
      // The window leaves the area from its destructor: the area must still
      // be whole then.
      {"the area with the window in it", true},
      // The area no longer tells the window of its resizes.
      {"the window alone", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Strip strip;
    LaterObserver later;
    strip.area->AddObserver(&later);
    EXPECT_EQ(strip.window->scroll_view(), strip.area.get());
    if (c.area_first) {
      strip.area.reset();
      continue;
    }
    delete strip.window;
    EXPECT_EQ(strip.area->widget(), nullptr);
    const int before = later.resizes;
    strip.area->resize(160, 240);
    strip.area->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(strip.area.get()));
    EXPECT_GT(later.resizes, before);
    strip.area->RemoveObserver(&later);
  }
}

TEST(WbViewsThumbnailWindowTest, WithoutADocumentKeysAreHandledAndPressesStop) {
  qttest::EnsureApplication();
  Strip strip;
  LaterObserver later;
  strip.area->AddObserver(&later);
  strip.area->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(strip.area.get()));
  EXPECT_EQ(strip.window->GetDocument(), nullptr);
  EXPECT_EQ(strip.window->painter()->GetEventTarget(), nullptr);
  EXPECT_NE(strip.window->painter()->GetRenderer(), nullptr);

  for (Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_A}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    bool handled = false;
    strip.window->OnScrollViewKeyPress(WBViewsKeyEvent(&press), &handled);
    EXPECT_TRUE(handled) << key;
  }
  // Through the area, the strip first: the later observer hears it handled.
  QTest::keyClick(strip.area.get(), Qt::Key_PageDown);
  EXPECT_EQ(later.keys, (std::vector<std::string>{
                            std::to_string(Qt::Key_PageDown) + " handled"}));

  // The press stops at the strip: the area does not hear of it.
  strip.window->resize(100, 100);
  QTest::mouseClick(strip.window, Qt::LeftButton, Qt::NoModifier,
                    QPoint(50, 50));
  EXPECT_EQ(later.presses, 0);
  // The area's own viewport still reports presses.
  QTest::mouseClick(strip.area->viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(115, 195));
  EXPECT_EQ(later.presses, 1);
  strip.area->RemoveObserver(&later);
}

}  // namespace
}  // namespace wb
