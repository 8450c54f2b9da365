/*
 * Fills the shared room records from a RoomDescription and answers who sits in which room and who
 * is privileged. SameRoom and CountIn both go through RoomIdOf, so the rule that a stored room id
 * of 0 means the main venue lives in one place. The constructor sets the starting values; after
 * that the servers change the public fields directly.
 */
#include "tests/server/room.h"

#include "base/time.h"
#include "tests/server/wire.h"

namespace testserver {
namespace {

using Options = conf::ConfStartupOptions;

// The Boolean start-up options by field number.
constexpr struct {
  // The number that RoomDescription::startup_switches uses to name the option.
  int32_t field;
  void (Options::*set)(bool);
} kStartupSwitches[] = {
    {1, &Options::set_disable_whiteboard},
    {2, &Options::set_disable_screen_share},
    {3, &Options::set_disable_file_share},
    {4, &Options::set_disable_media_player},
    {5, &Options::set_disable_text_message},
    {6, &Options::set_disable_vote},
    {7, &Options::set_disable_roll_call},
    {8, &Options::set_disable_sign_in},
    {9, &Options::set_disable_server_record},
    {10, &Options::set_record_restriction_10},
    {11, &Options::set_disable_mix_record},
    {12, &Options::set_record_restriction_12},
    {13, &Options::set_disable_screen_record},
    {14, &Options::set_flag_14},
    {15, &Options::set_disable_video_rounds},
    {16, &Options::set_disable_subtitles},
    {17, &Options::set_disable_mix_live},
    {18, &Options::set_disable_screen_live},
    {72, &Options::set_ignore_layout_sync},
    {74, &Options::set_force_svc_send},
    {75, &Options::set_force_full_video_receive},
    {76, &Options::set_force_video_rc_mode},
    {78, &Options::set_disable_group_discussion},
};

// Can only turn a switch on. A number that is not in the table, such as 19, is ignored without an
// error.
void SetStartupSwitch(Options* options, int32_t field) {
  for (const auto& entry : kStartupSwitches) {
    if (entry.field == field)
      (options->*entry.set)(true);
  }
}

}  // namespace

Room::Room(const RoomDescription& description)
    : description(description),
      password_digest(PasswordDigest(description.password)),
      wait_answers(description.wait_answers) {
  attribute.set_conf_id(description.conference_id);
  attribute.set_token(description.token);
  attribute.set_name(description.name);
  attribute.set_setting(description.attribute_setting);
  attribute.set_end_time(description.end_time);
  // The room starts when it is opened, as a real server's room does when
  // its first attendee comes.
  attribute.set_start_time(
      static_cast<uint64_t>(base::Time::Now().ToInternalValue()));
  // The named options are set first and the numbered switches after them, so a number can add to
  // them but not undo them: disable_whiteboard false with switch 1 listed ends as true.
  startup_options.set_record_restriction_10(description.votes_not_kept);
  startup_options.set_disable_whiteboard(description.disable_whiteboard);
  startup_options.set_disable_file_share(description.disable_file_share);
  startup_options.set_disable_media_player(description.disable_media_player);
  startup_options.set_whiteboard_max_documents(
      description.whiteboard_max_documents);
  startup_options.set_whiteboard_max_document_mb(
      description.whiteboard_max_document_mb);
  startup_options.set_ignore_layout_sync(description.ignore_layout_sync);
  startup_options.set_file_share_max_files(description.file_share_max_files);
  startup_options.set_file_share_max_file_mb(
      description.file_share_max_file_mb);
  for (int32_t field : description.startup_switches)
    SetStartupSwitch(&startup_options, field);
  // The room the attendees sit in.
  run_state.set_value1(description.conference_id);
  // Locked gives 0x2 and free speech 0x1, so a room with both starts at 0x3; the other mode bits
  // start clear.
  run_state.set_mode_flags((description.locked ? kRoomLocked : 0) |
                           (description.free_speech ? kRoomFreeSpeech : 0));
}

Room::~Room() = default;

// The pointer goes into the map and holds until that attendee is erased; adding others does not
// move it.
RoomAttendee* Room::Find(const std::string& account) {
  auto it = attendees.find(account);
  return it == attendees.end() ? nullptr : &it->second;
}

uint32_t Room::RoomIdOf(const std::string& account) const {
  auto it = attendees.find(account);
  if (it == attendees.end() || it->second.room_id == 0)
    return description.conference_id;
  return it->second.room_id;
}

// Unknown accounts fall back to the main venue, so two of them count as being in the same room.
bool Room::SameRoom(const std::string& a, const std::string& b) const {
  return RoomIdOf(a) == RoomIdOf(b);
}

// Ask for the main venue by its conference id, not by 0. In conference 500 with stored room ids 0,
// 0 and 501, CountIn(500) is 2 and CountIn(0) is 0. Attendees without a connection are counted
// too.
uint32_t Room::CountIn(uint32_t room_id) const {
  uint32_t count = 0;
  for (const auto& item : attendees) {
    if (RoomIdOf(item.first) == room_id)
      ++count;
  }
  return count;
}

// Role 2 is privileged by itself; role 6 is only with the keynote bit 0x100000. The administrator
// flag bit is not looked at here.
bool Room::IsPrivileged(const conf::ConfAttendee& attendee) {
  const uint32_t role = attendee.role();
  return (role != 0 && role != 1 && role != 6) ||
         (attendee.flags() & kFlagKeynoteSpeaker) != 0;
}

}  // namespace testserver
