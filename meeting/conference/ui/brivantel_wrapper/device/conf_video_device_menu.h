// ConfVideoDeviceMenu: the drop-down menu of the control bar's video
// button. It lists the own local cameras that take part in the conference,
// checks the own main video and makes another camera the main video
// through the control center. Built anew on each click; the menu deletes
// itself when it closes. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_VIDEO_DEVICE_MENU_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_VIDEO_DEVICE_MENU_H_

#include "meeting/conference/common/attendee_wrapper.h"
#include "meeting/conference/common/engine/engine_interface_types.h"
#include "widgets/custom_menu.h"

class QAction;

namespace conf {

class ConfVideoDeviceMenu : public CustomMenu {
 public:
  explicit ConfVideoDeviceMenu(QWidget* parent);
  ConfVideoDeviceMenu(const ConfVideoDeviceMenu&) = delete;
  ConfVideoDeviceMenu& operator=(const ConfVideoDeviceMenu&) = delete;
  ~ConfVideoDeviceMenu() override;

  // Whether the camera is listed: one of the own attendee's devices, a
  // real identity, and a local kind (0 to 3 or 9).
  static bool IsListed(const LocalVideoDevice& camera,
                       const QConfAttendee& own);

 private:
  void InitUI();
  void OnCameraTriggered(QAction* action);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_VIDEO_DEVICE_MENU_H_
