/*
 * Adds to a video cell the rule for showing its window and the handling of tour steps. The window
 * is shown when the cell is not empty or may show its placeholder, and ShowWindowAsFlagged applies
 * this after a change of flag, choice or bounds. SetTourSlot stores the id and host through which
 * OnRoundTourNext later swaps the video.
 */
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_video_window_container.h"

#include <QWidget>

#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_tour_slot_host.h"

namespace conf {

ConfVideoRootContainer::ConfVideoRootContainer(NativeWindow* window)
    : Container(window) {}

ConfVideoRootContainer::~ConfVideoRootContainer() = default;

ConfVideoWindowContainer::ConfVideoWindowContainer(
    NativeWindow* cell_window,
    NativeWindow* band_window,
    NativeWindow* video_window,
    NativeWindow* subtitle_window)
    : VideoContainer(cell_window, band_window, video_window, subtitle_window) {}

ConfVideoWindowContainer::~ConfVideoWindowContainer() = default;

QWidget* ConfVideoWindowContainer::display_widget() const {
  // Null when there is no window or it is not a QWidget.
  return dynamic_cast<QWidget*>(video()->native_window());
}

void ConfVideoWindowContainer::SetShowsPlaceholder(bool shows) {
  if (shows_placeholder_ == shows)
    return;
  shows_placeholder_ = shows;
  ShowWindowAsFlagged();
}

void ConfVideoWindowContainer::SetFlag(bool empty) {
  VideoContainer::SetFlag(empty);
  ShowWindowAsFlagged();
}

void ConfVideoWindowContainer::OnBoundsChanged(
    const gfx::Rect& previous_bounds) {
  // A window that is placed shows itself.
  VideoContainer::OnBoundsChanged(previous_bounds);
  ShowWindowAsFlagged();
}

// Acts on the window directly, since VideoContainer::SetVisible does nothing; the node's own
// visibility is unchanged.
void ConfVideoWindowContainer::ShowWindowAsFlagged() {
  if (NativeWindow* window = native_window())
    window->SetVisible(!IsFlagged() || shows_placeholder_);
}

void ConfVideoWindowContainer::SetTourSlot(int tour_id, TourSlotHost* host) {
  // The id changes even when the host is null or the same; a null host leaves the earlier one in
  // place.
  tour_id_ = tour_id;
  // Connected once: a cell reused as a slot again keeps its connection.
  if (host && host != tour_host_) {
    tour_host_ = host;
    host->ConnectTourSlot(this);
  }
}

void ConfVideoWindowContainer::OnRoundTourNext(int id,
                                               const std::string& account,
                                               uint32_t device,
                                               int& open_count) {
  if (kind_ != kTourSlot || tour_id_ != id || !tour_host_)
    return;
  // Released first, while account() and device() still name the video being replaced. An empty
  // account has no entry to give back.
  if (!this->account().empty())
    tour_host_->ReleaseTourEntry(this->account(), this->device());
  tour_host_->ShowTourVideo(account, device, this);
  ++open_count;
}

}  // namespace conf
