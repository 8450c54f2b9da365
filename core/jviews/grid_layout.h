// A layout manager that arranges the children of its host in a grid.
//
// The caller describes the grid row by row: it creates column sets (each an
// ordered list of columns with an id), starts rows that each use one column
// set, and places views into the current row at the next free column,
// optionally spanning columns and rows. At every size query or layout all
// column widths and row heights are computed again from the views' preferred
// sizes, the columns' size types and minimum widths; extra or missing space is
// shared by resize weights, and every distribution hands out its exact total.
#ifndef CORE_JVIEWS_GRID_LAYOUT_H_
#define CORE_JVIEWS_GRID_LAYOUT_H_

#include <memory>
#include <vector>

#include "core/jviews/layout_manager.h"
#include "gfx/size.h"

namespace views {

class Column;
class ColumnSet;
class Row;
class View;
struct ViewState;

class GridLayout : public LayoutManager {
 public:
  // Numeric values are part of the interface.
  enum Alignment {
    // At the left or top of the cell, at the preferred size.
    LEADING = 0,
    // Centred in the cell, at the preferred size.
    CENTER = 1,
    // At the right or bottom of the cell, at the preferred size.
    TRAILING = 2,
    // Fills the cell.
    FILL = 3,
    // Vertically: on the row's baseline (like CENTER without a baseline).
    // Horizontally like CENTER.
    BASELINE = 4,
  };

  enum SizeType {
    // The column keeps its fixed width.
    FIXED = 0,
    // The column starts at its minimum width and grows to the preferred width
    // of its single-column views.
    USE_PREF = 1,
  };

  explicit GridLayout(View* host);
  GridLayout(const GridLayout&) = delete;
  GridLayout& operator=(const GridLayout&) = delete;
  ~GridLayout() override;

  // Creates a grid for |host|, installs it there and returns it (owned by the
  // host).
  static GridLayout* CreateAndInstall(View* host);

  // Appends a column set; ids need not be unique (lookups find the first).
  ColumnSet* AddColumnSet(int id);
  ColumnSet* GetColumnSet(int id);

  // Appends a row of |height| using the column set |column_set_id| and makes
  // it current.
  void StartRow(float vertical_resize, int column_set_id, int height = 0);
  // Appends a row without column set and makes it current.
  void AddPaddingRow(float vertical_resize, int size);
  // A padding row followed by a row of height 0.
  void StartRowWithPadding(float vertical_resize,
                           int column_set_id,
                           float padding_resize,
                           int padding);

  // Advances the next column by |column_count|, then past padding columns.
  void SkipColumns(int column_count);

  // Places |view| at the next column of the current row. A view without
  // parent is appended to the host's children. A preferred width or height
  // > 0 replaces the view's own for this placement.
  void AddView(View* view);
  void AddView(View* view, int col_span, int row_span);
  void AddView(View* view,
               int col_span,
               int row_span,
               Alignment h_align,
               Alignment v_align);
  void AddView(View* view,
               int col_span,
               int row_span,
               Alignment h_align,
               Alignment v_align,
               int pref_width,
               int pref_height);

  // LayoutManager:
  void Installed(View* host) override;
  void Layout(View* host) override;
  gfx::Size GetPreferredSize(const View* host) const override;
  int GetPreferredHeightForWidth(const View* host, int width) const override;
  void ViewAdded(View* host, View* view) override;
  void ViewRemoved(View* host, View* view) override;

 private:
  // The sizing pass; fills |pref| with the preferred size. With |layout| the
  // rows are also fitted to |height|.
  void SizeRowsAndColumns(bool layout, int width, int height, gfx::Size* pref);
  void DistributeRemainingHeight(ViewState* view_state);
  void AddRow(std::unique_ptr<Row> row);
  void SkipPaddingColumns();
  // The placements sorted by row span ascending, the most recently added
  // first among equal spans.
  const std::vector<ViewState*>& SortedViewStates();

  View* const host_;
  bool groups_formed_ = false;
  int current_row_ = -1;
  int next_column_ = 0;
  ColumnSet* current_row_col_set_ = nullptr;
  std::vector<std::unique_ptr<ViewState>> view_states_;
  std::vector<ViewState*> sorted_view_states_;
  std::vector<std::unique_ptr<ColumnSet>> column_sets_;
  std::vector<std::unique_ptr<Row>> rows_;
};

class ColumnSet {
 public:
  ColumnSet(const ColumnSet&) = delete;
  ColumnSet& operator=(const ColumnSet&) = delete;
  ~ColumnSet();

  // Appends a padding column of |width|: it never receives views.
  void AddPaddingColumn(float resize_percent, int width);

  // Appends a column. |resize_percent| is a relative weight (>= 0) for
  // sharing extra or missing width; only ratios matter.
  void AddColumn(GridLayout::Alignment h_align,
                 GridLayout::Alignment v_align,
                 float resize_percent,
                 GridLayout::SizeType size_type,
                 int fixed_width,
                 int min_width);

  // Links the sizes of the listed columns: |first|, then further column
  // indexes, ended by -1. Each listed column is linked to the next one;
  // linked columns end up equally wide.
  void LinkColumnSizes(int first, ...);

  int id() const { return id_; }
  int num_columns() const { return static_cast<int>(columns_.size()); }

 private:
  friend class GridLayout;

  explicit ColumnSet(int id);

  void AddColumn(GridLayout::Alignment h_align,
                 GridLayout::Alignment v_align,
                 float resize_percent,
                 GridLayout::SizeType size_type,
                 int fixed_width,
                 int min_width,
                 bool is_padding);
  void AddViewState(ViewState* view_state);
  // Forms the groups of linked columns.
  void AccumulateMasterColumns();
  // Gives every column of a group the group's largest width.
  void UnifySameSizedColumnSizes();
  // Distributes a spanning view's missing width over its columns.
  void DistributeRemainingWidth(ViewState* view_state);
  int LayoutWidth();
  int GetColumnWidth(int start_col, int col_span);
  void ResetColumnXCoordinates();
  void CalculateSize();
  void Resize(int delta);
  const std::vector<ViewState*>& SortedViewStates();

  const int id_;
  std::vector<std::unique_ptr<Column>> columns_;
  // Placements of rows using this set, in order of addition; sorted on use.
  std::vector<ViewState*> view_states_;
  std::vector<ViewState*> sorted_view_states_;
  std::vector<Column*> master_columns_;
};

}  // namespace views

#endif  // CORE_JVIEWS_GRID_LAYOUT_H_
