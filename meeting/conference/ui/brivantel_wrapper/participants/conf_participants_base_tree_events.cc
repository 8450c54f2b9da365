// The participant tree's reactions: business and video events, the
// control center's signals, and clicks and hovers on a row's icons.
#include <algorithm>

#include <QContextMenuEvent>
#include <QCursor>
#include <QModelIndex>
#include <QObject>
#include <QPoint>
#include <QStandardItem>
#include <QString>

#include <optional>

#include "meeting/conference/ui/brivantel_wrapper/conf_account_info.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_base_tree.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_common.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_more_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_tree_delegate.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_tree_item.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_video_error_text.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_video_window_container.h"
#include "widgets/message_prompt_widget.h"
#include "widgets/peer_text.h"

namespace conf {
namespace {

// The settings menu hangs below and to the right of the cursor.

}  // namespace

// --- Business events.

void ConfParticipantsBaseTree::OnSelfAttendeeEnter(const QConfAttendee& own) {
  ConfDataCenter::GetInstance(true)->GetAccountInfo(own.Get().base().account());
  UpdateAttendee(own);
}

void ConfParticipantsBaseTree::OnApplyKeynoteSpeakerResult(
    int32_t result,
    const std::string& account,
    uint32_t old_flags,
    uint32_t new_flags,
    bool /*apply*/) {
  if (result == 0)
    UpdateKeynoteState(account, old_flags, new_flags);
}

void ConfParticipantsBaseTree::OnAuthorizeKeynoteSpeakerResult(
    int32_t result,
    const std::string& account,
    uint32_t old_flags,
    uint32_t new_flags,
    bool /*grant*/) {
  if (result == 0)
    UpdateKeynoteState(account, old_flags, new_flags);
}

void ConfParticipantsBaseTree::OnKeynoteSpeakerChanged(
    const std::string& account,
    uint32_t old_flags,
    uint32_t new_flags,
    bool /*on*/) {
  UpdateKeynoteState(account, old_flags, new_flags);
}

void ConfParticipantsBaseTree::OnApplySpeakResult(int32_t result,
                                                  const std::string& account,
                                                  uint32_t old_flags,
                                                  uint32_t new_flags,
                                                  bool /*apply*/) {
  if (result == 0)
    UpdateSpeakState(account, old_flags, new_flags);
}

void ConfParticipantsBaseTree::OnAuthorizeSpeakResult(
    int32_t result,
    const std::string& account,
    uint32_t old_flags,
    uint32_t new_flags,
    bool /*grant*/) {
  if (result == 0)
    UpdateSpeakState(account, old_flags, new_flags);
}

void ConfParticipantsBaseTree::OnSpeakStateChanged(const std::string& account,
                                                   uint32_t old_flags,
                                                   uint32_t new_flags,
                                                   bool /*on*/) {
  UpdateSpeakState(account, old_flags, new_flags);
}

void ConfParticipantsBaseTree::OnSetTempAdministratorResult(
    int32_t result,
    const std::string& account,
    uint32_t /*old_flags*/,
    uint32_t /*new_flags*/,
    bool /*grant*/) {
  if (result == 0)
    UpdateRole(account);
}

void ConfParticipantsBaseTree::OnApplyTempAdministratorResult(
    int32_t result,
    const std::string& own_account) {
  if (result == 0)
    UpdateRole(own_account);
}

void ConfParticipantsBaseTree::OnTempAdministratorChanged(
    const std::string& account,
    uint32_t /*old_flags*/,
    uint32_t /*new_flags*/,
    bool /*granted*/) {
  UpdateRole(account);
}

void ConfParticipantsBaseTree::OnMainVideoDeviceChanged(
    const std::string& account,
    uint32_t /*old_device*/,
    uint32_t /*new_device*/) {
  UpdateVideoIcon(account);
}

void ConfParticipantsBaseTree::OnShareVideoChanged(const std::string& account,
                                                   bool /*shared*/) {
  UpdateVideoIcon(account);
}

void ConfParticipantsBaseTree::OnVideoDevicesChanged(
    const std::string& account,
    const std::vector<QVideoDeviceState>& /*old_devices*/,
    const std::vector<QVideoDeviceState>& /*new_devices*/,
    uint32_t /*old_main*/,
    uint32_t /*new_main*/) {
  UpdateVideoIcon(account);
}

void ConfParticipantsBaseTree::OnNicknameChanged(
    const std::string& account,
    const std::string& /*old_nickname*/,
    const std::string& new_nickname) {
  SetName(account, new_nickname);
}

void ConfParticipantsBaseTree::OnRequestScreenShareResult(int32_t result) {
  if (result == 0)
    SetShareIcon(SelfAccount(), true);
}

void ConfParticipantsBaseTree::OnScreenShareStarted(
    const std::string& account) {
  SetShareIcon(account, true);
}

void ConfParticipantsBaseTree::OnStopScreenShareResult(int32_t /*result*/) {
  // The own share ends for this client whatever the server answered.
  SetShareIcon(SelfAccount(), false);
}

void ConfParticipantsBaseTree::OnScreenShareStopped(
    const std::string& account) {
  SetShareIcon(account, false);
}

void ConfParticipantsBaseTree::OnVideoDeviceChanged(
    vv::DeviceIdentity /*device*/,
    bool /*added*/,
    int /*count*/,
    vv::DeviceIdentity /*previous_main*/,
    vv::DeviceIdentity /*main*/) {
  const std::string self = SelfAccount();
  if (!self.empty())
    UpdateVideoIcon(self);
}

// --- Control-center signals.

void ConfParticipantsBaseTree::OnSelfNicknameUpdated(std::string /*old_name*/,
                                                     std::string new_name) {
  SetName(SelfAccount(), new_name);
}

void ConfParticipantsBaseTree::OnVoiceSignalLevel(std::string account,
                                                  uint32_t level) {
  QStandardItem* item = FindItem(account);
  if (!item)
    return;
  ItemState(account)->SetVoiceLevel(
      static_cast<int>(std::min<uint32_t>(level, 1000)));
  RepaintRow(item);
}

void ConfParticipantsBaseTree::OnVideoDeviceOpened(std::string account,
                                                   vv::DeviceIdentity,
                                                   int frame_index) {
  if (frame_index == kParticipantsFrameIndex)
    UpdateVideoIcon(account);
}

void ConfParticipantsBaseTree::OnVideoDeviceClosed(std::string account,
                                                   vv::DeviceIdentity,
                                                   int frame_index) {
  if (frame_index == kParticipantsFrameIndex)
    UpdateVideoIcon(account);
}

// --- The view.

void ConfParticipantsBaseTree::OnRowClicked(const QModelIndex& index) {
  QStandardItem* item = model()->itemFromIndex(index);
  QStandardItem* previous = current_item_;
  current_item_ = item;
  if (previous && previous != item)
    RepaintRow(previous);
}

void ConfParticipantsBaseTree::OnItemAreaClicked(const QModelIndex& index,
                                                 int area) {
  const ConfParticipantsTreeItem* state = ParticipantsItemOf(index);
  if (!state)
    return;
  const std::string account = state->account();
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  ConfControlCenter* control = center->control_center();
  if (!control)
    return;
  switch (area) {
    case ConfParticipantsTreeDelegate::kSpeakerArea:
    case ConfParticipantsTreeDelegate::kApplySpeakArea:
    case ConfParticipantsTreeDelegate::kApplyKeynoteArea: {
      const std::string self = SelfAccount();
      const std::optional<QConfAttendee> own =
          self.empty() ? std::nullopt : center->FindAttendee(self);
      if (!own || account == self || !ConfParticipantsTreeItem::IsManager(*own))
        return;
      if (area == ConfParticipantsTreeDelegate::kSpeakerArea)
        control->AuthorizeSpeak(account, false);
      else if (area == ConfParticipantsTreeDelegate::kApplySpeakArea)
        control->AuthorizeSpeak(account, true);
      else
        control->AuthorizeKeynoteSpeaker(account, true);
      return;
    }
    case ConfParticipantsTreeDelegate::kVideoArea: {
      const std::optional<QConfAttendee> attendee =
          center->FindAttendee(account);
      if (!attendee)
        return;
      const uint32_t device = attendee->Get().main_video_device();
      ConfAccountInfo::WindowEntry* entry =
          center->GetAccountInfo(account)->FindDeviceWindow(
              device, kParticipantsFrameIndex, true);
      if (!entry)
        return;
      if (!entry->view) {
        const int result =
            control->OpenAccountVideo(account, device, kParticipantsFrameIndex,
                                      ConfVideoWindowContainer::kOriginUser);
        if (result != 0) {
          MessagePromptWidget::Prompt(
              QObject::tr("Error"), GetVideoErrorText(result),
              kParticipantsPromptMs, QString(), QString(), nullptr);
        }
      } else {
        control->CloseVideoInWindow(account, device, kParticipantsFrameIndex,
                                    0);
      }
      return;
    }
    case ConfParticipantsTreeDelegate::kMoreArea: {
      ConfParticipantsMoreSettingDialog::PopupFor(account, QCursor::pos());
      return;
    }
    default:
      // The screen-share icon does nothing.
      return;
  }
}

void ConfParticipantsBaseTree::contextMenuEvent(QContextMenuEvent* event) {
  const ConfParticipantsTreeItem* state =
      ParticipantsItemOf(indexAt(event->pos()));
  if (!state) {
    CustomTreeView::contextMenuEvent(event);
    return;
  }
  event->accept();
  // A copy: the menu runs an event loop in which the row may go.
  const std::string account = state->account();
  ConfParticipantsMoreSettingDialog::PopupFor(account, event->globalPos());
}

void ConfParticipantsBaseTree::OnItemAreaHovered(const QModelIndex& index,
                                                 int area) {
  const ConfParticipantsTreeItem* state = ParticipantsItemOf(index);
  QStandardItem* item = model()->itemFromIndex(index);
  if (!state || !item)
    return;
  QString tip;
  if (area == ConfParticipantsTreeDelegate::kVideoArea) {
    const std::optional<QConfAttendee> attendee =
        ConfDataCenter::GetInstance(true)->FindAttendee(state->account());
    if (attendee) {
      tip = QString::fromStdString(
          attendee->GetVideoDeviceName(attendee->Get().main_video_device()));
    }
  } else if (area == ConfParticipantsTreeDelegate::kMoreArea) {
    tip = QObject::tr("More");
  } else {
    tip = state->display_name();
  }
  // Names and device names that peers chose show as written.
  item->setData(PlainToolTip(tip), Qt::ToolTipRole);
}

}  // namespace conf
