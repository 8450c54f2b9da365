#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree_texts.h"

#include "widgets/peer_text.h"

namespace conf {

QString DeviceToolTip(const QString& name) {
  return PlainToolTip(name);
}

}  // namespace conf
