// ConfModulePanel: the centre slot of the primary frame's workspace, a
// stack of the conference's data modules (1 whiteboard, 2 media player,
// 3 file share), one page each, one shown at a time. The pages are the
// data center's process-wide windows: the panel only shows them, and its
// owner takes them out (TakeModule) before the panel is destroyed.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_MODULE_PANEL_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_MODULE_PANEL_H_

#include <QStackedWidget>

#include <map>

#include "meeting/conference/ui/brivantel_wrapper/conf_ui_types.h"

namespace conf {

class ConfModulePanel : public QStackedWidget {
 public:
  ConfModulePanel(int frame_index, QWidget* parent);
  ConfModulePanel(const ConfModulePanel&) = delete;
  ConfModulePanel& operator=(const ConfModulePanel&) = delete;
  ~ConfModulePanel() override;

  // Adds a page for a module that has none; nothing otherwise.
  void AddModule(int module, QWidget* page);
  // The module's page, out of the stack and without parent; null when the
  // module has none.
  QWidget* TakeModule(int module);
  QWidget* page(int module) const;

  void OnCurrentModule(int frame_index, PvConferenceDataModule module);

 private:
  // Stacks the windows of the modules the room's start-up options leave on
  // (none without start-up options) and follows the control center's
  // module choice.
  void InitUI();

  const int frame_index_;
  std::map<int, QWidget*> module_map_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_MODULE_PANEL_H_
