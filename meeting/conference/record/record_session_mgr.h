// The open sessions and the three index tables of a record file while it is
// written (the recorder) or rebuilt (the repair parser). Both feed it object
// by object in the same order, so a file written live and the same file
// rebuilt from its blocks get the same tables:
// 1. a begin object inserts its session into sessions_, an end object erases
//    it after its record was appended to the session-life vector;
// 2. a key object of an open session sets its latest key offset, then
//    UpdateKeyOffset;
// 3. AddTimeIndex(time, block offset);
// 4. for types 10 and 16, AddNoKeyIndex.
//
// No lock: used on one thread (the record thread, or the repair's).
#ifndef MEETING_CONFERENCE_RECORD_RECORD_SESSION_MGR_H_
#define MEETING_CONFERENCE_RECORD_RECORD_SESSION_MGR_H_

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "meeting/conference/record/record_format.h"
#include "meeting/conference/record/record_session_life_index_obj.h"

namespace rec {

// An open session: its life record plus what the writer tracks for it.
struct RecordSessionEntry : RecordSessionLifeIndexObj {
  // Offset of the block of the session's latest key object; 0 until one.
  int64_t latest_key_offset = 0;
  // Data objects are dropped while set, until a key object arrives.
  bool waits_for_key = false;
};

// A video session added but not begun yet.
struct PendingVideoSession {
  uint32_t session_id = 0;
  uint8_t kind = kVideo;
  uint8_t subflag = 0;
  std::string first_name;
  std::string second_name;
};

class RecordSessionMgr {
 public:
  // The vectors belong to the derived class and outlive the manager.
  RecordSessionMgr(std::vector<RecordIndexObj>* time_index,
                   std::vector<RecordSessionLifeIndexObj>* session_lives,
                   std::vector<NoKeySessionIndexObj>* no_keys);
  RecordSessionMgr(const RecordSessionMgr&) = delete;
  RecordSessionMgr& operator=(const RecordSessionMgr&) = delete;
  virtual ~RecordSessionMgr();

  // Appends an entry when |time| falls in another whole second than the
  // last entry's (a time falling back counts too).
  void AddTimeIndex(int64_t time, int64_t block_offset);
  void AddNoKeyIndex(int64_t time,
                     int64_t block_offset,
                     uint32_t session_id,
                     uint32_t object_type);
  // The smallest positive latest key offset of the open sessions, or 0.
  void UpdateKeyOffset();

  int64_t key_offset() const { return key_offset_; }

 protected:
  // Forgets the sessions, the key offset and the last index entry.
  void ResetSessions();

  std::vector<RecordIndexObj>* const time_index_;
  std::vector<RecordSessionLifeIndexObj>* const session_lives_;
  std::vector<NoKeySessionIndexObj>* const no_keys_;
  int64_t key_offset_ = 0;
  RecordIndexObj last_index_;
  std::unordered_map<uint32_t, std::unique_ptr<RecordSessionEntry>> sessions_;
  std::unordered_map<uint32_t, std::unique_ptr<PendingVideoSession>>
      pending_sessions_;
};

}  // namespace rec

#endif  // MEETING_CONFERENCE_RECORD_RECORD_SESSION_MGR_H_
