#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree_row.h"

#include <QTreeWidgetItem>
#include <QVariant>

namespace conf {

DeviceRowValues DeviceRowValues::Of(const QTreeWidgetItem* row) {
  DeviceRowValues values;
  if (!row)
    return values;
  values.type = row->type();
  values.device_id = row->data(0, kDeviceIdRole).toString();
  const QVariant identity = row->data(0, kIdentityRole);
  if (identity.isValid())
    values.identity = identity.toUInt();
  const QVariant kind = row->data(0, kKindRole);
  if (kind.isValid())
    values.kind = kind.toInt();
  const QVariant entry = row->data(0, kEntryIdRole);
  values.has_entry_id = entry.isValid();
  if (values.has_entry_id)
    values.entry_id = entry.toInt();
  return values;
}

}  // namespace conf
