// The dispatch of the answers and pushes that BusinessHandler::Answers
// handles, and the steps they share.
#include "meeting/conference/common/business/business_answers.h"

#include <utility>

namespace conf {

// clang-format off
const BusinessAnswers::Route BusinessAnswers::kRoutes[] = {
    // Floor, rights and role.
    {591, &BusinessAnswers::OnFlagAnswer, true},
    {593, &BusinessAnswers::OnFlagAnswer, true},
    {594, &BusinessAnswers::OnFlagAnswer, true},
    {617, &BusinessAnswers::OnFlagAnswer, true},
    {619, &BusinessAnswers::OnFlagAnswer, true},
    {620, &BusinessAnswers::OnFlagAnswer, true},
    {622, &BusinessAnswers::OnFlagAnswer, true},
    {624, &BusinessAnswers::OnFlagAnswer, true},
    {625, &BusinessAnswers::OnFlagAnswer, true},
    {630, &BusinessAnswers::OnFlagAnswer, true},
    {632, &BusinessAnswers::OnFlagAnswer, true},
    {634, &BusinessAnswers::OnApplyTempAdministratorAnswer, true},
    {635, &BusinessAnswers::OnTempAdministratorPush, true},
    {653, &BusinessAnswers::OnScreenShareAnswer, true},
    {654, &BusinessAnswers::OnScreenSharePush, true},
    {679, &BusinessAnswers::OnAuthorizeScreenShareAnswer, true},
    {680, &BusinessAnswers::OnAuthorizeScreenSharePush, true},
    {709, &BusinessAnswers::OnMuteAccountAnswer, true},
    {710, &BusinessAnswers::OnMuteAccountPush, true},
    {811, &BusinessAnswers::OnFlagAnswer, true},
    {813, &BusinessAnswers::OnFlagAnswer, true},
    {814, &BusinessAnswers::OnFlagAnswer, true},
    {827, &BusinessAnswers::OnVoiceActiveAnswer, true},
    {828, &BusinessAnswers::OnVoiceActivePush, true},
    // The room.
    {585, &BusinessAnswers::OnConfAttributePush, false},
    {586, &BusinessAnswers::OnConferenceDeletedPush, false},
    {775, &BusinessAnswers::OnCommand774Answer, false},
    {773, &BusinessAnswers::OnRoomNoticePush, true},
    {647, &BusinessAnswers::OnSetRoomAttributeAnswer, true},
    {648, &BusinessAnswers::OnSetRoomAttributePush, true},
    {650, &BusinessAnswers::OnRunStateAnswer, true},
    {651, &BusinessAnswers::OnRunStatePush, true},
    {697, &BusinessAnswers::OnSetSubtitlesAnswer, true},
    {698, &BusinessAnswers::OnSetSubtitlesPush, true},
    {806, &BusinessAnswers::OnConferenceLauncherAnswer, true},
    {807, &BusinessAnswers::OnConferenceLauncherPush, true},
    {817, &BusinessAnswers::OnRunStateAnswer, true},
    {818, &BusinessAnswers::OnRunStatePush, true},
    {637, &BusinessAnswers::OnRoomOperationAnswer, true},
    {638, &BusinessAnswers::OnRoomOperationPush, true},
    {815, &BusinessAnswers::OnLockRequestPush, true},
    {830, &BusinessAnswers::OnWaitingRoomListAnswer, true},
    {832, &BusinessAnswers::OnWaitingRoomTextAnswer, false},
    // Video devices, viewers and nicknames.
    {603, &BusinessAnswers::OnDevicePush, true},
    {606, &BusinessAnswers::OnDevicePush, true},
    {609, &BusinessAnswers::OnDevicePush, true},
    {612, &BusinessAnswers::OnDevicePush, true},
    {615, &BusinessAnswers::OnDevicePush, true},
    {641, &BusinessAnswers::OnDevicePush, true},
    {717, &BusinessAnswers::OnDevicePush, true},
    {769, &BusinessAnswers::OnDevicePush, true},
    {772, &BusinessAnswers::OnDevicePush, true},
    {780, &BusinessAnswers::OnDevicePush, true},
    {596, &BusinessAnswers::OnOpenVideoAnswer, true},
    {597, &BusinessAnswers::OnOpenVideoPush, true},
    {599, &BusinessAnswers::OnCloseVideoAnswer, true},
    {600, &BusinessAnswers::OnCloseVideoPush, true},
    {777, &BusinessAnswers::OnCommand776Answer, true},
    {782, &BusinessAnswers::OnVideoShowerListAnswer, true},
    {783, &BusinessAnswers::OnVideoShowerRequestPush, true},
    // Remote desktop control.
    {685, &BusinessAnswers::OnApplyRemoteControlAnswer, true},
    {686, &BusinessAnswers::OnRemoteControlRequestPush, true},
    {688, &BusinessAnswers::OnStopRemoteControlAnswer, true},
    {689, &BusinessAnswers::OnStopRemoteControlPush, true},
    {691, &BusinessAnswers::OnReplyRemoteControlAnswer, true},
    {692, &BusinessAnswers::OnReplyRemoteControlPush, true},
    {694, &BusinessAnswers::OnHandOverControlAnswer, true},
    {695, &BusinessAnswers::OnHandOverControlPush, true},
    {713, &BusinessAnswers::OnHandOverControlAnswer, true},
    {714, &BusinessAnswers::OnHandOverControlPush, true},
    // Data servers.
    {584, &BusinessAnswers::OnAccessServerStatePush, true},
    {587, &BusinessAnswers::OnDataServerOnlinePush, true},
    {588, &BusinessAnswers::OnDataServerOfflinePush, true},
    {589, &BusinessAnswers::OnDataServerAttendeePush, true},
    // Layouts, text, relay and remote monitoring.
    {627, &BusinessAnswers::OnSendLayoutAnswer, true},
    {628, &BusinessAnswers::OnSyncLayoutPush, true},
    {643, &BusinessAnswers::OnPrivateTextPush, true},
    {645, &BusinessAnswers::OnTextToAllPush, true},
    {809, &BusinessAnswers::OnCommand808Answer, true},
    {820, &BusinessAnswers::OnRelayToOneAnswer, true},
    {822, &BusinessAnswers::OnRelayToAllAnswer, true},
    {823, &BusinessAnswers::OnRemoteMonitorQueryPush, false},
    {824, &BusinessAnswers::OnRemoteMonitorAnswer, true},
};
// clang-format on

const BusinessAnswers::Route* BusinessAnswers::FindRoute(uint16_t command) {
  for (const Route& route : kRoutes) {
    if (route.command == command)
      return &route;
  }
  return nullptr;
}

void BusinessAnswers::Run(const Route& route,
                          BusinessHandler* handler,
                          uint16_t command,
                          const uint8_t* body,
                          size_t length) {
  Answers answers(handler, command, body, length);
  (answers.*route.handler)();
}

BusinessAnswers::Answers(BusinessHandler* handler,
                         uint16_t command,
                         const uint8_t* body,
                         size_t length)
    : h_(handler),
      command_(command),
      body_(body),
      length_(length),
      in_(body, length) {}

std::optional<QConfAttendee> BusinessAnswers::Refreshed(
    const ConfAttendeeBase& identity) {
  std::optional<QConfAttendee> attendee = Find(identity.account());
  if (attendee)
    Refresh(&*attendee, identity);
  return attendee;
}

std::string BusinessAnswers::OwnAccount() const {
  return h_->shared_->GetOwnAttendee().Get().base().account();
}

bool BusinessAnswers::IsOwn(const std::string& account) const {
  return account == h_->shared_->GetOwnAttendee().Get().base().account();
}

std::optional<QConfAttendee> BusinessAnswers::Find(
    const std::string& account) const {
  return h_->shared_->FindAttendee(account);
}

void BusinessAnswers::Refresh(QConfAttendee* attendee,
                              const ConfAttendeeBase& identity) {
  *attendee->Mutable()->mutable_base() = identity;
}

QConfRunState BusinessAnswers::ReplaceRunState(const ConfRunState& received) {
  QConfRunState old_run_state = h_->shared_->GetRunState();
  h_->shared_->SetRunState(QConfRunState(received));
  return old_run_state;
}

void BusinessAnswers::SetSyncing(bool on, const std::string& syncer) {
  QConfSyncState sync = h_->shared_->GetSyncState();
  sync.Mutable()->set_syncing(on);
  if (on)
    sync.Mutable()->set_syncer(syncer);
  h_->shared_->SetSyncState(sync);
}

void BusinessAnswers::NotifySyncRight(bool holds) {
  Notify([holds](BusinessObserver* o) { o->OnSyncRightChanged(holds); });
}

void BusinessAnswers::Notify(
    const std::function<void(BusinessObserver*)>& call) {
  h_->observers_.Notify(call);
}

}  // namespace conf
