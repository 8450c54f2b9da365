// Entry answer 577 as a client reads it, and the helpers that bring test
// clients into a test room.
#ifndef TESTS_SERVER_TESTS_SUPPORT_ENTRY_ANSWER_H_
#define TESTS_SERVER_TESTS_SUPPORT_ENTRY_ANSWER_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "meeting/conference/common/pb/conf_access_server_run_state.pb.h"
#include "meeting/conference/common/pb/conf_attendee.pb.h"
#include "meeting/conference/common/pb/conf_attribute.pb.h"
#include "meeting/conference/common/pb/conf_group.pb.h"
#include "meeting/conference/common/pb/conf_run_state.pb.h"
#include "meeting/conference/common/pb/conf_screen_sharer.pb.h"
#include "meeting/conference/common/pb/conf_startup_options.pb.h"
#include "meeting/conference/common/pb/conf_sync_state.pb.h"
#include "meeting/conference/common/pb/conf_voice_speaker.pb.h"
#include "tests/server/room_description.h"
#include "tests/server/tests/support/wire_client.h"

namespace testserver {

struct EntryAnswer {
  int32_t result = 1;
  // -2048: the new server list.
  std::string relocation;
  conf::ConfAttendee own;
  std::vector<conf::ConfAttendee> attendees;
  conf::ConfStartupOptions startup_options;
  conf::ConfAttribute attribute;
  conf::ConfRunState run_state;
  conf::ConfSyncState sync_state;
  std::vector<conf::ConfVoiceSpeaker> speakers;
  int32_t showers = -1;
  int32_t sharers = -1;
  std::vector<conf::ConfScreenSharer> screen_sharers;
  conf::ConfAccessServerRunState access_state;
  int32_t votes = -1;
  bool group = true;
  // The running group discussion's record, when `group`.
  conf::ConfGroup group_record;
  // Every field was read and nothing was left over.
  bool complete = false;
};

// Reads a 577 body; the fields that are there are filled in.
EntryAnswer ParseEntryAnswer(const std::string& body);

// Sends 576 for `account` with the room's proof and reads the answer; the
// entry names `conference_id` (0: the room's own).
EntryAnswer EnterRoom(WireClient* client,
                      const RoomDescription& room,
                      const std::string& account,
                      uint32_t conference_id = 0);

// Enters each of `accounts` on a business connection of its own to the
// access server at `port`; the connections and the entered identities go
// to `business` and `identities`. False when one was not entered.
bool EnterAccounts(uint16_t port,
                   const RoomDescription& room,
                   const std::vector<std::string>& accounts,
                   std::vector<std::unique_ptr<WireClient>>* business,
                   std::map<std::string, conf::ConfAttendeeBase>* identities);

}  // namespace testserver

#endif  // TESTS_SERVER_TESTS_SUPPORT_ENTRY_ANSWER_H_
