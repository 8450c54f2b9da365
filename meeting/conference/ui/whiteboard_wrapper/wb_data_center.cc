#include "meeting/conference/ui/whiteboard_wrapper/wb_data_center.h"

namespace {

WbDataCenter* g_instance = nullptr;

}  // namespace

WbDataCenter* WbDataCenter::GetInstance(bool create) {
  if (!g_instance && create)
    g_instance = new WbDataCenter();
  return g_instance;
}

void WbDataCenter::DestroyInstance() {
  if (!g_instance)
    return;
  g_instance->Uninitialize();
  delete g_instance;
  g_instance = nullptr;
}

void WbDataCenter::Uninitialize() {
  initialized_ = false;
}
