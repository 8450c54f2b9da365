// The device tree's handlers of the wrappers' notifications, the control
// center's device signals and its own clicks.
#include <optional>

#include <QCoreApplication>

#include "meeting/common/error_text.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree_row.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree_texts.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_web_camera_wrapper.h"
#include "widgets/message_prompt_widget.h"

namespace conf {
namespace {

ConfDataCenter* EventsCenter() {
  return ConfDataCenter::GetInstance(true);
}

void SaveEventsSettings() {
  if (ConfSettingData* settings = EventsCenter()->settings())
    settings->Save();
}

void ShowDevicePrompt(const char* title, const QString& text) {
  MessagePromptWidget::Prompt(QCoreApplication::translate("QObject", title),
                              text, ConfDeviceTree::kPromptMs, QString(),
                              QString(), nullptr);
}

void CloseExternalDevice(int32_t type, int32_t device_id) {
  ConfDataCenter* center = EventsCenter();
  if (type == EXTERNAL_DEVICE_NETWORK_CAMERA) {
    ConfWebCameraWrapper* wrapper = center->web_camera_wrapper();
    if (wrapper && wrapper->ip_camera())
      wrapper->ip_camera()->CloseCamera(static_cast<uint16_t>(device_id));
    return;
  }
  ConfNetworkStreamingWrapper* wrapper = center->network_streaming_wrapper();
  if (wrapper && wrapper->ip_stream())
    wrapper->ip_stream()->CloseStream(static_cast<uint16_t>(device_id));
}

}  // namespace

void ConfDeviceTree::OnAudioDeviceChanged() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  RefreshAudioOutputDevices();
  RefreshAudioInputDevices();
  SaveEventsSettings();
}

void ConfDeviceTree::OnVideoDeviceChanged(vv::DeviceIdentity device,
                                          bool added,
                                          int /*count*/,
                                          vv::DeviceIdentity previous_main,
                                          vv::DeviceIdentity main) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (previous_main != main)
    UpdateMainVideoMark(previous_main.value, main.value);
  LocalVideoDevice record;
  ConfVideoWrapper* wrapper = EventsCenter()->video_wrapper();
  if (wrapper && wrapper->video())
    wrapper->video()->GetLocalVideoDevice(&record, device.value);
  if (added) {
    // A device the video module does not describe gets no row: it would
    // have neither a name nor an id to be found by.
    if (!record.name.empty() || !record.id_string.empty())
      AddOrUpdateVideoDeviceRow(record, true);
    EventsCenter()->ApplyVideoDeviceSetting(device.value);
    if (ConfControlCenter* control = EventsCenter()->control_center())
      control->OpenPtzControl(device, true);
    return;
  }
  RemoveVideoDeviceRow(device,
                       !record.name.empty() && !record.id_string.empty());
}

void ConfDeviceTree::OnWebCameraConnected(int32_t device_id, int32_t error) {
  OnExternalConnected(EXTERNAL_DEVICE_NETWORK_CAMERA, device_id, error);
}

void ConfDeviceTree::OnNetworkStreamingConnected(int32_t device_id,
                                                 int32_t error) {
  OnExternalConnected(EXTERNAL_DEVICE_NETWORK_STREAM, device_id, error);
}

void ConfDeviceTree::OnWebCameraOpened(int32_t device_id, int32_t error) {
  OnExternalEnded(
      EXTERNAL_DEVICE_NETWORK_CAMERA, device_id,
      QT_TRANSLATE_NOOP("QObject", "Error"),
      QT_TRANSLATE_NOOP("QObject",
                        "Web camera (%1) open failure! %2(Error code %3)"),
      error);
}

void ConfDeviceTree::OnNetworkStreamingOpened(int32_t device_id,
                                              int32_t error) {
  OnExternalEnded(
      EXTERNAL_DEVICE_NETWORK_STREAM, device_id,
      QT_TRANSLATE_NOOP("QObject", "Error"),
      QT_TRANSLATE_NOOP(
          "QObject", "Network streaming (%1) open failure! %2(Error code %3)"),
      error);
}

void ConfDeviceTree::OnNetworkStreamingStopped(int32_t device_id) {
  OnExternalEnded(EXTERNAL_DEVICE_NETWORK_STREAM, device_id,
                  QT_TRANSLATE_NOOP("QObject", "Prompt"),
                  QT_TRANSLATE_NOOP("QObject", "Network streaming (%1) stoped"),
                  std::nullopt);
}

void ConfDeviceTree::OnExternalConnected(int32_t type,
                                         int32_t device_id,
                                         int32_t error) {
  ExternalDeviceEntry* entry = EventsCenter()->FindExternalDevice(
      type, static_cast<uint32_t>(device_id));
  if (!entry)
    return;
  if (error == 0) {
    entry->opened = true;
    entry->remembered = true;
    return;
  }
  CloseExternalDevice(type, device_id);
  entry->opened = false;
}

void ConfDeviceTree::OnExternalEnded(int32_t type,
                                     int32_t device_id,
                                     const char* title,
                                     const char* text,
                                     std::optional<int32_t> error) {
  ConfDataCenter* center = EventsCenter();
  ExternalDeviceEntry* entry =
      center->FindExternalDevice(type, static_cast<uint32_t>(device_id));
  if (!entry)
    return;
  QString shown = QCoreApplication::translate("QObject", text)
                      .arg(QString::fromStdString(entry->name));
  if (error)
    shown = shown.arg(GetErrorText(*error)).arg(*error);
  ShowDevicePrompt(title, shown);
  entry->opened = false;
  // A remembered device stays for the next time; one that never connected
  // is forgotten.
  if (entry->remembered)
    CloseExternalDevice(type, device_id);
  else
    center->RemoveExternalDevice(entry->id);
}

void ConfDeviceTree::OnChangeAudioOutputDevice(const std::string& guid) {
  if (QTreeWidgetItem* category =
          FindCategoryItem(kLocalDeviceItem, kAudioOutputCategoryItem)) {
    MarkCurrentAudioDevice(category, guid);
  }
}

void ConfDeviceTree::OnChangeAudioInputDevice(const std::string& guid) {
  if (QTreeWidgetItem* category =
          FindCategoryItem(kLocalDeviceItem, kAudioInputCategoryItem)) {
    MarkCurrentAudioDevice(category, guid);
  }
}

void ConfDeviceTree::OnSwitchMainVideo(vv::DeviceIdentity old_device,
                                       vv::DeviceIdentity new_device) {
  UpdateMainVideoMark(old_device.value, new_device.value);
}

void ConfDeviceTree::OnDisableVideoDevice(vv::DeviceIdentity device,
                                          bool disable) {
  if (QTreeWidgetItem* row = FindVideoDeviceRow(device.value))
    row->setDisabled(disable);
}

void ConfDeviceTree::OnChangeVideoDeviceName(vv::DeviceIdentity device,
                                             const std::string& name) {
  const QString text = QString::fromStdString(name);
  if (QTreeWidgetItem* row = FindVideoDeviceRow(device.value)) {
    row->setText(0, text);
    row->setToolTip(0, DeviceToolTip(text));
  }
  ConfDataCenter* center = EventsCenter();
  LocalVideoDevice record;
  ConfVideoWrapper* wrapper = center->video_wrapper();
  if (!wrapper || !wrapper->video())
    return;
  wrapper->video()->GetLocalVideoDevice(&record, device.value);
  std::string* stored = nullptr;
  const vv::DeviceIdentity identity{record.id};
  switch (identity.GetKind()) {
    case 2:
    case 3:
      if (ExternalDeviceEntry* entry = center->FindExternalDevice(
              identity.GetKind() == 2 ? EXTERNAL_DEVICE_NETWORK_CAMERA
                                      : EXTERNAL_DEVICE_NETWORK_STREAM,
              identity.GetIndex())) {
        stored = &entry->name;
      }
      break;
    case 9:
      if (VirtualFileCameraEntry* entry =
              center->FindVirtualCameraByPath(record.id_string)) {
        stored = &entry->name;
      }
      break;
    default:
      break;
  }
  if (stored && *stored != name) {
    *stored = name;
    SaveEventsSettings();
  }
}

void ConfDeviceTree::RemoveRowWithEntry(int category_type, int entry_id) {
  if (QTreeWidgetItem* row = FindRowByEntryId(
          FindCategoryItem(kExternalDeviceItem, category_type), entry_id)) {
    delete row;
  }
}

void ConfDeviceTree::OnRemoveVirtualFileCameraDevice(int entry_id) {
  RemoveRowWithEntry(kVirtualCameraCategoryItem, entry_id);
}

void ConfDeviceTree::OnRemoveWebCameraDevice(int entry_id) {
  RemoveRowWithEntry(kWebCameraCategoryItem, entry_id);
}

void ConfDeviceTree::OnRemoveNetworkStreamingDevice(int entry_id) {
  RemoveRowWithEntry(kNetworkStreamCategoryItem, entry_id);
}

void ConfDeviceTree::OnItemClicked(QTreeWidgetItem* item, int /*column*/) {
  if (item && IsCategoryItem(item->type()))
    item->setExpanded(!item->isExpanded());
}

}  // namespace conf
