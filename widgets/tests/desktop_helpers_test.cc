#include "widgets/desktop_helpers.h"

#include <QColor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>

#include "gtest/gtest.h"
#include "widgets/tests/support/test_app.h"

namespace {

class DesktopHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    widgets_testing::TestApp();
    // The offscreen platform's one screen.
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(),
              QRect(0, 0, 800, 600));
  }
};

// Odd sizes throughout, so that every half is seen to round toward zero.
constexpr QRect kAnchor(300, 200, 101, 51);  // right 400, bottom 250
constexpr QSize kPopup(41, 21);

TEST_F(DesktopHelpersTest, PopupOnAScreenIsPlacedByBothCodes) {
  // The anchor's point per anchor code, like a keypad; other codes take the
  // top-left corner.
  const struct {
    int code;
    QPoint point;
  } kAnchorPoints[] = {
      {0, {300, 200}}, {1, {300, 200}}, {2, {350, 200}},  {3, {400, 200}},
      {4, {300, 225}}, {5, {350, 225}}, {6, {400, 225}},  {7, {300, 250}},
      {8, {350, 250}}, {9, {400, 250}}, {10, {300, 200}}, {-1, {300, 200}},
  };
  // Where the popup's corner lies from that point, per popup code.
  const struct {
    int code;
    QPoint shift;
  } kPopupShifts[] = {
      {1, {-41, -21}}, {2, {-20, -21}}, {3, {0, -21}}, {4, {-41, -10}},
      {6, {0, -10}},   {7, {-41, 0}},   {8, {-20, 0}}, {9, {0, 0}},
  };
  const QPoint offset(3, -4);
  QWidget screen_widget;
  for (const auto& a : kAnchorPoints) {
    for (const auto& p : kPopupShifts) {
      SCOPED_TRACE(testing::Message()
                   << "anchor " << a.code << " popup " << p.code);
      const QPoint q = CalcPopupPosition(&screen_widget, kPopup, kAnchor,
                                         a.code, p.code, offset);
      EXPECT_EQ(q, a.point + offset + p.shift);
    }
    // No rule places a popup centred on the point, or by an unknown code.
    for (int popup_code : {0, 5, 10, -3}) {
      SCOPED_TRACE(testing::Message()
                   << "anchor " << a.code << " popup " << popup_code);
      EXPECT_EQ(CalcPopupPosition(&screen_widget, kPopup, kAnchor, a.code,
                                  popup_code, offset),
                QPoint(0, 0));
    }
  }
}

TEST_F(DesktopHelpersTest, PopupOnNoScreenIsPulledBackPastLeftAndTopOnly) {
  struct Case {
    const char* what;
    QRect anchor;
    int anchor_code;
    int popup_code;
    QPoint offset;
    QPoint expected;
  } kCases[] = {
      // Anchor (5, 5, 20 x 10) at its top-left: the popup's corner would lie
      // above and left of the screen.
      {"above left: back to the point", {5, 5, 20, 10}, 1, 1, {}, {5, 5}},
      {"above centred: to the screen's left, below the anchor",
       {5, 5, 20, 10},
       1,
       2,
       {},
       {0, 15}},
      {"above right: y back to the point", {5, 5, 20, 10}, 1, 3, {}, {5, 5}},
      {"left: x to the point, y to the screen's top",
       {5, 5, 20, 10},
       1,
       4,
       {},
       {5, 0}},
      {"right: y back to the point", {5, 5, 20, 10}, 1, 6, {}, {5, 5}},
      {"below left: x back to the point", {5, 5, 20, 10}, 1, 7, {}, {5, 5}},
      {"below centred: x to the screen's left",
       {5, 5, 20, 10},
       1,
       8,
       {},
       {0, 5}},
      // An offset takes the point itself above the screen.
      {"below left, point above", {5, 5, 20, 10}, 1, 7, {0, -10}, {5, 0}},
      {"below centred, point above", {5, 5, 20, 10}, 1, 8, {0, -10}, {0, 0}},
      {"below right, point above", {5, 5, 20, 10}, 1, 9, {0, -10}, {5, 0}},
      {"below right, point left", {5, 5, 20, 10}, 1, 9, {-10, 0}, {0, 5}},
      // Right and bottom edges are never tested.
      {"past the right and bottom", {900, 700, 20, 10}, 9, 9, {}, {919, 709}},
      // A corner on the screen is kept, however far the popup reaches.
      {"corner on screen near the edge",
       {790, 590, 5, 5},
       1,
       9,
       {},
       {790, 590}},
      {"corner on screen at the origin", {41, 21, 5, 5}, 1, 1, {}, {0, 0}},
  };
  QWidget screen_widget;
  for (QWidget* widget : {&screen_widget, static_cast<QWidget*>(nullptr)}) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(testing::Message()
                   << c.what << (widget ? "" : ", no screen widget"));
      EXPECT_EQ(CalcPopupPosition(widget, kPopup, c.anchor, c.anchor_code,
                                  c.popup_code, c.offset),
                c.expected);
    }
  }
}

TEST_F(DesktopHelpersTest, CenterWidgetCentresOnTheAnchorsWindowOrTheScreen) {
  QWidget top;
  top.setGeometry(100, 100, 400, 300);
  QWidget* inner = new QWidget(&top);
  QWidget* anchor = new QWidget(inner);

  struct Case {
    const char* what;
    QWidget* anchor;
    QSize size;
    QPoint expected;
  } kCases[] = {
      {"over the anchor's top-level window", anchor, {200, 100}, {200, 200}},
      {"odd differences round toward zero", anchor, {201, 101}, {199, 199}},
      {"on the screen without an anchor", nullptr, {201, 101}, {299, 249}},
      {"larger than the screen", nullptr, {1001, 801}, {-100, -100}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    QWidget widget;
    widget.resize(c.size);
    CenterWidget(&widget, c.anchor);
    EXPECT_EQ(widget.pos(), c.expected);
    EXPECT_TRUE(widget.isVisible());
  }
}

TEST_F(DesktopHelpersTest, ElideTextCutsOnlyWhatDoesNotFit) {
  QFont font;
  font.setPixelSize(14);
  const QFontMetrics metrics(font);
  const QString text = QStringLiteral("Quarterly review of the east region");
  const int advance = metrics.horizontalAdvance(text);
  ASSERT_GT(advance, 60);

  struct Case {
    int width;
    bool whole;
  } kCases[] = {
      {advance + 50, true}, {advance, true}, {advance - 1, false},
      {60, false},          {1, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.width);
    const QString elided = ElideText(font, text, c.width);
    if (c.whole) {
      EXPECT_EQ(elided, text);
      continue;
    }
    EXPECT_NE(elided, text);
    EXPECT_LE(metrics.horizontalAdvance(elided), c.width);
    if (!elided.isEmpty()) {
      EXPECT_TRUE(elided.endsWith(QChar(0x2026))) << elided.toStdString();
      EXPECT_TRUE(text.startsWith(elided.chopped(1))) << elided.toStdString();
    }
  }
  EXPECT_EQ(ElideText(font, QString(), 0), QString());
}

TEST_F(DesktopHelpersTest, FileNamesWithoutReservedCharactersAreValid) {
  struct Case {
    const char* name;
    bool valid;
  } kCases[] = {
      {"", true},           {"minutes.docx", true},
      {"..", true},         {"会议纪要 2026.pdf", true},
      {"a\\b", false},      {"a/b", false},
      {"c:minutes", false}, {"what*", false},
      {"why?", false},      {"\"quoted\"", false},
      {"<tag", false},      {"tag>", false},
      {"a|b", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsValidFileName(c.name), c.valid);
  }
}

TEST_F(DesktopHelpersTest, RoundPixmapIsACircleOfTwiceTheRadius) {
  EXPECT_TRUE(MakeRoundPixmap(QPixmap(), 20).isNull());

  QPixmap source(10, 30);
  source.fill(QColor(200, 30, 40));
  const QPixmap round = MakeRoundPixmap(source, 20);
  ASSERT_EQ(round.size(), QSize(40, 40));
  const QImage image = round.toImage().convertToFormat(QImage::Format_ARGB32);
  struct Case {
    QPoint at;
    bool shown;
  } kCases[] = {
      {{0, 0}, false},   {{39, 0}, false}, {{0, 39}, false},
      {{39, 39}, false}, {{20, 20}, true}, {{20, 2}, true},
      {{2, 20}, true},   {{37, 20}, true}, {{20, 37}, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
    const QColor pixel = image.pixelColor(c.at);
    if (c.shown)
      EXPECT_EQ(pixel, QColor(200, 30, 40));
    else
      EXPECT_EQ(pixel.alpha(), 0);
  }
}

TEST_F(DesktopHelpersTest, WindowMessagesHaveNoFilterHere) {
  EXPECT_FALSE(AllowWindowMessage(0x004A, true));
  EXPECT_FALSE(AllowWindowMessage(0x004A, false));
}

}  // namespace
