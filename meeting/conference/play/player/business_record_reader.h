// Reads the recorded business objects back: a text message (two strings
// behind the byte stream's 1-5 byte length prefix, then the message record
// behind its 32-bit length) and a synchronised layout state (one record).
// Every length is checked against the bytes left before anything is
// allocated; bytes after the layout are ignored.
#ifndef MEETING_CONFERENCE_PLAY_PLAYER_BUSINESS_RECORD_READER_H_
#define MEETING_CONFERENCE_PLAY_PLAYER_BUSINESS_RECORD_READER_H_

#include <cstdint>
#include <string>

#include "meeting/conference/common/conf_records.h"

namespace play {

struct RecordedText {
  std::string first;
  std::string second;
  conf::QConfTextMessage message;
};

// False when the bytes end before the layout does or the message does not
// parse; `text` is then unspecified.
bool ReadRecordedText(const uint8_t* data, uint32_t length, RecordedText* text);
bool ReadRecordedSyncState(const uint8_t* data,
                           uint32_t length,
                           conf::QConfSyncData* state);

}  // namespace play

#endif  // MEETING_CONFERENCE_PLAY_PLAYER_BUSINESS_RECORD_READER_H_
