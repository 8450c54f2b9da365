/*
 * Drives the caption toolbar as a user would, by keys and clicks, and checks its page field, page
 * count, title, focus and painted background. Pages are shown counting from 1 but set and
 * signalled counting from 0, so the tests convert between the two. Most tests use the bar the
 * fixture puts into a shown host widget; the table of edits makes a fresh parentless bar for each
 * case, since a page count changes what the field accepts.
 */
#include "meeting/whiteboard/views/qt/wb_views_caption_toolbar.h"

#include <QApplication>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "meeting/whiteboard/views/qt/tests/support/qt_views_test_support.h"

namespace wb {
namespace {

// The views' backdrop, which the shadow falls onto.
const QColor kBackdrop(0x52, 0x56, 0x59);

// The host owns the bar as its Qt parent, so bar_ is a plain pointer that is valid as long as
// host_ is. The fields are found by object name, and renaming one in the toolbar makes its
// accessor return null.
class WbViewsCaptionToolbarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qttest::EnsureApplication();
    host_ = std::make_unique<QWidget>();
    host_->resize(800, 80);
    bar_ = new WBViewsCaptionToolbar(host_.get(), kBackdrop);
    bar_->setGeometry(0, 0, 800, 53);
    host_->show();
  }

  QLineEdit* PageEdit() const {
    return bar_->findChild<QLineEdit*>(QStringLiteral("page_edit"));
  }
  QLineEdit* PageCountEdit() const {
    return bar_->findChild<QLineEdit*>(QStringLiteral("page_count_edit"));
  }
  QLabel* Title() const {
    return bar_->findChild<QLabel*>(QStringLiteral("title_label"));
  }

  std::unique_ptr<QWidget> host_;
  WBViewsCaptionToolbar* bar_ = nullptr;
};

TEST_F(WbViewsCaptionToolbarTest, AFinishedEditEmitsThePageIndex) {
  // Marks the cases in which SetPageCount() is not called, so that the field has no range to check
  // against.
  constexpr int kNoCount = -1;
  // With a count of 5 the field accepts 1 to 5 and emits the number less one: "3" gives 2. A text
  // such as "6" or "0" may stand in the field but does not finish the edit, so nothing is emitted.
  // A key that could never lead to a valid number is refused: with 12 pages the 3 of "123" is
  // dropped and 11 is emitted. Without a count any text finishes the edit, and "abc" gives -1.
  struct Case {
    const char* name;
    int count;
    const char* typed;
    // What the field holds once the validator had its say.
    const char* field;
    // The signal's values; none when the edit was not acceptable.
    std::vector<int> emitted;
  } kCases[] = {
      {"a page within the count", 5, "3", "3", {2}},
      {"the first page", 5, "1", "1", {0}},
      {"the last page", 5, "5", "5", {4}},
      {"past the last page does not finish the edit", 5, "6", "6", {}},
      {"0 is no page and does not finish the edit", 5, "0", "0", {}},
      {"letters are refused once there is a count", 5, "x", "", {}},
      {"two digits within the count", 12, "12", "12", {11}},
      {"past the count by a digit", 12, "123", "12", {11}},
      {"a number before any count", kNoCount, "7", "7", {6}},
      {"no number before any count", kNoCount, "abc", "abc", {-1}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    WBViewsCaptionToolbar bar(nullptr, kBackdrop);
    if (c.count != kNoCount)
      bar.SetPageCount(c.count);
    auto* edit = bar.findChild<QLineEdit*>(QStringLiteral("page_edit"));
    ASSERT_NE(edit, nullptr);
    QSignalSpy spy(&bar, &WBViewsCaptionToolbar::pageChanged);
    QTest::keyClicks(edit, QString::fromLatin1(c.typed));
    EXPECT_EQ(edit->text(), QString::fromLatin1(c.field));
    QTest::keyClick(edit, Qt::Key_Return);
    std::vector<int> emitted;
    for (const QList<QVariant>& arguments : spy)
      emitted.push_back(arguments.at(0).toInt());
    // Comparing the whole list also checks that one Return emits once and not twice.
    EXPECT_EQ(emitted, c.emitted);
  }
}

TEST_F(WbViewsCaptionToolbarTest, ShowsCountPageAndTitle) {
  bar_->SetPageCount(5);
  // Takes an index from 0, so 2 is shown as "3" below.
  bar_->SetCurrentPage(2);
  bar_->SetTitle(QStringLiteral("Quarterly report"));
  EXPECT_EQ(PageCountEdit()->text(), QStringLiteral("/ 5"));
  EXPECT_TRUE(PageCountEdit()->isReadOnly());
  EXPECT_EQ(PageEdit()->text(), QStringLiteral("3"));
  EXPECT_EQ(Title()->text(), QStringLiteral("Quarterly report"));

  // A new count replaces the range and the old validator.
  bar_->SetPageCount(8);
  EXPECT_EQ(PageCountEdit()->text(), QStringLiteral("/ 8"));
  // The old validator must be deleted and not just replaced; as a child of the bar it would
  // otherwise stay until the bar goes.
  EXPECT_EQ(bar_->findChildren<QIntValidator*>().size(), 1);
  QSignalSpy spy(bar_, &WBViewsCaptionToolbar::pageChanged);
  // The field still holds "3", and typing without clearing it would add to that number. The 7 lies
  // outside the old range of 5 pages, so its acceptance shows that the new range is in force.
  PageEdit()->clear();
  QTest::keyClicks(PageEdit(), QStringLiteral("7"));
  QTest::keyClick(PageEdit(), Qt::Key_Return);
  ASSERT_EQ(spy.size(), 1);
  EXPECT_EQ(spy.at(0).at(0).toInt(), 6);
}

TEST_F(WbViewsCaptionToolbarTest, TheFieldsStayCentredWhateverTheTitle) {
  const int middle = bar_->width() / 2;
  for (const QString& title :
       {QString(), QStringLiteral("A"), QString(200, QLatin1Char('W'))}) {
    SCOPED_TRACE(title.size());
    bar_->SetTitle(title);
    // A changed title only posts a layout request; the geometry read next is current once that
    // request is delivered.
    QApplication::sendPostedEvents();
    // The page number ends and the count begins in the bar's middle.
    EXPECT_EQ(PageEdit()->geometry().right() + 1, middle);
    EXPECT_EQ(PageCountEdit()->geometry().left(), middle);
  }
}

TEST_F(WbViewsCaptionToolbarTest, ATitleThatLooksLikeMarkupShowsAsItIs) {
  // A peer names its document so that rich text would colour it red.
  const QString name =
      QStringLiteral("<font color=\"#ff0000\">Red</font><b>Bold</b>");
  bar_->SetTitle(name);
  // QLabel's default format detects markup by itself, so plain text has to be set explicitly.
  EXPECT_EQ(Title()->textFormat(), Qt::PlainText);
  EXPECT_EQ(Title()->text(), name);
  const QImage grab = Title()->grab().toImage();
  int light = 0;
  int red = 0;
  for (int y = 0; y < grab.height(); ++y) {
    for (int x = 0; x < grab.width(); ++x) {
      const QColor pixel = grab.pixelColor(x, y);
      // White letters pass the first test. The second wants red to exceed green by more than 60,
      // which pure red does (255 against 0) and grey letter edges do not. The bar's own colour,
      // 50, 54, 57, counts in neither.
      light += pixel.green() > 160 ? 1 : 0;
      red += pixel.red() > 120 && pixel.red() > pixel.green() + 60 ? 1 : 0;
    }
  }
  EXPECT_GT(light, 50) << "the name's letters are drawn, in white";
  EXPECT_EQ(red, 0) << "the markup is not applied";
}

TEST_F(WbViewsCaptionToolbarTest, TheFocusedPageFieldIsReported) {
  // Keyboard focus is only given to widgets of the active window, so the host has to be active
  // before setFocus() can show.
  QApplication::setActiveWindow(host_.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(host_.get()));
  PageEdit()->setFocus();
  EXPECT_TRUE(bar_->IsPageEditFocused());
  // A click on the bar beside the fields takes the focus from the field.
  EXPECT_EQ(bar_->focusPolicy(), Qt::ClickFocus);
  QTest::mouseClick(bar_, Qt::LeftButton, Qt::NoModifier, QPoint(700, 25));
  EXPECT_TRUE(bar_->hasFocus());
  EXPECT_FALSE(bar_->IsPageEditFocused());
  QTest::mouseClick(PageEdit(), Qt::LeftButton);
  EXPECT_TRUE(bar_->IsPageEditFocused());
}

TEST_F(WbViewsCaptionToolbarTest, TheBackgroundIsKeptUntilTheSizeChanges) {
  WBViewsCaptionToolbar hidden(nullptr, kBackdrop);
  EXPECT_TRUE(hidden.cached_background().isNull()) << "before any paint";

  // grab() paints the widget at once, which fills the cached background without waiting for the
  // event loop.
  bar_->grab();
  const QImage first = bar_->cached_background();
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(first.size(), QSize(800, 53));
  bar_->grab();
  // Copies of a QImage that share their data share the cache key as well, so equal keys mean the
  // background was not drawn again.
  EXPECT_EQ(bar_->cached_background().cacheKey(), first.cacheKey());

  bar_->resize(600, 53);
  // Checked before the next paint: the resize itself drops the picture.
  EXPECT_TRUE(bar_->cached_background().isNull()) << "dropped on the resize";
  bar_->grab();
  EXPECT_EQ(bar_->cached_background().size(), QSize(600, 53));
  EXPECT_NE(bar_->cached_background().cacheKey(), first.cacheKey());
  const qint64 second = bar_->cached_background().cacheKey();
  // A resize to the size it has keeps the picture.
  bar_->resize(600, 53);
  bar_->grab();
  EXPECT_EQ(bar_->cached_background().cacheKey(), second);
}

TEST_F(WbViewsCaptionToolbarTest, TheBottomRowsAreTheShadow) {
  const QImage grab = bar_->grab().toImage();
  // The bar's 53 rows are 50 of its own and the shadow below them, so row 49 is the last in the
  // bar's colour.
  ASSERT_EQ(grab.size(), QSize(800, 53));
  const QRgb bar = qRgb(50, 54, 57);
  // Above the band, away from the title and the fields: the bar.
  EXPECT_EQ(grab.pixel(400, 49), bar);
  EXPECT_EQ(grab.pixel(5, 5), bar);
  // The band darkens the backdrop most next to the bar and fades towards
  // it; the painter's size-5 band shows its rows 2 to 4 here.
  int previous = 0;
  for (int row = 0; row < WBViewsCaptionToolbar::kShadowRows; ++row) {
    SCOPED_TRACE(row);
    const QColor pixel = grab.pixelColor(400, 50 + row);
    EXPECT_NE(pixel.rgb(), bar);
    EXPECT_LT(pixel.red(), kBackdrop.red());
    EXPECT_LT(pixel.green(), kBackdrop.green());
    EXPECT_LT(pixel.blue(), kBackdrop.blue());
    // Red has to rise from row to row and still stay below the backdrop's 0x52, so the shadow
    // neither ends early nor turns lighter than what it falls on.
    EXPECT_GT(pixel.red(), previous);
    previous = pixel.red();
  }
}

}  // namespace
}  // namespace wb
