/*
 * Arranges views in rows whose cells follow the columns of a ColumnSet, and computes the preferred
 * size of such a grid. Callers define column sets, then start rows and add views, which fill the
 * current row from its first column on. Layout and both preferred size methods go through
 * SizeRowsAndColumns, which sizes columns before rows because a view's height can depend on its
 * width. That pass overwrites the sizes kept in the columns, rows and view states, so they hold
 * only until the next one. Columns and rows share LayoutElement for resizing, summing and
 * locating.
 */
#include "core/jviews/grid_layout.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <numeric>

#include "core/jviews/view.h"
#include "gfx/insets.h"
#include "gfx/safe_integer_conversions.h"

namespace views {

// LayoutElement ---------------------------------------------------------------

// The common base of columns and rows: a resize weight, a location and a
// size. The size is computed again at every sizing pass and may become
// negative when space is taken away.
class LayoutElement {
 public:
  // Shares |delta| over the elements by resize percent. Each resizable
  // element but the last gets its truncated share; the last gets the rest, so
  // the elements together receive exactly |delta|.
  template <class T>
  static void DistributeDelta(int delta,
                              std::vector<std::unique_ptr<T>>* elements) {
    if (delta == 0)
      return;
    float total_percent = 0;
    int resize_count = 0;
    for (const auto& element : *elements) {
      total_percent += element->ResizePercent();
      if (element->IsResizable())
        ++resize_count;
    }
    // Weights are meant to be >= 0; a sum that is not positive (or not a
    // number) leaves the sizes alone.
    if (!(total_percent > 0))
      return;
    int remaining = delta;
    for (const auto& element : *elements) {
      if (!element->IsResizable())
        continue;
      // A delta of 10 over three equal weights gives 3, 3 and 4; a delta of -10 takes away 3, 3
      // and 4.
      int to_give;
      if (--resize_count == 0) {
        to_give = remaining;
      } else {
        to_give =
            gfx::ToTruncatedInt(static_cast<float>(delta) *
                                (element->ResizePercent() / total_percent));
        // Float rounding must not hand out more than there is to give.
        to_give = delta > 0 ? std::clamp(to_give, 0, remaining)
                            : std::clamp(to_give, remaining, 0);
      }
      remaining -= to_give;
      element->SetSize(gfx::SaturatedAdd(element->Size(), to_give));
    }
  }

  // The summed sizes of |length| elements from |start| (clamped to the
  // elements that exist).
  template <class T>
  static int TotalSize(int start,
                       int length,
                       const std::vector<std::unique_ptr<T>>& elements) {
    // The end is computed in 64 bits because start + length may overflow an int when a caller
    // passes a huge row span.
    int64_t size = 0;
    int end = static_cast<int>(std::min<int64_t>(
        static_cast<int64_t>(start) + length, elements.size()));
    for (int i = std::max(start, 0); i < end; ++i)
      size += elements[i]->Size();
    return gfx::ClampToInt(size);
  }

  // Each element's location becomes the sum of the sizes before it.
  template <class T>
  static void CalculateLocationsFromSize(
      std::vector<std::unique_ptr<T>>* elements) {
    // Locations start at 0; GridLayout::Layout adds the host's insets when it places the views.
    int64_t location = 0;
    for (const auto& element : *elements) {
      element->SetLocation(gfx::ClampToInt(location));
      location += element->Size();
    }
  }

  explicit LayoutElement(float resize_percent)
      : resize_percent_(resize_percent) {}
  LayoutElement(const LayoutElement&) = delete;
  LayoutElement& operator=(const LayoutElement&) = delete;
  virtual ~LayoutElement() = default;

  // Only grows the size, so after several views have asked in turn the largest request remains.
  virtual void AdjustSize(int size) { size_ = std::max(size_, size); }
  virtual void ResetSize() { SetSize(0); }

  float ResizePercent() const { return resize_percent_; }
  bool IsResizable() const { return resize_percent_ > 0; }
  int Location() const { return location_; }
  void SetLocation(int location) { location_ = location; }
  int Size() const { return size_; }
  void SetSize(int size) { size_ = size; }

 private:
  const float resize_percent_;
  int location_ = 0;
  int size_ = 0;
};

// Column
// -----------------------------------------------------------------------

class Column : public LayoutElement {
 public:
  Column(GridLayout::Alignment h_align,
         GridLayout::Alignment v_align,
         float resize_percent,
         GridLayout::SizeType size_type,
         int fixed_width,
         int min_width,
         bool is_padding)
      : LayoutElement(resize_percent),
        h_align_(h_align),
        v_align_(v_align),
        size_type_(size_type),
        fixed_width_(fixed_width),
        min_width_(min_width),
        is_padding_(is_padding) {}

  // Only USE_PREF columns follow the preferred widths of their views; a column of another type
  // keeps the size that ResetSize gave it.
  void AdjustSize(int size) override {
    if (size_type_ == GridLayout::USE_PREF)
      LayoutElement::AdjustSize(size);
  }
  // The minimum width is a starting size, which AdjustSize can raise but not lower.
  void ResetSize() override {
    SetSize(size_type_ == GridLayout::FIXED ? fixed_width_ : min_width_);
  }

 private:
  friend class ColumnSet;
  friend class GridLayout;

  const GridLayout::Alignment h_align_;
  const GridLayout::Alignment v_align_;
  const GridLayout::SizeType size_type_;
  // Index of the column this one was linked to, or -1. AccumulateMasterColumns turns these links
  // into groups.
  int same_size_column_ = -1;
  const int fixed_width_;
  const int min_width_;
  const bool is_padding_;
  // On a group's representative: every member, itself included.
  std::vector<Column*> same_size_columns_;
  Column* master_column_ = nullptr;
};

// Row
// --------------------------------------------------------------------------

class Row : public LayoutElement {
 public:
  Row(int height, float resize_percent, ColumnSet* column_set)
      : LayoutElement(resize_percent),
        height_(height),
        column_set_(column_set) {}

  // |height_| is the starting height. Views raise it, while a padding row keeps it unless a
  // spanning view or a resize changes it.
  void ResetSize() override {
    max_ascent_ = 0;
    max_descent_ = 0;
    SetSize(height_);
  }

  // Null for a padding row and for a row started with an unknown column set id.
  ColumnSet* column_set() { return column_set_; }

  // Ascent and descent are tracked apart because views on a shared baseline can reach above and
  // below it by different amounts. Views of (10, 4) and (6, 9) need 10 + 9 = 19, more than their
  // own heights of 14 and 15.
  void AdjustSizeForBaseline(int ascent, int descent) {
    max_ascent_ = std::max(ascent, max_ascent_);
    max_descent_ = std::max(descent, max_descent_);
    AdjustSize(gfx::SaturatedAdd(max_ascent_, max_descent_));
  }
  int max_ascent() const { return max_ascent_; }

 private:
  const int height_;
  ColumnSet* const column_set_;
  int max_ascent_ = 0;
  int max_descent_ = 0;
};

// ViewState
// --------------------------------------------------------------------

struct ViewState {
  // A preferred width or height above 0 counts as set by the caller and is kept; 0 or less means
  // that the view is asked for it.
  ViewState(ColumnSet* column_set,
            View* view,
            int start_col,
            int start_row,
            int col_span,
            int row_span,
            GridLayout::Alignment h_align,
            GridLayout::Alignment v_align,
            int pref_width,
            int pref_height)
      : column_set(column_set),
        view(view),
        start_col(start_col),
        start_row(start_row),
        col_span(col_span),
        row_span(row_span),
        h_align(h_align),
        v_align(v_align),
        pref_width_fixed(pref_width > 0),
        pref_height_fixed(pref_height > 0),
        pref_width(pref_width),
        pref_height(pref_height) {}

  ColumnSet* const column_set;
  View* const view;
  const int start_col;
  const int start_row;
  const int col_span;
  const int row_span;
  const GridLayout::Alignment h_align;
  const GridLayout::Alignment v_align;
  const bool pref_width_fixed;
  const bool pref_height_fixed;
  // Refreshed by each sizing pass unless fixed. The height may change a second time, once the
  // final width of a FILL view is known.
  int pref_width;
  int pref_height;
  // What the view still lacks after the columns or rows it covers have been counted; 0 or less
  // means that it fits.
  int remaining_width = 0;
  int remaining_height = 0;
  // -1 stands for no baseline, in which case Layout aligns the view within its cell.
  int baseline = -1;
};

namespace {

// Sorts |added| (in order of addition) by |span| ascending, the most recent
// first among equal spans, into |sorted| unless it is already up to date.
template <typename SpanOf>
const std::vector<ViewState*>& SortBySpan(const std::vector<ViewState*>& added,
                                          std::vector<ViewState*>* sorted,
                                          SpanOf span_of) {
  // Comparing the counts detects a stale list only as long as views are added and never taken out.
  if (sorted->size() != added.size()) {
    // The reversal followed by a stable sort puts later additions first among equals: A with span
    // 1, B with 2 and C with 1 come out as C, A, B.
    sorted->assign(added.rbegin(), added.rend());
    std::stable_sort(sorted->begin(), sorted->end(),
                     [&span_of](const ViewState* a, const ViewState* b) {
                       return span_of(a) < span_of(b);
                     });
  }
  return *sorted;
}

// Fits |size| at |position| to the preferred size and the alignment.
void AlignInCell(int preferred,
                 GridLayout::Alignment alignment,
                 int* position,
                 int* size) {
  if (alignment == GridLayout::FILL)
    return;
  // A cell of 11 and a preferred size of 4 leave 7 spare: CENTER moves the view by 3 and TRAILING
  // by 7. In a cell smaller than the preferred size the view takes the cell's size and does not
  // move.
  int available = *size;
  *size = std::min(*size, preferred);
  switch (alignment) {
    case GridLayout::LEADING:
      break;
    // BASELINE shares this case for horizontal alignment and for views that report no baseline.
    case GridLayout::CENTER:
    case GridLayout::BASELINE:
      *position = gfx::SaturatedAdd(*position, (available - *size) / 2);
      break;
    case GridLayout::TRAILING:
      *position = gfx::SaturatedAdd(*position, available - *size);
      break;
    case GridLayout::FILL:
      break;
  }
}

}  // namespace

// ColumnSet
// --------------------------------------------------------------------

ColumnSet::ColumnSet(int id) : id_(id) {}

ColumnSet::~ColumnSet() = default;

// Padding is a FIXED column with a flag that makes SkipPaddingColumns step over it, so no view
// starts there.
void ColumnSet::AddPaddingColumn(float resize_percent, int width) {
  AddColumn(GridLayout::FILL, GridLayout::FILL, resize_percent,
            GridLayout::FIXED, width, width, true);
}

void ColumnSet::AddColumn(GridLayout::Alignment h_align,
                          GridLayout::Alignment v_align,
                          float resize_percent,
                          GridLayout::SizeType size_type,
                          int fixed_width,
                          int min_width) {
  AddColumn(h_align, v_align, resize_percent, size_type, fixed_width, min_width,
            false);
}

void ColumnSet::AddColumn(GridLayout::Alignment h_align,
                          GridLayout::Alignment v_align,
                          float resize_percent,
                          GridLayout::SizeType size_type,
                          int fixed_width,
                          int min_width,
                          bool is_padding) {
  columns_.push_back(std::make_unique<Column>(h_align, v_align, resize_percent,
                                              size_type, fixed_width, min_width,
                                              is_padding));
}

// Reads neighbouring arguments as pairs until it meets -1, so the list must end with -1 or va_arg
// runs past the arguments. LinkColumnSizes(0, 2, 3, -1) links 0 to 2 and 2 to 3.
void ColumnSet::LinkColumnSizes(int first, ...) {
  va_list marker;
  va_start(marker, first);
  for (int last = first, next = va_arg(marker, int); next != -1;
       next = va_arg(marker, int)) {
    // Indexes outside the set are ignored.
    if (last >= 0 && last < num_columns() && next >= 0 &&
        next < num_columns()) {
      columns_[last]->same_size_column_ = next;
    }
    last = next;
  }
  va_end(marker);
}

void ColumnSet::AddViewState(ViewState* view_state) {
  view_states_.push_back(view_state);
}

const std::vector<ViewState*>& ColumnSet::SortedViewStates() {
  return SortBySpan(view_states_, &sorted_view_states_,
                    [](const ViewState* v) { return v->col_span; });
}

// Joins the links with a union-find. The group lists are appended to and not cleared, so a second
// call would enter members twice; SizeRowsAndColumns prevents that with |groups_formed_|.
void ColumnSet::AccumulateMasterColumns() {
  // Groups are the connected sets of linked columns; the member with the
  // lowest index represents its group.
  int count = num_columns();
  std::vector<int> group(count);
  std::iota(group.begin(), group.end(), 0);
  auto find = [&group](int i) {
    while (group[i] != i) {
      // Shortens the path during the walk so that later lookups take fewer steps.
      group[i] = group[group[i]];
      i = group[i];
    }
    return i;
  };
  // A column that others link to is a member even without a link of its own, while an unlinked
  // column is its own root and must stay out of the groups.
  std::vector<bool> linked(count, false);
  for (int i = 0; i < count; ++i) {
    int other = columns_[i]->same_size_column_;
    if (other < 0 || other >= count || other == i)
      continue;
    linked[i] = linked[other] = true;
    int a = find(i);
    int b = find(other);
    // The smaller root wins, which keeps the lowest index as representative. Links from 0 to 2 and
    // from 3 to 2 set group[2] and then group[3] to 0, so 0, 2 and 3 form one group.
    if (a != b)
      group[std::max(a, b)] = std::min(a, b);
  }
  for (int i = 0; i < count; ++i) {
    if (!linked[i])
      continue;
    int representative = find(i);
    Column* master = columns_[representative].get();
    columns_[i]->master_column_ = master;
    master->same_size_columns_.push_back(columns_[i].get());
    if (representative == i)
      master_columns_.push_back(master);
  }
}

// Linked widths of 30, 50 and 40 all become 50. SetSize bypasses the size type, so a FIXED column
// in a group can grow as well.
void ColumnSet::UnifySameSizedColumnSizes() {
  for (Column* master : master_columns_) {
    int size = 0;
    for (Column* column : master->same_size_columns_)
      size = std::max(size, column->Size());
    for (Column* column : master->same_size_columns_)
      column->SetSize(size);
  }
}

// Widens the columns under a spanning view by the width it still lacks. Resizable columns take all
// of it if there are any, otherwise the USE_PREF columns do; with neither, the columns stay as
// they are.
void ColumnSet::DistributeRemainingWidth(ViewState* view_state) {
  int width = view_state->remaining_width;
  if (width <= 0)
    return;
  int start = view_state->start_col;
  int end = std::min(start + view_state->col_span, num_columns());

  float total_resize = 0;
  int resizable_columns = 0;
  int pref_size_columns = 0;
  for (int i = start; i < end; ++i) {
    Column* column = columns_[i].get();
    if (column->IsResizable()) {
      total_resize += column->ResizePercent();
      ++resizable_columns;
    } else if (column->size_type_ == GridLayout::USE_PREF) {
      ++pref_size_columns;
    }
  }

  if (resizable_columns > 0) {
    int remaining = width;
    for (int i = start; i < end; ++i) {
      Column* column = columns_[i].get();
      if (!column->IsResizable())
        continue;
      // A shortfall of 10 over weights 1 and 3 gives 2 (2.5 truncated), and the last column gets
      // the remaining 8.
      int delta;
      if (--resizable_columns == 0) {
        delta = remaining;
      } else {
        delta = gfx::ToTruncatedInt(static_cast<float>(width) *
                                    column->ResizePercent() / total_resize);
        delta = std::clamp(delta, 0, remaining);
      }
      remaining -= delta;
      column->SetSize(gfx::SaturatedAdd(column->Size(), delta));
    }
  } else if (pref_size_columns > 0) {
    // Without weights the split is even and the last column takes the remainder: 10 over three
    // columns gives 3, 3 and 4.
    int each = width / pref_size_columns;
    int given = 0;
    for (int i = start; i < end; ++i) {
      Column* column = columns_[i].get();
      if (column->IsResizable() || column->size_type_ != GridLayout::USE_PREF)
        continue;
      int delta = --pref_size_columns == 0 ? width - given : each;
      given += delta;
      column->SetSize(gfx::SaturatedAdd(column->Size(), delta));
    }
  }
}

int ColumnSet::LayoutWidth() {
  return LayoutElement::TotalSize(0, num_columns(), columns_);
}

int ColumnSet::GetColumnWidth(int start_col, int col_span) {
  return LayoutElement::TotalSize(start_col, col_span, columns_);
}

void ColumnSet::ResetColumnXCoordinates() {
  LayoutElement::CalculateLocationsFromSize(&columns_);
}

// Computes natural widths from the views. Views in a single column come first and spans follow in
// ascending order, so a spanning view adds only what the columns below it still lack.
void ColumnSet::CalculateSize() {
  for (ViewState* view_state : view_states_) {
    // Views are asked again at each pass because their preferred sizes may have changed since; a
    // view with both sides fixed is not asked.
    if (!view_state->pref_width_fixed || !view_state->pref_height_fixed) {
      gfx::Size pref = view_state->view->GetPreferredSize();
      if (!view_state->pref_width_fixed)
        view_state->pref_width = pref.width();
      if (!view_state->pref_height_fixed)
        view_state->pref_height = pref.height();
    }
    view_state->remaining_width = view_state->pref_width;
    view_state->remaining_height = view_state->pref_height;
  }

  // Has to come before the AdjustSize calls, which only raise sizes and would otherwise keep
  // widths that Resize handed out in the last pass.
  for (const auto& column : columns_)
    column->ResetSize();

  const std::vector<ViewState*>& sorted = SortedViewStates();
  auto it = sorted.begin();
  for (; it != sorted.end() && (*it)->col_span == 1; ++it) {
    ViewState* view_state = *it;
    Column* column = columns_[view_state->start_col].get();
    column->AdjustSize(view_state->pref_width);
    view_state->remaining_width =
        gfx::SaturatedSub(view_state->remaining_width, column->Size());
  }

  // Linked columns are levelled before spans are measured and again after each span, because
  // widening one member changes what the next span finds.
  UnifySameSizedColumnSizes();

  for (; it != sorted.end(); ++it) {
    ViewState* view_state = *it;
    // A view 100 wide over columns of 30 and 40 leaves 30 to distribute.
    view_state->remaining_width = gfx::SaturatedSub(
        view_state->remaining_width,
        GetColumnWidth(view_state->start_col, view_state->col_span));
    DistributeRemainingWidth(view_state);
    UnifySameSizedColumnSizes();
  }
}

// The locations are recomputed even when |delta| is 0, since CalculateSize changes sizes without
// updating them.
void ColumnSet::Resize(int delta) {
  LayoutElement::DistributeDelta(delta, &columns_);
  ResetColumnXCoordinates();
}

// GridLayout
// -------------------------------------------------------------------

GridLayout::GridLayout(View* host) : host_(host) {}

GridLayout::~GridLayout() = default;

// static
GridLayout* GridLayout::CreateAndInstall(View* host) {
  return host->SetLayoutManager(std::make_unique<GridLayout>(host));
}

// The layout owns the set. The returned pointer survives later additions because the vector holds
// pointers and not the sets themselves.
ColumnSet* GridLayout::AddColumnSet(int id) {
  column_sets_.push_back(std::unique_ptr<ColumnSet>(new ColumnSet(id)));
  return column_sets_.back().get();
}

// The first set with the id wins. An unknown id gives null, and a row started with it accepts no
// views.
ColumnSet* GridLayout::GetColumnSet(int id) {
  for (const auto& column_set : column_sets_) {
    if (column_set->id_ == id)
      return column_set.get();
  }
  return nullptr;
}

void GridLayout::StartRow(float vertical_resize,
                          int column_set_id,
                          int height) {
  AddRow(std::make_unique<Row>(height, vertical_resize,
                               GetColumnSet(column_set_id)));
}

void GridLayout::AddPaddingRow(float vertical_resize, int size) {
  AddRow(std::make_unique<Row>(size, vertical_resize, nullptr));
}

// The padding goes first because AddRow makes the newest row the current one, and the views that
// follow belong in the row after it.
void GridLayout::StartRowWithPadding(float vertical_resize,
                                     int column_set_id,
                                     float padding_resize,
                                     int padding) {
  AddPaddingRow(padding_resize, padding);
  StartRow(vertical_resize, column_set_id, 0);
}

// |column_count| includes padding columns that lie in between; padding right after the skipped
// columns is stepped over too.
void GridLayout::SkipColumns(int column_count) {
  next_column_ = gfx::SaturatedAdd(next_column_, column_count);
  SkipPaddingColumns();
}

void GridLayout::AddView(View* view) {
  AddView(view, 1, 1);
}

// The alignment comes from the column where the view starts, so the position is checked before
// that column is read.
void GridLayout::AddView(View* view, int col_span, int row_span) {
  if (!current_row_col_set_ || next_column_ < 0 ||
      next_column_ >= current_row_col_set_->num_columns()) {
    return;
  }
  Column* column = current_row_col_set_->columns_[next_column_].get();
  AddView(view, col_span, row_span, column->h_align_, column->v_align_);
}

void GridLayout::AddView(View* view,
                         int col_span,
                         int row_span,
                         Alignment h_align,
                         Alignment v_align) {
  AddView(view, col_span, row_span, h_align, v_align, 0, 0);
}

void GridLayout::AddView(View* view,
                         int col_span,
                         int row_span,
                         Alignment h_align,
                         Alignment v_align,
                         int pref_width,
                         int pref_height) {
  // Views go only into rows with a column set, inside its columns; anything
  // else is dropped rather than indexing past the columns.
  if (!view || !current_row_col_set_ || next_column_ < 0 ||
      next_column_ >= current_row_col_set_->num_columns()) {
    return;
  }
  // The span is cut at the last column: at index 3 of 5 columns a span of 4 becomes 2. |row_span|
  // has only a lower limit, because the rows it covers may not have been started yet; sizing cuts
  // it at the last row.
  col_span = std::clamp(col_span, 1,
                        current_row_col_set_->num_columns() - next_column_);
  row_span = std::max(row_span, 1);
  auto view_state = std::make_unique<ViewState>(
      current_row_col_set_, view, next_column_, current_row_, col_span,
      row_span, h_align, v_align, pref_width, pref_height);
  // A view that already has a parent is left where it is.
  if (!view->parent())
    host_->AddChildView(view);
  next_column_ += col_span;
  // The column set keeps a raw pointer to an object the layout owns, so it is taken before the
  // unique_ptr is moved.
  current_row_col_set_->AddViewState(view_state.get());
  view_states_.push_back(std::move(view_state));
  SkipPaddingColumns();
}

void GridLayout::Installed(View* /*host*/) {}

void GridLayout::ViewAdded(View* /*host*/, View* /*view*/) {}

void GridLayout::ViewRemoved(View* /*host*/, View* /*view*/) {}

void GridLayout::AddRow(std::unique_ptr<Row> row) {
  ++current_row_;
  next_column_ = 0;
  current_row_col_set_ = row->column_set();
  rows_.push_back(std::move(row));
  SkipPaddingColumns();
}

// Can stop at the column count, which marks the row as full; AddView then adds nothing more to it.
void GridLayout::SkipPaddingColumns() {
  if (!current_row_col_set_)
    return;
  while (next_column_ >= 0 &&
         next_column_ < current_row_col_set_->num_columns() &&
         current_row_col_set_->columns_[next_column_]->is_padding_) {
    ++next_column_;
  }
}

// Ordered by row span, unlike the column set's list, because rows are sized from single-row views
// up to the longest spans.
const std::vector<ViewState*>& GridLayout::SortedViewStates() {
  if (sorted_view_states_.size() != view_states_.size()) {
    std::vector<ViewState*> added;
    added.reserve(view_states_.size());
    for (const auto& view_state : view_states_)
      added.push_back(view_state.get());
    sorted_view_states_.clear();
    SortBySpan(added, &sorted_view_states_,
               [](const ViewState* v) { return v->row_span; });
  }
  return sorted_view_states_;
}

void GridLayout::Layout(View* /*host*/) {
  gfx::Size pref;
  // Must run before the loop, which reads the locations, baselines and preferred sizes set by this
  // call. |pref| is not needed here.
  SizeRowsAndColumns(true, host_->width(), host_->height(), &pref);

  const gfx::Insets& insets = host_->GetInsets();
  int row_count = static_cast<int>(rows_.size());
  for (ViewState* view_state : SortedViewStates()) {
    if (view_state->start_row >= row_count)
      continue;
    ColumnSet* column_set = view_state->column_set;
    int x = gfx::SaturatedAdd(
        column_set->columns_[view_state->start_col]->Location(), insets.left());
    int width =
        column_set->GetColumnWidth(view_state->start_col, view_state->col_span);
    AlignInCell(view_state->pref_width, view_state->h_align, &x, &width);

    Row* start_row = rows_[view_state->start_row].get();
    int y = gfx::SaturatedAdd(start_row->Location(), insets.top());
    int height = LayoutElement::TotalSize(view_state->start_row,
                                          view_state->row_span, rows_);
    // Moves the view down until its baseline meets the row's: a row ascent of 12 and a baseline of
    // 9 shift it by 3. The view keeps its preferred height and is not fitted to the row.
    if (view_state->v_align == BASELINE && view_state->baseline != -1) {
      y = gfx::SaturatedAdd(
          y, gfx::SaturatedSub(start_row->max_ascent(), view_state->baseline));
      height = view_state->pref_height;
    } else {
      AlignInCell(view_state->pref_height, view_state->v_align, &y, &height);
    }
    view_state->view->SetBounds(x, y, width, height);
  }
}

// The const_cast is needed because measuring rewrites the rows, columns and view states. A width
// of 0 asks for the natural width.
gfx::Size GridLayout::GetPreferredSize(const View* /*host*/) const {
  gfx::Size out;
  const_cast<GridLayout*>(this)->SizeRowsAndColumns(false, 0, 0, &out);
  return out;
}

// Only the height is returned because |pref| holds the natural width and not |width|.
int GridLayout::GetPreferredHeightForWidth(const View* /*host*/,
                                           int width) const {
  gfx::Size pref;
  const_cast<GridLayout*>(this)->SizeRowsAndColumns(false, width, 0, &pref);
  return pref.height();
}

// Reports the natural width, and the height that results at |width|, in |pref|. A |width| of 0
// selects the natural width, and |height| is read only when |layout| is true.
void GridLayout::SizeRowsAndColumns(bool layout,
                                    int width,
                                    int height,
                                    gfx::Size* pref) {
  // Groups are formed once, in the first pass, so columns have to be linked before it; later links
  // are not picked up.
  if (!groups_formed_) {
    for (const auto& column_set : column_sets_)
      column_set->AccumulateMasterColumns();
    groups_formed_ = true;
  }

  pref->SetSize(0, 0);
  // A grid without rows reports 0x0, without the host's insets.
  if (rows_.empty())
    return;

  // The column sets share the host's width, so the widest one decides the preferred width.
  for (const auto& column_set : column_sets_) {
    column_set->CalculateSize();
    pref->set_width(std::max(pref->width(), column_set->LayoutWidth()));
  }
  const gfx::Insets& insets = host_->GetInsets();
  pref->set_width(gfx::SaturatedAdd(pref->width(), insets.width()));

  width = width == 0 ? pref->width() : width;
  // Each set is fitted on its own. With a width of 200, insets of 5 on both sides and columns that
  // total 150, it receives 40.
  for (const auto& column_set : column_sets_) {
    int64_t delta = static_cast<int64_t>(width) - column_set->LayoutWidth() -
                    insets.left() - insets.right();
    column_set->Resize(gfx::ClampToInt(delta));
  }

  for (const auto& row : rows_)
    row->ResetSize();

  int row_count = static_cast<int>(rows_.size());
  const std::vector<ViewState*>& sorted = SortedViewStates();
  // Relies on the final column widths. A FILL view whose cell differs from its preferred width is
  // asked for its height at the width it will get, unless the caller fixed the height.
  for (ViewState* view_state : sorted) {
    view_state->remaining_height = view_state->pref_height;
    if (view_state->v_align == BASELINE)
      view_state->baseline = view_state->view->GetBaseline();
    if (view_state->h_align == FILL) {
      int actual_width = view_state->column_set->GetColumnWidth(
          view_state->start_col, view_state->col_span);
      if (actual_width != view_state->pref_width &&
          !view_state->pref_height_fixed) {
        view_state->pref_height =
            view_state->view->GetHeightForWidth(actual_width);
        view_state->remaining_height = view_state->pref_height;
      }
    }
  }

  // Views in a single row set the base heights first, so that the spanning views after them claim
  // only what is missing.
  auto it = sorted.begin();
  for (; it != sorted.end() && (*it)->row_span == 1; ++it) {
    ViewState* view_state = *it;
    if (view_state->start_row >= row_count)
      continue;
    Row* row = rows_[view_state->start_row].get();
    row->AdjustSize(view_state->remaining_height);
    // A baseline below the view's bottom would give a negative descent, so it does not count
    // toward the row.
    if (view_state->baseline != -1 &&
        view_state->baseline <= view_state->pref_height) {
      row->AdjustSizeForBaseline(
          view_state->baseline, view_state->pref_height - view_state->baseline);
    }
    view_state->remaining_height = 0;
  }

  for (; it != sorted.end(); ++it) {
    ViewState* view_state = *it;
    view_state->remaining_height = gfx::SaturatedSub(
        view_state->remaining_height,
        LayoutElement::TotalSize(view_state->start_row, view_state->row_span,
                                 rows_));
    DistributeRemainingHeight(view_state);
  }

  LayoutElement::CalculateLocationsFromSize(&rows_);

  // Row locations start at 0, so the end of the last row is the height of all rows together.
  const Row* last_row = rows_.back().get();
  pref->set_height(gfx::ClampToInt(static_cast<int64_t>(last_row->Location()) +
                                   last_row->Size() + insets.height()));

  // Only a real layout fits the rows to the host's height; a preferred size query has to leave
  // them at their natural heights. |pref| is already filled in and does not change.
  if (layout && height != pref->height()) {
    LayoutElement::DistributeDelta(
        gfx::ClampToInt(static_cast<int64_t>(height) - pref->height()), &rows_);
    LayoutElement::CalculateLocationsFromSize(&rows_);
  }
}

// Unlike missing width, missing height is split evenly and not by weight, among the resizable rows
// if there are any and otherwise among all rows the view covers.
void GridLayout::DistributeRemainingHeight(ViewState* view_state) {
  int height = view_state->remaining_height;
  if (height <= 0)
    return;
  int start = view_state->start_row;
  int end = static_cast<int>(std::min<int64_t>(
      static_cast<int64_t>(start) + view_state->row_span, rows_.size()));
  // Without a row in range |receivers| could be 0, and the division below would divide by it.
  if (start >= end)
    return;

  int resizable_rows = 0;
  for (int i = start; i < end; ++i) {
    if (rows_[i]->IsResizable())
      ++resizable_rows;
  }
  int receivers = resizable_rows > 0 ? resizable_rows : end - start;
  int each = height / receivers;
  int given = 0;
  for (int i = start; i < end; ++i) {
    Row* row = rows_[i].get();
    if (resizable_rows > 0 && !row->IsResizable())
      continue;
    // The last receiver takes the rounding remainder: 10 over three rows gives 3, 3 and 4.
    int delta = --receivers == 0 ? height - given : each;
    given += delta;
    row->SetSize(gfx::SaturatedAdd(row->Size(), delta));
  }
}

}  // namespace views
