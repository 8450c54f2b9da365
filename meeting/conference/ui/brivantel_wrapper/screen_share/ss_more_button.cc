#include "meeting/conference/ui/brivantel_wrapper/screen_share/ss_more_button.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QGuiApplication>

#include <optional>

#include "meeting/conference/ui/brivantel_wrapper/chat/conf_text_message_window.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_available_windows.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_mainframe_host.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_more_functions_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/notepads_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_popup_video_container_window.h"

namespace conf {

SSMoreButton::SSMoreButton(const std::string& account, QWidget* parent)
    : CustomMenu(parent), account_(account) {
  const QString style =
      DataCenter()->theme().LoadStyleSheet(QStringLiteral("general.qss"));
  if (!style.isEmpty())
    setStyleSheet(style);
  // The disabled entries say why.
  setToolTipsVisible(true);
  group_ = new QActionGroup(this);
  group_->setExclusive(false);
  connect(group_, &QActionGroup::triggered, this,
          &SSMoreButton::slot_ActionGroup);

  QAction* video =
      AddEntry(kVideo, QCoreApplication::translate("SSMoreButton", "Video"));
  video->setCheckable(true);
  ConfPopupVideoContainerWindow* popped =
      ConfPopupVideoContainerWindow::GetInstance(false);
  video->setChecked(popped && popped->isVisible());

  const std::optional<QConfStartupOptions> options = RoomStartupOptions();
  if (options && !options->Get().disable_text_message()) {
    QAction* text = AddEntry(kTextMessage, QCoreApplication::translate(
                                               "SSMoreButton", "Text message"));
    text->setCheckable(true);
    ConfTextMessageWindow* chat = ConfTextMessageWindow::GetInstance(false);
    text->setChecked(chat && chat->isWindow());
  }
  if (options && !(options->Get().record_restriction_10() &&
                   options->Get().disable_mix_record() &&
                   options->Get().record_restriction_12() &&
                   options->Get().disable_screen_record())) {
    addSeparator();
    // One of the two, as a recording runs or not when the menu opens.
    ConfControlCenter* control = DataCenter()->control_center();
    const bool records =
        control && control->recording() && control->recording()->recording();
    QAction* record = AddEntry(
        kRecord, QCoreApplication::translate("SSMoreButton", "Record"));
    record->setVisible(!records);
    QAction* stop = AddEntry(kStopRecord, QCoreApplication::translate(
                                              "SSMoreButton", "Stop record"));
    stop->setVisible(records);
    if (!IsWindowAvailable(ConfWindow::kRecordSetting)) {
      record->setEnabled(false);
      record->setToolTip(UnavailableWindowToolTip());
    }
  }
  const std::optional<QConfAttendee> own = SelfAttendee();
  if (own && own->Get().base().account() == account_) {
    addSeparator();
    SSProvider* provider = EngineSSProvider();
    QAction* sound = AddEntry(
        kShareSound,
        QCoreApplication::translate("SSMoreButton", "Share computer sound"));
    sound->setCheckable(true);
    sound->setChecked(provider && provider->IsCaptureAudioShared());
    if (provider && provider->IsShareScreen() &&
        QGuiApplication::screens().size() == 1) {
      QAction* forbid =
          AddEntry(kForbidOwnInterface,
                   QCoreApplication::translate(
                       "SSMoreButton", "Forbid sharing own program interface"));
      forbid->setCheckable(true);
      const ConfSettingData* settings = DataCenter()->settings();
      forbid->setChecked(!(settings && settings->screen_share.share_owner_ui));
    }
    // The notes' entries while the notes are open.
    if (NotepadsWindow::Find()) {
      AddEntry(kSaveNotes,
               QCoreApplication::translate("SSMoreButton", "Save notes"));
      AddEntry(kNotesToWhiteboard,
               QCoreApplication::translate("SSMoreButton",
                                           "Send notes to whiteboard"));
    }
  }
  addSeparator();
  struct Later {
    int data;
    const char* text;
    ConfWindow window;
  } const later[] = {
      {kMonitoring, QT_TRANSLATE_NOOP("SSMoreButton", "Conference monitoring"),
       ConfWindow::kMonitoring},
      {kSwitchServer, QT_TRANSLATE_NOOP("SSMoreButton", "Switch server"),
       ConfWindow::kServerSwitching},
  };
  for (const Later& entry : later) {
    QAction* action = AddEntry(
        entry.data, QCoreApplication::translate("SSMoreButton", entry.text));
    if (!IsWindowAvailable(entry.window)) {
      action->setEnabled(false);
      action->setToolTip(UnavailableWindowToolTip());
    }
  }
  addSeparator();
  AddEntry(kMoreFunctions,
           QCoreApplication::translate("SSMoreButton", "More function"));
  QAction* setting =
      AddEntry(kSystemSetting,
               QCoreApplication::translate("SSMoreButton", "System setting"));
  if (!IsWindowAvailable(ConfWindow::kSystemSetting)) {
    setting->setEnabled(false);
    setting->setToolTip(UnavailableWindowToolTip());
  }
  addSeparator();
  AddEntry(kExit,
           QCoreApplication::translate("SSMoreButton", "Exit conference"));
}

SSMoreButton::~SSMoreButton() = default;

QAction* SSMoreButton::AddEntry(int data, const QString& text) {
  QAction* action = addAction(text);
  action->setData(data);
  group_->addAction(action);
  return action;
}

void SSMoreButton::slot_ActionGroup(QAction* action) {
  ConfControlCenter* control = DataCenter()->control_center();
  if (!action || !control)
    return;
  switch (action->data().toInt()) {
    case kVideo:
      emit control->sig_ShowPopupVideoContainer(0, action->isChecked());
      break;
    case kTextMessage:
      control->PopupTextMessage(0, action->isChecked());
      break;
    case kShareSound:
      control->EnableShareAudio(action->isChecked());
      break;
    case kForbidOwnInterface:
      control->ConfirmShareOwnerUIChange(true);
      control->ShareOwnerUIWhenScreenShare(!action->isChecked());
      break;
    case kSaveNotes:
      emit control->sig_ScreenShareSnapshotToFile();
      break;
    case kNotesToWhiteboard:
      emit control->sig_ScreenShareSnapshotToWhiteboard();
      break;
    case kMoreFunctions: {
      ConfMainframeHost* frame = DataCenter()->FindMainframe(0);
      auto* dialog =
          new ConfMoreFunctionsDialog(frame ? frame->window() : nullptr);
      dialog->show();
      break;
    }
    case kMonitoring:
      DataCenter()->ShowMonitorWindow(DataCenter()->GetSelfAccount());
      break;
    case kSwitchServer:
      DataCenter()->ShowSwitchServerWindow();
      break;
    case kSystemSetting:
      control->ShowSettingDialog(0);
      break;
    case kRecord:
      // The main frame's control bar asks with the recording's dialogs.
      control->ConfRecord(true);
      break;
    case kStopRecord:
      control->ConfRecord(false);
      break;
    case kExit:
      emit control->sig_Exit();
      break;
    default:
      break;
  }
}

}  // namespace conf
