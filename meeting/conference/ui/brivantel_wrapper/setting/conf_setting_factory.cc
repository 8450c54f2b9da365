// The setting library's entries in the window registry: the "System
// setting" dialog and the audio and video test, which the control center
// builds without linking this library.
#include <QDialog>
#include <QWidget>

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_window_registry.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_av_test_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_setting_dialog.h"

namespace conf {
namespace {

QDialog* MakeSettingDialog(QWidget* parent, int page) {
  auto* dialog = new ConfSettingDialog(parent);
  dialog->SetCurrentPage(page);
  return dialog;
}

// The test follows the microphone and speaker, and with mode 0 the
// cameras too.
QDialog* MakeAVTestDialog(QWidget* parent, int mode) {
  auto* dialog = new ConfAVTestDialog(mode, parent);
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  if (ConfAudioWrapper* audio = center->audio_wrapper())
    audio->AddObserver(dialog);
  if (mode == 0) {
    if (ConfVideoWrapper* video = center->video_wrapper())
      video->AddObserver(dialog);
  }
  return dialog;
}

}  // namespace

void InstallSettingDialogMaker(bool install) {
  ConfWindowRegistry::Set<ConfWindow::kSystemSetting>(
      install ? &MakeSettingDialog : nullptr);
}

void InstallAVTestDialogMaker(bool install) {
  ConfWindowRegistry::Set<ConfWindow::kAudioTest>(install ? &MakeAVTestDialog
                                                          : nullptr);
}

}  // namespace conf
