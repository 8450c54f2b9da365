// What a test room is: its identity and secrets, its entry rules and its
// data servers, given in code or read from a JSON file:
//
//   {
//     "conference_id": 1001,            required, 1 to 2^32-1
//     "name": "Weekly",                 room name
//     "token": "0123456789abcdef",      the room's token (the proofs' block)
//     "password": "secret",             plain password ("" for none)
//     "admin_code": "",                 code of the temporary administrator
//                                       ("" refuses every application)
//     "max_attendees": 0,               0: no limit
//     "locked": false,                  entering waits for admission
//     "waiting_room": false,            the same, without the lock bit
//     "free_speech": false,             applying for speech grants it
//     "votes_not_kept": false,          start-up option 10: clients keep
//                                       no list of the room's votes
//     "disable_whiteboard": false,      start-up options 1, 3 and 4: the
//     "disable_file_share": false,      room offers no whiteboard, file
//     "disable_media_player": false,    share or media player
//     "whiteboard_max_documents": 0,    start-up option 36: documents the
//                                       whiteboard may hold open (0: any)
//     "whiteboard_max_document_mb": 0,  start-up option 37: largest document
//                                       in MiB (0: any)
//     "file_share_max_files": 0,        start-up option 38: files the file
//                                       share may hold (0: any)
//     "file_share_max_file_mb": 0,      start-up option 39: largest shared
//                                       file in MiB (0: any)
//     "ignore_layout_sync": false,      start-up option 72: the host's
//                                       synchronisation never holds back
//                                       the video round tour
//     "wait_answers": 0,                first entry requests answered -2005
//     "relocate_to": "",                entry answered -2048 with this list
//     "refuse": {"account": -2019},     entry refused with the code
//     "roles": {"account": 2},          role an attendee gets on entry
//     "data_servers": [                 default: one of every kind
//       {"kind": 0, "id": 1, "name": "voice-1", "max_attendees": 0}
//     ]
//   }
#ifndef TESTS_SERVER_ROOM_DESCRIPTION_H_
#define TESTS_SERVER_ROOM_DESCRIPTION_H_

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testserver {

// Data-server kinds as the clients number them.
enum DataServerKind : int32_t {
  kVoiceServer = 0,
  kVideoServer = 1,
  kWhiteboardServer = 2,
  kScreenShareServer = 3,
  kFileShareServer = 4,
};
constexpr int32_t kDataServerKindCount = 5;

struct DataServerDescription {
  int32_t kind = kVoiceServer;
  uint32_t id = 1;
  std::string name;
  uint32_t max_attendees = 0;
};

struct RoomDescription {
  RoomDescription();
  RoomDescription(const RoomDescription&);
  RoomDescription& operator=(const RoomDescription&);
  ~RoomDescription();

  uint32_t conference_id = 1001;
  std::string name = "Test room";
  std::string token = "0123456789abcdef";
  std::string password;
  std::string admin_code;
  uint32_t max_attendees = 0;
  bool locked = false;
  bool waiting_room = false;
  bool free_speech = false;
  bool votes_not_kept = false;
  bool disable_whiteboard = false;
  bool disable_file_share = false;
  bool disable_media_player = false;
  uint32_t whiteboard_max_documents = 0;
  uint32_t whiteboard_max_document_mb = 0;
  uint32_t file_share_max_files = 0;
  uint32_t file_share_max_file_mb = 0;
  bool ignore_layout_sync = false;
  int32_t wait_answers = 0;
  std::string relocate_to;
  std::map<std::string, int32_t> refuse;
  std::map<std::string, uint32_t> roles;
  std::vector<DataServerDescription> data_servers;
  // Further start-up options (code only): the numbers of the options'
  // Boolean fields that are set, for instance 5 (no text message), 6 (no
  // vote), 74 (SVC sending forced), 75 (every shown video received in
  // full), 76 (the video rate control forced) or 78 (no group
  // discussion). Unknown numbers are ignored.
  std::vector<int32_t> startup_switches;
  // The attribute record's setting JSON and end time (microseconds since
  // 1601, the clients' clock); code only.
  std::string attribute_setting;
  uint64_t end_time = 0;
};

// One data server of each kind, ids 1 to 5.
std::vector<DataServerDescription> DefaultDataServers();

// Parses the JSON form above. False with a one-line reason in `error` for
// text that is not JSON, a value of the wrong type or range, an unknown
// key or a repeated (kind, id).
bool ParseRoomDescription(const std::string& json,
                          RoomDescription* room,
                          std::string* error);

}  // namespace testserver

#endif  // TESTS_SERVER_ROOM_DESCRIPTION_H_
