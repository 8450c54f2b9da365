// The process-wide factories the drawing wrappers make their pumps through,
// one of each sort, all null until a back end registers them. The registry
// does not own them: their owner clears the pointers before destroying them.
// Written on the UI thread while the views are set up, before any wrapper is
// made, and read afterwards without locking.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_PUMP_REGISTRY_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_PUMP_REGISTRY_H_

#include "meeting/whiteboard/views/ui_base/wb_pump_factories.h"

namespace wb {
namespace uibase {

void SetCanvasPumpFactory(WbCanvasPumpFactory* factory);
void SetPathPumpFactory(WbPathPumpFactory* factory);
void SetRegionPumpFactory(WbRegionPumpFactory* factory);
void SetImagePumpFactory(WbImagePumpFactory* factory);
void SetFontMetricsPumpFactory(WbFontMetricsPumpFactory* factory);

// Null while none is registered.
WbCanvasPumpFactory* GetCanvasPumpFactory();
WbPathPumpFactory* GetPathPumpFactory();
WbRegionPumpFactory* GetRegionPumpFactory();
WbImagePumpFactory* GetImagePumpFactory();
WbFontMetricsPumpFactory* GetFontMetricsPumpFactory();

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_PUMP_REGISTRY_H_
