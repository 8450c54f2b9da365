// The live state of the test room that the access server and the data
// servers share: the room's records as the clients hold them, the entered
// attendees with their connections, the waiting room and the voice
// speakers. One service thread reads and writes it; nothing is locked.
#ifndef TESTS_SERVER_ROOM_H_
#define TESTS_SERVER_ROOM_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "meeting/conference/common/pb/conf_access_server_run_state.pb.h"
#include "meeting/conference/common/pb/conf_attendee.pb.h"
#include "meeting/conference/common/pb/conf_attribute.pb.h"
#include "meeting/conference/common/pb/conf_run_state.pb.h"
#include "meeting/conference/common/pb/conf_screen_sharer.pb.h"
#include "meeting/conference/common/pb/conf_startup_options.pb.h"
#include "meeting/conference/common/pb/conf_sync_state.pb.h"
#include "meeting/conference/common/pb/conf_voice_speaker.pb.h"
#include "tests/server/connection.h"
#include "tests/server/room_description.h"

namespace testserver {

// Attendee flag word bits and roles that the servers' rules use.
constexpr uint32_t kFlagApplyingSpeech = 0x1;
constexpr uint32_t kFlagSpeaking = 0x2;
constexpr uint32_t kFlagApplyingDataOperation = 0x4;
constexpr uint32_t kFlagDataOperation = 0x8;
constexpr uint32_t kFlagApplyingSyncRight = 0x10;
constexpr uint32_t kFlagSyncRight = 0x20;
constexpr uint32_t kFlagAdministrator = 0x40;
constexpr uint32_t kFlagScreenSharing = 0x800;
constexpr uint32_t kFlagApplyingKeynote = 0x80000;
constexpr uint32_t kFlagKeynoteSpeaker = 0x100000;
// The server keeps these two bits of an entering attendee's own record.
constexpr uint32_t kFlagMicrophoneMuted = 0x20000;
constexpr uint32_t kFlagLoudspeakerMuted = 0x40000;
// The temporary administrator's role.
constexpr uint32_t kRoleTempAdministrator = 2;
// Room flag word: the room is locked.
constexpr uint32_t kRoomFreeSpeech = 0x1;
constexpr uint32_t kRoomLocked = 0x2;
// Room flag word: speech is prohibited to the unprivileged.
constexpr uint32_t kRoomSpeechProhibited = 0x20;
// Room flag word: the keynote speaker mode; a screen share runs.
constexpr uint32_t kRoomKeynoteMode = 0x4000;
constexpr uint32_t kRoomScreenShare = 0x10000;
// Server state of a usable server.
constexpr uint32_t kServerStateRunning = 8;

struct RoomAttendee {
  conf::ConfAttendee record;
  // Null for an attendee that a test placed in the room.
  Connection* connection = nullptr;
  // The conference id of the room the attendee sits in: the main venue's,
  // or a discussion group's while a group discussion runs (0: the main
  // venue).
  uint32_t room_id = 0;
};

struct Room {
  explicit Room(const RoomDescription& description);
  Room(const Room&) = delete;
  Room& operator=(const Room&) = delete;
  ~Room();

  RoomAttendee* Find(const std::string& account);
  // The room `account` sits in; the main venue for an unknown account.
  uint32_t RoomIdOf(const std::string& account) const;
  // Attendees of one room hear each other; the others do not.
  bool SameRoom(const std::string& a, const std::string& b) const;
  // How many attendees sit in room `room_id`.
  uint32_t CountIn(uint32_t room_id) const;
  // Ordinary roles (0, 1 and 6) without the keynote bit lack the privilege
  // of granting and revoking rights.
  static bool IsPrivileged(const conf::ConfAttendee& attendee);

  RoomDescription description;
  // What the clients key their proofs with.
  std::string password_digest;
  conf::ConfAttribute attribute;
  conf::ConfRunState run_state;
  conf::ConfSyncState sync_state;
  conf::ConfStartupOptions startup_options;
  conf::ConfAccessServerRunState access_state;
  std::map<std::string, RoomAttendee> attendees;
  // Connections held in the waiting room, in arrival order.
  std::vector<Connection*> waiting;
  std::map<std::string, conf::ConfVoiceSpeaker> voice_speakers;
  std::map<std::string, conf::ConfScreenSharer> screen_sharers;
  // -2005 answers still to give.
  int32_t wait_answers = 0;
  // A relocation asked for by a test: the next entry request gets it.
  std::string relocate_once;
  // Bytes a test asked to cut from the end of the next accepted entry
  // answer (0: sent whole).
  size_t cut_entry_answer = 0;
  // A refusal a test asked for: the next entry request that passes the
  // refusal list gets it (0: none).
  int32_t fail_next_entry = 0;
  // The same, only for the next entry into a discussion group's room, or
  // the next one into the main venue by an attendee coming back from a
  // group (0: none).
  int32_t fail_next_group_entry = 0;
  int32_t fail_next_return = 0;
  // The servers' clock for what the room does on its own (a group
  // discussion's automatic end): real time plus what a test advanced it by.
  int64_t clock_offset_ms = 0;
  // Codes a test asked the next request of a command to fail with (the
  // request is answered with the code and changes nothing).
  std::map<uint16_t, int32_t> fail_next;
  uint32_t next_sequence = 1;
  // The host ended the room: later entries find no room (-2013).
  bool ended = false;
  uint32_t next_stream_id = 1;
  // The stream of each attendee's video device once someone opened it, by
  // account and device: every viewer of one camera watches one stream.
  std::map<std::pair<std::string, uint32_t>, uint32_t> video_streams;
};

}  // namespace testserver

#endif  // TESTS_SERVER_ROOM_H_
