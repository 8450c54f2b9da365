// The widget's layout pass and its fourteen built-in child layouts.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/jviews/box_layout.h"
#include "core/jviews/grid_layout.h"
#include "core/jviews/widget/widget.h"
#include "gfx/safe_integer_conversions.h"

namespace views {
namespace {

// Splits |length| into |parts| parts: each gets length / parts and the first
// length % parts parts one pixel more.
std::vector<int> SplitLength(int length, int parts) {
  // Whole pixels are kept, so the parts add up to |length|: 10 split into 4 gives 3, 3, 2, 2.
  // |parts| must not be zero.
  std::vector<int> result(parts, length / parts);
  for (int i = 0; i < length % parts; ++i)
    ++result[i];
  return result;
}

// The smallest r with r * r >= value (value >= 0).
int CeilSqrt(int value) {
  // The floating-point root is a first estimate, which the two loops correct with exact integer
  // products. They need 64 bits, since the square of a root near 46341 no longer fits an int.
  int64_t root = static_cast<int64_t>(std::ceil(std::sqrt(value)));
  while (root > 0 && (root - 1) * (root - 1) >= value)
    --root;
  while (root * root < value)
    ++root;
  return static_cast<int>(root);
}

int ClampCells(int64_t count) {
  return static_cast<int>(std::clamp<int64_t>(count, 0, Widget::kMaxCellCount));
}

// How many children a count difference asks to remove (never negative, never
// beyond the int range).
int Surplus(int64_t visible, int64_t cells) {
  // The difference is taken in 64 bits so it cannot overflow. Zero means nothing to remove, which
  // the trimming functions accept as a no-op.
  return gfx::ClampToInt(std::max<int64_t>(0, visible - cells));
}

}  // namespace

// The layout pass
// ---------------------------------------------------------------

void Widget::WidgetView::Layout() {
  Widget* widget = widget_;
  // Saved before the pass overwrites the member; the comparison at the end needs the old value.
  int previous_empty_cells = widget->empty_cell_count_;

  widget->Layout();
  // At this point the root view's children are the cells of this pass, so the visible children are
  // subtracted to find the placeholders: 4 cells for 3 visible children give 1. This has to happen
  // before the cells are taken down.
  widget->empty_cell_count_ = child_count() - widget->VisibleChildCount();

  View::Layout();
  // Observers are called while the cells are still attached and placed, so this is their moment to
  // read the geometry. The widget is used again afterwards and has to outlive the callbacks.
  widget->observers_.Notify(
      [widget](WidgetObserver* observer) { observer->OnWidgetLayout(widget); });

  // The cells live for one pass. A pointer to a placeholder must not be kept beyond this point,
  // because the root view owns it.
  SetLayoutManager(nullptr);
  RemoveAllChildViews(true);

  if (widget->empty_cell_count_ != previous_empty_cells) {
    // Sent after the teardown and just when the number differs. The observer gets the old count as
    // an argument and can read the new one from GetEmptyCellCount().
    widget->observers_.Notify(
        [widget, previous_empty_cells](WidgetObserver* observer) {
          observer->OnWidgetEmptyCellsChanged(widget, previous_empty_cells);
        });
  }
}

void Widget::Layout() {
  // Layout() is public and can run outside the root view's pass, which would leave its cells
  // attached. Clearing first keeps them from mixing with the new ones.
  root_view_->SetLayoutManager(nullptr);
  root_view_->RemoveAllChildViews(true);
  // Margins stay on a child's root view after a pass. The picture-in-picture and strip layouts
  // place cells by bounds and set no margins, so those of an earlier grid would otherwise linger.
  for (Widget* child : children_)
    child->root_view_->SetMargins(gfx::Insets());
  // Returning before a layout function runs also means no child is trimmed while the widget has no
  // area or no layout type.
  if (width() == 0 || height() == 0 || layout_type_ == -1)
    return;
  RunLayoutType(layout_type_);
}

// Each of the fourteen functions may remove surplus children before it collects its cells, so a
// pass can delete child widgets. Callers should not hold on to child pointers or indexes across
// it.
void Widget::RunLayoutType(int type) {
  switch (type) {
    case 0:
      LayoutSquareGrid();
      break;
    case 1:
      LayoutBigTopRight();
      break;
    case 2:
      LayoutBigTopLeft();
      break;
    case 3:
      LayoutRing();
      break;
    case 4:
      LayoutPictureInPicture();
      break;
    case 5:
      LayoutAspectGrid();
      break;
    case 6:
      LayoutSideBySide();
      break;
    case 7:
      LayoutOneOverTwo();
      break;
    case 8:
      LayoutTwoOverOne();
      break;
    case 9:
      LayoutBigLeft();
      break;
    case 10:
      LayoutBigRight();
      break;
    case 11:
      LayoutBigTopStrip();
      break;
    case 12:
      LayoutTwoTopStrip();
      break;
    case 13:
      LayoutAuto();
      break;
    default:
      break;
  }
}

// Shared helpers
// -----------------------------------------------------------------

int Widget::lead() const {
  // The gap between two neighbours is shared: the earlier cell gives trail() and the later one
  // lead(). Spacing 5 gives lead 2 and trail 3, together 5 again. Negative spacing counts as none.
  return spacing_ > 0 ? spacing_ / 2 : 0;
}

int Widget::trail() const {
  return spacing_ > 0 ? spacing_ - spacing_ / 2 : 0;
}

int Widget::RequestedCellCount() const {
  // A positive client maximum fixes the count whatever the children are. Otherwise flagged
  // children at the end are left out, so they do not make the layout grow. Callers clamp the
  // result to their own range.
  if (max_children_ > 0)
    return max_children_;
  return VisibleChildCount() - CountTrailingFlaggedChildren();
}

void Widget::TrimChildren(int count) {
  if (count <= 0)
    return;
  // Both steps report how many they removed, and the rest is passed on. If |count| is still
  // positive after them, no visible flagged child is left, so the loops below deal with unflagged
  // ones.
  count -= DoRemoveTrailingFlagged(count);
  count -= DoRemoveLeadingFlagged(count);
  if (count <= 0)
    return;

  // Victims are gathered first and removed afterwards, since removal changes |children_| and would
  // shift the indexes during the scan.
  std::vector<Widget*> collected;
  for (int i = child_count() - 1;
       i >= 0 && static_cast<int>(collected.size()) < count; --i) {
    if (children_[i]->IsVisible() && !children_[i]->occupied_)
      collected.push_back(children_[i]);
  }
  for (int i = child_count() - 1;
       i >= 0 && static_cast<int>(collected.size()) < count; --i) {
    if (children_[i]->IsVisible() && children_[i]->occupied_)
      collected.push_back(children_[i]);
  }
  for (Widget* child : collected)
    DoRemoveChildWidget(child, true);
}

void Widget::RemoveTrailingFlaggedChildren(int count) {
  DoRemoveTrailingFlagged(count);
}

void Widget::RemoveLeadingFlaggedChildren(int count) {
  DoRemoveLeadingFlagged(count);
}

int Widget::DoRemoveTrailingFlagged(int count) {
  if (count <= 0)
    return 0;
  std::vector<Widget*> collected;
  // An unflagged child ends the run, even a hidden one; a hidden flagged child is passed over and
  // kept. For A, F1, F2 (hidden), F3 with F1 to F3 flagged and a count of 2, F3 and F1 go.
  for (int i = child_count() - 1; i >= 0 && children_[i]->flagged_; --i) {
    if (!children_[i]->IsVisible())
      continue;
    collected.push_back(children_[i]);
    if (static_cast<int>(collected.size()) == count)
      break;
  }
  for (Widget* child : collected)
    DoRemoveChildWidget(child, true);
  return static_cast<int>(collected.size());
}

int Widget::DoRemoveLeadingFlagged(int count) {
  if (count <= 0)
    return 0;
  std::vector<Widget*> collected;
  // Unlike the trailing search, this one goes on past unflagged children, so it reaches flagged
  // ones anywhere in the list.
  for (int i = 0;
       i < child_count() && static_cast<int>(collected.size()) < count; ++i) {
    if (children_[i]->flagged_ && children_[i]->IsVisible())
      collected.push_back(children_[i]);
  }
  for (Widget* child : collected)
    DoRemoveChildWidget(child, true);
  return static_cast<int>(collected.size());
}

std::vector<View*> Widget::CollectCellViews(int count) {
  // The result can be shorter than asked for if |count| exceeds kMaxCellCount. Callers index the
  // vector without checking, so they must bound their count beforehand.
  count = ClampCells(count);
  std::vector<View*> cells;
  cells.reserve(count);
  // Visible children beyond |count| get no cell and are not placed by this pass.
  for (Widget* child : children_) {
    if (static_cast<int>(cells.size()) == count)
      break;
    if (child->IsVisible())
      cells.push_back(child->root_view_.get());
  }
  // Placeholders let a layout fill its whole shape without checking for absent children. They are
  // bare pointers until the loop below hands them to the root view.
  while (static_cast<int>(cells.size()) < count)
    cells.push_back(new View());
  // Attached in cell order, so observers of the pass see the cells in that
  // order whatever order a layout places them in.
  for (View* cell : cells)
    root_view_->AddChildView(cell);
  return cells;
}

GridLayout* Widget::InstallCellGrid(int columns,
                                    int rows,
                                    std::vector<int>* row_heights) {
  GridLayout* grid = GridLayout::CreateAndInstall(root_view_.get());
  ColumnSet* column_set = grid->AddColumnSet(0);
  // The pixel widths serve as column weights. A width of 1000 in 3 columns gives weights 334, 333
  // and 333.
  for (int column_width : SplitLength(width(), columns)) {
    column_set->AddColumn(GridLayout::FILL, GridLayout::FILL,
                          static_cast<float>(column_width),
                          GridLayout::USE_PREF, 0, 0);
  }
  *row_heights = SplitLength(height(), rows);
  return grid;
}

void Widget::AddGridCell(GridLayout* grid,
                         View* cell,
                         int row,
                         int row_span,
                         int rows,
                         int column,
                         int column_span,
                         int columns) const {
  // Edges on the widget's border get no margin. With spacing 5 and three columns, the left and
  // right margins are 0 and 3, then 2 and 3, then 2 and 0.
  cell->SetMargins(gfx::Insets(row == 0 ? 0 : lead(), column == 0 ? 0 : lead(),
                               row + row_span >= rows ? 0 : trail(),
                               column + column_span >= columns ? 0 : trail()));
  // |row| and |column| merely decide the margins; the real position follows from the preceding
  // StartRow(), SkipColumns() and AddView() calls. The two must agree, or a cell gets the margins
  // of another place.
  grid->AddView(cell, column_span, row_span);
}

void Widget::LayoutEvenGrid(const std::vector<View*>& cells,
                            int columns,
                            int rows) {
  // |cells| must hold at least columns * rows views. With 3 columns, the last cell of the second
  // row is cells[1 * 3 + 2], that is cells[5].
  std::vector<int> row_heights;
  GridLayout* grid = InstallCellGrid(columns, rows, &row_heights);
  for (int r = 0; r < rows; ++r) {
    grid->StartRow(static_cast<float>(row_heights[r]), 0);
    for (int k = 0; k < columns; ++k)
      AddGridCell(grid, cells[r * columns + k], r, 1, rows, k, 1, columns);
  }
}

// Type 0
// -------------------------------------------------------------------------

void Widget::LayoutSquareGrid() {
  // At most kMaxCellCount cells: n * n with n <= sqrt(kMaxCellCount).
  int n = std::clamp(CeilSqrt(std::max(0, RequestedCellCount())), 1, 64);
  // Five unflagged children give n = 3, so 9 cells with 4 placeholders. With a maximum of 4 and 7
  // visible children, n is 2 and 3 children are removed.
  TrimChildren(Surplus(VisibleChildCount(), n * n));
  std::vector<View*> cells = CollectCellViews(n * n);
  LayoutEvenGrid(cells, n, n);
}

// Types 1 and 2
// ------------------------------------------------------------------

void Widget::LayoutBigTopRight() {
  LayoutBigCorner(false);
}

void Widget::LayoutBigTopLeft() {
  LayoutBigCorner(true);
}

void Widget::LayoutBigCorner(bool big_on_left) {
  int visible = VisibleChildCount();
  int real = visible - CountTrailingFlaggedChildren();
  // The big cell spans k - 1 rows and columns, the side column holds k - 1 cells and the bottom
  // row k, which makes 2 * k. Seven real children give k = 4 and 8 cells; six or fewer give k = 3.
  int k = std::clamp((real + 1) / 2, 3, kMaxCellCount / 2);
  RemoveTrailingFlaggedChildren(Surplus(visible, 2 * k));
  std::vector<View*> cells = CollectCellViews(2 * k);

  std::vector<int> row_heights;
  GridLayout* grid = InstallCellGrid(k, k, &row_heights);
  grid->StartRow(static_cast<float>(row_heights[0]), 0);
  // A row is filled from left to right, so the side decides which cell is added first. The first
  // visible child gets the big cell either way.
  if (big_on_left) {
    AddGridCell(grid, cells[0], 0, k - 1, k, 0, k - 1, k);
    AddGridCell(grid, cells[1], 0, 1, k, k - 1, 1, k);
  } else {
    AddGridCell(grid, cells[1], 0, 1, k, 0, 1, k);
    AddGridCell(grid, cells[0], 0, k - 1, k, 1, k - 1, k);
  }
  // These rows lie beside the big cell and add one side cell apiece. For k = 4 they use cells[2]
  // and cells[3], and the bottom row takes cells[4] to cells[7].
  for (int r = 1; r <= k - 2; ++r) {
    grid->StartRow(static_cast<float>(row_heights[r]), 0);
    if (big_on_left) {
      grid->SkipColumns(k - 1);
      AddGridCell(grid, cells[1 + r], r, 1, k, k - 1, 1, k);
    } else {
      AddGridCell(grid, cells[1 + r], r, 1, k, 0, 1, k);
    }
  }
  grid->StartRow(static_cast<float>(row_heights[k - 1]), 0);
  for (int c = 0; c < k; ++c)
    AddGridCell(grid, cells[k + c], k - 1, 1, k, c, 1, k);
}

// Type 3
// -------------------------------------------------------------------------

void Widget::LayoutRing() {
  int visible = VisibleChildCount();
  int half = (visible - CountTrailingFlaggedChildren()) / 2;
  // A k x k grid has 4 * k - 4 border cells, plus one in the centre. With 18 real children, half
  // is 9 and k is 6, giving 21 cells. The upper limit keeps the count at 4093 or less.
  int k = std::clamp((half + 1) / 2 + 1, 4, (kMaxCellCount + 3) / 4);
  int count = 4 * k - 3;
  RemoveTrailingFlaggedChildren(Surplus(visible, count));
  std::vector<View*> cells = CollectCellViews(count);

  std::vector<int> row_heights;
  GridLayout* grid = InstallCellGrid(k, k, &row_heights);
  // Cell 0 is the centre, so the border is numbered from 1, row by row. For k = 4 the top row
  // takes 1 to 4, the sides 5 to 8 and the bottom row 9 to 12.
  int next = 1;
  grid->StartRow(static_cast<float>(row_heights[0]), 0);
  for (int c = 0; c < k; ++c)
    AddGridCell(grid, cells[next++], 0, 1, k, c, 1, k);

  grid->StartRow(static_cast<float>(row_heights[1]), 0);
  AddGridCell(grid, cells[next++], 1, 1, k, 0, 1, k);
  // The centre must be added between the two border cells of row 1, because columns fill from left
  // to right. Later rows skip the k - 2 columns it covers.
  AddGridCell(grid, cells[0], 1, k - 2, k, 1, k - 2, k);
  AddGridCell(grid, cells[next++], 1, 1, k, k - 1, 1, k);

  for (int r = 2; r <= k - 2; ++r) {
    grid->StartRow(static_cast<float>(row_heights[r]), 0);
    AddGridCell(grid, cells[next++], r, 1, k, 0, 1, k);
    grid->SkipColumns(k - 2);
    AddGridCell(grid, cells[next++], r, 1, k, k - 1, 1, k);
  }

  grid->StartRow(static_cast<float>(row_heights[k - 1]), 0);
  for (int c = 0; c < k; ++c)
    AddGridCell(grid, cells[next++], k - 1, 1, k, c, 1, k);
}

// Type 4
// -------------------------------------------------------------------------

gfx::Size Widget::ComputeThumbnailSize() const {
  int w = width();
  int h = height();
  // The first visible child is the main picture and needs no thumbnail.
  int wanted = VisibleChildCount() - 1;
  auto width_for = [this](int thumb_height) {
    return gfx::ToTruncatedInt(static_cast<float>(thumb_height) *
                               aspect_width_ / aspect_height_);
  };

  // A thumbnail starts at a fifth of the height. For heights below 5 the divisor drops until the
  // quotient is not zero: a height of 3 ends at divisor 3 and 1 pixel.
  int divisor = 5;
  while (divisor > 1 && h / divisor == 0)
    --divisor;
  int thumb_height = std::max(1, h / divisor);
  int thumb_width = width_for(thumb_height);

  if (wanted > 0 && thumb_width > 0 && thumb_height > 1) {
    // The search below lowers the height one pixel at a time while the row
    // of thumbnails is too wide. Heights whose width is certainly above the
    // widest fitting thumbnail are skipped in one step, so that a very tall
    // widget does not take millions of steps.
    int widest = w / wanted;
    // The added pixels keep the start above the answer despite rounding. For width 400, height
    // 1000, 8 thumbnails and 4:3, |widest| is 50 and the height jumps from 200 to 41; the loop
    // then settles at 38, with width 50. If |widest| is 0 no height can fit, so the search starts
    // at 1.
    int64_t skip_to = widest == 0 ? 1
                                  : static_cast<int64_t>(std::floor(
                                        (static_cast<double>(widest) + 2.0) *
                                        aspect_height_ / aspect_width_)) +
                                        2;
    if (widest < (1 << 22) && skip_to < thumb_height) {
      thumb_height = static_cast<int>(skip_to);
      thumb_width = width_for(thumb_height);
    }
  }
  // The quotient is the number of whole thumbnails that fit in a row. The search may stop at
  // height 1 with the row still too long; LayoutPictureInPicture() then trims children to fit.
  while (thumb_width > 0 && thumb_height > 1 && w / thumb_width < wanted) {
    --thumb_height;
    thumb_width = width_for(thumb_height);
  }
  // Both sides are at least 1, which lets the caller divide by the width.
  return gfx::Size(std::max(1, thumb_width), std::max(1, thumb_height));
}

void Widget::LayoutPictureInPicture() {
  gfx::Size thumb = ComputeThumbnailSize();
  int w = width();
  int h = height();
  int per_row = w / thumb.width();
  TrimChildren(Surplus(VisibleChildCount(), 1 + static_cast<int64_t>(per_row)));
  // At least one cell is requested, so cells[0] exists even without visible children and is then a
  // placeholder.
  int count = std::max(1, ClampCells(VisibleChildCount()));
  std::vector<View*> cells = CollectCellViews(count);

  // This type installs no layout manager and sets bounds directly. The main picture covers the
  // whole widget, and the thumbnails overlap its bottom edge.
  cells[0]->SetBoundsRect(gfx::Rect(0, 0, w, h));
  for (int i = 1; i < count; ++i) {
    // Thumbnails run leftwards from the right edge: with width 400 and thumbnails of 50, the first
    // starts at 350 and the eighth at 0.
    int x = gfx::ClampToInt(static_cast<int64_t>(w) -
                            static_cast<int64_t>(i) * thumb.width());
    cells[i]->SetBoundsRect(
        gfx::Rect(x, h - thumb.height(), thumb.width(), thumb.height()));
  }
}

// Type 5
// -------------------------------------------------------------------------

void Widget::LayoutAspectGrid() {
  int w = width();
  int h = height();
  int visible = VisibleChildCount();
  int64_t need = std::max(1, visible - CountTrailingFlaggedChildren());
  int64_t rows = 0;
  int64_t columns = 0;
  // Columns are added until the rows that fit at that cell size hold enough cells. For 800 x 600,
  // 4:3 and 5 children: one column gives 1 cell, two give 2 x 2, and three give cells of 266 x 199
  // in 3 rows, so 9.
  while (columns * rows < need) {
    ++columns;
    int cell_width = static_cast<int>(w / columns);
    if (cell_width == 0)
      break;
    int cell_height = gfx::ToTruncatedInt(static_cast<float>(cell_width) *
                                          aspect_height_ / aspect_width_);
    // A cell too narrow to have any height: no grid shape fits, and the
    // widget is treated like one of empty size.
    if (cell_height <= 0)
      return;
    rows = h / cell_height;
  }
  if (rows == 0 || columns == 0)
    return;
  // Columns are capped first and rows get what is left of the limit, so the product stays within
  // kMaxCellCount and rows stays at least 1.
  columns = std::min<int64_t>(columns, kMaxCellCount);
  rows = std::min<int64_t>(rows, kMaxCellCount / columns);
  int count = static_cast<int>(rows * columns);

  RemoveTrailingFlaggedChildren(Surplus(visible, count));
  std::vector<View*> cells = CollectCellViews(count);
  LayoutEvenGrid(cells, static_cast<int>(columns), static_cast<int>(rows));
}

// Type 6
// -------------------------------------------------------------------------

void Widget::LayoutSideBySide() {
  TrimChildren(Surplus(VisibleChildCount(), 2));
  std::vector<View*> cells = CollectCellViews(2);

  int w = width();
  int h = height();
  int spacing = std::max(0, spacing_);
  // The gap takes the odd pixel so that both halves are equally wide: width 101 and spacing 4 give
  // a gap of 5 and two halves of 48.
  int gap = spacing + ((static_cast<int64_t>(w) - spacing) % 2 != 0 ? 1 : 0);
  BoxLayout* box = root_view_->SetLayoutManager(std::make_unique<BoxLayout>(
      BoxLayout::kHorizontal, gfx::Insets(), gap, false));

  int half_width = std::max<int>(0, (static_cast<int64_t>(w) - gap) / 2);
  // The largest box of the wanted aspect ratio is sought inside one half. A half of 48 at 4:3
  // gives height 36; if the widget is just 30 high, the height rules and the width becomes 40.
  int box_height = gfx::ToTruncatedInt(static_cast<float>(half_width) *
                                       aspect_height_ / aspect_width_);
  int box_width = half_width;
  if (box_height > h) {
    box_height = h;
    box_width = std::min(
        half_width, gfx::ToTruncatedInt(static_cast<float>(h) * aspect_width_ /
                                        aspect_height_));
  }
  // The box is centred, with an odd pixel going to the bottom or right: height 41 and box height
  // 36 leave 2 above and 3 below.
  int top = (h - box_height) / 2;
  int left = (half_width - box_width) / 2;
  gfx::Insets margins(top, left, h - box_height - top,
                      half_width - box_width - left);
  for (View* cell : cells) {
    cell->SetMargins(margins);
    box->SetFlexForView(cell, 1);
  }
}

// Types 7 and 8
// ------------------------------------------------------------------

void Widget::LayoutOneOverTwo() {
  LayoutThreeCells(true);
}

void Widget::LayoutTwoOverOne() {
  LayoutThreeCells(false);
}

void Widget::LayoutThreeCells(bool one_on_top) {
  TrimChildren(Surplus(VisibleChildCount(), 3));
  std::vector<View*> cells = CollectCellViews(3);

  GridLayout* grid = GridLayout::CreateAndInstall(root_view_.get());
  ColumnSet* column_set = grid->AddColumnSet(0);
  // Four equal columns let a cell two columns wide sit in the middle of its row, by skipping one
  // column, while the other row holds two such cells.
  for (int i = 0; i < 4; ++i) {
    column_set->AddColumn(GridLayout::FILL, GridLayout::FILL, 1.0f,
                          GridLayout::USE_PREF, 0, 0);
  }
  // The vertical gap belongs wholly to the cells of the two-cell row.
  int s = std::max(0, spacing_);
  // Margins are set by hand because AddGridCell() would split the vertical gap between both rows.
  // The horizontal gap is still shared through trail() and lead().
  if (one_on_top) {
    grid->StartRow(1.0f, 0);
    grid->SkipColumns(1);
    cells[0]->SetMargins(gfx::Insets());
    grid->AddView(cells[0], 2, 1);
    grid->StartRow(1.0f, 0);
    cells[1]->SetMargins(gfx::Insets(s, 0, 0, trail()));
    grid->AddView(cells[1], 2, 1);
    cells[2]->SetMargins(gfx::Insets(s, lead(), 0, 0));
    grid->AddView(cells[2], 2, 1);
  } else {
    grid->StartRow(1.0f, 0);
    cells[0]->SetMargins(gfx::Insets(0, 0, s, trail()));
    grid->AddView(cells[0], 2, 1);
    cells[1]->SetMargins(gfx::Insets(0, lead(), s, 0));
    grid->AddView(cells[1], 2, 1);
    grid->StartRow(1.0f, 0);
    grid->SkipColumns(1);
    cells[2]->SetMargins(gfx::Insets());
    grid->AddView(cells[2], 2, 1);
  }
}

// Types 9 and 10
// -----------------------------------------------------------------

void Widget::LayoutBigLeft() {
  LayoutBigAndFour(true);
}

void Widget::LayoutBigRight() {
  LayoutBigAndFour(false);
}

void Widget::LayoutBigAndFour(bool big_on_left) {
  TrimChildren(Surplus(VisibleChildCount(), 5));
  std::vector<View*> cells = CollectCellViews(5);

  std::vector<int> row_heights;
  // In a 4 x 4 grid the big cell takes three columns over the full height, and the other four
  // cells share the remaining column, one per row.
  GridLayout* grid = InstallCellGrid(4, 4, &row_heights);
  grid->StartRow(static_cast<float>(row_heights[0]), 0);
  if (big_on_left) {
    AddGridCell(grid, cells[0], 0, 4, 4, 0, 3, 4);
    AddGridCell(grid, cells[1], 0, 1, 4, 3, 1, 4);
  } else {
    AddGridCell(grid, cells[1], 0, 1, 4, 0, 1, 4);
    AddGridCell(grid, cells[0], 0, 4, 4, 1, 3, 4);
  }
  for (int r = 1; r < 4; ++r) {
    grid->StartRow(static_cast<float>(row_heights[r]), 0);
    if (big_on_left) {
      grid->SkipColumns(3);
      AddGridCell(grid, cells[1 + r], r, 1, 4, 3, 1, 4);
    } else {
      AddGridCell(grid, cells[1 + r], r, 1, 4, 0, 1, 4);
    }
  }
}

// Types 11 and 12
// ----------------------------------------------------------------

void Widget::LayoutBigTopStrip() {
  LayoutStrip(1);
}

void Widget::LayoutTwoTopStrip() {
  LayoutStrip(2);
}

void Widget::LayoutStrip(int top_cells) {
  // The strip thus has at least four cells, which also keeps the divisions by |strip_count| away
  // from zero.
  int minimum = top_cells == 1 ? 5 : 6;
  int count = std::clamp(RequestedCellCount(), minimum, kMaxCellCount);
  TrimChildren(Surplus(VisibleChildCount(), count));
  std::vector<View*> cells = CollectCellViews(count);

  int w = width();
  int h = height();
  int strip_count = count - top_cells;
  // Dividing both sides by the same number gives strip cells roughly the widget's own proportions:
  // 800 x 600 with four strip cells gives 200 x 150, leaving 450 for the top.
  int strip_height = h / strip_count;
  std::vector<int> strip_widths = SplitLength(w, strip_count);
  int top_height = h - strip_height;

  if (top_cells == 1) {
    cells[0]->SetBoundsRect(InsetRectInside(gfx::Rect(0, 0, w, top_height),
                                            gfx::Insets(0, 0, trail(), 0)));
  } else {
    int split = w / 2;
    // With an even strip the seam between the top cells is aligned with a seam below. Width 10 in
    // four parts is 3, 3, 2, 2, so the split is 6, not 5. An odd strip has no middle seam, so half
    // the width is used.
    if (strip_count % 2 == 0) {
      split = 0;
      for (int i = 0; i < strip_count / 2; ++i)
        split += strip_widths[i];
    }
    cells[0]->SetBoundsRect(
        InsetRectInside(gfx::Rect(0, 0, split, top_height),
                        gfx::Insets(0, 0, trail(), trail())));
    cells[1]->SetBoundsRect(
        InsetRectInside(gfx::Rect(split, 0, w - split, top_height),
                        gfx::Insets(0, lead(), trail(), 0)));
  }

  int x = 0;
  for (int i = 0; i < strip_count; ++i) {
    bool first = i == 0;
    bool last = i == strip_count - 1;
    gfx::Rect cell(x, top_height, strip_widths[i], strip_height);
    cells[top_cells + i]->SetBoundsRect(InsetRectInside(
        cell, gfx::Insets(lead(), first ? 0 : lead(), 0, last ? 0 : trail())));
    // Positions are summed up because strip widths can differ by one pixel; index times width
    // would leave gaps or overlaps.
    x += strip_widths[i];
  }
}

// Type 13
// ------------------------------------------------------------------------

void Widget::LayoutAuto() {
  // Flagged children give way when there are others. With none but flagged ones, one fewer is
  // trimmed so that one can stay; without children the count is -1, which TrimChildren() ignores.
  if (CountUnflaggedChildren() > 0)
    TrimChildren(CountFlaggedChildren());
  else
    TrimChildren(CountFlaggedChildren() - 1);

  // Counted after trimming, as the choice below depends on what is left. The tests look for a
  // layout whose shape matches this number exactly.
  int count = VisibleChildCount();
  if (count == 2) {
    LayoutSideBySide();
    return;
  }
  if (count == 3) {
    LayoutOneOverTwo();
    return;
  }
  if (count == 5) {
    LayoutBigLeft();
    return;
  }
  int root = CeilSqrt(count);
  // Catches 1, 4, 9, 16 and so on. Zero also lands here, because its root is 0.
  if (root * root == count) {
    LayoutSquareGrid();
    return;
  }
  // The same formula as in LayoutBigCorner(), so the two have to change together. It takes the
  // even counts from 6 up that are not squares, such as 6, 8 and 10.
  int d = std::max(3, (count + 1) / 2);
  if (2 * d == count) {
    LayoutBigTopLeft();
    return;
  }
  // Mirrors the size formula of LayoutRing(). A count of 13 gives f = 4 and 4 * 4 - 3 = 13, a
  // match; 17 and 21 match as well.
  int f = std::max(4, (count / 2 + 1) / 2 + 1);
  if (4 * f - 3 == count) {
    LayoutRing();
    return;
  }
  // Left over are counts such as 7, 11 and 15. Seven become two cells on top and five in the
  // strip.
  LayoutTwoTopStrip();
}

}  // namespace views
