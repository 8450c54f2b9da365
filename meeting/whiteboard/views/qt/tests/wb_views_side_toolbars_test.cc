// The zoom and the page tool bars: presses on their buttons, the toggles'
// states, and the pictures their buttons show.
#include <QImage>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "meeting/whiteboard/views/qt/tests/support/qt_views_test_support.h"
#include "meeting/whiteboard/views/qt/wb_image_resource_cache.h"
#include "meeting/whiteboard/views/qt/wb_views_toolbar_button.h"
#include "meeting/whiteboard/views/qt/wb_views_updown_toolbar.h"
#include "meeting/whiteboard/views/qt/wb_views_zoom_toolbar.h"
#include "meeting/whiteboard/views/ui_base/wb_tool_bar_interface.h"

namespace wb {
namespace {

constexpr int kNothing = -1;

// One press at the bar's horizontal middle and what it emits.
struct Press {
  int y;
  int emitted;
};

template <typename Bar, typename Signal>
void CheckPresses(Bar* bar, Signal signal, const std::vector<Press>& presses) {
  QSignalSpy spy(bar, signal);
  for (size_t i = 0; i < presses.size(); ++i) {
    SCOPED_TRACE(testing::Message()
                 << "press " << i << " at y " << presses[i].y);
    spy.clear();
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier,
                      QPoint(bar->width() / 2, presses[i].y));
    if (presses[i].emitted == kNothing) {
      EXPECT_EQ(spy.size(), 0);
    } else {
      ASSERT_EQ(spy.size(), 1);
      EXPECT_EQ(spy.at(0).at(0).toInt(), presses[i].emitted);
    }
  }
}

TEST(WbViewsZoomToolbarTest, PressesEmitTheZoomCommands) {
  qttest::EnsureApplication();
  struct Case {
    const char* name;
    bool toggled;  // set before the presses, without a request
    std::vector<Press> presses;
  } kCases[] = {
      {"the toggle turns on, off, on",
       false,
       {{19, kZoomCommandFitWidth},
        {19, kZoomCommandFitPage},
        {19, kZoomCommandFitWidth}}},
      {"a toggle set on turns off first",
       true,
       {{0, kZoomCommandFitPage}, {37, kZoomCommandFitWidth}}},
      {"zoom out and in",
       false,
       {{58, kZoomCommandOut},
        {95, kZoomCommandOut},
        {106, kZoomCommandIn},
        {143, kZoomCommandIn}}},
      {"between and below the buttons",
       false,
       {{38, kNothing},
        {40, kNothing},
        {57, kNothing},
        {96, kNothing},
        {105, kNothing},
        {144, kNothing}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    WBViewsZoomToolbar bar(nullptr);
    bar.resize(WBViewsZoomToolbar::kWidth, WBViewsZoomToolbar::kHeight);
    EXPECT_FALSE(bar.toggle());
    QSignalSpy spy(&bar, &WBViewsZoomToolbar::zoomTypeChanged);
    bar.SetToggle(c.toggled);
    EXPECT_EQ(bar.toggle(), c.toggled);
    EXPECT_EQ(spy.size(), 0) << "setting the toggle sends no request";
    CheckPresses(&bar, &WBViewsZoomToolbar::zoomTypeChanged, c.presses);
  }
}

TEST(WbViewsUpDownToolbarTest, PressesEmitThePageCommands) {
  qttest::EnsureApplication();
  struct Case {
    const char* name;
    bool first_toggled;
    bool second_toggled;
    std::vector<Press> presses;
  } kCases[] = {
      {"the slide show's toggle",
       false,
       false,
       {{19, kPageCommandStartShow},
        {19, kPageCommandStopShow},
        {0, kPageCommandStartShow}}},
      {"the marker's toggle",
       false,
       false,
       {{48, kPageCommandMarkerOn},
        {85, kPageCommandMarkerOff},
        {67, kPageCommandMarkerOn}}},
      {"toggles set on turn off first",
       true,
       true,
       {{19, kPageCommandStopShow}, {67, kPageCommandMarkerOff}}},
      {"previous and next page",
       false,
       false,
       {{106, kPageCommandPrevious},
        {143, kPageCommandPrevious},
        {154, kPageCommandNext},
        {191, kPageCommandNext}}},
      {"between and below the buttons",
       false,
       false,
       {{38, kNothing},
        {45, kNothing},
        {47, kNothing},
        {86, kNothing},
        {100, kNothing},
        {144, kNothing},
        {153, kNothing},
        {192, kNothing}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    WBViewsUpDownToolbar bar(nullptr);
    bar.resize(WBViewsUpDownToolbar::kWidth, WBViewsUpDownToolbar::kHeight);
    EXPECT_FALSE(bar.first_toggle());
    EXPECT_FALSE(bar.second_toggle());
    QSignalSpy spy(&bar, &WBViewsUpDownToolbar::updownTypeChanged);
    bar.SetFirstToggle(c.first_toggled);
    bar.SetSecondToggle(c.second_toggled);
    EXPECT_EQ(bar.first_toggle(), c.first_toggled);
    EXPECT_EQ(bar.second_toggle(), c.second_toggled);
    EXPECT_EQ(spy.size(), 0) << "setting the toggles sends no request";
    CheckPresses(&bar, &WBViewsUpDownToolbar::updownTypeChanged, c.presses);
  }
}

TEST(WbViewsUpDownToolbarTest, TheMarkerToggleFollowsTheToolsWithoutARequest) {
  qttest::EnsureApplication();
  WBViewsUpDownToolbar bar(nullptr);
  bar.resize(WBViewsUpDownToolbar::kWidth, WBViewsUpDownToolbar::kHeight);
  // The marker is turned on from the bar; drawing then ends elsewhere (a
  // right-click), and the workspace takes the toggle back.
  CheckPresses(&bar, &WBViewsUpDownToolbar::updownTypeChanged,
               {{67, kPageCommandMarkerOn}});
  QSignalSpy spy(&bar, &WBViewsUpDownToolbar::updownTypeChanged);
  bar.SetSecondToggle(false);
  EXPECT_EQ(spy.size(), 0);
  // The next press turns the marker on again instead of sending "off".
  CheckPresses(&bar, &WBViewsUpDownToolbar::updownTypeChanged,
               {{67, kPageCommandMarkerOn}});
  EXPECT_FALSE(bar.first_toggle()) << "the other toggle is left alone";
}

// How many pixels of the square of `size` centred in `button` are within
// 40 of `colour` in every channel.
int CountNear(const QImage& image,
              const QRect& button,
              int size,
              QColor colour) {
  const QRect square(button.center() - QPoint(size / 2, size / 2),
                     QSize(size, size));
  int near = 0;
  for (int y = square.top(); y <= square.bottom(); ++y) {
    for (int x = square.left(); x <= square.right(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      near += std::abs(pixel.red() - colour.red()) < 40 &&
                      std::abs(pixel.green() - colour.green()) < 40 &&
                      std::abs(pixel.blue() - colour.blue()) < 40
                  ? 1
                  : 0;
    }
  }
  return near;
}

// The buttons' pictures: light ones, and those of toggles that are on in
// the accent colour.
const QColor kLight(255, 255, 255);
const QColor kAccent(0x3d, 0xae, 0xe9);

struct Button {
  QRect rect;
  // Which toggle's state picks its picture's colour; none for plain
  // buttons.
  std::function<bool()> on;
};

void CheckPictures(QWidget* bar, const std::vector<Button>& buttons) {
  const QImage grab = bar->grab().toImage();
  ASSERT_EQ(grab.size(), bar->size());
  for (size_t i = 0; i < buttons.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "button " << i);
    const Button& b = buttons[i];
    const bool on = b.on && b.on();
    // The disc around the picture, and no disc in the rectangle's corner.
    EXPECT_EQ(grab.pixel(b.rect.left() + 4, b.rect.center().y()),
              kToolbarColor);
    EXPECT_NE(grab.pixel(b.rect.topLeft()), kToolbarColor);
    // A 22-pixel picture drawn in one colour over the disc (the arrows are
    // thin lines, whose pixels are mostly blended with the disc).
    const int light = CountNear(grab, b.rect, 22, kLight);
    const int accent = CountNear(grab, b.rect, 22, kAccent);
    EXPECT_GT(on ? accent : light, 8);
    EXPECT_EQ(on ? light : accent, 0);
  }
}

TEST(WbViewsZoomToolbarTest, TheButtonsShowTheirPictures) {
  qttest::EnsureApplication();
  WbImageResourceCache pictures;
  WBViewsZoomToolbar bar(nullptr);
  bar.resize(WBViewsZoomToolbar::kWidth, WBViewsZoomToolbar::kHeight);
  const std::vector<Button> buttons = {
      {QRect(0, 0, 38, 38), [&bar] { return bar.toggle(); }},
      {QRect(0, 58, 38, 38), nullptr},
      {QRect(0, 106, 38, 38), nullptr},
  };
  {
    SCOPED_TRACE("toggle off");
    CheckPictures(&bar, buttons);
  }
  bar.SetToggle(true);
  {
    SCOPED_TRACE("toggle on");
    CheckPictures(&bar, buttons);
  }
}

TEST(WbViewsUpDownToolbarTest, TheButtonsShowTheirPictures) {
  qttest::EnsureApplication();
  WbImageResourceCache pictures;
  WBViewsUpDownToolbar bar(nullptr);
  bar.resize(WBViewsUpDownToolbar::kWidth, WBViewsUpDownToolbar::kHeight);
  // The discs, a pixel inside the buttons' rectangles.
  const std::vector<Button> buttons = {
      {QRect(1, 1, 36, 36), [&bar] { return bar.first_toggle(); }},
      {QRect(1, 49, 36, 36), [&bar] { return bar.second_toggle(); }},
      {QRect(1, 107, 36, 36), nullptr},
      {QRect(1, 155, 36, 36), nullptr},
  };
  struct State {
    bool first;
    bool second;
  } kStates[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const State& s : kStates) {
    SCOPED_TRACE(testing::Message() << "toggles " << s.first << s.second);
    bar.SetFirstToggle(s.first);
    bar.SetSecondToggle(s.second);
    CheckPictures(&bar, buttons);
  }
}

}  // namespace
}  // namespace wb
