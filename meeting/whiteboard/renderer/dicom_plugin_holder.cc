/*
 * Creates the plug-in instance on construction and returns it at most once, because Reset clears
 * the pointer before the destructor can call it again.
 */
#include "meeting/whiteboard/renderer/dicom_plugin_holder.h"

#include "core/jbase/component_registry.h"

namespace wb {

DicomPluginHolder::DicomPluginHolder()
    : plugin_(static_cast<DicomPlugin*>(
          base::CreateComponentInstance(base::COMPONENT_DCMTK))),
      owned_(true) {}

DicomPluginHolder::~DicomPluginHolder() {
  Reset();
}

void DicomPluginHolder::Reset() {
  if (plugin_ && owned_)
    base::DestroyComponentInstance(base::COMPONENT_DCMTK, plugin_);
  plugin_ = nullptr;
}

}  // namespace wb
