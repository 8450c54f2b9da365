// ConfMediaPlayerWindow: the media player, the data module that a main
// frame's module panel shows for the control bar's "Media player" button.
// A stack of the home page (0) and the playback container (1) above the
// control bar "media_player_control_bar"; the playlist pop-up and the
// full-screen control strip belong to it too. While the own player plays,
// the own media-player device's video is shown in a cell of the playback
// container; when it stops, the home page comes back. While another
// participant plays media into the room (or runs a playback), the window
// watches: that participant's played video fills a cell, the own control
// bar is hidden and the media play state is "watching" until the room's
// play ends. One per process,
// made at the conference's start through InstallMediaPlayerWindowMaker and
// registered as the dockable media player.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_WINDOW_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_WINDOW_H_

#include <cstdint>
#include <map>
#include <string>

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
  // The participant whose media is watched; empty while not watching.
  const std::string& watched_account() const { return watched_account_; }
  // The cells showing other participants' media, by account.
  const std::map<std::string, VideoContainer*>& shown_cells() const {
    return shown_cells_;
  }

  // Shows the full-screen strip (only while the window's frame is full
  // screen) or fades it out.
  void ShowFullscreenStrip(bool show);

  // ConfBusinessWrapper::Observer: the room's media play or playback
  // starts or ends.
  void OnRunStateChanged(const QConfRunState& previous,
                         const QConfRunState& current) override;
  void OnDataOperationChanged(const std::string& account,
                              uint32_t old_flags,
                              uint32_t new_flags,
                              bool on) override;
  // The watched participant's record lists or drops its played video.
  void OnAttendeesUpdated(
      const std::vector<QConfAttendee>& old_records,
      const std::vector<QConfAttendee>& new_records) override;
  void OnStartMediaPlayResult(int32_t result,
                              const std::string& media_path,
                              int32_t value) override;
  // The own record's devices, which list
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

  // Watching another participant's media.
  void OnRoomEntered();
  void OnCurrentModule(int frame_index, PvConferenceDataModule module);
  void OnPinningBar(int frame_index, bool pinned);
  void OnPrepareJoinGroupDiscussion();
  // Shows the participant's media-player video (else its playback video)
  // in a cell, replacing another participant's cell.
  void ShowAccountMedia(const std::string& account);
  // Puts the participant's device into a free cell; false when none.
  bool ShowPlayback(const std::string& account, uint32_t device);
  // Removes the participant's cell; true when there was one.
  bool ClosePlayback(const std::string& account);
  void SetWatching(const std::string& account, bool on);
  // The first frame is full screen and its bar is not pinned there.
  bool FullScreenUnpinned() const;
  // The room's media play (or its mark 0x400) runs by another participant.
  bool OtherPlays() const;

  int frame_index_ = -1;
  QStackedLayout* pages_ = nullptr;
  ConfMediaPlayerHomePage* home_page_ = nullptr;
  ConfMediaPlayerPlaybackContainer* container_ = nullptr;
  ConfMediaPlayerPlaybackControlBar* control_bar_ = nullptr;
  ConfMediaPlayerFullscreenControlWidget* strip_ = nullptr;
  VideoContainer* own_cell_ = nullptr;
  uint32_t own_device_ = 0xFFFFFFFFu;
  std::string watched_account_;
  std::map<std::string, VideoContainer*> shown_cells_;
  SEQUENCE_CHECKER(sequence_checker_);
};

// Registers the start-up's maker of the window (ConfDataCenter::
// CreateMediaPlayerWindow) in the window registry, or with false removes
// it (conf_media_player_factory.cc).
void InstallMediaPlayerWindowMaker(bool install = true);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_WINDOW_H_
