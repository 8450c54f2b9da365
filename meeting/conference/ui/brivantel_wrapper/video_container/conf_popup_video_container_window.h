// ConfPopupVideoContainerWindow: the small "Video" window that takes over
// the video while a screen is shared. It shows the screen sharer's own
// video in a cell of its own and, below it, the frame's whole video area,
// which the main frame moves in (AddVideoPanel) and takes back
// (RemoveVideoPanel). "Show sharer video only" folds the area away and
// suspends its videos; unfolding resumes them and grows the window by the
// rows of videos the screen has room for.
//
// It wears the program's own dialog frame: a title bar that drags it and
// whose close button, as Escape and a window manager's close, only hides
// it through the control center's sig_ShowPopupVideoContainer, which
// shows it again too; a grip in its bottom right corner resizes it, and
// the sharer's cell grows with it.
//
// One per process, reached through GetInstance from its construction until
// SetShown(false) or its destruction.
// It follows the sharer through the business, audio and video wrappers
// and, while it holds the area, the area's cells.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CONTAINER_CONF_POPUP_VIDEO_CONTAINER_WINDOW_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CONTAINER_CONF_POPUP_VIDEO_CONTAINER_WINDOW_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/jviews/widget/widget_observer.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_audio_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_video_wrapper.h"
#include "widgets/custom_dialog.h"
#include "widgets/widget_manager.h"

class QCheckBox;
class QCloseEvent;

namespace conf {

class VideoContainer;

class ConfPopupVideoContainerWindow : public CustomDialog,
                                      public WidgetManager,
                                      public views::WidgetObserver,
                                      public ConfBusinessWrapper::Observer,
                                      public ConfAudioWrapper::Observer,
                                      public ConfVideoWrapper::Observer {
 public:
  static constexpr int kRowHeight = 150;
  // The sharer's cell at its smallest, the size it opens at.
  static constexpr int kCellWidth = 200;
  static constexpr int kCellHeight = 150;
  static constexpr int kScreenMargin = 20;

  // The window, built (hidden, own cell empty) when missing and `create`.
  static ConfPopupVideoContainerWindow* GetInstance(bool create);

  ConfPopupVideoContainerWindow(const ConfPopupVideoContainerWindow&) = delete;
  ConfPopupVideoContainerWindow& operator=(
      const ConfPopupVideoContainerWindow&) = delete;
  ~ConfPopupVideoContainerWindow() override;

  // true: the sharer's video, the window at the top right of the screen's
  // available area, the area folded; false: the video closed and the
  // window closed and deleted.
  void SetShown(bool show);
  // The own cell shows the account's device (-1: none).
  void ShowVideo(const std::string& account, uint32_t device);
  void CloseVideo();
  void SetSharerVideoOnly(bool on);
  // The window's height follows the area's videos while it is unfolded.
  void FitHeight();
  // The height of the rows of videos below the sharer's video.
  int PanelVideoHeight();
  void ClearSoundLevel(const std::string& account);
  // Puts the area into the window; nothing when one is held already.
  void AddVideoPanel(QWidget* panel);
  // True when `panel` was the area held, which leaves without parent.
  bool RemoveVideoPanel(QWidget* panel);

  QWidget* video_panel() const { return video_panel_; }
  VideoContainer* own_cell() const { return cell_.get(); }
  int base_height() const { return base_height_; }
  bool sharer_only() const { return sharer_only_; }
  QCheckBox* sharer_check() const;

  // WidgetManager.
  void CloseWidget() override;

  // views::WidgetObserver: the held area's cells.
  void OnChildWidgetAdded(views::Widget* widget, views::Widget* child) override;
  void OnChildWidgetRemoved(views::Widget* widget,
                            views::Widget* child) override;

  // ConfBusinessWrapper::Observer.
  void OnApplySpeakResult(int32_t result,
                          const std::string& account,
                          uint32_t old_flags,
                          uint32_t new_flags,
                          bool apply) override;
  void OnAuthorizeSpeakResult(int32_t result,
                              const std::string& account,
                              uint32_t old_flags,
                              uint32_t new_flags,
                              bool grant) override;
  void OnSpeakStateChanged(const std::string& account,
                           uint32_t old_flags,
                           uint32_t new_flags,
                           bool on) override;
  void OnMainVideoDeviceChanged(const std::string& account,
                                uint32_t old_device,
                                uint32_t new_device) override;
  void OnShareVideoChanged(const std::string& account, bool shared) override;
  void OnVideoDevicesChanged(const std::string& account,
                             const std::vector<QVideoDeviceState>& old_devices,
                             const std::vector<QVideoDeviceState>& new_devices,
                             uint32_t old_main,
                             uint32_t new_main) override;

  // ConfAudioWrapper::Observer.
  void OnVoiceSignalLevel(const std::string& speaker,
                          const ConfAudioWrapper::Levels& levels) override;

  // ConfVideoWrapper::Observer.
  void OnVideoDeviceChanged(vv::DeviceIdentity device,
                            bool added,
                            int count,
                            vv::DeviceIdentity previous_main,
                            vv::DeviceIdentity main) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // CustomDialog: the sharer's cell, the area's holder and the box.
  void SetupContent(QWidget* workspace) override;
  // The close button and Escape hide the window as the user's close does.
  bool AllowEscapeClose() override;

 private:
  ConfPopupVideoContainerWindow();
  void ConnectControlCenter();
  // Hides the window through the control center, which also folds the
  // area.
  void HideByUser();
  void OnShowPopupVideoContainer(int frame_index, bool show);
  // The sharer now, and its main video (-1 without a record).
  std::string Sharer();
  uint32_t SharerMainDevice(const std::string& sharer);
  bool SharerIsSelf();
  // Empty cells left by a closed video go once the removal is over.
  void ScheduleTidy();

  int base_height_ = 0;
  const int frame_index_ = 0;
  bool closing_allowed_ = false;
  bool sharer_only_ = true;
  bool tidy_scheduled_ = false;
  std::unique_ptr<VideoContainer> cell_;
  QWidget* panel_holder_ = nullptr;
  QWidget* video_panel_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CONTAINER_CONF_POPUP_VIDEO_CONTAINER_WINDOW_H_
