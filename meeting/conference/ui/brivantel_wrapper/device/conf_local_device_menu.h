// ConfLocalDeviceMenu: the menu of the "Local device" row's add button:
// "Add stereo mixer" (asks for its name, then turns the loopback input
// on) or, while the stereo mixer is on, "Remove stereo mixer". UI thread
// only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_LOCAL_DEVICE_MENU_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_LOCAL_DEVICE_MENU_H_

#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree_row.h"

class QTreeWidgetItem;

namespace conf {

class ConfLocalDeviceMenu : public ConfDeviceTreeMenu {
 public:
  enum Code { kAddStereoMixer = 0, kRemoveStereoMixer = 1 };

  explicit ConfLocalDeviceMenu(QWidget* parent);
  ConfLocalDeviceMenu(const ConfLocalDeviceMenu&) = delete;
  ConfLocalDeviceMenu& operator=(const ConfLocalDeviceMenu&) = delete;
  ~ConfLocalDeviceMenu() override;

 private:
  void RunEntry(int code, bool checked) override;
  static void AddStereoMixer();
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_LOCAL_DEVICE_MENU_H_
