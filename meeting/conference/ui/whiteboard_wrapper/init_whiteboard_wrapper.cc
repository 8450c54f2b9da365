#include "meeting/conference/ui/whiteboard_wrapper/init_whiteboard_wrapper.h"

bool InitWhiteboardWrapper(const QString& /*program_folder*/,
                           conf::Whiteboard* /*whiteboard*/,
                           const wb_launcher::WhiteboardSetting& /*setting*/,
                           const QString& /*language*/,
                           const QString& /*theme*/,
                           wb_launcher::Observer* /*observer*/) {
  // No whiteboard window is built into this program.
  return false;
}

void CreateWhiteboardSettingPage(QWidget* /*parent*/) {
  // Without a whiteboard window there is no page to show.
}
