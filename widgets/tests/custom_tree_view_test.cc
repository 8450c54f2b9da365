/*
 * Sends mouse and hover events to the viewport of a shown tree view and checks two results: the
 * signals the view emits and the state the delegate writes into the model's roles. IconDelegate
 * supplies the hit tests, and their part number decides which overload of the click signal fires.
 * Later tests call the delegate's functions directly, to check how it refuses bad arguments, how
 * it combines style option and roles into an item state, and how it draws elided text.
 */
#include "widgets/custom_tree_view.h"

#include <QHoverEvent>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

#include <QApplication>

#include "gtest/gtest.h"
#include "widgets/custom_tree_delegate.h"
#include "widgets/tests/support/pointer.h"
#include "widgets/tests/support/test_app.h"

namespace {

using widgets_testing::MouseClick;
using widgets_testing::MouseDoubleClick;
using widgets_testing::MouseMove;

// The click and hover parts differ so that a test notices if the view asks the wrong hit test.
constexpr int kIconWidth = 40;
constexpr int kIconPart = 2;
constexpr int kHoverIconPart = 5;

// Items with an "icon" in their first 40 pixels: a mouse hit there is part
// 2, a hover there part 5, elsewhere no part.
class IconDelegate : public CustomTreeDelegate {
 public:
  IconDelegate() : CustomTreeDelegate(nullptr) {}

  int MouseHitTest(const QPoint& pos,
                   QAbstractItemView*,
                   const QStyleOptionViewItem& option,
                   const QModelIndex&) const override {
    // Offsets 0 to 39 hit the icon and 40 is the first miss. A position left of the item would
    // also pass this comparison, so the caller has to check the rectangle first.
    return pos.x() - option.rect.left() < kIconWidth ? kIconPart : -1;
  }
  int HoverHitTest(const QPoint& pos,
                   QAbstractItemView*,
                   const QStyleOptionViewItem& option,
                   const QModelIndex&) const override {
    return pos.x() - option.rect.left() < kIconWidth ? kHoverIconPart : -1;
  }
};

using ClickedOnly = void (CustomTreeView::*)(const QModelIndex&);
using ClickedWithPart = void (CustomTreeView::*)(const QModelIndex&, int);

class CustomTreeViewTest : public ::testing::Test {
 protected:
  // The view is shown because At() needs laid-out rows to find its points. The view does not own
  // the model or the delegate; both are members declared before it and so outlive it.
  void SetUp() override {
    for (const char* name : {"alpha", "beta", "gamma"})
      model_.appendRow(new QStandardItem(name));
    view_.setHeaderHidden(true);
    view_.setModel(&model_);
    view_.setItemDelegate(&delegate_);
    view_.setGeometry(100, 100, 300, 200);
    ASSERT_TRUE(widgets_testing::ShowAndExpose(&view_));
  }

  QModelIndex Row(int row) { return model_.index(row, 0); }
  // A point of the row, `x` pixels into the item.
  QPoint At(int row, int x) {
    // visualRect() is in viewport coordinates, which is why mouse events go to the viewport and
    // not to the view.
    const QRect rect = view_.visualRect(Row(row));
    return {rect.left() + x, rect.center().y()};
  }
  QWidget* viewport() { return view_.viewport(); }

  // First: the widgets below need the application.
  QApplication* app_ = widgets_testing::TestApp();
  QStandardItemModel model_;
  IconDelegate delegate_;
  CustomTreeView view_{nullptr};
  // sig_ItemClicked is overloaded, so a cast has to pick the signature. Separate spies show which
  // of the two forms was emitted.
  QSignalSpy clicked_{
      &view_, static_cast<ClickedOnly>(&CustomTreeView::sig_ItemClicked)};
  QSignalSpy clicked_part_{
      &view_, static_cast<ClickedWithPart>(&CustomTreeView::sig_ItemClicked)};
  QSignalSpy double_clicked_{&view_, &CustomTreeView::sig_ItemDoubleClicked};
  QSignalSpy hovered_{&view_, &CustomTreeView::sig_ItemHover};
};

TEST_F(CustomTreeViewTest, ReleaseReportsTheItemAndThePartClicked) {
  struct Case {
    const char* what;
    int row;  // -1: the empty area below the last item
    int x;
    Qt::MouseButton button;
    int part;  // -1: the signal without a part
    bool reported;
  } kCases[] = {
      {"on the icon", 1, 10, Qt::LeftButton, kIconPart, true},
      {"beside the icon", 2, 100, Qt::LeftButton, -1, true},
      {"below the last item", -1, 10, Qt::LeftButton, -1, false},
      {"right button on the icon", 0, 10, Qt::RightButton, -1, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // Spies accumulate, so they are emptied to count one case at a time.
    clicked_.clear();
    clicked_part_.clear();
    const QPoint at =
        c.row >= 0 ? At(c.row, c.x) : QPoint(c.x, viewport()->height() - 5);
    // Confirms that the point really is on an item, or on none, before the click is judged.
    ASSERT_EQ(view_.indexAt(at).isValid(), c.row >= 0);
    MouseClick(viewport(), at, c.button);
    // A reported click emits exactly one of the two forms: on the icon the one with a part, beside
    // it the one without, so a receiver interested in all clicks needs both.
    const bool with_part = c.reported && c.part != -1;
    ASSERT_EQ(clicked_part_.count(), with_part ? 1 : 0);
    ASSERT_EQ(clicked_.count(), c.reported && !with_part ? 1 : 0);
    if (with_part) {
      EXPECT_EQ(clicked_part_[0][0].toModelIndex(), Row(c.row));
      EXPECT_EQ(clicked_part_[0][1].toInt(), c.part);
    } else if (c.reported) {
      EXPECT_EQ(clicked_[0][0].toModelIndex(), Row(c.row));
    }
    if (c.reported) {
      // The delegate left the press and the position in the item.
      EXPECT_TRUE(Row(c.row).data(CustomTreeDelegate::kPressedRole).toBool());
      // The stored position is the viewport point itself, not an offset within the item.
      EXPECT_EQ(Row(c.row).data(CustomTreeDelegate::kMousePositionRole),
                QVariant(at));
    }
  }
  EXPECT_EQ(double_clicked_.count(), 0);
}

TEST_F(CustomTreeViewTest, DoubleClickReportsTwoClicksAndOneDoubleClick) {
  MouseDoubleClick(viewport(), At(0, 10));
  // Both clicks hit the icon, so they arrive in the form with a part. The double click signal
  // carries the item alone.
  EXPECT_EQ(clicked_part_.count(), 2);
  EXPECT_EQ(clicked_.count(), 0);
  ASSERT_EQ(double_clicked_.count(), 1);
  EXPECT_EQ(double_clicked_[0][0].toModelIndex(), Row(0));

  // Beside the icon the clicks come without a part.
  MouseDoubleClick(viewport(), At(1, 120));
  // The spies are not cleared in between: plain clicks go from 0 to 2 and double clicks from 1 to
  // 2.
  EXPECT_EQ(clicked_.count(), 2);
  EXPECT_EQ(double_clicked_.count(), 2);
}

TEST_F(CustomTreeViewTest, HoverReportsTheItemAndThePartUnderTheCursor) {
  struct Step {
    const char* what;
    int row;
    int x;
    // Unlike clicks, hovering has a single signal form, and -1 in it means no part.
    int part;
  } kSteps[] = {
      {"onto the icon of beta", 1, 10, kHoverIconPart},
      {"along beta", 1, 150, -1},
      {"onto gamma", 2, 20, kHoverIconPart},
  };
  for (const Step& s : kSteps) {
    SCOPED_TRACE(s.what);
    hovered_.clear();
    MouseMove(viewport(), At(s.row, s.x));
    // One move may be reported more than once, so the last report is the one compared.
    ASSERT_GE(hovered_.count(), 1);
    const QList<QVariant> last = hovered_.last();
    EXPECT_EQ(last[0].toModelIndex(), Row(s.row));
    EXPECT_EQ(last[1].toInt(), s.part);
    EXPECT_TRUE(Row(s.row).data(CustomTreeDelegate::kHoveredRole).toBool());
    EXPECT_EQ(Row(s.row).data(CustomTreeDelegate::kMousePositionRole),
              QVariant(At(s.row, s.x)));
  }
  // Over no item nothing is reported.
  hovered_.clear();
  MouseMove(viewport(), QPoint(10, viewport()->height() - 5));
  EXPECT_EQ(hovered_.count(), 0);
  // These spies were not cleared during the test, so this covers all the moves above.
  EXPECT_EQ(clicked_.count() + clicked_part_.count(), 0);
}

TEST_F(CustomTreeViewTest, PressedStaysUntilAHoverLeaveOfThatItem) {
  MouseClick(viewport(), At(0, 100));
  ASSERT_TRUE(Row(0).data(CustomTreeDelegate::kPressedRole).toBool());
  // Moving on to another item leaves it pressed.
  MouseMove(viewport(), At(1, 100));
  EXPECT_TRUE(Row(0).data(CustomTreeDelegate::kPressedRole).toBool());

  // The first point is the event's position and the second the previous one. The position, on row
  // 0, selects the item whose state is cleared, although the cursor was last moved to row 1.
  QHoverEvent leave(QEvent::HoverLeave, At(0, 100), At(1, 100));
  QCoreApplication::sendEvent(viewport(), &leave);
  EXPECT_FALSE(Row(0).data(CustomTreeDelegate::kPressedRole).toBool());
  EXPECT_FALSE(Row(0).data(CustomTreeDelegate::kHoveredRole).toBool());
}

TEST_F(CustomTreeViewTest, ViewWithAPlainDelegateReportsNothing) {
  QStyledItemDelegate plain;
  view_.setItemDelegate(&plain);
  MouseDoubleClick(viewport(), At(0, 10));
  MouseMove(viewport(), At(1, 10));
  EXPECT_EQ(clicked_.count() + clicked_part_.count(), 0);
  EXPECT_EQ(double_clicked_.count(), 0);
  EXPECT_EQ(hovered_.count(), 0);
  // isValid() is stricter than toBool(): it shows that the role was not written at all, not merely
  // set to false.
  EXPECT_FALSE(Row(0).data(CustomTreeDelegate::kPressedRole).isValid());
  // `plain` is destroyed at the end of this test, before the view, so the view gets its old
  // delegate back first.
  view_.setItemDelegate(&delegate_);
}

TEST_F(CustomTreeViewTest, ItemStateReadsTheOptionAndTheRoles) {
  // The roles are written straight into the model, so no mouse event is involved in what
  // GetItemState() reads.
  model_.setData(Row(1), QPoint(12, 34),
                 CustomTreeDelegate::kMousePositionRole);
  model_.setData(Row(1), true, CustomTreeDelegate::kPressedRole);
  struct Case {
    QStyle::State state;
    bool hovered;
    bool selected;
  } kCases[] = {
      {QStyle::State_None, false, false},
      {QStyle::State_MouseOver, true, false},
      {QStyle::State_Selected, false, true},
      {QStyle::State_MouseOver | QStyle::State_Selected, true, true},
  };
  for (const Case& c : kCases) {
    QStyleOptionViewItem option;
    option.state = c.state;
    const CustomTreeDelegate::ItemState state =
        delegate_.GetItemState(option, Row(1));
    EXPECT_EQ(state.hovered, c.hovered);
    EXPECT_EQ(state.selected, c.selected);
    // Pressed and position come from the roles and so are the same in every case, while hovered
    // and selected follow the option's state flags. The hovered role is not set here.
    EXPECT_TRUE(state.pressed);
    EXPECT_EQ(state.mouse_x, 12);
    EXPECT_EQ(state.mouse_y, 34);
  }
  // A row without stored roles reads as not pressed, with its position at 0.
  const CustomTreeDelegate::ItemState untouched =
      delegate_.GetItemState(QStyleOptionViewItem(), Row(2));
  EXPECT_FALSE(untouched.pressed);
  EXPECT_EQ(untouched.mouse_x, 0);
}

TEST_F(CustomTreeViewTest, HandlersRefuseWhatTheyCannotRecord) {
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QStyleOptionViewItem option;
  option.rect = view_.visualRect(Row(0));
  QStandardItemModel other;
  other.appendRow(new QStandardItem("elsewhere"));
  // Has no model, so the index passed along with it cannot belong to it.
  CustomTreeView empty(nullptr);
  EXPECT_EQ(delegate_.HandleMouseEvent(nullptr, &view_, option, Row(0)), -1);
  EXPECT_EQ(delegate_.HandleMouseEvent(&press, nullptr, option, Row(0)), -1);
  EXPECT_EQ(delegate_.HandleMouseEvent(&press, &view_, option, QModelIndex()),
            -1);
  EXPECT_EQ(delegate_.HandleMouseEvent(&press, &empty, option, Row(0)), -1);
  EXPECT_EQ(
      delegate_.HandleMouseEvent(&press, &view_, option, other.index(0, 0)),
      -1);
  EXPECT_FALSE(
      other.index(0, 0).data(CustomTreeDelegate::kPressedRole).isValid());
  // The refused calls must leave no trace. Row 0 was passed to several of them and still has no
  // pressed value.
  EXPECT_FALSE(Row(0).data(CustomTreeDelegate::kPressedRole).isValid());
  // A position outside the option's rectangle is recorded but hits nothing.
  option.rect = QRect(100, 100, 10, 10);
  // The press is at x = 5 and the rectangle starts at 100. IconDelegate would compute -95, which
  // is below 40, and answer part 2; the -1 shows that the rectangle is checked before the hit
  // test.
  EXPECT_EQ(delegate_.HandleMouseEvent(&press, &view_, option, Row(0)), -1);
  EXPECT_TRUE(Row(0).data(CustomTreeDelegate::kPressedRole).toBool());
}

TEST_F(CustomTreeViewTest, ElidedTextIsCentredAndKeepsFontAndPen) {
  QImage image(200, 60, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  const QFont original = painter.font();
  const QColor original_pen = painter.pen().color();
  QFont font = original;
  // A size in pixels keeps the text height independent of the screen resolution, which the limits
  // at the end rely on.
  font.setPixelSize(12);

  // Nothing for an empty text or a null painter.
  CustomTreeDelegate::DrawElidedText(&painter, QString(), Qt::AlignLeft,
                                     Qt::red, QRect(0, 0, 200, 60), font);
  CustomTreeDelegate::DrawElidedText(nullptr, "text", Qt::AlignLeft, Qt::red,
                                     QRect(0, 0, 200, 60), font);
  EXPECT_EQ(painter.pen().color(), original_pen);
  EXPECT_EQ(image.pixel(100, 30), qRgb(255, 255, 255));

  // Sixty pixels are too narrow for the name at this size, so it has to be shortened.
  const QRect rect(10, 0, 60, 60);
  CustomTreeDelegate::DrawElidedText(&painter, "a rather long participant name",
                                     Qt::AlignLeft, QColor(0, 0, 255), rect,
                                     font);
  // The colour and font passed in stay set on the painter after the call; a caller that needs the
  // old ones must save and restore them.
  EXPECT_EQ(painter.pen().color(), QColor(0, 0, 255));
  EXPECT_EQ(painter.font(), font);
  painter.end();

  // The ink lies inside the rectangle, in its vertical middle.
  int top = image.height(), bottom = -1, right = -1;
  // Any pixel that is not pure white counts as ink, including the soft edges of letters. Without
  // ink, `bottom` keeps its start value of -1 and the assertion after the loops stops the test.
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != qRgb(255, 255, 255)) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        right = std::max(right, x);
      }
    }
  }
  ASSERT_GE(bottom, 0);
  // The rectangle ends at x = 69, so text that was not shortened would reach beyond it.
  EXPECT_LE(right, rect.right());
  // The middle of the rectangle is at about y = 30, and the ink must stay within 16 to 44. The
  // call passed only Qt::AlignLeft, so the vertical centring comes from DrawElidedText() itself.
  EXPECT_GT(top, 15);
  EXPECT_LT(bottom, 45);
}

}  // namespace
