// The main tree's reactions to the business and video modules, and its
// upkeep of the round tour's queue.
#include <QObject>
#include <QStandardItem>
#include <QString>

#include <optional>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_common.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_tree.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_tree_item.h"
#include "widgets/message_prompt_widget.h"

namespace conf {
namespace {

// The round-tour group that covers the attendee.
const EnableAndType* TourGroupOf(const QConfAttendee& attendee,
                                 const std::string& self) {
  // The result points into the live settings, so a caller reads their present values and must not
  // keep the pointer beyond them. It is null when there are no settings.
  ConfSettingData* settings = ParticipantsCenter()->settings();
  if (!settings)
    return nullptr;
  // The own account is tested first, so the own user falls under the owner group even while
  // speaking.
  const auto& mode = settings->round_tour.mode;
  if (attendee.Get().base().account() == self)
    return &mode.owner;
  if (attendee.Get().flags() & ConfParticipantsTreeItem::kSpeakingFlag)
    return &mode.speaker;
  return &mode.non_speaker;
}

}  // namespace

// --- Business events.

void ConfParticipantsTree::OnRunStateChanged(const QConfRunState& previous,
                                             const QConfRunState& current) {
  // Other changes of the run state do not touch the videos, so they end here.
  if (previous.Get().preview_video_permission() ==
      current.Get().preview_video_permission())
    return;
  // Videos are brought in line with the new rule first; then the own tour is tested against it.
  RefreshAllVideo();
  CheckRoundTourOnRoomChange();
}

void ConfParticipantsTree::OnApplyKeynoteSpeakerResult(
    int32_t result,
    const std::string& account,
    uint32_t old_flags,
    uint32_t new_flags,
    bool apply) {
  // A failed request leaves the row's flags as they were.
  if (result == 0)
    UpdateKeynoteState(account, old_flags, new_flags);
  // Giving up the keynote role can leave the own user restricted. The check reads the present
  // state itself, so it does not depend on the result and returns early when there is nothing to
  // stop.
  if (!apply)
    CheckRoundTourOnRoomChange();
}

void ConfParticipantsTree::OnAuthorizeKeynoteSpeakerResult(
    int32_t result,
    const std::string& account,
    uint32_t old_flags,
    uint32_t new_flags,
    bool /*grant*/) {
  if (result != 0)
    return;
  UpdateKeynoteState(account, old_flags, new_flags);
  // The control center may be null, so each use in these handlers tests it.
  if (ConfControlCenter* control = ParticipantsCenter()->control_center())
    control->CheckRoundTourWithSpeakers();
}

void ConfParticipantsTree::OnKeynoteSpeakerChanged(const std::string& account,
                                                   uint32_t old_flags,
                                                   uint32_t new_flags,
                                                   bool on) {
  UpdateKeynoteState(account, old_flags, new_flags);
  const bool own = account == SelfAccount();
  // Another attendee gaining the role is a matter for the control center's speaker check; the own
  // user losing it may end the own tour. The other two combinations change just the row.
  if (on && !own) {
    if (ConfControlCenter* control = ParticipantsCenter()->control_center())
      control->CheckRoundTourWithSpeakers();
  } else if (!on && own) {
    CheckRoundTourOnRoomChange();
  }
}

void ConfParticipantsTree::OnApplySpeakResult(int32_t result,
                                              const std::string& account,
                                              uint32_t old_flags,
                                              uint32_t new_flags,
                                              bool /*apply*/) {
  if (result != 0)
    return;
  UpdateSpeakState(account, old_flags, new_flags);
  // Speaking decides which videos open and close automatically, so updating the row alone would
  // leave the video behind.
  ApplyVideoPreview(account);
}

void ConfParticipantsTree::OnAuthorizeSpeakResult(int32_t result,
                                                  const std::string& account,
                                                  uint32_t old_flags,
                                                  uint32_t new_flags,
                                                  bool /*grant*/) {
  if (result != 0)
    return;
  UpdateSpeakState(account, old_flags, new_flags);
  ApplyVideoPreview(account);
}

void ConfParticipantsTree::OnSpeakStateChanged(const std::string& account,
                                               uint32_t old_flags,
                                               uint32_t new_flags,
                                               bool /*on*/) {
  // This reports a change that has already happened, so there is no result to test, unlike in the
  // two handlers above.
  UpdateSpeakState(account, old_flags, new_flags);
  ApplyVideoPreview(account);
}

void ConfParticipantsTree::OnApplyTempAdministratorResult(
    int32_t result,
    const std::string& own_account) {
  if (result != 0)
    return;
  UpdateRole(own_account);
  // The own role bears on the preview rule for the other attendees too, so one row's video is not
  // enough.
  RefreshAllVideo();
  if (ConfControlCenter* control = ParticipantsCenter()->control_center())
    control->UpdateDataOperation();
}

void ConfParticipantsTree::OnTempAdministratorChanged(
    const std::string& account,
    uint32_t /*old_flags*/,
    uint32_t /*new_flags*/,
    bool granted) {
  UpdateRole(account);
  // Another attendee's role changes nothing beyond its own row.
  if (account != SelfAccount())
    return;
  RefreshAllVideo();
  if (ConfControlCenter* control = ParticipantsCenter()->control_center())
    control->UpdateDataOperation();
  // Gaining the role cannot newly restrict the own user; losing it can.
  if (!granted)
    CheckRoundTourOnRoomChange();
}

void ConfParticipantsTree::OnMainVideoDeviceChanged(const std::string& account,
                                                    uint32_t old_device,
                                                    uint32_t new_device) {
  UpdateVideoIcon(account);
  // The false marks this as a reported change, not the own user's explicit switch.
  SwitchMainVideo(account, old_device, new_device, false);
}

void ConfParticipantsTree::OnShareVideoChanged(const std::string& account,
                                               bool /*shared*/) {
  UpdateVideoIcon(account);
  ApplyVideoPreview(account);
}

// Compares the two lists by device id. With old {1, 2}, new {2, 3} and the main camera going from
// 1 to 2, device 1 is closed and leaves a running tour, 3 is offered to the tour, 2 is left alone,
// and the main video then switches from 1 to 2.
void ConfParticipantsTree::OnVideoDevicesChanged(
    const std::string& account,
    const std::vector<QVideoDeviceState>& old_devices,
    const std::vector<QVideoDeviceState>& new_devices,
    uint32_t old_main,
    uint32_t new_main) {
  ConfControlCenter* control = ParticipantsCenter()->control_center();
  auto listed = [](const std::vector<QVideoDeviceState>& list, uint32_t id) {
    for (const QVideoDeviceState& state : list) {
      if (state.Get().device_id() == id)
        return true;
    }
    return false;
  };
  for (const QVideoDeviceState& state : old_devices) {
    const uint32_t device = state.Get().device_id();
    if (listed(new_devices, device))
      continue;
    // Without a control center just the closing is skipped; the tour's queue is still cleaned.
    if (control) {
      emit control->sig_CloseAccountPopupVideoDevice(
          account, vv::DeviceIdentity{device});
      control->CloseAccountDeviceVideo(account, device);
    }
    if (RoundTourRuns())
      ParticipantsCenter()->round_tour_queue().Remove(account, device);
  }
  if (RoundTourRuns()) {
    // Only the first new device joins the tour.
    for (const QVideoDeviceState& state : new_devices) {
      if (!listed(old_devices, state.Get().device_id())) {
        // The loop ends after this device even when the tour's settings turn it down.
        UpdateRoundTourDevice(account, state.Get().device_id(), true);
        break;
      }
    }
  }
  // An attendee may have no row, and then there is no icon to refresh.
  if (ConfParticipantsTreeItem* item = ItemState(account)) {
    item->UpdateVideoIcon();
    RepaintRow(FindItem(account));
  }
  // Comes after the closing above, so old_main may name a device whose video is already gone.
  if (old_main != new_main)
    SwitchMainVideo(account, old_main, new_main, false);
}

void ConfParticipantsTree::OnVideoDeviceChanged(
    vv::DeviceIdentity device,
    bool added,
    int /*count*/,
    vv::DeviceIdentity previous_main,
    vv::DeviceIdentity main) {
  // The video module reports local cameras without an account, so they are filed under the own
  // one. While that is empty there is nothing to match them to.
  const std::string self = SelfAccount();
  if (self.empty())
    return;
  if (!added) {
    if (ConfControlCenter* control = ParticipantsCenter()->control_center()) {
      emit control->sig_CloseAccountPopupVideoDevice(self, device);
      control->CloseAccountDeviceVideo(self, device.value);
    }
  }
  UpdateVideoIcon(self);
  // Adding or removing a secondary camera leaves the main one as it was, and no switch is made.
  if (previous_main != main)
    SwitchMainVideo(self, previous_main.value, main.value, false);
  // A camera that comes after the entry (a network stream opened then) is
  // shown by the rules the entry applied to the others.
  if (added)
    ApplyVideoPreview(self);
  if (RoundTourRuns())
    UpdateRoundTourDevice(self, device.value, added);
}

// --- The round tour.

void ConfParticipantsTree::UpdateRoundTourQueue(const std::string& account,
                                                bool add) {
  ConfDataCenter* center = ParticipantsCenter();
  // Removal needs just the account, so it also works for an attendee the data center no longer
  // knows. Adding needs the attendee's flags and devices.
  if (!add) {
    center->round_tour_queue().RemoveAccount(account);
    return;
  }
  const std::optional<QConfAttendee> attendee = center->FindAttendee(account);
  if (!attendee)
    return;
  const EnableAndType* group = TourGroupOf(*attendee, SelfAccount());
  if (group && group->enable)
    AddRoundTourDevices(*attendee, group->type);
}

void ConfParticipantsTree::AddRoundTourDevices(const QConfAttendee& attendee,
                                               int type) {
  // Type 0 queues the main camera, type 1 each camera, and another value adds nothing. Find keeps
  // duplicates out: with cameras 1 and 2, main camera 2 and 2 already queued, type 0 adds nothing
  // and type 1 adds 1.
  ConfVideoRoundTourQueue& queue = ParticipantsCenter()->round_tour_queue();
  const std::string& account = attendee.Get().base().account();
  if (type == 0) {
    const uint32_t main = attendee.Get().main_video_device();
    // An attendee without a main camera has no device to queue.
    if (main != kNoVideoDevice && !queue.Find(account, main))
      queue.Add(account, main);
  } else if (type == 1) {
    for (const VideoDeviceState& state : attendee.Get().video_devices()) {
      if (!queue.Find(account, state.device_id()))
        queue.Add(account, state.device_id());
    }
  }
}

// Both callers above test RoundTourRuns first; the method itself does not, so a new caller must do
// the same.
void ConfParticipantsTree::UpdateRoundTourDevice(const std::string& account,
                                                 uint32_t device,
                                                 bool add) {
  ConfDataCenter* center = ParticipantsCenter();
  ConfVideoRoundTourQueue& queue = center->round_tour_queue();
  if (!add) {
    queue.Remove(account, device);
    return;
  }
  const std::optional<QConfAttendee> attendee = center->FindAttendee(account);
  if (!attendee)
    return;
  const EnableAndType* group = TourGroupOf(*attendee, SelfAccount());
  // A group of type 0 tours the main camera, so a newly listed device does not join by this path.
  if (group && group->enable && group->type == 1 &&
      !queue.Find(account, device))
    queue.Add(account, device);
}

// Three conditions must meet before the tour stops: it runs, the room's preview mode differs from
// the remembered one, and the own user is restricted. With mode 1 remembered and 1 in force it
// goes on; with 2 in force it stops unless the user's speech is unrestricted.
void ConfParticipantsTree::CheckRoundTourOnRoomChange() {
  ConfDataCenter* center = ParticipantsCenter();
  if (!RoundTourRuns())
    return;
  const std::optional<QConfRunState> state = center->GetRunState();
  // A missing run state counts as a changed mode, so the decision then rests on the user's
  // restriction alone.
  if (state && static_cast<int32_t>(state->Get().preview_video_permission()) ==
                   center->remembered_preview_mode())
    return;
  if (center->IsSelfSpeechUnrestricted())
    return;
  // The frame index is the one remembered for the tour, so the stop reaches the frame it runs in.
  if (ConfControlCenter* control = center->control_center())
    control->VideoRoundTour(center->round_tour_frame_index(), false);
  MessagePromptWidget::Prompt(
      QObject::tr("Prompt"),
      QObject::tr("The current conference room property changes, video round "
                  "tour has been stopped."),
      kParticipantsPromptMs, QString(), QString(), nullptr);
}

}  // namespace conf
