// The rows of the "My device" tree as every part of the device window
// tells them apart: the item type numbers, the data roles of column 0, and
// a copy of a device row's values that a menu keeps instead of the row
// (the tree rebuilds and removes rows while a menu or its dialog is open).
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_DEVICE_TREE_ROW_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_DEVICE_TREE_ROW_H_

#include <cstdint>

#include <QString>
#include <Qt>

class QTreeWidgetItem;

namespace conf {

enum DeviceTreeItemType : int {
  kLocalDeviceItem = 0,
  kExternalDeviceItem = 1,
  kAudioOutputCategoryItem = 2,
  kAudioInputCategoryItem = 3,
  kVideoCategoryItem = 4,
  kWebCameraCategoryItem = 5,
  kNetworkStreamCategoryItem = 6,
  kVirtualCameraCategoryItem = 7,
  kAudioOutputItem = 8,
  kAudioInputItem = 9,
  // Local cameras, the virtual desktop camera and virtual file cameras.
  kVideoDeviceItem = 10,
  // Web cameras and network streams.
  kExternalVideoItem = 13,
};

// Types 0 to 7 are the category rows.
inline bool IsCategoryItem(int type) {
  return type >= kLocalDeviceItem && type <= kVirtualCameraCategoryItem;
}

enum DeviceTreeRole : int {
  // Text: the device's unique id (a virtual file camera's file path).
  kDeviceIdRole = Qt::UserRole,
  // Unsigned: the video device identity, kNoDeviceIdentity while closed.
  kIdentityRole = Qt::UserRole + 1,
  // Int: the device kind.
  kKindRole = Qt::UserRole + 2,
  // Int: the remembered entry's id.
  kEntryIdRole = Qt::UserRole + 3,
};

inline constexpr uint32_t kNoDeviceIdentity = 0xFFFFFFFFu;

// A device row's values at one moment.
struct DeviceRowValues {
  int type = -1;
  QString device_id;
  uint32_t identity = kNoDeviceIdentity;
  int kind = -1;
  int entry_id = -1;
  bool has_entry_id = false;

  static DeviceRowValues Of(const QTreeWidgetItem* row);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_DEVICE_TREE_ROW_H_
