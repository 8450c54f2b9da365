#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_tool_bar_opening.h"

#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_tool_widget.h"

namespace conf {

void OpenScreenShareToolBar(const std::string& sharer) {
  if (sharer.empty())
    return;
  ConfScreenShareToolWidget::GetInstance(sharer, true)->MoveToTopCenter();
}

void CloseScreenShareToolBar(const std::string& sharer) {
  ConfScreenShareToolWidget* bar = ConfScreenShareToolWidget::FindInstance();
  if (bar && bar->sharer() == sharer)
    ConfScreenShareToolWidget::CloseInstance();
}

}  // namespace conf
