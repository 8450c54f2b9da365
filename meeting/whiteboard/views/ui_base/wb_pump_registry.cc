#include "meeting/whiteboard/views/ui_base/wb_pump_registry.h"

namespace wb {
namespace uibase {
namespace {

WbCanvasPumpFactory* g_canvas_factory = nullptr;
WbPathPumpFactory* g_path_factory = nullptr;
WbRegionPumpFactory* g_region_factory = nullptr;
WbImagePumpFactory* g_image_factory = nullptr;
WbFontMetricsPumpFactory* g_font_metrics_factory = nullptr;

}  // namespace

void SetCanvasPumpFactory(WbCanvasPumpFactory* factory) {
  g_canvas_factory = factory;
}
void SetPathPumpFactory(WbPathPumpFactory* factory) {
  g_path_factory = factory;
}
void SetRegionPumpFactory(WbRegionPumpFactory* factory) {
  g_region_factory = factory;
}
void SetImagePumpFactory(WbImagePumpFactory* factory) {
  g_image_factory = factory;
}
void SetFontMetricsPumpFactory(WbFontMetricsPumpFactory* factory) {
  g_font_metrics_factory = factory;
}

WbCanvasPumpFactory* GetCanvasPumpFactory() {
  return g_canvas_factory;
}
WbPathPumpFactory* GetPathPumpFactory() {
  return g_path_factory;
}
WbRegionPumpFactory* GetRegionPumpFactory() {
  return g_region_factory;
}
WbImagePumpFactory* GetImagePumpFactory() {
  return g_image_factory;
}
WbFontMetricsPumpFactory* GetFontMetricsPumpFactory() {
  return g_font_metrics_factory;
}

}  // namespace uibase
}  // namespace wb
