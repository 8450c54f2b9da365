// The entry answer 577 and the other bodies the handler reads, parsed in
// full before anything is applied: a short or malformed body yields false
// and changes nothing.
#ifndef MEETING_CONFERENCE_COMMON_BUSINESS_ENTRY_ANSWER_H_
#define MEETING_CONFERENCE_COMMON_BUSINESS_ENTRY_ANSWER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "meeting/conference/common/pb/conf_access_server_run_state.pb.h"
#include "meeting/conference/common/pb/conf_attendee.pb.h"
#include "meeting/conference/common/pb/conf_attendee_base.pb.h"
#include "meeting/conference/common/pb/conf_attribute.pb.h"
#include "meeting/conference/common/pb/conf_group.pb.h"
#include "meeting/conference/common/pb/conf_run_state.pb.h"
#include "meeting/conference/common/pb/conf_screen_sharer.pb.h"
#include "meeting/conference/common/pb/conf_startup_options.pb.h"
#include "meeting/conference/common/pb/conf_sync_state.pb.h"
#include "meeting/conference/common/pb/conf_video_shower.pb.h"
#include "meeting/conference/common/pb/conf_voice_speaker.pb.h"
#include "meeting/conference/common/pb/conf_vote.pb.h"

namespace conf {

struct EntryAnswerBody {
  EntryAnswerBody();
  ~EntryAnswerBody();

  int32_t result = 0;
  // -2048: the server list to go to.
  std::string relocation;
  // 0: the room.
  ConfAttendee own;
  std::vector<ConfAttendee> attendees;
  ConfStartupOptions startup_options;
  ConfAttribute attribute;
  ConfRunState run_state;
  ConfSyncState sync_state;
  std::vector<ConfVoiceSpeaker> speakers;
  std::vector<ConfVideoShower> showers;
  std::vector<ConfScreenSharer> screen_sharers;
  ConfAccessServerRunState access_state;
  // Only when bytes remain after the access-server run state.
  std::vector<ConfVote> votes;
  bool has_group = false;
  ConfGroup group;
};

// False for a body that ends early, holds a count or length beyond what
// remains, or a record that does not parse. `error` says which field.
bool ParseEntryAnswer(const uint8_t* body,
                      size_t length,
                      EntryAnswerBody* answer,
                      std::string* error);

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_BUSINESS_ENTRY_ANSWER_H_
