#include "meeting/conference/ui/brivantel_wrapper/screen_share/ss_control_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>

#include <optional>
#include <string>

#include "meeting/common/error_text.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_select_controller_dialog.h"

namespace conf {

namespace {

// Who controls the own desktop; empty when nobody does or there is no own
// record.
std::string OwnController() {
  std::optional<QConfAttendee> own = SelfAttendee();
  return own ? own->Get().remote_desktop_controller() : std::string();
}

}  // namespace

SSControlMenu::SSControlMenu(QWidget* parent) : CustomMenu(parent) {
  const QString style =
      DataCenter()->theme().LoadStyleSheet(QStringLiteral("general.qss"));
  if (!style.isEmpty())
    setStyleSheet(style);
  group_ = new QActionGroup(this);
  group_->setExclusive(false);
  connect(group_, &QActionGroup::triggered, this,
          &SSControlMenu::slot_ActionGroup);
  const bool controlled = !OwnController().empty();

  QAction* authorize = addAction(QCoreApplication::translate(
      "SSControlMenu", "Authorize others to control"));
  authorize->setData(kAuthorize);
  authorize->setVisible(!controlled);
  group_->addAction(authorize);
  QAction* take_back = addAction(QCoreApplication::translate(
      "SSControlMenu", "Stop other people's control"));
  take_back->setData(kTakeBack);
  take_back->setVisible(controlled);
  group_->addAction(take_back);
  QAction* auto_accept = addAction(QCoreApplication::translate(
      "SSControlMenu", "Receive control request automatically"));
  auto_accept->setData(kAutoAccept);
  auto_accept->setCheckable(true);
  const ConfSettingData* settings = DataCenter()->settings();
  auto_accept->setChecked(settings && settings->screen_share.auto_accept);
  group_->addAction(auto_accept);
}

SSControlMenu::~SSControlMenu() = default;

void SSControlMenu::slot_ActionGroup(QAction* action) {
  if (!action)
    return;
  switch (action->data().toInt()) {
    case kAuthorize: {
      ConfScreenShareSelectControllerDialog dialog;
      dialog.exec();
      break;
    }
    case kTakeBack: {
      std::optional<QConfAttendee> own = SelfAttendee();
      Business* business = EngineBusiness();
      if (!own || !business)
        break;
      const int32_t error = business->TakeBackRemoteControl(
          own->Get().remote_desktop_controller());
      if (error != 0) {
        ShowTimedPrompt(QT_TRANSLATE_NOOP("QObject", "Error"),
                        QCoreApplication::translate(
                            "SSControlMenu",
                            "Stop remote control failure! %1(Error code %2)")
                            .arg(GetErrorText(error))
                            .arg(error));
      }
      break;
    }
    case kAutoAccept: {
      ConfSettingData* settings = DataCenter()->settings();
      if (settings &&
          settings->screen_share.auto_accept != action->isChecked()) {
        settings->screen_share.auto_accept = action->isChecked();
        settings->Save();
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace conf
