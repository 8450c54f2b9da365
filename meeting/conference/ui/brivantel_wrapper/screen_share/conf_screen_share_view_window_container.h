// ConfScreenShareViewWindowContainer: the one cell of a screen-share view
// container. It owns a native window in which one viewer shows one
// sharer's desktop, and subscribes that viewer to the engine's decoder of
// the sharer. Every path that deletes a viewer (another sharer, removal
// from the tree, destruction) unsubscribes it first, so once the decoder
// lets go no call reaches it; frames already posted are cancelled by the
// viewer itself.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_CONF_SCREEN_SHARE_VIEW_WINDOW_CONTAINER_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_CONF_SCREEN_SHARE_VIEW_WINDOW_CONTAINER_H_

#include <cstdint>
#include <memory>
#include <string>

#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_container.h"
#include "meeting/screenshare/views/qt/ss_viewer_interface.h"

namespace conf {

class BaseNativeWindow;

class ConfScreenShareViewWindowContainer : public Container {
 public:
  // The opaque light grey a viewer shows until the first picture.
  static constexpr uint32_t kBackground = 0xFFD2D2D2u;

  // Takes `window`, in which the viewer is shown.
  explicit ConfScreenShareViewWindowContainer(BaseNativeWindow* window);
  ConfScreenShareViewWindowContainer(
      const ConfScreenShareViewWindowContainer&) = delete;
  ConfScreenShareViewWindowContainer& operator=(
      const ConfScreenShareViewWindowContainer&) = delete;
  ~ConfScreenShareViewWindowContainer() override;

  // Shows that sharer's desktop with a new viewer (nothing for the sharer
  // already shown).
  void SetSharer(const std::string& account);
  // Unsubscribes the viewer from the shown sharer and forgets the sharer.
  void StopViewing();
  void SetDisplayMode(int mode);

  const std::string& account() const { return account_; }
  ss::ISSViewer* viewer() const { return viewer_.get(); }

 private:
  std::string account_;
  std::unique_ptr<ss::ISSViewer> viewer_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_CONF_SCREEN_SHARE_VIEW_WINDOW_CONTAINER_H_
