// The display record of one participant row: which head image, name and
// state icons the row shows. The tree keeps one per attendee row (its
// address in the row's data role 358) and refreshes it from the attendee
// record and the conference's events; the delegate draws it.
//
// Icon fields hold indexes into the delegate's image table
// (ConfParticipantsTreeDelegate::IconId); -1 (or any value outside the
// table) means the icon is not shown. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_PARTICIPANTS_TREE_ITEM_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_PARTICIPANTS_TREE_ITEM_H_

#include <cstdint>
#include <string>

#include <QString>

#include "meeting/conference/common/attendee_wrapper.h"

namespace conf {

class ConfParticipantsTreeItem {
 public:
  // Head kinds, which are also the head images' icon ids.
  enum Kind {
    kParticipant = 0,
    kDefaultAdministrator = 1,  // role 4
    kAdministrator = 2,
    kKeynoteSpeaker = 3,
    kAuditor = 4,  // role 6
  };
  // Attendee flag bits the rows show.
  static constexpr uint32_t kApplyingSpeakFlag = 1u << 0;
  static constexpr uint32_t kSpeakingFlag = 1u << 1;
  static constexpr uint32_t kMicrophoneMutedFlag = 1u << 17;
  static constexpr uint32_t kApplyingKeynoteFlag = 1u << 19;
  static constexpr uint32_t kKeynoteFlag = 1u << 20;

  ConfParticipantsTreeItem();
  virtual ~ConfParticipantsTreeItem();

  // The head kind of a record: keynote speakers first, then by role.
  static int KindOf(const QConfAttendee& attendee);
  // The manager test: role other than 0, 1 and 6, or the keynote flag.
  static bool IsManager(const QConfAttendee& attendee);

  // Account, head, name, share, speaking, applications and video from the
  // record and the room's state.
  void UpdateFromAttendee(const QConfAttendee& attendee);
  void UpdateHeadKind(const QConfAttendee& attendee);
  // 13 while the account's main video is shown in the primary frame, 12
  // while it is not, -1 when it may not be operated or there is none.
  void UpdateVideoIcon();
  void SetShareIcon(bool on);
  // The speaker icon by the flags: none while not speaking, 15 while
  // speaking with the microphone muted, else 6 (silent) until a level
  // comes.
  void SetSpeakFlags(uint32_t flags);
  void SetKeynoteApplyFlag(uint32_t flags);
  // Classes 1 (0 or less) to 4 (7 and more), icons 6 to 9; the speaker icon
  // follows only a change of class, and only while the attendee speaks
  // with the microphone open.
  void SetVoiceLevel(int level);

  const std::string& account() const { return account_; }
  const QString& display_name() const { return display_name_; }
  void set_display_name(const QString& name) { display_name_ = name; }
  int head_icon() const { return head_icon_; }
  int share_icon() const { return share_icon_; }
  int speaker_icon() const { return speaker_icon_; }
  void set_speaker_icon(int icon) { speaker_icon_ = icon; }
  int apply_icon() const { return apply_icon_; }
  int keynote_apply_icon() const { return keynote_apply_icon_; }
  int video_icon() const { return video_icon_; }
  int more_icon() const { return more_icon_; }
  int voice_level_class() const { return voice_level_class_; }

 private:
  std::string account_;
  QString display_name_;
  int head_icon_ = -1;
  int share_icon_ = -1;
  int speaker_icon_ = -1;
  int apply_icon_ = -1;
  int keynote_apply_icon_ = -1;
  int video_icon_ = -1;
  int more_icon_;
  int voice_level_class_ = 0;
  bool speaking_ = false;
  bool microphone_muted_ = false;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_PARTICIPANTS_TREE_ITEM_H_
