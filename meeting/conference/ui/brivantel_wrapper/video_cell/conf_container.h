// conf::Container: a node of the video container tree. It is a
// views::Widget, which computes the geometry, and owns one native window
// that follows the node's bounds, visibility and enabled state. A fixed
// window reports its Qt size back, which becomes the node's size.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CELL_CONF_CONTAINER_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CELL_CONF_CONTAINER_H_

#include <utility>
#include <vector>

#include <QPointer>

#include "core/jviews/widget/widget.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_native_window.h"

namespace conf {

class Container : public views::Widget, public EventTarget {
 public:
  // Takes `window` (may be null) and becomes its event target.
  explicit Container(NativeWindow* window);
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;
  ~Container() override;

  NativeWindow* native_window() const { return window_; }
  bool enabled() const { return enabled_; }

  // views::Widget.
  void SetVisible(bool visible) override;
  void OnBoundsChanged(const gfx::Rect& previous_bounds) override;
  virtual void SetEnabled(bool enabled);

  // EventTarget.
  void OnSizeChanged(const gfx::Size& size) override;
  bool IsAvailable() const override;

  // Moves each listed child to its index (the child there takes the moved
  // one's place), in list order, then lays out when visible. Pairs whose
  // index is not below the child count, and pairs whose child or index came
  // earlier in the list, are ignored.
  void MoveChildren(const std::vector<std::pair<views::Widget*, int>>& moves);

 private:
  NativeWindow* window_;
  // The window's Qt side, when it has one: a window that Qt deleted with
  // its parent is not deleted again.
  QPointer<QObject> window_object_;
  const bool window_is_qt_;
  bool enabled_ = true;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CELL_CONF_CONTAINER_H_
