// ConfDeviceTreeAudioMenu: the menu of a loudspeaker or microphone row:
// "Set to current device", "Audio test" and, on the stereo mixer's row,
// "Remove device". It acts on the row's values as they were when it was
// built. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_DEVICE_TREE_AUDIO_MENU_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_DEVICE_TREE_AUDIO_MENU_H_

#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree_row.h"

class QTreeWidgetItem;

namespace conf {

class ConfDeviceTreeAudioMenu : public ConfDeviceTreeMenu {
 public:
  enum Code { kSetCurrent = 0, kAudioTest = 1, kRemoveDevice = 2 };

  ConfDeviceTreeAudioMenu(QTreeWidgetItem* row, QWidget* parent);

  const DeviceRowValues& row_values() const { return row_; }
  ConfDeviceTreeAudioMenu(const ConfDeviceTreeAudioMenu&) = delete;
  ConfDeviceTreeAudioMenu& operator=(const ConfDeviceTreeAudioMenu&) = delete;
  ~ConfDeviceTreeAudioMenu() override;

 private:
  void RunEntry(int code, bool checked) override;
  void SetCurrentDevice();

  const DeviceRowValues row_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_DEVICE_TREE_AUDIO_MENU_H_
