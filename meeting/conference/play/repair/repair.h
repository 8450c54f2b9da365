// Rebuilds what the recorder would have written at the end of a record file
// that has object blocks but no tables: fed the file's bytes from offset 84
// on, in file order and in chunks of any size, it copies each complete
// object block unchanged to the end of a destination storage (opened for
// regions, with the damaged file's 84 header bytes already stored) and
// makes the same sessions, session-life records, time-index and no-key
// entries as the recorder did. The caller then lets the destination Finish.
//
// Desktop-share sessions are not listed, and a session whose end object was
// lost keeps only its begin record. A begin or end payload that is not a
// session-life record is read only inside its payload; its block is still
// copied but makes or changes no session. A begin for an id that is open
// replaces the open session (its end was lost). As in play, at most
// kMaxOpenSessions sessions are open at once: a begin beyond them is left
// out of the tables (its blocks are still copied).
//
// No lock: one object serves one repair on one thread.
#ifndef MEETING_CONFERENCE_PLAY_REPAIR_REPAIR_H_
#define MEETING_CONFERENCE_PLAY_REPAIR_REPAIR_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "meeting/conference/record/record_format.h"
#include "meeting/conference/record/record_session_mgr.h"
#include "meeting/conference/record/record_storage.h"

namespace play {

class Repair : public rec::RecordSessionMgr {
 public:
  // The vectors are the caller's and outlive the parser. |max_object_size|
  // bounds the body of a block, and so what the pending bytes hold.
  Repair(std::vector<rec::RecordIndexObj>* time_index,
         std::vector<rec::RecordSessionLifeIndexObj>* session_lives,
         std::vector<rec::NoKeySessionIndexObj>* no_keys,
         uint32_t max_object_size = rec::kDefaultMaxObjectSize);
  ~Repair() override;

  // Takes the next chunk. 0 when every complete block of the pending bytes
  // was taken over (an incomplete tail stays pending); -1 when bytes that
  // are not an object block were met (they stay pending). |progressed|
  // tells whether a block was taken over in this call.
  int ParseBlocks(const uint8_t* chunk,
                  size_t length,
                  rec::RecordStorage* destination,
                  bool* progressed);

  // Bytes received but not taken over yet.
  size_t pending_size() const { return pending_.size(); }

 private:
  void TakeBlock(const uint8_t* block,
                 const rec::ObjectBlockInfo& info,
                 int64_t offset);
  // Reads a payload as a session-life record; false when it is not one.
  static bool ReadLifeRecord(const uint8_t* payload,
                             uint32_t length,
                             rec::RecordSessionLifeIndexObj* record);

  const uint32_t max_object_size_;
  std::vector<uint8_t> pending_;
  // Begins left out for want of room, for the log.
  size_t left_out_ = 0;
};

}  // namespace play

#endif  // MEETING_CONFERENCE_PLAY_REPAIR_REPAIR_H_
