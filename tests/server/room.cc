#include "tests/server/room.h"

#include "tests/server/wire.h"

namespace testserver {

Room::Room(const RoomDescription& description)
    : description(description),
      password_digest(PasswordDigest(description.password)),
      wait_answers(description.wait_answers) {
  attribute.set_conf_id(description.conference_id);
  attribute.set_token(description.token);
  attribute.set_name(description.name);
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
  run_state.set_mode_flags((description.locked ? kRoomLocked : 0) |
                           (description.free_speech ? kRoomFreeSpeech : 0));
}

Room::~Room() = default;

RoomAttendee* Room::Find(const std::string& account) {
  auto it = attendees.find(account);
  return it == attendees.end() ? nullptr : &it->second;
}

bool Room::IsPrivileged(const conf::ConfAttendee& attendee) {
  const uint32_t role = attendee.role();
  return (role != 0 && role != 1 && role != 6) ||
         (attendee.flags() & kFlagKeynoteSpeaker) != 0;
}

}  // namespace testserver
