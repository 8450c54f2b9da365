// The feedback the main drawing window shows while the user drags: the
// outline of a new line or shape or of the selection rectangle, a free-hand
// stroke as it is drawn, the outlines of items being moved, and the outline
// of an item being resized by a handle. A band works in view pixels; it asks
// its host to repaint what it changes at once, and the window's paint calls
// Draw over the band's page. After the gesture the window reads `start` and
// `current` (or the stroke's points) to build the editing command. Bands
// never touch the engine or the UI items. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_RUBBER_BAND_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_RUBBER_BAND_H_

#include <memory>
#include <vector>

#include "gfx/point.h"
#include "gfx/rect.h"
#include "meeting/whiteboard/views/ui_base/wb_color.h"
#include "meeting/whiteboard/views/ui_base/wb_paint_state.h"
#include "meeting/whiteboard/views/ui_base/wb_path.h"

namespace wb {
namespace uibase {

class WbCanvas;
class WbNativePainter;

// Raster operations the feedback draws with: source AND destination for a
// marker stroke, source XOR destination to erase the previous outline.
inline constexpr int kCompositionSourceAndDestination = 25;
inline constexpr int kCompositionSourceXorDestination = 26;

class WbRubberBand {
 public:
  WbRubberBand(WbNativePainter* band_host, int band_type, int band_arrow_type)
      : host(band_host), type(band_type), arrowType(band_arrow_type) {}
  WbRubberBand(const WbRubberBand&) = delete;
  WbRubberBand& operator=(const WbRubberBand&) = delete;
  virtual ~WbRubberBand() = default;

  // Mouse press.
  virtual void Begin(const gfx::Point& position) = 0;
  // Mouse release: erases the feedback.
  virtual void End() = 0;
  // Mouse move with the button held.
  virtual void Move(const gfx::Point& position) = 0;
  // No band reads `area`.
  virtual void Draw(WbCanvas& canvas,
                    const gfx::Rect& area,
                    const WbPaintState& base) = 0;

  // Not owned; outlives the band.
  WbNativePainter* host;
  // Item type of the feedback shape; -1 for the move band.
  int type;
  // 0 none, 1 a head at the end, 2 heads at both ends.
  int arrowType;
  // Where the gesture began (the size band's fixed corner).
  gfx::Point start;
  // The latest position (the size band's moving corner).
  gfx::Point current;
};

// Lines, shapes and the selection rectangle from `start` to the mouse.
class WbNormalRubberBand : public WbRubberBand {
 public:
  WbNormalRubberBand(WbNativePainter* band_host,
                     int band_type,
                     int band_arrow_type);

  void Begin(const gfx::Point& position) override;
  void End() override;
  void Move(const gfx::Point& position) override;
  void Draw(WbCanvas& canvas,
            const gfx::Rect& area,
            const WbPaintState& base) override;

  bool active = false;
  // The position before the latest move.
  gfx::Point previous;
};

// A free-hand (type 1) or marker (type 2) stroke as it is drawn.
class WbCurveRubberBand : public WbRubberBand {
 public:
  // `width` is in view pixels (the tool's width times the view's scale).
  WbCurveRubberBand(WbNativePainter* band_host,
                    int band_type,
                    float width,
                    WbColor color);

  void Begin(const gfx::Point& position) override;
  // Keeps the stroke: the owner reads `strokePoints` and destroys the band.
  void End() override;
  void Move(const gfx::Point& position) override;
  // Draws also after End.
  void Draw(WbCanvas& canvas,
            const gfx::Rect& area,
            const WbPaintState& base) override;

  float strokeWidth;
  WbColor strokeColor;
  // Every area repainted so far, united; never reset.
  gfx::Rect repaintArea;
  std::unique_ptr<WbPath> path;
  std::vector<gfx::Point> strokePoints;
};

// One dragged item of a move band.
struct WbMovedItem {
  int type = 0;
  int arrowType = 0;
  gfx::Rect viewRect;
  std::vector<gfx::Point> viewPoints;
};

// The outlines of the selected items following the mouse.
class WbMoveItemsRubberBand : public WbRubberBand {
 public:
  explicit WbMoveItemsRubberBand(WbNativePainter* band_host);

  // Once per selected item, before Begin.
  void AddItem(int item_type,
               int item_arrow_type,
               const gfx::Rect& view_rect,
               std::vector<gfx::Point> view_points);

  void Begin(const gfx::Point& position) override;
  void End() override;
  void Move(const gfx::Point& position) override;
  void Draw(WbCanvas& canvas,
            const gfx::Rect& area,
            const WbPaintState& base) override;

  bool active = false;
  gfx::Point previous;
  std::vector<WbMovedItem> movedItems;
};

// The outline of one item being resized by handle `handle` (wb_ui_item.h's
// codes). Strokes cannot be resized: their band ignores everything.
class WbSizeRubberBand : public WbRubberBand {
 public:
  // `start_point` and `end_point` are the item's, in view pixels.
  WbSizeRubberBand(WbNativePainter* band_host,
                   int band_type,
                   int band_arrow_type,
                   int band_handle,
                   const gfx::Point& start_point,
                   const gfx::Point& end_point);

  // The position is not read.
  void Begin(const gfx::Point& position) override;
  void End() override;
  void Move(const gfx::Point& position) override;
  void Draw(WbCanvas& canvas,
            const gfx::Rect& area,
            const WbPaintState& base) override;

  bool IsInert() const;

  int handle;
  bool active = false;
  gfx::Point previous;
};

// The outline of an item type between two points: a line with its arrow
// heads, a rectangle (also for text and pictures), a rounded rectangle, a
// rhombus or an ellipse; nothing for other types.
void DrawBandShape(WbCanvas& canvas,
                   int type,
                   int arrow_type,
                   const gfx::Point& from,
                   const gfx::Point& to,
                   const WbPaintState& state);
// The polyline through the points, each moved by `offset`.
void DrawBandStroke(WbCanvas& canvas,
                    const std::vector<gfx::Point>& points,
                    const gfx::Vector2d& offset,
                    const WbPaintState& state);
// A dashed black 1-pixel outline with round caps and joins and no fill, on
// the base state.
WbPaintState BandFeedbackPaint(const WbPaintState& base);
// The rectangle spanned by the points, grown by 5 pixels, and by 10 more for
// a line with arrow heads when `arrow_margin`.
gfx::Rect BandFeedbackRect(int type,
                           int arrow_type,
                           const gfx::Point& a,
                           const gfx::Point& b,
                           bool arrow_margin = true);

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_RUBBER_BAND_H_
