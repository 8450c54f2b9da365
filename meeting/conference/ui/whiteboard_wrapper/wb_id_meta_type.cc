/*
 * Both conversions make sure the type is registered before they touch a variant; the
 * function-local static limits the registration to one run.
 */
#include "meeting/conference/ui/whiteboard_wrapper/wb_id_meta_type.h"

#include <string>

namespace {

int WbIdType() {
  static const int type = qRegisterMetaType<wb::WBID>("tag_WBID");
  return type;
}

}  // namespace

QVariant WbIdToVariant(const wb::WBID& id) {
  WbIdType();
  return QVariant::fromValue(id);
}

wb::WBID WbIdFromVariant(const QVariant& value) {
  WbIdType();
  if (value.canConvert<wb::WBID>())
    return value.value<wb::WBID>();
  return wb::WBID(-1, std::string());
}
