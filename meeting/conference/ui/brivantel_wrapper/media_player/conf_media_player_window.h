// ConfMediaPlayerWindow: the media player, the data module that a main
// frame's module panel shows for the control bar's "Media player" button.
// A stack of the home page (0) and the playback container (1) above the
// control bar "media_player_control_bar"; the playlist pop-up and the
// full-screen control strip belong to it too. While the own player plays,
// the own media-player device's video is shown in a cell of the playback
// container; when it stops, the home page comes back. One per process,
// made at the conference's start through InstallMediaPlayerWindowMaker and
// registered as the dockable media player.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_WINDOW_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_WINDOW_H_

#include <cstdint>

#include "base/sequence_checker.h"
#include "meeting/conference/ui/brivantel_wrapper/base_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_dockable_window.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_ui_types.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_video_wrapper.h"

class QStackedLayout;

namespace conf {

class ConfMediaPlayerFullscreenControlWidget;
class ConfMediaPlayerHomePage;
class ConfMediaPlayerPlaybackContainer;
class ConfMediaPlayerPlaybackControlBar;
class VideoContainer;

class ConfMediaPlayerWindow : public BaseWidget,
                              public ConfDockableWindow,
                              public ConfBusinessWrapper::Observer,
                              public ConfVideoWrapper::Observer {
 public:
  // The strip's distance from the window's right and bottom edges.
  static constexpr int kStripRightMargin = 20;
  static constexpr int kStripBottomMargin = 100;

  ConfMediaPlayerWindow();
  ConfMediaPlayerWindow(const ConfMediaPlayerWindow&) = delete;
  ConfMediaPlayerWindow& operator=(const ConfMediaPlayerWindow&) = delete;
  ~ConfMediaPlayerWindow() override;

  // ConfDockableWindow.
  QWidget* window() override { return this; }
  int frame_index() const override { return frame_index_; }
  void SetFrameIndex(int frame_index) override { frame_index_ = frame_index; }

  ConfMediaPlayerHomePage* home_page() const { return home_page_; }
  ConfMediaPlayerPlaybackContainer* container() const { return container_; }
  ConfMediaPlayerPlaybackControlBar* control_bar() const {
    return control_bar_;
  }
  ConfMediaPlayerFullscreenControlWidget* strip() const { return strip_; }
  QStackedLayout* pages() const { return pages_; }
  // The cell showing the own played video, or null.
  VideoContainer* own_cell() const { return own_cell_; }

  // Shows the full-screen strip (only while the window's frame is full
  // screen) or fades it out.
  void ShowFullscreenStrip(bool show);

  // ConfBusinessWrapper::Observer: the own record's devices, which list
  // the player's picture after the player reported it.
  void OnVideoDevicesChanged(const std::string& account,
                             const std::vector<QVideoDeviceState>& old_devices,
                             const std::vector<QVideoDeviceState>& new_devices,
                             uint32_t old_main,
                             uint32_t new_main) override;

  // ConfVideoWrapper::Observer.
  void OnVideoDeviceChanged(vv::DeviceIdentity device,
                            bool added,
                            int count,
                            vv::DeviceIdentity previous_main,
                            vv::DeviceIdentity main) override;

 private:
  void InitUI();
  void OnPlayState(MediaPlayState state);
  // Puts the own media-player device's video into a cell, or closes the
  // cell when the own record lists none.
  void ShowOwnMedia();
  // ShowOwnMedia while the own player plays or pauses.
  void FollowOwnDevices();
  void CloseOwnMedia();

  int frame_index_ = -1;
  QStackedLayout* pages_ = nullptr;
  ConfMediaPlayerHomePage* home_page_ = nullptr;
  ConfMediaPlayerPlaybackContainer* container_ = nullptr;
  ConfMediaPlayerPlaybackControlBar* control_bar_ = nullptr;
  ConfMediaPlayerFullscreenControlWidget* strip_ = nullptr;
  VideoContainer* own_cell_ = nullptr;
  uint32_t own_device_ = 0xFFFFFFFFu;
  SEQUENCE_CHECKER(sequence_checker_);
};

// The start-up's maker of the window (ConfDataCenter::
// CreateMediaPlayerWindow), or none.
void InstallMediaPlayerWindowMaker(bool install = true);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_WINDOW_H_
