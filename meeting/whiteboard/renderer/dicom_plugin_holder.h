// DicomPluginHolder: one instance of the "dcmtk" plug-in (component 2) for
// as long as its user needs it. Without the plug-in registered there is no
// instance and its users fail as they say. Used on one thread.
#ifndef MEETING_WHITEBOARD_RENDERER_DICOM_PLUGIN_HOLDER_H_
#define MEETING_WHITEBOARD_RENDERER_DICOM_PLUGIN_HOLDER_H_

#include "meeting/whiteboard/renderer/dicom_plugin.h"

namespace wb {

class DicomPluginHolder {
 public:
  // Makes an instance through the plug-in registry; null without one.
  DicomPluginHolder();
  ~DicomPluginHolder();
  DicomPluginHolder(const DicomPluginHolder&) = delete;
  DicomPluginHolder& operator=(const DicomPluginHolder&) = delete;

  DicomPlugin* get() const { return plugin_; }
  // Hands the instance back to the plug-in when this holder owns it.
  void Reset();

 private:
  DicomPlugin* plugin_ = nullptr;
  bool owned_ = false;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_RENDERER_DICOM_PLUGIN_HOLDER_H_
