// The drawing-side twin of one engine item: it draws the item, draws its
// selection decoration, answers whether a view point or rectangle meets it
// and which resize handle lies under a point. It keeps no copy of the
// item's geometry or attributes (only a text item keeps its layout, and an
// ellipse the region last made for its rectangle, compared with the
// rectangle on every call): every call reads the engine item, which it
// never owns or changes and which outlives it. Items are drawn in page
// coordinates plus an offset on a canvas whose scale the caller set; hit tests
// and decorations work in view coordinates through a WbPageMapping. UI thread
// only.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_UI_ITEM_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_UI_ITEM_H_

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "gfx/point.h"
#include "gfx/rect.h"
#include "meeting/whiteboard/common/wb_item.h"
#include "meeting/whiteboard/views/ui_base/wb_page_mapping.h"
#include "meeting/whiteboard/views/ui_base/wb_paint_state.h"

namespace base {
class ImageBuffer;
}

namespace wb {
namespace uibase {

class WbCanvas;

// Results of HitTestHandle. The side handles run counter-clockwise from the
// top-left corner.
enum WbHandle : int {
  kHandleNone = 0,
  kHandleTopLeft = 1,
  kHandleLeft = 2,
  kHandleBottomLeft = 3,
  kHandleBottom = 4,
  kHandleBottomRight = 5,
  kHandleRight = 6,
  kHandleTopRight = 7,
  kHandleTop = 8,
  kHandleLineStart = 9,
  kHandleLineEnd = 10,
  kHandleTextInside = 11,
  kHandleTextFrame = 12,
};

// Where an item's hit area lies, in page coordinates under the identity
// mapping: a rectangle the area that IntersectsRect tests never leaves, such
// that IntersectsRect gives one answer for every (non-empty) rectangle
// holding it whole, for geometry well inside the int range. `whole`: the
// area is that rectangle, so IntersectsRect answers as the rectangle meets
// the query.
struct WbHitReach {
  gfx::Rect bounds;
  bool whole = false;
};

// The named colour of selection frames and handles (dark green).
inline constexpr int kSelectionColorIndex = 14;

class WbItem {
 public:
  explicit WbItem(IWBItem* engine_item) : engineItem(engine_item) {}
  WbItem(const WbItem&) = delete;
  WbItem& operator=(const WbItem&) = delete;
  virtual ~WbItem() = default;

  // After the engine item changed; `flags` are its draw-config change bits.
  virtual void Update(int flags);
  // Whom the item tells, on the UI thread, that it would now draw otherwise
  // with its engine item unchanged (a picture decoded apart came); most
  // items never do.
  virtual void SetRedrawRequest(std::function<void()> /*redraw*/) {}
  // Page coordinates.
  virtual gfx::Rect GetRect() const = 0;
  virtual gfx::Rect GetPaintBounds() const = 0;
  virtual gfx::Point GetStartPoint() const = 0;
  virtual gfx::Point GetEndPoint() const = 0;
  // View coordinates.
  virtual std::vector<gfx::Point> GetViewPoints(
      const WbPageMapping& mapping) const = 0;
  virtual bool IntersectsRect(const gfx::Rect& rect,
                              const WbPageMapping& mapping) const = 0;
  // None where the item cannot say: then only IntersectsRect answers. It
  // lets a selection over many items leave out the items' own tests for all
  // but a few near its edge.
  virtual std::optional<WbHitReach> GetHitReach() const;
  virtual bool HitTest(const gfx::Point& point,
                       const WbPageMapping& mapping) const = 0;
  virtual int HitTestHandle(const gfx::Point& point,
                            const WbPageMapping& mapping) const = 0;
  // `dirty` is the area being repainted, in view coordinates.
  virtual void DrawSelection(WbCanvas& canvas,
                             const gfx::Rect& dirty,
                             const WbPageMapping& mapping) const = 0;
  virtual void Draw(WbCanvas& canvas,
                    const gfx::Point& offset,
                    const WbPaintState& base_state) const = 0;
  // The item's picture; none but for pictures.
  virtual std::unique_ptr<base::ImageBuffer> CreateImageBuffer() const;

  IWBItem* engine_item() const { return engineItem; }

 protected:
  IWBItem* const engineItem;
};

// A text item for type 8, a picture item for type 10, a shape item for
// every other type (wb_ui_item_factory.cc, which alone knows the kinds).
std::unique_ptr<WbItem> CreateWbItem(IWBItem* engine_item);

// Helpers the items share.
gfx::Rect ToGfxRect(const WBRect& rect);
gfx::Point ToGfxPoint(const WBPoint& point);
// The rectangle spanned by two corners in any order.
gfx::Rect RectSpannedBy(const gfx::Point& a, const gfx::Point& b);
// The selection frame around a view rectangle: 3 pixels out at the left and
// top, 2 at the right and bottom.
gfx::Rect SelectionFrame(const gfx::Rect& view_rect);
// Whether a frame's decoration, which reaches 4 pixels beyond it, meets the
// area being repainted.
bool DecorationMeets(const gfx::Rect& frame, const gfx::Rect& dirty);
// A 1-pixel solid frame pen in the selection colour, square caps, bevel
// joins, and no fill.
WbPaintState SelectionFrameState();

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_UI_ITEM_H_
