// ConfPopupVideoWindow: one free-floating, always-on-top window that shows
// exactly one video outside the main frame: an attendee's device (kind 0)
// or a round-tour slot (kind 1), whose cell keeps touring. The video area
// opens such windows (a double click on a cell, the control center's
// request, the host's synchronised layout), keeps them in its list and
// forgets them when they report sig_Close. A window exists only while it
// is shown: closing it closes its video and deletes it.
//
// It wears the program's own dialog frame: a title bar, titled with the
// device's show name, that drags it and whose close button closes it as a
// window manager's close did, and a grip in the video's bottom right corner
// that resizes it. Full screen, the frame steps aside for the video alone.
//
// Moving, resizing and a change of its window state report the window's
// place to the room once, a while after the first of a burst (2000 ms),
// when the own user is the host.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CONTAINER_CONF_POPUP_VIDEO_WINDOW_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CONTAINER_CONF_POPUP_VIDEO_WINDOW_H_

#include <cstdint>
#include <memory>
#include <string>

#include <QMargins>

#include "core/vv/video/device_identity.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"
#include "widgets/custom_dialog.h"
#include "widgets/widget_manager.h"

class QSizeGrip;
class QTimer;

namespace conf {

class BaseNativeWindow;
class Container;
class ConfVideoWindowContainer;

class ConfPopupVideoWindow : public CustomDialog,
                             public WidgetManager,
                             public ConfBusinessWrapper::Observer {
  Q_OBJECT

 public:
  static constexpr int kSizeReportMilliseconds = 2000;
  // Tests shorten the size report's delay; a negative value restores it.
  static void SetSizeReportDelayForTesting(int milliseconds);

  ConfPopupVideoWindow(int frame_index, int kind);
  ~ConfPopupVideoWindow() override;

  // Shows the account's device in the cell, titled with the device's show
  // name; the video shown already changes nothing. Device -1, or an account
  // whose video this participant may not watch, leaves the cell empty.
  void ShowVideo(const std::string& account, uint32_t device);
  // Closes the cell's video; a tour window gives its queue entry back.
  void CloseVideo();

  int frame_index() const { return frame_index_; }
  int kind() const { return kind_; }
  ConfVideoWindowContainer* cell() const { return cell_; }
  bool close_on_double_click() const { return close_on_double_click_; }
  void set_close_on_double_click(bool close) { close_on_double_click_ = close; }
  // Null until the window first moved or changed size.
  QTimer* size_changed_timer() const { return size_changed_timer_; }

  // WidgetManager.
  void CloseWidget() override;

  // ConfBusinessWrapper::Observer.
  void OnVideoDeviceShowTextChanged(const std::string& account,
                                    uint32_t device,
                                    const std::string& text) override;

 signals:
  void sig_Close(ConfPopupVideoWindow* window);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  // CustomDialog: the video's cell and its grip.
  void SetupContent(QWidget* workspace) override;

 private:
  // Full screen shows the video alone: no title bar, margin or grip, and
  // no drag; back to normal, the frame returns.
  void FitFrameToWindowState();
  ConfVideoWindowContainer* CreateCell(Container* container);
  void RefreshTitle();
  void StartSizeChangedTimer();
  void slot_finished(int result);
  void slot_SizeChangedTimer();
  void slot_ChangeVideoShowName(vv::DeviceIdentity dev_id, std::string name);

  const int frame_index_;
  const int kind_;
  bool close_on_double_click_ = true;
  QTimer* size_changed_timer_ = nullptr;
  QSizeGrip* grip_ = nullptr;
  // The frame's margins outside full screen.
  QMargins frame_margins_;
  BaseNativeWindow* root_window_ = nullptr;
  std::unique_ptr<Container> root_;
  ConfVideoWindowContainer* cell_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CONTAINER_CONF_POPUP_VIDEO_WINDOW_H_
