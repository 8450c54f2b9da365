#include "meeting/conference/ui/brivantel_wrapper/conf_resources.h"

#include <QtGlobal>

// Outside any namespace, as Qt's registration functions are.
static void InitConfResourcesOnce() {
  Q_INIT_RESOURCE(conf_ui_resources);
  Q_INIT_RESOURCE(conf_ui_pictures);
}

namespace conf {

void InitConfResources() {
  static const bool done = [] {
    InitConfResourcesOnce();
    return true;
  }();
  (void)done;
}

}  // namespace conf
