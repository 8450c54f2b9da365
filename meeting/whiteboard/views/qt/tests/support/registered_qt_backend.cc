#include "meeting/whiteboard/views/qt/tests/support/registered_qt_backend.h"

#include "meeting/whiteboard/views/ui_base/wb_pump_registry.h"

namespace wb {
namespace qttest {

RegisteredQtBackend::RegisteredQtBackend(bool skia_fallback)
    : image(skia_fallback),
      region(skia_fallback),
      canvas(skia_fallback),
      font_metrics(skia_fallback) {
  uibase::SetPathPumpFactory(&path);
  uibase::SetImagePumpFactory(&image);
  uibase::SetRegionPumpFactory(&region);
  uibase::SetCanvasPumpFactory(&canvas);
  uibase::SetFontMetricsPumpFactory(&font_metrics);
}

RegisteredQtBackend::~RegisteredQtBackend() {
  uibase::SetPathPumpFactory(nullptr);
  uibase::SetImagePumpFactory(nullptr);
  uibase::SetRegionPumpFactory(nullptr);
  uibase::SetCanvasPumpFactory(nullptr);
  uibase::SetFontMetricsPumpFactory(nullptr);
}

}  // namespace qttest
}  // namespace wb
