// The view set's own analysis window: the document it starts with, what
// SetDocId and SetTarget keep, and its background.
#include <QPalette>

#include <gtest/gtest.h>

#include "meeting/whiteboard/views/qt/tests/support/qt_views_test_support.h"
#include "meeting/whiteboard/views/qt/tests/support/recording_tab_bar_target.h"
#include "meeting/whiteboard/views/qt/wb_views_analysis_window.h"

namespace wb {
namespace {

TEST(WbViewsAnalysisWindowTest, StartsWithNoDocumentAndKeepsTheOneSet) {
  qttest::EnsureApplication();
  WBViewsAnalysisWindow window(nullptr, 0xFF525659u);
  // Everything is set and read through the interface, the way code that does not know the Qt class
  // would use the window.
  IWBAnalysisWindow& face = window;
  EXPECT_EQ(face.GetDocId().number, -1);
  EXPECT_EQ(face.GetDocId().owner, "");
  EXPECT_EQ(face.GetTarget(), nullptr);

  // The first steps change one part of the id at a time, number and then owner, so a setter that
  // skips a part it takes for unchanged is caught. The last one returns to the empty id.
  struct Case {
    const char* name;
    WBID id;
  } kCases[] = {
      {"a peer's document", WBID(7, "bob")},
      {"another number of the same owner", WBID(8, "bob")},
      {"the same number of another owner", WBID(8, "carol")},
      {"an owner that is not ASCII", WBID(0, "\xE7\x8E\x8B\xE5\xB0\x8F")},
      {"none again", WBID()},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    face.SetDocId(c.id);
    EXPECT_EQ(face.GetDocId().number, c.id.number);
    EXPECT_EQ(face.GetDocId().owner, c.id.owner);
  }

  qttest::FixedAnalysisTarget target;
  face.SetTarget(&target);
  EXPECT_EQ(face.GetTarget(), &target);
  // The target is a local declared after the window and is destroyed first; clearing it leaves the
  // window no pointer to it.
  face.SetTarget(nullptr);
  EXPECT_EQ(face.GetTarget(), nullptr);
}

TEST(WbViewsAnalysisWindowTest, FillsItsBackgroundWithTheViewsColour) {
  qttest::EnsureApplication();
  // Two colours, so that a fixed one cannot pass.
  struct Case {
    uint32_t colour;
  } kCases[] = {{0xFF525659u}, {0xFF10A0E0u}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.colour);
    WBViewsAnalysisWindow window(nullptr, c.colour);
    EXPECT_EQ(window.parentWidget(), nullptr);
    EXPECT_TRUE(window.autoFillBackground());
    // Qt picks the palette group by the widget's state, so the colour has to be in all three or it
    // would change when the window loses focus or is disabled.
    for (QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      EXPECT_EQ(window.palette().color(group, window.backgroundRole()).rgba(),
                c.colour)
          << group;
    }
    // The sampled points are the first pixel, one in the middle and the last, (39, 29), of this
    // size.
    window.resize(40, 30);
    const QImage grab = window.grab().toImage();
    ASSERT_EQ(grab.size(), QSize(40, 30));
    for (const QPoint& p : {QPoint(0, 0), QPoint(20, 15), QPoint(39, 29)})
      EXPECT_EQ(qttest::PixelAt(grab, p.x(), p.y()), c.colour);
  }
}

}  // namespace
}  // namespace wb
