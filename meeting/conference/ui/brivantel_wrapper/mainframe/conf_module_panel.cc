#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_module_panel.h"

#include <optional>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"

namespace conf {

ConfModulePanel::ConfModulePanel(int frame_index, QWidget* parent)
    : QStackedWidget(parent), frame_index_(frame_index) {
  InitUI();
}

ConfModulePanel::~ConfModulePanel() {
  module_map_.clear();
}

void ConfModulePanel::InitUI() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  if (const std::optional<QConfStartupOptions> options =
          center->GetStartupOptions()) {
    const ConfStartupOptions& o = options->Get();
    struct Module {
      int id;
      ConfDockableKind kind;
      bool off;
    } const kModules[] = {
        {PV_DATA_MODULE_WHITEBOARD, ConfDockableKind::kWhiteboard,
         o.disable_whiteboard()},
        {PV_DATA_MODULE_MEDIA_PLAY, ConfDockableKind::kMediaPlayer,
         o.disable_media_player()},
        {PV_DATA_MODULE_FILE_SHARE, ConfDockableKind::kFileShare,
         o.disable_file_share()},
    };
    for (const Module& module : kModules) {
      if (module.off)
        continue;
      ConfDockableWindow* window = center->GetDockableWindow(module.kind);
      if (!window || !window->window())
        continue;
      window->SetFrameIndex(frame_index_);
      AddModule(module.id, window->window());
    }
  }
  if (ConfControlCenter* control = center->control_center()) {
    connect(control, &ConfControlCenter::sig_CurrentModule, this,
            &ConfModulePanel::OnCurrentModule);
  }
}

void ConfModulePanel::AddModule(int module, QWidget* page) {
  if (module_map_.count(module))
    return;
  addWidget(page);
  module_map_[module] = page;
}

QWidget* ConfModulePanel::TakeModule(int module) {
  auto it = module_map_.find(module);
  if (it == module_map_.end())
    return nullptr;
  QWidget* page = it->second;
  module_map_.erase(it);
  removeWidget(page);
  page->setParent(nullptr);
  return page;
}

QWidget* ConfModulePanel::page(int module) const {
  auto it = module_map_.find(module);
  return it == module_map_.end() ? nullptr : it->second;
}

void ConfModulePanel::OnCurrentModule(int frame_index,
                                      PvConferenceDataModule module) {
  if (frame_index != frame_index_)
    return;
  if (QWidget* shown = page(module))
    setCurrentWidget(shown);
}

}  // namespace conf
