// ConfDeviceTreeVideoMenu: the menu of a video row of the device tree
// (local cameras, the virtual desktop camera, web cameras, network streams
// and virtual file cameras): "Device properties", making the device the
// main one, its name and display name, remote preview, disabling and
// enabling, and for remembered devices automatic opening, sound,
// connecting, disconnecting and forgetting. The entries reflect the state
// when the menu is built; it acts on a copy of the row's values.
//
// Its action group is not exclusive, so that its checkable entries toggle
// on their own. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_DEVICE_TREE_VIDEO_MENU_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_DEVICE_TREE_VIDEO_MENU_H_

#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree_row.h"

class QTreeWidgetItem;

namespace conf {

class ConfDeviceTreeVideoMenu : public ConfDeviceTreeMenu {
 public:
  enum Code {
    kDeviceProperties = 0,
    kSetMainVideo = 1,
    kDeviceRename = 2,
    kVideoDisplayName = 3,
    kDisableRemotePreview = 4,
    kDisableDevice = 5,
    kEnableDevice = 6,
    kOpenAutomatically = 7,
    kDisableAudio = 8,
    kConnectDevice = 9,
    kDisconnectDevice = 10,
    kRemoveDevice = 11,
  };

  ConfDeviceTreeVideoMenu(QTreeWidgetItem* row, QWidget* parent);
  ConfDeviceTreeVideoMenu(const ConfDeviceTreeVideoMenu&) = delete;
  ConfDeviceTreeVideoMenu& operator=(const ConfDeviceTreeVideoMenu&) = delete;
  ~ConfDeviceTreeVideoMenu() override;

  const DeviceRowValues& row_values() const { return row_; }

 private:
  void InitUI();
  void AddLocalVideoActions();
  void AddLocalCameraActions();
  void AddDesktopCameraActions();
  void AddExternalDeviceActions();
  void AddVirtualFileCameraActions();
  // What a remembered web camera, stream (with `disable_audio`) or file
  // camera (without) offers.
  void AddRememberedDeviceActions(bool opened,
                                  bool auto_connect,
                                  const bool* disable_audio);
  void RunEntry(int code, bool checked) override;

  // The entries' actions; each works on `row`, a copy, so that they can
  // run after the menu has gone.
  static void ShowDeviceProperties(const DeviceRowValues& row);
  // The dialog of the row's remembered, closed device; nothing without
  // its entry.
  static void ConnectDevice(const DeviceRowValues& row);
  static void RenameDevice(const DeviceRowValues& row);
  static void ChangeDisplayName(const DeviceRowValues& row);
  static void SetAutoConnect(const DeviceRowValues& row, bool checked);
  static void SetDisableAudio(const DeviceRowValues& row, bool checked);
  static void DisconnectDevice(const DeviceRowValues& row);
  static void RemoveDevice(const DeviceRowValues& row);

  const DeviceRowValues row_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_DEVICE_TREE_VIDEO_MENU_H_
