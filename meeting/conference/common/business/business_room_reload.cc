// An accepted entry: the room of the answer goes into the shared data, the
// attendee map is reconciled with the received list, the observers and the
// engine wrapper hear of it, and after a re-entry the room settings the own
// attendee had made and the server lost are sent again.
#include <set>
#include <utility>

#include "meeting/common/error_codes.h"
#include "meeting/conference/common/business/body_reader.h"
#include "meeting/conference/common/business/business_handler.h"

namespace conf {

namespace {

// A room switch the own attendee set and the re-entered room lost: the
// attribute kind of 646, the run-state bit (or the preview field) and the
// operator field that names who set it.
struct RestoredSwitch {
  int32_t kind;
  uint32_t mask;  // 0: the preview permission field
  const std::string& (ConfRunState::*oper)() const;
};

const RestoredSwitch kRestoredSwitches[] = {
    {1, 1u << 0, &ConfRunState::free_oper},
    {2, 1u << 2, &ConfRunState::disable_text_oper},
    {3, 1u << 3, &ConfRunState::disable_record_oper},
    {8, 1u << 15, &ConfRunState::disable_live_oper},
    {4, 1u << 7, &ConfRunState::lock_screen_oper},
    {5, 1u << 5, &ConfRunState::disable_microphone_oper},
    {6, 1u << 6, &ConfRunState::muted_oper},
    {7, 0, &ConfRunState::preview_video_permission_oper},
    {0, 1u << 1, &ConfRunState::lock_oper},
    {9, 1u << 17, &ConfRunState::forcesync_oper},
};

bool SetByOwn(const ConfRunState& old_state,
              const ConfRunState& new_state,
              const std::string& (ConfRunState::*oper)() const,
              const std::string& own_account) {
  return (old_state.*oper)() == own_account && (new_state.*oper)().empty();
}

}  // namespace

void BusinessHandler::LoadRoom(EntryAnswerBody* answer) {
  session_state_ = kBusinessSessionEntered;
  entry_state_ = kEntryEntered;
  entry_clock_armed_ = false;

  const QConfRunState old_run_state = shared_->GetRunState();
  const QConfAttribute old_attribute = shared_->GetAttribute();
  const QConfSyncState old_sync_state = shared_->GetSyncState();
  QConfAttendee own = shared_->GetOwnAttendee();
  // The own video devices are the client's: the server's list does not
  // replace them.
  const auto own_devices = own.Get().video_devices();
  const auto server_devices = answer->own.video_devices();
  own = QConfAttendee(answer->own);
  *own.Mutable()->mutable_video_devices() = own_devices;
  own.Mutable()->mutable_base();
  shared_->SetOwnAttendee(own);

  shared_->SetStartupOptions(QConfStartupOptions(answer->startup_options));
  shared_->SetAttribute(QConfAttribute(answer->attribute));
  shared_->SetRunState(QConfRunState(answer->run_state));
  shared_->SetSyncState(QConfSyncState(answer->sync_state));
  shared_->SetAccessServerRunState(QAccessServerRunState(answer->access_state));

  if (shared_->IsEntered()) {
    const StartworkInfo info = MakeStartworkInfo(false);
    observers_.Notify(
        [&info](BusinessObserver* o) { o->OnStartOptionsChanged(info); });
  } else {
    shared_->SetEntered(true);
    const StartworkInfo info = MakeStartworkInfo(true);
    observers_.Notify([&info](BusinessObserver* o) { o->OnStartwork(info); });
  }

  ReconcileAttendees(&answer->attendees);

  std::vector<QConfVoiceSpeaker> speakers;
  for (const ConfVoiceSpeaker& speaker : answer->speakers)
    speakers.emplace_back(speaker);
  std::vector<QConfVideoShower> showers;
  for (const ConfVideoShower& shower : answer->showers)
    showers.emplace_back(shower);
  const QConfScreenSharer sharer =
      answer->screen_sharers.empty()
          ? QConfScreenSharer()
          : QConfScreenSharer(answer->screen_sharers.front());
  observers_.Notify(
      [&speakers](BusinessObserver* o) { o->OnVoiceSpeakers(speakers); });
  observers_.Notify(
      [&showers](BusinessObserver* o) { o->OnVideoShowers(showers); });
  observers_.Notify(
      [&sharer](BusinessObserver* o) { o->OnScreenSharer(sharer); });
  observers_.Notify([](BusinessObserver* o) { o->OnConferenceEntered(); });

  if (callbacks_.on_own_attendee)
    callbacks_.on_own_attendee(shared_->GetOwnAttendee());
  if (callbacks_.on_attribute_changed)
    callbacks_.on_attribute_changed(old_attribute, shared_->GetAttribute());
  if (callbacks_.on_run_state_changed)
    callbacks_.on_run_state_changed(old_run_state, shared_->GetRunState());
  if (callbacks_.on_sync_state_changed)
    callbacks_.on_sync_state_changed(old_sync_state, shared_->GetSyncState());
  if (!answer->votes.empty() && callbacks_.on_votes)
    callbacks_.on_votes(answer->votes);
  if (answer->has_group && callbacks_.on_group)
    callbacks_.on_group(answer->group);

  // The settings the own attendee made before the connection was lost.
  const QConfRunState current_run_state = shared_->GetRunState();
  const ConfRunState& before = old_run_state.Get();
  const ConfRunState& now = current_run_state.Get();
  const std::string& account = own.Get().base().account();
  if (before.value4() != 0 && now.value4() == 0 &&
      SetByOwn(before, now, &ConfRunState::server_record_oper, account)) {
    SendBody(kCmdSetServerRecording,
             RequestBody().Bool(true).Bool(true).Str(std::string()));
    if (before.value4() == 1) {
      SendBody(kCmdSetServerRecording705,
               RequestBody().Bool(true).Bool(true).I32(0));
    }
  }
  if (SetByOwn(before, now, &ConfRunState::conference_launcher, account))
    SendBody(kCmdSetConferenceLauncher, RequestBody().Bool(true));
  if (!before.subtitles().empty() && now.subtitles().empty() &&
      SetByOwn(before, now, &ConfRunState::fullscreen_subtitles_oper,
               account)) {
    SendBody(kCmdSetSubtitles, RequestBody().Str(before.subtitles()));
  }
  for (const RestoredSwitch& row : kRestoredSwitches) {
    const uint32_t old_value =
        row.mask ? ((before.mode_flags() & row.mask) != 0 ? 1u : 0u)
                 : before.preview_video_permission();
    const uint32_t new_value =
        row.mask ? ((now.mode_flags() & row.mask) != 0 ? 1u : 0u)
                 : now.preview_video_permission();
    if (old_value == new_value || !SetByOwn(before, now, row.oper, account))
      continue;
    SendBody(kCmdSetRoomAttribute,
             RoomAttributeBody(row.kind, static_cast<int32_t>(old_value)));
  }
  // The server lost some of the own devices: publish the client's list.
  bool devices_differ = server_devices.size() != own_devices.size();
  for (const VideoDeviceState& device : own_devices) {
    bool listed = false;
    for (const VideoDeviceState& returned : server_devices)
      listed = listed || returned.device_id() == device.device_id();
    devices_differ = devices_differ || !listed;
  }
  if (devices_differ)
    SendVideoDeviceList();

  Log("HandleEntryRespond entered attendees=" +
      std::to_string(shared_->GetAttendeeCount()));
  if (callbacks_.on_entry_result)
    callbacks_.on_entry_result(common::OK);
}

int32_t BusinessHandler::SendVideoDeviceList() {
  if (int32_t error = CheckEntered())
    return error;
  const QConfAttendee own = shared_->GetOwnAttendee();
  BusinessBodyWriter body = RequestBody();
  body.I32(own.Get().video_devices_size());
  for (const VideoDeviceState& device : own.Get().video_devices())
    body.Record(device);
  body.U32(own.Get().main_video_device());
  return SendBody(kCmdVideoDeviceList, body);
}

void BusinessHandler::ReconcileAttendees(std::vector<ConfAttendee>* received) {
  std::map<std::string, QConfAttendee> table;
  for (ConfAttendee& attendee : *received) {
    const std::string account = attendee.base().account();
    table.emplace(account, QConfAttendee(std::move(attendee)));
  }
  received->clear();

  std::vector<std::string> removed;
  std::vector<QConfAttendee> stored_changed;
  std::vector<QConfAttendee> received_changed;
  for (const QConfAttendee& stored : shared_->ListAttendees()) {
    const std::string& account = stored.Get().base().account();
    auto it = table.find(account);
    if (it == table.end()) {
      removed.push_back(account);
    } else if (it->second.Get().base().sequence() !=
               stored.Get().base().sequence()) {
      stored_changed.push_back(stored);
      received_changed.push_back(it->second);
    }
  }
  if (!removed.empty()) {
    if (callbacks_.on_attendees_removed)
      callbacks_.on_attendees_removed(removed);
    for (const std::string& account : removed) {
      observers_.Notify(
          [&account](BusinessObserver* o) { o->OnAttendeeLeft(account); });
      shared_->RemoveAttendee(account);
    }
  }
  for (const QConfAttendee& attendee : received_changed)
    shared_->UpdateAttendee(attendee);
  if (!received_changed.empty() && callbacks_.on_attendees_changed)
    callbacks_.on_attendees_changed(stored_changed, received_changed);

  std::vector<QConfAttendee> added;
  for (const auto& entry : table) {
    if (!shared_->AddAttendee(entry.second))
      continue;
    added.push_back(entry.second);
    const std::string& account = entry.first;
    observers_.Notify(
        [&account](BusinessObserver* o) { o->OnAttendeeEntered(account); });
  }
  if (!added.empty() && callbacks_.on_attendees_added)
    callbacks_.on_attendees_added(added);
}

}  // namespace conf
