#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree_video_menu.h"

#include <optional>
#include <string>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_change_video_device_name_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_change_video_name_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_modify_network_streaming_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_modify_virtual_file_camera_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_modify_web_camera_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_video_setting_dialog.h"
#include "widgets/heap_dialog.h"

namespace conf {
namespace {

ConfDataCenter* MenuCenter() {
  return ConfDataCenter::GetInstance(true);
}

std::optional<QConfAttendee> MenuOwnAttendee() {
  ConfDataCenter* center = MenuCenter();
  const std::string self = center->GetSelfAccount();
  if (self.empty())
    return std::nullopt;
  return center->FindAttendee(self);
}

ExternalDeviceEntry* MenuExternalEntry(const DeviceRowValues& row) {
  if ((row.kind != 2 && row.kind != 3) || !row.has_entry_id)
    return nullptr;
  return MenuCenter()->FindExternalDeviceById(row.entry_id);
}

VirtualFileCameraEntry* MenuVirtualEntry(const DeviceRowValues& row) {
  if (row.kind != 9 || !row.has_entry_id)
    return nullptr;
  return MenuCenter()->FindVirtualCamera(row.entry_id);
}

void ShowMenuFailure(const char* text, int code) {
  ShowToast(ErrorCodeText(text, code), nullptr, ConfDeviceTreeMenu::kToastMs);
}

// The dialog that connects a remembered device of the row's kind.
ConfWindow ConnectWindowOf(int kind) {
  switch (kind) {
    case 2:
      return ConfWindow::kWebCameraDialog;
    case 3:
      return ConfWindow::kNetworkStreamingDialog;
    default:
      return ConfWindow::kVirtualFileCameraDialog;
  }
}

void SaveMenuSettings() {
  if (ConfSettingData* settings = MenuCenter()->settings())
    settings->Save();
}

}  // namespace

ConfDeviceTreeVideoMenu::ConfDeviceTreeVideoMenu(QTreeWidgetItem* row,
                                                 QWidget* parent)
    : ConfDeviceTreeMenu(parent, false), row_(DeviceRowValues::Of(row)) {
  InitUI();
}

ConfDeviceTreeVideoMenu::~ConfDeviceTreeVideoMenu() = default;

void ConfDeviceTreeVideoMenu::InitUI() {
  switch (row_.kind) {
    case 0:
      AddLocalCameraActions();
      break;
    case 1:
      AddDesktopCameraActions();
      break;
    case 2:
    case 3:
      AddExternalDeviceActions();
      break;
    case 9:
      AddVirtualFileCameraActions();
      break;
    default:
      break;
  }
}

void ConfDeviceTreeVideoMenu::AddLocalCameraActions() {
  AddEntry(QT_TRANSLATE_NOOP("QObject", "Device properties"),
           kDeviceProperties);
  AddLocalVideoActions();
}

void ConfDeviceTreeVideoMenu::AddDesktopCameraActions() {
  AddEntry(QT_TRANSLATE_NOOP("QObject", "Device properties"),
           kDeviceProperties);
  AddLocalVideoActions();
  addSeparator();
  AddEntry(QT_TRANSLATE_NOOP("QObject", "Remove device"), kRemoveDevice);
}

void ConfDeviceTreeVideoMenu::AddLocalVideoActions() {
  if (row_.identity == kNoDeviceIdentity)
    return;
  const std::optional<QConfAttendee> own = MenuOwnAttendee();
  if (!own || !own->HasVideoDevice(row_.identity)) {
    AddEntry(QT_TRANSLATE_NOOP("QObject", "Enable device"), kEnableDevice);
    return;
  }
  if (own->Get().main_video_device() != row_.identity) {
    AddEntry(QT_TRANSLATE_NOOP("QObject", "Set main video device"),
             kSetMainVideo);
  }
  AddEntry(QT_TRANSLATE_NOOP("QObject", "Device rename"), kDeviceRename);
  AddEntry(QT_TRANSLATE_NOOP("QObject", "Video display name"),
           kVideoDisplayName);
  addSeparator();
  QAction* preview =
      AddEntry(QT_TRANSLATE_NOOP("QObject", "Disable remote preview"),
               kDisableRemotePreview, true);
  preview->setChecked(own->FindVideoDevice(row_.identity) &&
                      own->IsVideoDevicePreviewProhibited(row_.identity));
  AddEntry(QT_TRANSLATE_NOOP("QObject", "Disable device"), kDisableDevice);
}

void ConfDeviceTreeVideoMenu::AddExternalDeviceActions() {
  if (const ExternalDeviceEntry* entry = MenuExternalEntry(row_))
    AddRememberedDeviceActions(entry->opened, entry->auto_connect,
                               &entry->disable_audio);
}

void ConfDeviceTreeVideoMenu::AddVirtualFileCameraActions() {
  if (const VirtualFileCameraEntry* entry = MenuVirtualEntry(row_))
    AddRememberedDeviceActions(entry->opened, entry->auto_connect, nullptr);
}

void ConfDeviceTreeVideoMenu::AddRememberedDeviceActions(
    bool opened,
    bool auto_connect,
    const bool* disable_audio) {
  if (opened) {
    AddEntry(QT_TRANSLATE_NOOP("QObject", "Device properties"),
             kDeviceProperties);
    AddLocalVideoActions();
    addSeparator();
    AddEntry(
        QT_TRANSLATE_NOOP("QObject", "Open automatically after enter the room"),
        kOpenAutomatically, true)
        ->setChecked(auto_connect);
    if (disable_audio) {
      AddEntry(QT_TRANSLATE_NOOP("QObject", "Disable audio"), kDisableAudio,
               true)
          ->setChecked(*disable_audio);
    }
    AddEntry(QT_TRANSLATE_NOOP("QObject", "Disconnect device"),
             kDisconnectDevice);
  } else {
    AddWindowEntry(QT_TRANSLATE_NOOP("QObject", "Connect device"),
                   kConnectDevice, ConnectWindowOf(row_.kind));
  }
  AddEntry(QT_TRANSLATE_NOOP("QObject", "Remove device"), kRemoveDevice);
}

void ConfDeviceTreeVideoMenu::RunEntry(int code, bool checked) {
  // A copy: the dialogs below run their own loops, in which the tree may
  // delete the row's button and with it this menu.
  const DeviceRowValues row = row_;
  ConfControlCenter* control = MenuCenter()->control_center();
  if (!control)
    return;
  const vv::DeviceIdentity device{row.identity};
  const bool has_device = row.identity != kNoDeviceIdentity;
  switch (code) {
    case kDeviceProperties:
      if (has_device)
        ShowDeviceProperties(row);
      break;
    case kSetMainVideo:
      if (has_device) {
        if (const int result = control->SwitchMainVideo(device)) {
          ShowMenuFailure(QT_TRANSLATE_NOOP("QObject",
                                            "Switch main video device "
                                            "failure! %1(Error code %2)"),
                          result);
        }
      }
      break;
    case kDeviceRename:
      if (has_device)
        RenameDevice(row);
      break;
    case kVideoDisplayName:
      if (has_device)
        ChangeDisplayName(row);
      break;
    case kDisableRemotePreview:
      if (has_device) {
        if (const int result =
                control->DisableRemotePreviewVideo(device, checked)) {
          ShowMenuFailure(QT_TRANSLATE_NOOP("QObject",
                                            "Disable remote preview video "
                                            "failure! %1(Error code %2)"),
                          result);
        }
      }
      break;
    case kDisableDevice:
      if (has_device) {
        if (const int result = control->DisableVideoDevice(device, true)) {
          ShowMenuFailure(
              QT_TRANSLATE_NOOP("QObject",
                                "Disable video failure! %1(Error code %2)"),
              result);
        }
      }
      break;
    case kEnableDevice:
      if (has_device) {
        if (const int result = control->DisableVideoDevice(device, false)) {
          ShowMenuFailure(
              QT_TRANSLATE_NOOP("QObject",
                                "Enable video failure! %1(Error code %2)"),
              result);
        }
      }
      break;
    case kOpenAutomatically:
      SetAutoConnect(row, checked);
      break;
    case kDisableAudio:
      SetDisableAudio(row, checked);
      break;
    case kConnectDevice:
      ConnectDevice(row);
      break;
    case kDisconnectDevice:
      DisconnectDevice(row);
      break;
    case kRemoveDevice:
      RemoveDevice(row);
      break;
    default:
      break;
  }
}

void ConfDeviceTreeVideoMenu::ShowDeviceProperties(const DeviceRowValues& row) {
  ExecOnHeap(new ConfVideoSettingDialog(vv::DeviceIdentity{row.identity},
                                        DialogParent()));
}

void ConfDeviceTreeVideoMenu::ConnectDevice(const DeviceRowValues& row) {
  if (MenuExternalEntry(row)) {
    if (row.kind == 2) {
      ExecOnHeap(new ConfModifyWebCameraDialog(row.entry_id, DialogParent()));
    } else {
      ExecOnHeap(
          new ConfModifyNetworkStreamingDialog(row.entry_id, DialogParent()));
    }
  } else if (MenuVirtualEntry(row)) {
    ExecOnHeap(
        new ConfModifyVirtualFileCameraDialog(row.entry_id, DialogParent()));
  }
}

void ConfDeviceTreeVideoMenu::RenameDevice(const DeviceRowValues& row) {
  const vv::DeviceIdentity device{row.identity};
  auto* dialog =
      new ConfChangeVideoDeviceNameDialog(device, false, DialogParent());
  LocalVideoDevice record;
  if (ConfVideoWrapper* wrapper = MenuCenter()->video_wrapper()) {
    if (wrapper->video())
      wrapper->video()->GetLocalVideoDevice(&record, row.identity);
  }
  dialog->SetDefaultName(QString::fromStdString(record.name));
  if (const std::optional<QConfAttendee> own = MenuOwnAttendee()) {
    dialog->SetName(
        QString::fromStdString(own->GetVideoDeviceName(row.identity)));
  }
  ExecOnHeap(dialog);
}

void ConfDeviceTreeVideoMenu::ChangeDisplayName(const DeviceRowValues& row) {
  auto* dialog = new ConfChangeVideoNameDialog(vv::DeviceIdentity{row.identity},
                                               false, DialogParent());
  if (const std::optional<QConfAttendee> own = MenuOwnAttendee()) {
    dialog->SetDefaultName(QString::fromStdString(own->Get().name()));
    dialog->SetName(
        QString::fromStdString(own->GetVideoDeviceShowText(row.identity)));
  }
  ExecOnHeap(dialog);
}

void ConfDeviceTreeVideoMenu::SetAutoConnect(const DeviceRowValues& row,
                                             bool checked) {
  bool* auto_connect = nullptr;
  if (ExternalDeviceEntry* entry = MenuExternalEntry(row))
    auto_connect = &entry->auto_connect;
  else if (VirtualFileCameraEntry* camera = MenuVirtualEntry(row))
    auto_connect = &camera->auto_connect;
  if (!auto_connect || *auto_connect == checked)
    return;
  *auto_connect = checked;
  SaveMenuSettings();
}

void ConfDeviceTreeVideoMenu::SetDisableAudio(const DeviceRowValues& row,
                                              bool checked) {
  ExternalDeviceEntry* entry = MenuExternalEntry(row);
  ConfControlCenter* control = MenuCenter()->control_center();
  if (entry && control)
    control->SetExternalDeviceAudio(entry, checked);
}

void ConfDeviceTreeVideoMenu::DisconnectDevice(const DeviceRowValues& row) {
  ConfDataCenter* center = MenuCenter();
  if (row.kind == 9) {
    center->CloseVirtualCamera(row.device_id.toStdString());
    return;
  }
  ExternalDeviceEntry* entry = MenuExternalEntry(row);
  if (!entry)
    return;
  if (row.kind == 2) {
    ConfWebCameraWrapper* wrapper = center->web_camera_wrapper();
    if (wrapper && wrapper->ip_camera())
      wrapper->ip_camera()->CloseCamera(entry->device_number);
  } else {
    ConfNetworkStreamingWrapper* wrapper = center->network_streaming_wrapper();
    if (wrapper && wrapper->ip_stream())
      wrapper->ip_stream()->CloseStream(entry->device_number);
  }
  entry->opened = false;
  entry->device_number = 0xFFFF;
  SaveMenuSettings();
}

void ConfDeviceTreeVideoMenu::RemoveDevice(const DeviceRowValues& row) {
  ConfDataCenter* center = MenuCenter();
  ConfControlCenter* control = center->control_center();
  if (!control || !row.has_entry_id)
    return;
  switch (row.kind) {
    case 2:
      center->RemoveExternalDevice(row.entry_id);
      emit control->sig_RemoveWebCameraDevice(row.entry_id);
      break;
    case 3:
      center->RemoveExternalDevice(row.entry_id);
      emit control->sig_RemoveNetworkStreamingDevice(row.entry_id);
      break;
    case 9:
      center->RemoveVirtualCamera(row.entry_id);
      emit control->sig_RemoveVirtualFileCameraDevice(row.entry_id);
      break;
    default:
      // The virtual desktop camera is switched off elsewhere; its entry
      // changes nothing here.
      break;
  }
}

}  // namespace conf
