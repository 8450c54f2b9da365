// The video area's tree: its root (ConfVideoRootContainer, which the area
// lays out by its screen layout) and its cells (ConfVideoWindowContainer),
// which add to a video cell how its video was opened, whether it is an
// ordinary cell or a round-tour slot, and whether the area is releasing it.
// A round-tour slot follows the tour's steps through the host it was given.
// VideoContainerFactory makes cells for whoever needs an empty one.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CELL_CONF_VIDEO_WINDOW_CONTAINER_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CELL_CONF_VIDEO_WINDOW_CONTAINER_H_

#include <QObject>

#include <cstdint>
#include <string>

#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_video_container.h"

namespace conf {

class TourSlotHost;

class ConfVideoRootContainer : public Container {
 public:
  explicit ConfVideoRootContainer(NativeWindow* window);
  ~ConfVideoRootContainer() override;
};

// The QObject part gives the cell's connections a context that dies with it.
class ConfVideoWindowContainer : public QObject, public VideoContainer {
 public:
  // How the shown video was opened.
  enum Origin {
    kOriginUser = 0,
    kOriginWaiting = 1,
    kOriginAutomatic = 2,
    kOriginSuspended = 3,
    kOriginSync = 4,
  };
  enum Kind { kOrdinary = 0, kTourSlot = 1 };

  ConfVideoWindowContainer(NativeWindow* cell_window,
                           NativeWindow* band_window,
                           NativeWindow* video_window,
                           NativeWindow* subtitle_window);
  ~ConfVideoWindowContainer() override;

  int origin() const { return origin_; }
  void set_origin(int origin) { origin_ = origin; }
  int kind() const { return kind_; }
  void set_kind(int kind) { kind_ = kind; }
  int tour_id() const { return tour_id_; }
  void set_tour_id(int tour_id) { tour_id_ = tour_id; }
  bool closing() const { return closing_; }
  void set_closing(bool closing) { closing_ = closing; }

  // The window the renderer draws over: the display window's QWidget.
  QWidget* display_widget() const;

  // Whether the cell shows its placeholder picture while it is empty; a
  // cell that does not leaves the area's background in its place.
  void SetShowsPlaceholder(bool shows);
  bool shows_placeholder() const { return shows_placeholder_; }
  // The window follows the placeholder choice too, also when it moves.
  void SetFlag(bool empty) override;
  void OnBoundsChanged(const gfx::Rect& previous_bounds) override;

  // Makes the cell follow the tour's steps for slot `tour_id` through
  // `host` (which must outlive the cell); the kind is the caller's.
  void SetTourSlot(int tour_id, TourSlotHost* host);
  // One tour step for slot `id`: a round-tour slot of that id gives its
  // video's queue entry back, shows the step's video and counts one view
  // in `open_count`; any other cell changes nothing.
  void OnRoundTourNext(int id,
                       const std::string& account,
                       uint32_t device,
                       int& open_count);

 private:
  void ShowWindowAsFlagged();

  int origin_ = kOriginUser;
  int kind_ = kOrdinary;
  int tour_id_ = -1;
  bool closing_ = false;
  bool shows_placeholder_ = true;
  TourSlotHost* tour_host_ = nullptr;
};

class VideoContainerFactory {
 public:
  virtual ~VideoContainerFactory() = default;
  // A new empty cell, already where its maker puts it.
  virtual ConfVideoWindowContainer* Create() = 0;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CELL_CONF_VIDEO_WINDOW_CONTAINER_H_
