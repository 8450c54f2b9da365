#include "meeting/conference/ui/brivantel_wrapper/device/conf_local_device_menu.h"

#include <string>

#include <QCoreApplication>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "widgets/custom_input_dialog.h"
#include "widgets/heap_dialog.h"

namespace conf {
namespace {

constexpr int kStereoMixerDialogWidth = 320;
constexpr const char* kStereoMixerName =
    QT_TRANSLATE_NOOP("QObject", "Stereo mixer");

QString LocalMenuText(const char* text) {
  return QCoreApplication::translate("QObject", text);
}

}  // namespace

ConfLocalDeviceMenu::ConfLocalDeviceMenu(QWidget* parent)
    : ConfDeviceTreeMenu(parent, true) {
  Base* engine = ConfDataCenter::GetInstance(true)->GetEngine();
  if (engine && engine->IsLoopbackAudioEnabled())
    AddEntry(QT_TRANSLATE_NOOP("QObject", "Remove stereo mixer"),
             kRemoveStereoMixer);
  else
    AddEntry(QT_TRANSLATE_NOOP("QObject", "Add stereo mixer"), kAddStereoMixer);
}

ConfLocalDeviceMenu::~ConfLocalDeviceMenu() = default;

void ConfLocalDeviceMenu::RunEntry(int code, bool /*checked*/) {
  // Nothing of the menu is used after the dialog: the tree may have
  // rebuilt the row, and with it this menu, while it ran.
  switch (code) {
    case kAddStereoMixer:
      AddStereoMixer();
      break;
    case kRemoveStereoMixer:
      if (ConfControlCenter* control =
              ConfDataCenter::GetInstance(true)->control_center()) {
        control->EnableLoopbackInputAudioDevice(false);
      }
      break;
    default:
      break;
  }
}

void ConfLocalDeviceMenu::AddStereoMixer() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  ConfSettingData* settings = center->settings();
  if (!settings)
    return;
  const QString proposed =
      settings->audio.loopback_name.empty()
          ? LocalMenuText(kStereoMixerName)
          : QString::fromStdString(settings->audio.loopback_name);
  auto* dialog = new CustomInputDialog(proposed, false, DialogParent());
  dialog->setMinimumWidth(kStereoMixerDialogWidth);
  dialog->SetTitle(
      LocalMenuText(QT_TRANSLATE_NOOP("QObject", "Add stereo mixer")));
  dialog->SetInputLabel(LocalMenuText(
      QT_TRANSLATE_NOOP("QObject", "You can rename the device.")));
  dialog->SetButtonTexts(LocalMenuText(QT_TRANSLATE_NOOP("QObject", "Add")),
                         LocalMenuText(QT_TRANSLATE_NOOP("QObject", "Cancel")));
  QString name;
  if (!ExecOnHeap<CustomInputDialog>(
          dialog, [&](CustomInputDialog* asked) { name = asked->GetText(); })) {
    return;
  }
  if (name.isEmpty())
    name = LocalMenuText(kStereoMixerName);
  const std::string utf8 = name.toStdString();
  // The settings may have gone with the conference while the dialog ran.
  center = ConfDataCenter::GetInstance(false);
  settings = center ? center->settings() : nullptr;
  if (!settings)
    return;
  if (utf8 != settings->audio.loopback_name) {
    settings->audio.loopback_name = utf8;
    settings->Save();
  }
  if (ConfControlCenter* control = center->control_center())
    control->EnableLoopbackInputAudioDevice(true);
}

}  // namespace conf
