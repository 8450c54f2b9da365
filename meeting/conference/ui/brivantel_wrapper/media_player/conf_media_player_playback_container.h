// ConfMediaPlayerPlaybackContainer: the media player's page that shows the
// played video: a root container over a native window filling the page,
// holding at most one media cell whose video window is a display window
// the engine renders into. Cells are numbered by a counter that only grows.
// Media files and folders dropped on the page join the playlist.
//
// UI thread only; the renderers draw from the engine's threads.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_PLAYBACK_CONTAINER_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_PLAYBACK_CONTAINER_H_

#include <memory>

#include <QWidget>

#include "base/sequence_checker.h"
#include "core/jviews/widget/widget_observer.h"

namespace conf {

class BaseNativeWindow;
class Container;
class VideoContainer;

class ConfMediaPlayerPlaybackContainer : public QWidget,
                                         public views::WidgetObserver {
 public:
  explicit ConfMediaPlayerPlaybackContainer(QWidget* parent);
  ConfMediaPlayerPlaybackContainer(const ConfMediaPlayerPlaybackContainer&) =
      delete;
  ConfMediaPlayerPlaybackContainer& operator=(
      const ConfMediaPlayerPlaybackContainer&) = delete;
  ~ConfMediaPlayerPlaybackContainer() override;

  // A new cell added to the root, not laid out.
  VideoContainer* CreatePlaybackCell(bool spare);
  // A spare cell (or a new one while the root has room) with a renderer on
  // its display window; null when the root is full.
  VideoContainer* AcquirePlaybackCell();
  // Removes (and deletes) the cell.
  void ReleasePlaybackCell(VideoContainer* cell);

  Container* root() const { return root_.get(); }
  int cell_count() const { return cell_counter_; }

  // views::WidgetObserver.
  // Fills the root's empty places with spare cells.
  void OnWidgetEmptyCellsChanged(views::Widget* widget,
                                 int previous_empty_cells) override;

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void InitUI();

  int cell_counter_ = 0;
  std::unique_ptr<Container> root_;
  BaseNativeWindow* root_window_ = nullptr;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_PLAYBACK_CONTAINER_H_
