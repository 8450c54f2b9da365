// ConfExternalDeviceMenu: the menu of the "External device" row's add
// button: "Add web camera", "Add network streaming" and "Add virtual
// file camera", each running its dialog for a new entry (the virtual
// camera's only once a picture was chosen). UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_EXTERNAL_DEVICE_MENU_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_EXTERNAL_DEVICE_MENU_H_

#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree_row.h"

class QTreeWidgetItem;

namespace conf {

class ConfExternalDeviceMenu : public ConfDeviceTreeMenu {
 public:
  enum Code {
    kAddWebCamera = 1,
    kAddNetworkStreaming = 2,
    kAddVirtualFileCamera = 4,
  };

  explicit ConfExternalDeviceMenu(QWidget* parent);
  ConfExternalDeviceMenu(const ConfExternalDeviceMenu&) = delete;
  ConfExternalDeviceMenu& operator=(const ConfExternalDeviceMenu&) = delete;
  ~ConfExternalDeviceMenu() override;

 private:
  void RunEntry(int code, bool checked) override;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_EXTERNAL_DEVICE_MENU_H_
