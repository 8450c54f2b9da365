/*
 * Walks from the data center to its wrapper and on to the wrapper's target, turning a missing link
 * at either step into null, so that callers test one pointer.
 */
#include "meeting/conference/ui/whiteboard_wrapper/wb_targets.h"

#include "meeting/conference/ui/whiteboard_wrapper/wb_data_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_wrapper.h"

WhiteboardWrapper* WbWrapper() {
  WbDataCenter* center = WbDataCenter::GetInstance(false);
  return center ? center->wrapper() : nullptr;
}

wb::IWBTabBar::Target* WbTabBarTarget() {
  WhiteboardWrapper* wrapper = WbWrapper();
  return wrapper ? wrapper->GetTabBarTarget() : nullptr;
}

wb::IWBToolBar::Target* WbToolBarTarget() {
  WhiteboardWrapper* wrapper = WbWrapper();
  return wrapper ? wrapper->GetToolBarTarget() : nullptr;
}
