// The answers and pushes of the attendees' video devices (main device,
// sharing, preview permission, the device list, names, level, orientation,
// preview), their nicknames, and the video viewers: opening and closing
// another attendee's video and the viewer queries.
#include "meeting/conference/common/business/business_answers.h"

#include "meeting/common/error_codes.h"

namespace conf {

namespace {

constexpr uint64_t kNoCookie = ~uint64_t{0};

}  // namespace

void BusinessAnswers::OnDevicePush() {
  ConfAttendeeBase identity;
  in_.Record(&identity);
  const std::string account = identity.account();
  switch (command_) {
    case 603: {
      const uint32_t device = in_.U32();
      std::optional<QConfAttendee> a = Refreshed(identity);
      if (!a)
        return;
      const uint32_t old_main = a->Get().main_video_device();
      a->Mutable()->set_main_video_device(device);
      h_->WriteAttendee(*a);
      Notify(
          [&](BusinessObserver* o) { o->OnMainVideoChanged(account, device); });
      Call(&BusinessAnswerCallbacks::on_main_video_changed, account, old_main,
           device);
      return;
    }
    case 606: {
      const bool shared = in_.Bool();
      std::optional<QConfAttendee> a = Refreshed(identity);
      if (!a)
        return;
      a->Mutable()->set_video_closed(!shared);
      h_->WriteAttendee(*a);
      Notify([&](BusinessObserver* o) {
        o->OnVideoShareChanged(account, shared);
      });
      Call(&BusinessAnswerCallbacks::on_video_share_changed, account, shared);
      return;
    }
    case 609:
    case 780: {
      const uint32_t device = in_.U32();
      const bool on = in_.Bool();
      std::optional<QConfAttendee> a = Refreshed(identity);
      if (!a)
        return;
      if (command_ == 609) {
        a->SetVideoDevicePreviewProhibited(device, on);
        h_->WriteAttendee(*a);
        Notify([&](BusinessObserver* o) {
          o->OnRemotePreviewPermissionChanged(account, device, on);
        });
        Call(&BusinessAnswerCallbacks::on_remote_preview_permission, account,
             device, on);
      } else {
        a->SetVideoDevicePreviewing(device, on);
        h_->WriteAttendee(*a);
        Notify([&](BusinessObserver* o) {
          o->OnVideoDevicePreviewChanged(account, device, on);
        });
        Call(&BusinessAnswerCallbacks::on_video_device_preview, account, device,
             on);
      }
      return;
    }
    case 612: {
      std::vector<QVideoDeviceState> devices;
      for (const VideoDeviceState& device : in_.RecordList<VideoDeviceState>())
        devices.emplace_back(device);
      const uint32_t main = in_.U32();
      std::optional<QConfAttendee> a = Refreshed(identity);
      if (!a)
        return;
      const std::vector<QVideoDeviceState> before = a->ListVideoDevices();
      const uint32_t old_main = a->Get().main_video_device();
      a->SetVideoDevices(devices);
      a->Mutable()->set_main_video_device(main);
      h_->WriteAttendee(*a);
      Notify(
          [&](BusinessObserver* o) { o->OnVideoDeviceListChanged(account); });
      if (h_->callbacks_.on_video_device_list) {
        h_->callbacks_.on_video_device_list(
            account, before, a->ListVideoDevices(), old_main, main);
      }
      return;
    }
    case 615:
    case 717: {
      const uint32_t device = in_.U32();
      const std::string text = in_.Str();
      std::optional<QConfAttendee> a = Refreshed(identity);
      if (!a)
        return;
      if (command_ == 615) {
        a->SetVideoDeviceShowText(device, text);
        h_->WriteAttendee(*a);
        Notify([&](BusinessObserver* o) {
          o->OnVideoDeviceShowNameChanged(account, device, text);
        });
        Call(&BusinessAnswerCallbacks::on_video_show_name, account, device,
             text);
      } else {
        a->SetVideoDeviceName(device, text);
        h_->WriteAttendee(*a);
        Call(&BusinessAnswerCallbacks::on_video_device_name, account, device,
             text);
      }
      return;
    }
    case 641: {
      const std::string name = in_.Str();
      std::optional<QConfAttendee> a = Refreshed(identity);
      if (!a)
        return;
      const std::string old_name = a->Get().name();
      a->Mutable()->set_name(name);
      h_->WriteAttendee(*a);
      Notify([&](BusinessObserver* o) { o->OnNicknameChanged(account, name); });
      Call(&BusinessAnswerCallbacks::on_nickname_changed, account, old_name,
           name);
      return;
    }
    case 769: {
      const uint32_t device = in_.U32();
      const int32_t level = in_.I32();
      std::optional<QConfAttendee> a = Refreshed(identity);
      if (!a)
        return;
      a->SetVideoDeviceLevel(device, static_cast<uint32_t>(level));
      h_->WriteAttendee(*a);
      Call(&BusinessAnswerCallbacks::on_video_device_level, account, device,
           level);
      return;
    }
    case 772: {
      const uint32_t device = in_.U32();
      const int32_t rotation = in_.I32();
      in_.Bool();
      const bool flag_a = in_.Bool();
      const bool flag_b = in_.Bool();
      std::optional<QConfAttendee> a = Refreshed(identity);
      if (!a)
        return;
      a->SetVideoDeviceRotation(device, rotation);
      a->SetVideoDeviceMirror(device, {flag_a, flag_b});
      h_->WriteAttendee(*a);
      Notify([&](BusinessObserver* o) {
        o->OnVideoDeviceStateChanged(account, device, rotation, flag_a, flag_b);
      });
      Call(&BusinessAnswerCallbacks::on_video_device_state, account, device,
           rotation, flag_a, flag_b);
      return;
    }
  }
}

void BusinessAnswers::OnOpenVideoAnswer() {
  const int32_t result = in_.I32();
  ConfAttendeeBase identity;
  in_.Record(&identity);
  ConfVideoShower shower;
  in_.Record(&shower);
  const uint64_t cookie = in_.U64();
  if (!Find(identity.account()))
    return;
  const QConfVideoShower record(shower);
  if (result == common::OK) {
    Notify([&record](BusinessObserver* o) { o->OnVideoShowerAdded(record); });
  } else if (cookie == kNoCookie) {
    Notify([&shower](BusinessObserver* o) {
      o->OnVideoShowerFailed(shower.account(), shower.device());
    });
  }
  if (cookie != kNoCookie) {
    Call(&BusinessAnswerCallbacks::on_open_video, result, shower.account(),
         shower.device(), cookie);
  }
}

void BusinessAnswers::OnOpenVideoPush() {
  ConfVideoShower shower;
  in_.Record(&shower);
  if (!IsOwn(shower.account()))
    return;
  const QConfVideoShower record(shower);
  Notify([&record](BusinessObserver* o) { o->OnVideoShowerAdded(record); });
  Call(&BusinessAnswerCallbacks::on_video_opened, shower.account(),
       shower.device());
}

void BusinessAnswers::OnCloseVideoAnswer() {
  const int32_t result = in_.I32();
  const std::string account = in_.Str();
  const uint32_t device = in_.U32();
  const uint64_t cookie = in_.U64();
  Call(&BusinessAnswerCallbacks::on_close_video, result, account, device,
       cookie);
}

void BusinessAnswers::OnCloseVideoPush() {
  const std::string account = in_.Str();
  const uint32_t device = in_.U32();
  if (!IsOwn(account))
    return;
  Notify(
      [&](BusinessObserver* o) { o->OnAttendeeValueChanged(account, device); });
  Call(&BusinessAnswerCallbacks::on_video_closed, account, device);
}

void BusinessAnswers::OnCommand776Answer() {
  const int32_t result = in_.I32();
  const std::string text = in_.Str();
  const uint32_t value = in_.U32();
  std::vector<std::string> list;
  if (result == common::OK)
    list = in_.StrList();
  Call(&BusinessAnswerCallbacks::on_command776_answer, result, text, value,
       list);
}

void BusinessAnswers::OnVideoShowerListAnswer() {
  const int32_t result = in_.I32();
  const std::string text = in_.Str();
  std::vector<QConfVideoShower> showers;
  if (result == common::OK) {
    for (const ConfVideoShower& shower : in_.RecordList<ConfVideoShower>())
      showers.emplace_back(shower);
    Notify([&](BusinessObserver* o) { o->OnVideoShowerList(text, showers); });
  }
  Call(&BusinessAnswerCallbacks::on_video_shower_list, result, text, showers);
}

void BusinessAnswers::OnVideoShowerRequestPush() {
  const std::string a = in_.Str();
  const std::string b = in_.Str();
  const uint32_t value = in_.U32();
  const bool flag = in_.Bool();
  Notify(
      [&](BusinessObserver* o) { o->OnVideoShowerRequest(a, b, value, flag); });
  Call(&BusinessAnswerCallbacks::on_video_shower_request, a, b, value, flag);
}

}  // namespace conf
