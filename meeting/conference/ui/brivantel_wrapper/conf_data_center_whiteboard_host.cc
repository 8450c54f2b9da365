// The data center's answers to what the whiteboard window asks of the
// conference window: the data-operation right, the primary frame out of
// the way while a screenshot is taken, and the settings' whiteboard page.
#include <QCoreApplication>
#include <QWidget>

#include "meeting/conference/ui/brivantel_wrapper/conf_available_windows.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_mainframe_host.h"

namespace conf {
namespace {

// The settings dialog's whiteboard page.
constexpr int kWhiteboardSettingPage = 3;

}  // namespace

bool ConfDataCenter::CheckWhiteboardDataOperation() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ConfControlCenter* control = control_center();
  return control && control->CheckDataOperation();
}

void ConfDataCenter::SetPrimaryFrameAsideForScreenshot(bool aside) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ConfControlCenter* control = control_center();
  ConfMainframeHost* primary = FindPrimaryMainframe();
  if (!control || !primary)
    return;
  if (aside) {
    frame_full_screen_before_screenshot_ = primary->IsFullScreen();
    QWidget* window = primary->window();
    frame_maximized_before_screenshot_ = window && window->isMaximized();
    control->Minimization(0);
    return;
  }
  if (frame_full_screen_before_screenshot_)
    control->FullScreen(0, true);
  else if (!frame_maximized_before_screenshot_)
    control->Restore(0);
  else
    control->Maximization(0);
}

void ConfDataCenter::ShowWhiteboardSettingPage() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!IsWindowAvailable(ConfWindow::kSystemSetting)) {
    ShowTimedPrompt(
        QT_TRANSLATE_NOOP("QObject", "Prompt"),
        QCoreApplication::translate("QObject",
                                    "%1 is not available in this version.")
            .arg(QCoreApplication::translate("QObject", "System setting")));
    return;
  }
  if (ConfControlCenter* control = control_center())
    control->ShowSettingDialog(kWhiteboardSettingPage);
}

}  // namespace conf
