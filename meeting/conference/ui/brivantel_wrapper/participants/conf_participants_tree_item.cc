/*
 * Turns an attendee record, together with the room state held by ConfDataCenter, into the icon
 * numbers and name that a participant row draws. UpdateFromAttendee is the full refresh and runs
 * the narrower setters, which can also be called alone when one aspect changes. The speaker icon
 * has two sources that meet in speaking_ and microphone_muted_: SetSpeakFlags stores both, and
 * SetVoiceLevel consults them before it lets a level through, so the flags must be set before
 * levels count.
 */
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_tree_item.h"

#include <optional>

#include "meeting/conference/ui/brivantel_wrapper/conf_account_info.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_common.h"

namespace conf {
namespace {

// Icon ids of the delegate's image table.
constexpr int kShareIcon = 5;
constexpr int kSpeakerIconBase = 5;  // + voice level class 1 to 4
constexpr int kSpeakingIcon = 6;
constexpr int kApplySpeakIcon = 10;
constexpr int kApplyKeynoteIcon = 11;
constexpr int kVideoClosedIcon = 12;
constexpr int kVideoOpenIcon = 13;
constexpr int kMoreIcon = 14;
constexpr int kMicrophoneMutedIcon = 15;

}  // namespace

ConfParticipantsTreeItem::ConfParticipantsTreeItem() : more_icon_(kMoreIcon) {}

ConfParticipantsTreeItem::~ConfParticipantsTreeItem() = default;

int ConfParticipantsTreeItem::KindOf(const QConfAttendee& attendee) {
  // The flag is tested ahead of the role, so a record with role 6 and bit 20 set gets
  // kKeynoteSpeaker (3) and not kAuditor (4).
  if (attendee.Get().flags() & kKeynoteFlag)
    return kKeynoteSpeaker;
  switch (attendee.Get().role()) {
    case 0:
    case 1:
      return kParticipant;
    case 4:
      return kDefaultAdministrator;
    case 6:
      return kAuditor;
    // Roles 2, 3, 5 and other unlisted numbers land here.
    default:
      return kAdministrator;
  }
}

bool ConfParticipantsTreeItem::IsManager(const QConfAttendee& attendee) {
  return ConfDataCenter::IsSpeechUnrestricted(attendee);
}

void ConfParticipantsTreeItem::UpdateFromAttendee(
    const QConfAttendee& attendee) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  // Stored first because the share test below and UpdateVideoIcon look things up by account_.
  account_ = attendee.Get().base().account();
  UpdateHeadKind(attendee);
  display_name_ = center->GetAttendeeDisplayName(attendee);
  SetShareIcon(center->IsScreenShareOperator(account_));
  SetSpeakFlags(attendee.Get().flags());
  SetKeynoteApplyFlag(attendee.Get().flags());
  UpdateVideoIcon();
}

void ConfParticipantsTreeItem::UpdateHeadKind(const QConfAttendee& attendee) {
  head_icon_ = KindOf(attendee);
}

void ConfParticipantsTreeItem::UpdateVideoIcon() {
  // Cleared up front so that each early return leaves the icon hidden.
  video_icon_ = -1;
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  if (!center->CanOperateAccount(account_))
    return;
  const std::optional<QConfAttendee> attendee = center->FindAttendee(account_);
  if (!attendee || attendee->Get().main_video_device() == kNoVideoDevice)
    return;
  ConfAccountInfo::WindowEntry* entry =
      center->GetAccountInfo(account_)->FindDeviceWindow(
          attendee->Get().main_video_device(), kParticipantsFrameIndex, true);
  video_icon_ = entry && entry->view ? kVideoOpenIcon : kVideoClosedIcon;
}

void ConfParticipantsTreeItem::SetShareIcon(bool on) {
  share_icon_ = on ? kShareIcon : -1;
}

void ConfParticipantsTreeItem::SetSpeakFlags(uint32_t flags) {
  speaking_ = (flags & kSpeakingFlag) != 0;
  microphone_muted_ = (flags & kMicrophoneMutedFlag) != 0;
  // A speaker is shown silent (not muted) until a level comes; only a
  // muted microphone shows as muted, whatever levels come.
  speaker_icon_ = !speaking_          ? -1
                  : microphone_muted_ ? kMicrophoneMutedIcon
                                      : kSpeakingIcon;
  // Class 0 matches no level, so the next level counts as a change and sets the icon even if its
  // class is the one shown before.
  voice_level_class_ = 0;
  apply_icon_ = (flags & kApplyingSpeakFlag) ? kApplySpeakIcon : -1;
}

void ConfParticipantsTreeItem::SetKeynoteApplyFlag(uint32_t flags) {
  keynote_apply_icon_ = (flags & kApplyingKeynoteFlag) ? kApplyKeynoteIcon : -1;
}

void ConfParticipantsTreeItem::SetVoiceLevel(int level) {
  // Levels go on arriving for a moment after the right to speak ended (the
  // last voice still playing): only a speaker's level shows.
  if (!speaking_ || microphone_muted_)
    return;
  // Level 3 gives class 2 and icon 5 + 2 = 7; level 7 gives class 4 and icon 9.
  const int level_class = level < 1 ? 1 : level < 4 ? 2 : level < 7 ? 3 : 4;
  if (level_class == voice_level_class_)
    return;
  voice_level_class_ = level_class;
  speaker_icon_ = kSpeakerIconBase + level_class;
}

}  // namespace conf
