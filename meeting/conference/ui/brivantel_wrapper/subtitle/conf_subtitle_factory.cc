// The subtitle library's entries in the window registry: the room's
// subtitle strip, which the control center shows and closes, and the
// dialog that composes the subtitle.
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_window_registry.h"
#include "meeting/conference/ui/brivantel_wrapper/subtitle/conf_subtitle_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/subtitle/conf_subtitle_window.h"

namespace conf {
namespace {

void UpdateSubtitleStrip(const QConfSubtitle& subtitle) {
  ConfSubtitleWindow* window = ConfSubtitleWindow::GetInstance(true);
  window->SetSubtitle(subtitle);
  window->show();
}

void CloseSubtitleStrip() {
  // Closed (and deleted once the loop runs) and forgotten: the next
  // display makes a new window.
  if (ConfSubtitleWindow* window = ConfSubtitleWindow::GetInstance(false)) {
    window->close();
    ConfSubtitleWindow::ResetInstance();
  }
}

void OpenSubtitleSettingDialog() {
  ShowOverPrimaryFrame(new ConfSubtitleSettingDialog(PrimaryFrame()));
}

}  // namespace

void InstallSubtitleWindowMaker(bool install) {
  ConfWindowRegistry::Set<ConfWindow::kSubtitleWindow>(
      install ? &UpdateSubtitleStrip : nullptr);
  ConfWindowRegistry::Set<ConfWindow::kSubtitleWindowClose>(
      install ? &CloseSubtitleStrip : nullptr);
}

void InstallSubtitleSettingDialogMaker(bool install) {
  ConfWindowRegistry::Set<ConfWindow::kSubtitles>(
      install ? &OpenSubtitleSettingDialog : nullptr);
}

}  // namespace conf
