// The drawing back ends. Every pump reports its own; an operation handed a
// pump of another back end ignores it, so one back end's objects never reach
// the other's native calls.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_PUMP_KIND_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_PUMP_KIND_H_

namespace wb {
namespace uibase {

inline constexpr int kPumpKindSkia = 1;
inline constexpr int kPumpKindQt = 2;

// A back end's own object (canvas or painter, path, bitmap or image) with the
// back end's kind. The record never owns the object; whoever receives a new
// record deletes it (the canvas factory consumes the one it is given).
struct WbNativeHandle {
  void* object = nullptr;
  int kind = 0;
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_PUMP_KIND_H_
