#include "meeting/whiteboard/views/ui_base/wb_paint_state.h"

namespace wb {
namespace uibase {
namespace {

template <typename T>
bool SameOptionalPresence(const std::optional<T>& a,
                          const std::optional<T>& b) {
  return a.has_value() == b.has_value();
}

template <typename T>
bool SharedEqual(const T* a, const T* b) {
  if (!a || !b)
    return !a && !b;
  return a == b || *a == *b;
}

}  // namespace

bool PaintStatesEqual(const WbPaintState& a, const WbPaintState& b) {
  if (!SameOptionalPresence(a.composition_mode(), b.composition_mode()) ||
      !SameOptionalPresence(a.render_hint(), b.render_hint()))
    return false;
  if (a.composition_mode().value_or(0) != b.composition_mode().value_or(0) ||
      a.render_hint().value_or(1) != b.render_hint().value_or(1))
    return false;
  return SharedEqual(a.pen(), b.pen()) && SharedEqual(a.brush(), b.brush()) &&
         SharedEqual(a.font(), b.font());
}

bool NeedsStroke(const WbPaintState& state) {
  const WbPen* pen = state.pen();
  if (!pen || (pen->style && *pen->style == 0))
    return false;
  const WbBrush* brush = state.brush();
  if (!brush)
    return true;
  return pen->DrawingColor() != brush->ColorOrDefault();
}

bool HasFill(const WbPaintState& state) {
  const WbBrush* brush = state.brush();
  return brush && brush->style && *brush->style != 0;
}

bool HasOutline(const WbPaintState& state) {
  const WbPen* pen = state.pen();
  return pen && (!pen->style || *pen->style != 0);
}

}  // namespace uibase
}  // namespace wb
