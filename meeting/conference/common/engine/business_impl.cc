#include "meeting/conference/common/engine/business_impl.h"

#include "meeting/common/error_codes.h"
#include "meeting/conference/common/attendee_wrapper.h"
#include "meeting/conference/common/business/business_handler.h"
#include "meeting/conference/common/engine/shared_data.h"

namespace conf {

namespace {

// What the operations answer without a business module.
constexpr int32_t kBusinessNotEntered = common::ENTRY_CONFERENCE_STATE;
constexpr int32_t kNoBusinessModule = -1;
constexpr int32_t kOwnDeviceMissing = common::FAILED;
// The remote-video requests refuse the all-ones value before anything else.
constexpr uint64_t kAllOnesVideoValue = ~uint64_t{0};
constexpr int32_t kRefusedVideoValue = -1;

std::string BlockBytes(const std::vector<uint8_t>& data) {
  return std::string(data.begin(), data.end());
}

}  // namespace

// static
BusinessHandler* BusinessImpl::Handler() {
  SharedData* hub = SharedData::Instance();
  return hub ? hub->business_handler() : nullptr;
}

// static
template <typename Request>
int32_t BusinessImpl::Forward(Request request) {
  BusinessHandler* handler = Handler();
  if (!handler)
    return kBusinessNotEntered;
  return request(handler);
}

// static
template <typename Reset>
int32_t BusinessImpl::ForwardLocalReset(Reset reset) {
  BusinessHandler* handler = Handler();
  if (!handler)
    return kNoBusinessModule;
  return reset(handler);
}

// Conference, speaking and roles.

int32_t BusinessImpl::SetCallbacks(const BusinessCallbacks& callbacks) {
  BusinessHandler* handler = Handler();
  if (!handler)
    return kNoBusinessModule;
  handler->SetCallbacks(callbacks);
  return common::OK;
}

int32_t BusinessImpl::EntryConference(const EntryConfInfo& info) {
  return Forward([&](BusinessHandler* h) { return h->EntryConference(info); });
}

int32_t BusinessImpl::ExitConference(int32_t flag) {
  return Forward(
      [&](BusinessHandler* h) { return h->ExitConference(flag != 0); });
}

int32_t BusinessImpl::SetConferenceLauncher(bool launcher) {
  return Forward(
      [&](BusinessHandler* h) { return h->SetConferenceLauncher(launcher); });
}

int32_t BusinessImpl::AdmitWaitingAttendee(const std::string& account,
                                           bool admit) {
  return Forward([&](BusinessHandler* h) {
    return h->AdmitWaitingAttendee(account, admit);
  });
}

int32_t BusinessImpl::ApplyKeynoteSpeaker(bool apply) {
  return Forward(
      [&](BusinessHandler* h) { return h->ApplyKeynoteSpeaker(apply); });
}

int32_t BusinessImpl::AuthorizeKeynoteSpeaker(const std::string& account,
                                              bool grant) {
  return Forward([&](BusinessHandler* h) {
    return h->SetSpeakerAuthority(account, grant);
  });
}

int32_t BusinessImpl::ApplySpeak(bool apply) {
  return Forward([&](BusinessHandler* h) { return h->ApplySpeak(apply); });
}

int32_t BusinessImpl::AuthorizeSpeak(const std::string& account, bool grant) {
  return Forward([&](BusinessHandler* h) {
    return h->ControlAttendeeSpeak(account, grant);
  });
}

int32_t BusinessImpl::ApplyDataOperation(bool apply) {
  return Forward(
      [&](BusinessHandler* h) { return h->ApplyDataOperation(apply); });
}

int32_t BusinessImpl::AuthorizeDataOperation(const std::string& account,
                                             bool grant) {
  return Forward(
      [&](BusinessHandler* h) { return h->SetAttendeeFlag3(account, grant); });
}

int32_t BusinessImpl::ApplySyncRight(bool apply) {
  return Forward([&](BusinessHandler* h) { return h->ApplySyncRight(apply); });
}

int32_t BusinessImpl::AuthorizeSyncRight(const std::string& account,
                                         bool grant) {
  return Forward([&](BusinessHandler* h) {
    return h->AuthorizeSyncRight(account, grant);
  });
}

int32_t BusinessImpl::SendSyncState(const QConfSyncState& state) {
  return Forward([&](BusinessHandler* h) {
    return h->SendRoomCommand626(state.Get().data());
  });
}

int32_t BusinessImpl::RequestFlag6(bool set) {
  return Forward([&](BusinessHandler* h) { return h->RequestFlag6(set); });
}

int32_t BusinessImpl::SetTempAdministrator(const std::string& account,
                                           bool grant) {
  return Forward([&](BusinessHandler* h) {
    return h->SendAttendeeSwitch631(account, grant);
  });
}

int32_t BusinessImpl::ApplyTempAdministrator(const std::string& code) {
  return Forward(
      [&](BusinessHandler* h) { return h->ApplyTempAdministrator(code); });
}

int32_t BusinessImpl::OpenRemoteVideo(const std::string& account,
                                      uint32_t device,
                                      uint64_t value) {
  if (value == kAllOnesVideoValue)
    return kRefusedVideoValue;
  return Forward([&](BusinessHandler* h) {
    return h->SendAttendeeValue595(account, device, value);
  });
}

int32_t BusinessImpl::CloseRemoteVideo(const std::string& account,
                                       uint32_t device,
                                       uint64_t value) {
  if (value == kAllOnesVideoValue)
    return kRefusedVideoValue;
  return Forward([&](BusinessHandler* h) {
    return h->CloseAttendeeVideo(account, device, value);
  });
}

int32_t BusinessImpl::QueryVideoDevice776(const std::string& account,
                                          uint32_t device) {
  return Forward([&](BusinessHandler* h) {
    return h->QueryVideoDevice776(account, device);
  });
}

int32_t BusinessImpl::QueryVideoShowers(const std::string& account) {
  return Forward(
      [&](BusinessHandler* h) { return h->QueryVideoShowers(account); });
}

// Own video devices: the hub's operations, which keep the presets and the
// own record and send when entered. Before the hub starts no device is
// found.

namespace {

// The hub's answer, or -2000 without a hub.
template <typename Operation>
int32_t OnHub(Operation operation) {
  SharedData* hub = SharedData::Instance();
  return hub ? operation(hub) : kOwnDeviceMissing;
}

}  // namespace

int32_t BusinessImpl::SwitchMainVideo(uint32_t device) {
  return OnHub([&](SharedData* hub) { return hub->SwitchMainVideo(device); });
}

int32_t BusinessImpl::ShareVideo(bool share) {
  return Forward([&](BusinessHandler* h) { return h->ShareVideo(share); });
}

int32_t BusinessImpl::EnableVideoDevice(uint32_t device) {
  return OnHub([&](SharedData* hub) { return hub->EnableVideoDevice(device); });
}

int32_t BusinessImpl::DisableVideoDevice(uint32_t device) {
  return OnHub(
      [&](SharedData* hub) { return hub->DisableVideoDevice(device); });
}

int32_t BusinessImpl::SetRemotePreviewProhibited(uint32_t device,
                                                 bool prohibit) {
  return OnHub([&](SharedData* hub) {
    return hub->SetRemotePreviewProhibited(device, prohibit);
  });
}

int32_t BusinessImpl::SetVideoDeviceShowText(uint32_t device,
                                             const std::string& text) {
  return OnHub([&](SharedData* hub) {
    return hub->SetVideoDeviceShowText(device, text);
  });
}

int32_t BusinessImpl::SetVideoDeviceName(uint32_t device,
                                         const std::string& name) {
  return OnHub(
      [&](SharedData* hub) { return hub->SetVideoDeviceName(device, name); });
}

int32_t BusinessImpl::SetVideoDeviceLevel(uint32_t device, int32_t level) {
  return OnHub(
      [&](SharedData* hub) { return hub->SetVideoDeviceLevel(device, level); });
}

int32_t BusinessImpl::SetVideoDeviceOrientation(uint32_t device,
                                                int32_t rotation,
                                                bool mirror_horizontal,
                                                bool mirror_vertical) {
  return OnHub([&](SharedData* hub) {
    return hub->SetVideoDeviceOrientation(device, rotation, mirror_horizontal,
                                          mirror_vertical);
  });
}

// Attendees, messages and relays.

int32_t BusinessImpl::RoomOperation(const std::string& account,
                                    int32_t operation) {
  return Forward(
      [&](BusinessHandler* h) { return h->RoomOperation(account, operation); });
}

int32_t BusinessImpl::ModifyNickname(const std::string& nickname) {
  return Forward(
      [&](BusinessHandler* h) { return h->ModifyNickname(nickname); });
}

int32_t BusinessImpl::SendPrivateTextMessage(const std::string& receiver,
                                             const QConfTextMessage& message) {
  return Forward([&](BusinessHandler* h) {
    return h->SendPrivateTextMessage(receiver, message.Get());
  });
}

int32_t BusinessImpl::SendTextMessage(const QConfTextMessage& message) {
  return Forward(
      [&](BusinessHandler* h) { return h->SendTextMessage(message.Get()); });
}

int32_t BusinessImpl::SendRelayData(const std::string& account,
                                    const std::vector<uint8_t>& data) {
  return Forward([&](BusinessHandler* h) {
    return h->SendRelayData(account, BlockBytes(data));
  });
}

int32_t BusinessImpl::BroadcastRelayData(const std::vector<uint8_t>& data) {
  return Forward([&](BusinessHandler* h) {
    return h->BroadcastRelayData(BlockBytes(data));
  });
}

int32_t BusinessImpl::QueryRemoteMonitor(const std::string& account) {
  return Forward(
      [&](BusinessHandler* h) { return h->QueryRemoteMonitor(account); });
}

// Room, screen share, remote control, sign-in, recording and media play.

int32_t BusinessImpl::SetRoomAttribute(int32_t kind, int32_t value) {
  return Forward(
      [&](BusinessHandler* h) { return h->SetRoomAttribute(kind, value); });
}

int32_t BusinessImpl::SendRunStateRequest816() {
  return Forward(
      [](BusinessHandler* h) { return h->SendRunStateRequest816(); });
}

int32_t BusinessImpl::SetManagerPassword(const std::string& password) {
  return Forward(
      [&](BusinessHandler* h) { return h->SetManagerPassword(password); });
}

int32_t BusinessImpl::RequestScreenShare() {
  return Forward(
      [](BusinessHandler* h) { return h->RequestScreenShare(true); });
}

int32_t BusinessImpl::StopScreenShare() {
  return Forward(
      [](BusinessHandler* h) { return h->RequestScreenShare(false); });
}

int32_t BusinessImpl::ClearLocalScreenShare() {
  return ForwardLocalReset(
      [](BusinessHandler* h) { return h->ClearLocalScreenShare(); });
}

int32_t BusinessImpl::ApplyRemoteControl(const std::string& account) {
  return Forward(
      [&](BusinessHandler* h) { return h->ApplyRemoteControl(account); });
}

// Stopping and taking back remote control tell the business observers
// first, which the handler does.
int32_t BusinessImpl::StopRemoteControl(const std::string& account) {
  return Forward(
      [&](BusinessHandler* h) { return h->StopRemoteControl(account); });
}

int32_t BusinessImpl::ReplyRemoteControl(const std::string& account,
                                         bool allow) {
  return Forward([&](BusinessHandler* h) {
    return h->ReplyRemoteControl(account, allow);
  });
}

int32_t BusinessImpl::TakeBackRemoteControl(const std::string& account) {
  return Forward(
      [&](BusinessHandler* h) { return h->TakeBackRemoteControl(account); });
}

int32_t BusinessImpl::AuthorizeRemoteControl(const std::string& account) {
  return Forward(
      [&](BusinessHandler* h) { return h->AuthorizeRemoteControl(account); });
}

int32_t BusinessImpl::SetSignIn(int32_t state) {
  return Forward([&](BusinessHandler* h) { return h->SetSignIn(state != 0); });
}

int32_t BusinessImpl::SignIn() {
  return Forward([](BusinessHandler* h) { return h->SignIn(); });
}

// The handler knows from the run state whether a sign-in ever started.
int32_t BusinessImpl::QuerySignInRecords() {
  return Forward([](BusinessHandler* h) { return h->QuerySignInRecords(); });
}

int32_t BusinessImpl::AuthorizeScreenShare(const std::string& account,
                                           bool grant) {
  return Forward([&](BusinessHandler* h) {
    return h->AuthorizeScreenShare(account, grant);
  });
}

int32_t BusinessImpl::StartServerRecord(bool flag, const std::string& name) {
  return Forward([&](BusinessHandler* h) {
    return h->SetServerRecording(flag, true, name);
  });
}

// With `flag` the handler tells the observers the recording ended before
// it sends.
int32_t BusinessImpl::StopServerRecord(bool flag) {
  return Forward([&](BusinessHandler* h) {
    return h->SetServerRecording(flag, false, std::string());
  });
}

int32_t BusinessImpl::SetServerRecording705(bool first, bool second) {
  return Forward([&](BusinessHandler* h) {
    return h->SetServerRecording705(first, second);
  });
}

int32_t BusinessImpl::StartConferencePlayback(const std::string& record) {
  return Forward(
      [&](BusinessHandler* h) { return h->SetPlayback(record, true); });
}

int32_t BusinessImpl::StopConferencePlayback() {
  return Forward(
      [](BusinessHandler* h) { return h->SetPlayback(std::string(), false); });
}

int32_t BusinessImpl::SetPlaybackFlag699(bool flag) {
  return Forward(
      [&](BusinessHandler* h) { return h->SetPlaybackFlag699(flag); });
}

int32_t BusinessImpl::ApplyMediaPlay(const std::string& media_path,
                                     int32_t value) {
  return Forward(
      [&](BusinessHandler* h) { return h->ApplyMediaPlay(media_path, value); });
}

int32_t BusinessImpl::ReleaseMediaPlay() {
  return ForwardLocalReset(
      [](BusinessHandler* h) { return h->ReleaseMediaPlay(); });
}

int32_t BusinessImpl::SetMediaPlayPaused(bool paused) {
  return Forward(
      [&](BusinessHandler* h) { return h->SetMediaPlayPaused(paused); });
}

int32_t BusinessImpl::SetSubtitles(const std::string& text) {
  return Forward([&](BusinessHandler* h) { return h->SetSubtitles(text); });
}

int32_t BusinessImpl::MuteAccount(const std::string& account,
                                  bool microphone,
                                  bool mute) {
  return Forward([&](BusinessHandler* h) {
    return h->MuteAccount(account, microphone, mute);
  });
}

// Votes, file sharing, waiting room and discussion groups.

int32_t BusinessImpl::CreateVote(const QConfVote& vote) {
  return Forward([&](BusinessHandler* h) { return h->CreateVote(vote.Get()); });
}

int32_t BusinessImpl::ModifyVote(const QConfVote& vote) {
  return Forward([&](BusinessHandler* h) { return h->ModifyVote(vote.Get()); });
}

int32_t BusinessImpl::DeleteVote(uint64_t vote_id) {
  return Forward([&](BusinessHandler* h) { return h->DeleteVote(vote_id); });
}

int32_t BusinessImpl::StartVote(uint64_t vote_id) {
  return Forward([&](BusinessHandler* h) { return h->StartVote(vote_id); });
}

int32_t BusinessImpl::StopVote(uint64_t vote_id) {
  return Forward([&](BusinessHandler* h) { return h->StopVote(vote_id); });
}

int32_t BusinessImpl::PublishVoteResult(uint64_t vote_id) {
  return Forward(
      [&](BusinessHandler* h) { return h->PublishVoteResult(vote_id); });
}

int32_t BusinessImpl::SubmitVote(uint64_t vote_id,
                                 const std::vector<int32_t>& choices) {
  return Forward(
      [&](BusinessHandler* h) { return h->SubmitVote(vote_id, choices); });
}

int32_t BusinessImpl::SendVoteCommand739(uint64_t vote_id) {
  return Forward(
      [&](BusinessHandler* h) { return h->SendVoteCommand739(vote_id); });
}

int32_t BusinessImpl::AddFileShare(const QFileStore& file,
                                   const std::vector<std::string>& receivers) {
  return Forward([&](BusinessHandler* h) {
    return h->AddFileShare(file.Get(), receivers);
  });
}

int32_t BusinessImpl::RemoveFileShare(const QFileStore& file) {
  return Forward(
      [&](BusinessHandler* h) { return h->RemoveFileShare(file.Get()); });
}

int32_t BusinessImpl::UpdateFileShare(const QFileStore& file) {
  return Forward(
      [&](BusinessHandler* h) { return h->UpdateFileShare(file.Get()); });
}

int32_t BusinessImpl::QueryFileShareList() {
  return Forward([](BusinessHandler* h) { return h->QueryFileShareList(); });
}

int32_t BusinessImpl::ModifyFileShareReceivers(
    const QFileStore& file,
    const std::vector<std::string>& receivers) {
  return Forward([&](BusinessHandler* h) {
    return h->ModifyFileShareReceivers(file.Get(), receivers);
  });
}

int32_t BusinessImpl::ApplyFileShareDownload(const QFileStore& file,
                                             const std::string& first,
                                             const std::string& second) {
  return Forward([&](BusinessHandler* h) {
    return h->ApplyFileShareDownload(file.Get(), first, second);
  });
}

int32_t BusinessImpl::CompleteFileShareDownload(const QFileStore& file) {
  return Forward([&](BusinessHandler* h) {
    return h->CompleteFileShareDownload(file.Get());
  });
}

int32_t BusinessImpl::QueryFileShareInfo(const QFileStore& file, bool flag) {
  return Forward([&](BusinessHandler* h) {
    return h->QueryFileShareInfo(file.Get(), flag);
  });
}

int32_t BusinessImpl::SendCommand808(uint32_t value,
                                     const std::vector<uint8_t>& data) {
  return Forward([&](BusinessHandler* h) {
    return h->SendCommand808(value, BlockBytes(data));
  });
}

int32_t BusinessImpl::QueryWaitingRoom() {
  return Forward([](BusinessHandler* h) { return h->QueryWaitingRoom(); });
}

int32_t BusinessImpl::SendWaitingRoomText(const std::string& receiver,
                                          const std::string& text) {
  return Forward([&](BusinessHandler* h) {
    return h->SendWaitingRoomText(receiver, text);
  });
}

int32_t BusinessImpl::StartGroupDiscussion(const QConfGroup& group) {
  return Forward(
      [&](BusinessHandler* h) { return h->StartGroupDiscussion(group.Get()); });
}

int32_t BusinessImpl::StopGroupDiscussion() {
  return Forward([](BusinessHandler* h) { return h->StopGroupDiscussion(); });
}

int32_t BusinessImpl::QueryGroupDiscussion() {
  return Forward([](BusinessHandler* h) { return h->QueryGroupDiscussion(); });
}

int32_t BusinessImpl::MoveAttendeesToGroups(
    const std::vector<std::pair<std::string, uint32_t>>& moves) {
  return Forward(
      [&](BusinessHandler* h) { return h->MoveAttendeesToGroups(moves); });
}

}  // namespace conf
