/*
 * Fills the menu in the constructor from the own attendee's record and the video module's list of
 * local cameras, then acts on the entry the user picks. A camera's id travels in its action's
 * data, from InitUI to OnCameraTriggered, which asks the control center to make it the main video.
 * A second action group handles the "More video setting" entry, so its click never reaches the
 * camera handler.
 */
#include "meeting/conference/ui/brivantel_wrapper/device/conf_video_device_menu.h"

#include <optional>
#include <string>
#include <vector>

#include <QAction>
#include <QActionGroup>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_menu_rows.h"

namespace conf {

namespace {

constexpr uint32_t kVideoMenuNoDevice = 0xFFFFFFFFu;
constexpr int kVideoMenuToastMs = 3000;

}  // namespace

ConfVideoDeviceMenu::ConfVideoDeviceMenu(QWidget* parent) : CustomMenu(parent) {
  InitUI();
}

ConfVideoDeviceMenu::~ConfVideoDeviceMenu() = default;

bool ConfVideoDeviceMenu::IsListed(const LocalVideoDevice& camera,
                                   const QConfAttendee& own) {
  return own.HasVideoDevice(camera.id) && camera.id != kVideoMenuNoDevice &&
         ConfDataCenter::IsLocalVideoDevice(camera.id);
}

void ConfVideoDeviceMenu::InitUI() {
  ApplyDeviceMenuStyle(this);
  AddDeviceMenuTitle(this, QObject::tr("Select video device"));
  // Action groups are exclusive by default, so at most one camera is checked. `triggered` fires on
  // a user's choice and not on setChecked, so marking the main video below does not switch
  // anything.
  auto* cameras = new QActionGroup(this);
  connect(cameras, &QActionGroup::triggered, this,
          &ConfVideoDeviceMenu::OnCameraTriggered);

  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  const std::string self = center->GetSelfAccount();
  const std::optional<QConfAttendee> own =
      self.empty() ? std::nullopt : center->FindAttendee(self);
  ConfVideoWrapper* wrapper = center->video_wrapper();
  // Without an own record or a video module the menu still opens, with just its title and the
  // "More video setting" entry.
  if (own && wrapper && wrapper->video()) {
    std::vector<LocalVideoDevice> devices;
    wrapper->video()->GetLocalVideoDevices(&devices);
    for (const LocalVideoDevice& camera : devices) {
      if (!IsListed(camera, *own))
        continue;
      QAction* action = addAction(QString::fromStdString(camera.name));
      action->setData(camera.id);
      action->setCheckable(true);
      // A camera that lacks a name or an id string stays in the list but cannot be chosen.
      action->setEnabled(!camera.name.empty() && !camera.id_string.empty());
      cameras->addAction(action);
      action->setChecked(camera.id == own->Get().main_video_device());
    }
  }

  addSeparator();
  auto* more = new QActionGroup(this);
  AddDeviceMenuWindowEntry(this, more, QObject::tr("More video setting"),
                           QVariant(), ConfWindow::kMoreVideoSetting);
  // The setting dialog's video page.
  connect(more, &QActionGroup::triggered, this, [] {
    // Looked up at click time rather than captured, as the control center may be absent.
    if (ConfControlCenter* center =
            ConfDataCenter::GetInstance(true)->control_center()) {
      center->ShowSettingDialog(2);
    }
  });
}

void ConfVideoDeviceMenu::OnCameraTriggered(QAction* action) {
  ConfControlCenter* center =
      ConfDataCenter::GetInstance(true)->control_center();
  if (!center)
    return;
  vv::DeviceIdentity device;
  // Undoes the setData of InitUI by way of text: id 2 becomes "2" and then 2 again.
  device.value = action->data().toString().toUInt();
  const int code = center->SwitchMainVideo(device);
  if (code != 0) {
    ShowToast(ErrorCodeText(QT_TRANSLATE_NOOP(
                                "QObject",
                                "Switch main video failure! %1(Error code %2)"),
                            code),
              parentWidget(), kVideoMenuToastMs);
  }
}

}  // namespace conf
