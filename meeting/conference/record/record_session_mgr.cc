/*
 * Fills the time and no-key tables through vectors it does not own, and tracks the key offset that
 * time entries carry. AddTimeIndex copies what UpdateKeyOffset last stored, so a new key must be
 * counted before its time is indexed.
 */
#include "meeting/conference/record/record_session_mgr.h"

namespace rec {

RecordSessionMgr::RecordSessionMgr(
    std::vector<RecordIndexObj>* time_index,
    std::vector<RecordSessionLifeIndexObj>* session_lives,
    std::vector<NoKeySessionIndexObj>* no_keys)
    : time_index_(time_index),
      session_lives_(session_lives),
      no_keys_(no_keys) {}

RecordSessionMgr::~RecordSessionMgr() = default;

void RecordSessionMgr::AddTimeIndex(int64_t time, int64_t block_offset) {
  constexpr int64_t kMicrosecondsPerSecond = 1000000;
  // Whole seconds are compared: after an entry at 1900000, a time of 1950000 adds nothing but
  // 2000000 does.
  if (time / kMicrosecondsPerSecond ==
      last_index_.time / kMicrosecondsPerSecond) {
    return;
  }
  last_index_ = {time, block_offset, key_offset_};
  time_index_->push_back(last_index_);
}

void RecordSessionMgr::AddNoKeyIndex(int64_t time,
                                     int64_t block_offset,
                                     uint32_t session_id,
                                     uint32_t object_type) {
  no_keys_->push_back({time, block_offset, session_id, object_type});
}

void RecordSessionMgr::UpdateKeyOffset() {
  int64_t smallest = 0;
  for (const auto& [id, entry] : sessions_) {
    const int64_t at = entry->latest_key_offset;
    // Sessions still at 0 are skipped: offsets 0, 500 and 300 give 300.
    if (at > 0 && (smallest == 0 || at < smallest))
      smallest = at;
  }
  key_offset_ = smallest;
}

void RecordSessionMgr::ResetSessions() {
  sessions_.clear();
  pending_sessions_.clear();
  key_offset_ = 0;
  last_index_ = RecordIndexObj();
}

}  // namespace rec
