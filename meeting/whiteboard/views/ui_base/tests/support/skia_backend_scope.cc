/*
 * Points the registry at factories that are members of the scope, and clears it in the destructor
 * body, before those members are destroyed. Scopes should not nest: the inner one's end leaves
 * null, not the outer one's factories.
 */
#include "meeting/whiteboard/views/ui_base/tests/support/skia_backend_scope.h"

#include "meeting/whiteboard/views/ui_base/tests/support/qt_test_environment.h"
#include "meeting/whiteboard/views/ui_base/wb_pump_registry.h"

namespace wb {
namespace uibase {
namespace testing {

SkiaBackendScope::SkiaBackendScope() {
  EnsureGuiApplication();
  SetCanvasPumpFactory(&canvas_);
  SetPathPumpFactory(&path_);
  SetRegionPumpFactory(&region_);
  SetImagePumpFactory(&image_);
  SetFontMetricsPumpFactory(&metrics_);
}

SkiaBackendScope::~SkiaBackendScope() {
  SetCanvasPumpFactory(nullptr);
  SetPathPumpFactory(nullptr);
  SetRegionPumpFactory(nullptr);
  SetImagePumpFactory(nullptr);
  SetFontMetricsPumpFactory(nullptr);
}

}  // namespace testing
}  // namespace uibase
}  // namespace wb
