// The seek: moves playback to a new second without replaying the record
// from its start. Sessions opened or closed in between are undone or
// replayed, video and desktop-share pictures are rebuilt from their last key
// objects, whiteboard and business state from all their data objects before
// the new position, and the play buffer restarts there.
#include <algorithm>
#include <limits>
#include <vector>

#include "base/bind.h"
#include "base/location.h"
#include "meeting/conference/play/player/conf_play_center_manager.h"
#include "meeting/conference/play/player/conf_play_control.h"
#include "meeting/conference/play/player/record_times.h"
#include "meeting/conference/play/player/seek_lookup.h"

namespace play {
namespace {

bool IsBeginType(uint32_t type) {
  return type >= 3 && type <= 15 && type % 3 == 0;
}

bool IsEndType(uint32_t type) {
  return type >= 5 && type <= 17 && type % 3 == 2;
}

}  // namespace

void PlayCenterManager::InternalSkip(int64_t seconds) {
  if (seconds < 0) {
    observers_->Notify(Task("InternalSkip"), &IPlayCenter::Observer::OnSkip,
                       -2000);
    return;
  }
  int64_t target = seconds > std::numeric_limits<int64_t>::max() / kSecond
                       ? std::numeric_limits<int64_t>::max()
                       : seconds * kSecond;
  SeekEntry entry;
  size_t life_count = 0;
  size_t no_key_count = 0;
  bool with_no_key_data = false;
  {
    base::AutoLock lock(lock_);
    const int64_t duration = TimeBetween(storage_.GetLastTime(), start_time_);
    if (target >= duration)
      target = duration;
    if (play_position_ / kSecond == target / kSecond) {
      observers_->Notify(Task("InternalSkip"), &IPlayCenter::Observer::OnSkip,
                         0);
      return;
    }
    entry = SeekLookup(time_index_.data(), time_index_.size(), start_time_,
                       &target);
    if (entry.index < 0) {
      observers_->Notify(Task("InternalSkip"), &IPlayCenter::Observer::OnSkip,
                         -2000);
      return;
    }
    life_count = session_lives_.size();
    no_key_count = no_keys_.size();
    for (const rec::NoKeySessionIndexObj& no_key : no_keys_) {
      if (no_key.offset > 1 && no_key.offset < entry.entry_offset) {
        with_no_key_data = true;
        break;
      }
    }
  }
  observers_->Notify(Task("InternalSkip"), &IPlayCenter::Observer::OnSkip, 0);
  if (entry.entry_offset == current_offset_)
    return;
  const int64_t current = TimeBetween(current_time_, start_time_);
  if (entry.entry_offset < current_offset_) {
    UndoSessionEvents(target, current, life_count);
    ResetSeekSessions(entry.entry_offset, current_offset_, true, no_key_count,
                      with_no_key_data);
  } else {
    ReplaySessionEvents(current, target, life_count);
    ResetSeekSessions(current_offset_, entry.entry_offset, false, no_key_count,
                      with_no_key_data);
  }
  ReplayKeyData(entry.key_offset, entry.entry_offset);
  ReplayNoKeyData(entry.entry_offset, no_key_count);
  play_buffer_->Clear();
  play_buffer_->read_offset = entry.entry_offset;
  play_buffer_->end = false;
  play_buffer_->reset = true;
  {
    base::AutoLock lock(lock_);
    play_position_ = target;
  }
  reported_position_ = target;
  current_time_ = TimeAfter(start_time_, target);
  clock_base_ = current_time_;
  current_offset_ = entry.entry_offset;
}

void PlayCenterManager::ProcessLifeRecord(
    const rec::RecordSessionLifeIndexObj& record,
    uint32_t type) {
  controller_->ProcessSessionLiftObj(
      static_cast<int32_t>(record.session_id), record.kind, record.subflag,
      static_cast<int32_t>(type), record.first_name, record.second_name);
}

void PlayCenterManager::UndoSessionEvents(int64_t target,
                                          int64_t current,
                                          size_t count) {
  std::vector<rec::RecordSessionLifeIndexObj> lives;
  {
    base::AutoLock lock(lock_);
    lives.assign(session_lives_.begin(),
                 session_lives_.begin() + static_cast<ptrdiff_t>(std::min(
                                              count, session_lives_.size())));
  }
  for (size_t i = lives.size(); i-- > 0;) {
    const rec::RecordSessionLifeIndexObj& record = lives[i];
    const int64_t r = TimeBetween(record.time, start_time_);
    if (r < target)
      break;
    if (r > current)
      continue;
    if (IsBeginType(record.object_type))
      ProcessLifeRecord(record, record.object_type + 2);
    else if (IsEndType(record.object_type))
      ProcessLifeRecord(record, record.object_type - 2);
  }
}

void PlayCenterManager::ReplaySessionEvents(int64_t current,
                                            int64_t target,
                                            size_t count) {
  for (size_t i = 0; i < count; ++i) {
    rec::RecordSessionLifeIndexObj record;
    {
      base::AutoLock lock(lock_);
      if (state_ == kPlayStateClosed || i >= session_lives_.size())
        return;
      record = session_lives_[i];
    }
    const int64_t r = TimeBetween(record.time, start_time_);
    if (r > target)
      return;
    if (r > current)
      ProcessLifeRecord(record, record.object_type);
  }
}

void PlayCenterManager::ResetSeekSessions(int64_t from,
                                          int64_t to,
                                          bool backward,
                                          size_t count,
                                          bool with_no_key_data) {
  controller_->ResetSession(-1, kKindVideo);
  controller_->ResetSession(-1, kKindDesktopShare);
  // Whiteboard and business data before the new position are all handed
  // out again, and they go to the live room in the conference: the open
  // boards and business sessions are reset first so that the replay
  // rebuilds them once instead of repeating every command.
  if (with_no_key_data) {
    controller_->ResetSession(-1, kKindWhiteboard);
    controller_->ResetSession(-1, kKindBusiness);
    return;
  }
  std::vector<rec::NoKeySessionIndexObj> no_keys;
  {
    base::AutoLock lock(lock_);
    no_keys.assign(no_keys_.begin(),
                   no_keys_.begin() + static_cast<ptrdiff_t>(
                                          std::min(count, no_keys_.size())));
  }
  bool whiteboard_reset = false;
  bool business_reset = false;
  for (const rec::NoKeySessionIndexObj& no_key : no_keys) {
    const bool in_range = backward
                              ? no_key.offset >= from && no_key.offset <= to
                              : no_key.offset > from && no_key.offset < to;
    if (in_range) {
      if (no_key.object_type == 10 && !whiteboard_reset) {
        controller_->ResetSession(static_cast<int32_t>(no_key.session_id),
                                  kKindWhiteboard);
        whiteboard_reset = true;
      } else if (no_key.object_type == 16 && !business_reset) {
        controller_->ResetSession(static_cast<int32_t>(no_key.session_id),
                                  kKindBusiness);
        business_reset = true;
      }
    }
    if (no_key.offset > to || (whiteboard_reset && business_reset))
      break;
  }
}

bool PlayCenterManager::WaitForSeekData() {
  {
    // A record that does not play shows the seek at once: the replay ends
    // at the first missing object instead of holding the play thread.
    base::AutoLock lock(lock_);
    if (state_ != kPlayStatePlaying)
      return false;
  }
  return WaitForData();
}

int PlayCenterManager::ReplayKeyData(int64_t key_offset, int64_t entry_offset) {
  if (key_offset >= entry_offset)
    return 0;
  std::vector<int32_t> seen;
  std::vector<uint8_t> bytes;
  int64_t offset = key_offset;
  for (;;) {
    uint32_t length = 0;
    uint32_t type = 0;
    {
      base::AutoLock lock(lock_);
      if (storage_.PeekObject(offset, &length, &type) != 0)
        return -1;
    }
    if (length == 0 && type == 0) {
      if (!WaitForSeekData())
        return 0;
      continue;
    }
    base::AutoLock lock(lock_);
    if (type == 7 || type == 13) {
      bytes.resize(length);
      uint32_t session_id = 0;
      uint32_t object_type = 0;
      int64_t time = 0;
      bool key = false;
      if (storage_.ReadObject(offset, &session_id, &object_type, &time, &key,
                              bytes.data(), bytes.size()) != 0) {
        return -1;
      }
      const int32_t id = static_cast<int32_t>(session_id);
      const bool known = std::find(seen.begin(), seen.end(), id) != seen.end();
      if (key && !known)
        seen.push_back(id);
      if (key || known) {
        controller_->ProcessSessionDataObj(id, static_cast<int32_t>(type),
                                           bytes.data(), length, key ? 1 : 0);
      }
    }
    bool all = false;
    if (storage_.NextObject(&offset, &length, &all) != 0)
      return -1;
    if (length == 0 && all)
      return 0;
    if (offset >= entry_offset || state_ == kPlayStateClosed)
      return 0;
  }
}

int PlayCenterManager::ReplayNoKeyObject(int64_t offset,
                                         std::vector<uint8_t>* bytes) {
  for (;;) {
    uint32_t length = 0;
    uint32_t type = 0;
    {
      base::AutoLock lock(lock_);
      if (state_ == kPlayStateClosed)
        return 1;
      if (storage_.PeekObject(offset, &length, &type) != 0)
        return -1;
      if (length != 0 || type != 0) {
        bytes->resize(length);
        uint32_t session_id = 0;
        uint32_t object_type = 0;
        int64_t time = 0;
        bool key = false;
        if (storage_.ReadObject(offset, &session_id, &object_type, &time, &key,
                                bytes->data(), bytes->size()) != 0) {
          return -1;
        }
        controller_->ProcessSessionDataObj(static_cast<int32_t>(session_id),
                                           static_cast<int32_t>(object_type),
                                           bytes->data(), length, key ? 1 : 0);
        return 0;
      }
    }
    if (!WaitForSeekData())
      return 1;
  }
}

int PlayCenterManager::ReplayNoKeyData(int64_t entry_offset, size_t count) {
  // The whiteboard and business objects before the entry, in index order.
  std::vector<int64_t> offsets;
  {
    base::AutoLock lock(lock_);
    const size_t end = std::min(count, no_keys_.size());
    for (size_t i = 0; i < end; ++i) {
      const rec::NoKeySessionIndexObj& no_key = no_keys_[i];
      if (no_key.offset == 0 || no_key.offset == 1)
        continue;
      if (no_key.offset > entry_offset)
        break;
      if (no_key.offset == entry_offset)
        continue;
      if (no_key.object_type != 10 && no_key.object_type != 16)
        continue;
      offsets.push_back(no_key.offset);
    }
  }
  // They lie scattered between the other sessions' objects: whole runs of
  // blocks are read at once from the next wanted object on, and every
  // wanted object inside a run is handed on from where the read left it.
  // An object that is not whole in the file yet or does not fit the run
  // buffer goes the one-object way, which waits for its bytes.
  if (!seek_run_bytes_)
    seek_run_bytes_ = std::make_unique<uint8_t[]>(kSeekRunBytes);
  std::vector<rec::RecordStorage::RunObject> run;
  std::vector<PlayController::DataObject> handed;
  std::vector<uint8_t> bytes;
  // A run that holds a damaged object header of another session is not
  // read again and again: the rest goes the one-object way, which only
  // fails on the wanted objects themselves.
  bool runs = true;
  size_t next = 0;
  while (next < offsets.size()) {
    const int64_t run_start = offsets[next];
    if (runs) {
      base::AutoLock lock(lock_);
      if (state_ == kPlayStateClosed)
        return 0;
      run.clear();
      const int64_t read = storage_.ReadObjectRun(
          run_start, seek_run_bytes_.get(), kSeekRunBytes, &run);
      if (read < 0)
        runs = false;
      const int64_t run_end = read < 0 ? run_start : run_start + read;
      for (; next < offsets.size() && offsets[next] >= run_start &&
             offsets[next] < run_end;
           ++next) {
        const auto found = std::lower_bound(
            run.begin(), run.end(), offsets[next],
            [](const rec::RecordStorage::RunObject& object, int64_t offset) {
              return object.block_offset < offset;
            });
        // An index entry that names no object block: the one-object way
        // reports it.
        if (found == run.end() || found->block_offset != offsets[next])
          break;
        PlayController::DataObject object;
        object.session_id = static_cast<int32_t>(found->session_id);
        object.type = static_cast<int32_t>(found->object_type);
        object.data = seek_run_bytes_.get() + found->payload_offset;
        object.length = found->payload_length;
        object.key = found->key ? 1 : 0;
        handed.push_back(object);
      }
      controller_->ProcessSessionDataObjs(handed.data(), handed.size());
      handed.clear();
    }
    if (next < offsets.size() && offsets[next] == run_start) {
      const int replayed = ReplayNoKeyObject(offsets[next], &bytes);
      if (replayed != 0)
        return replayed < 0 ? -1 : 0;
      ++next;
    }
  }
  return 0;
}

}  // namespace play
