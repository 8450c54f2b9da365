#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_viewing.h"

#include <QCoreApplication>

#include "meeting/conference/ui/brivantel_wrapper/conf_available_windows.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_tool_bar_opening.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_tool_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_view_widget.h"

namespace conf {

namespace {

constexpr int kNoticeMs = 5000;

bool Viewable(const std::string& sharer) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  return center && !sharer.empty() && !center->IsSelfAccount(sharer) &&
         IsWindowAvailable(ConfWindow::kScreenShareViewer);
}

}  // namespace

void ViewOthersScreenShare(const std::string& sharer, QWidget* notice_parent) {
  if (!Viewable(sharer))
    return;
  ConfScreenShareViewWidget* view =
      ConfScreenShareViewWidget::GetInstance(true);
  view->UpdateSharer(sharer, true);
  OpenScreenShareToolBar(sharer);
  if (view->isVisible())
    return;
  ShowToast(QCoreApplication::translate(
                "QObject",
                "At present, the conference room is sharing the screen. Click "
                "the 'screen sharing' button to view it."),
            notice_parent, kNoticeMs);
}

void EndOthersScreenShare(const std::string& sharer) {
  ConfScreenShareViewWidget* view =
      ConfScreenShareViewWidget::GetInstance(false);
  if (view && view->sharers().count(sharer))
    view->UpdateSharer(sharer, false);
  CloseScreenShareToolBar(sharer);
}

void OpenOthersScreenShare(const std::string& sharer) {
  if (!Viewable(sharer))
    return;
  ConfScreenShareViewWidget* view =
      ConfScreenShareViewWidget::GetInstance(true);
  if (!view->sharers().count(sharer))
    view->UpdateSharer(sharer, true);
  if (!view->sharers().count(sharer))
    return;
  view->SetFullScreen(true);
  if (!view->isVisible())
    view->showFullScreen();
  view->raise();
  view->activateWindow();
  // The bar over the full-screen view.
  OpenScreenShareToolBar(sharer);
  ConfScreenShareToolWidget* bar = ConfScreenShareToolWidget::FindInstance();
  if (bar && bar->sharer() == sharer && !bar->isVisible()) {
    bar->show();
    bar->raise();
  }
}

}  // namespace conf
