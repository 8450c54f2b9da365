// The complete attributes of one drawing call: a canvas keeps no current pen
// or brush, so every call carries one of these. Pen, brush and font sit behind
// atomically counted shared holders: copying a state copies pointers, and a
// setter allocates a new holder, so a value once stored never changes and
// states may be copied on any thread.
//
// Composition modes use Qt's numbering: 0 source-over, 1 destination-over,
// 2 clear, 3 source, 4 destination, 5 source-in, 6 destination-in,
// 7 source-out, 8 destination-out, 9 source-atop, 10 destination-atop, 11 xor,
// 12 plus, 13 multiply, 14 screen, 15 overlay, 16 darken, 17 lighten,
// 18 colour-dodge, 19 colour-burn, 20 hard-light, 21 soft-light,
// 22 difference, 23 exclusion, then raster operations 24 to 37 (37 inverts
// the destination). Render hint 1 asks for anti-aliasing.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_PAINT_STATE_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_PAINT_STATE_H_

#include <memory>
#include <optional>

#include "meeting/whiteboard/views/ui_base/wb_brush.h"
#include "meeting/whiteboard/views/ui_base/wb_font.h"
#include "meeting/whiteboard/views/ui_base/wb_pen.h"

namespace wb {
namespace uibase {

inline constexpr int kCompositionSourceOver = 0;
inline constexpr int kCompositionInvertDestination = 37;
inline constexpr int kRenderHintAntialiasing = 1;

class WbPaintState {
 public:
  const std::optional<int>& composition_mode() const {
    return composition_mode_;
  }
  void set_composition_mode(std::optional<int> mode) {
    composition_mode_ = mode;
  }
  const std::optional<int>& render_hint() const { return render_hint_; }
  void set_render_hint(std::optional<int> hint) { render_hint_ = hint; }

  // Null when absent.
  const WbPen* pen() const { return pen_.get(); }
  const WbBrush* brush() const { return brush_.get(); }
  const WbFont* font() const { return font_.get(); }
  void SetPen(const WbPen& pen) { pen_ = std::make_shared<const WbPen>(pen); }
  void SetBrush(const WbBrush& brush) {
    brush_ = std::make_shared<const WbBrush>(brush);
  }
  void SetFont(const WbFont& font) {
    font_ = std::make_shared<const WbFont>(font);
  }
  void ClearPen() { pen_.reset(); }
  void ClearBrush() { brush_.reset(); }
  void ClearFont() { font_.reset(); }

 private:
  std::optional<int> composition_mode_;
  std::optional<int> render_hint_;
  std::shared_ptr<const WbPen> pen_;
  std::shared_ptr<const WbBrush> brush_;
  std::shared_ptr<const WbFont> font_;
};

// Each optional field present in both or absent in both, the values equal
// (composition mode read with default 0, render hint with default 1), pen,
// brush and font each present in both or absent in both and equal.
bool PaintStatesEqual(const WbPaintState& a, const WbPaintState& b);

// Whether a shape is outlined besides being filled: not without a pen or with
// a pen of style 0; always without a brush; otherwise only when the pen's
// drawing colour differs from the brush's colour.
bool NeedsStroke(const WbPaintState& state);

// Whether the state fills shapes: a brush whose style is present and not 0.
bool HasFill(const WbPaintState& state);
// Whether the state outlines shapes: a pen whose style is absent or not 0.
bool HasOutline(const WbPaintState& state);

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_PAINT_STATE_H_
