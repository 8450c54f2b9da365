#include "meeting/conference/play/repair/repair.h"

#include <algorithm>
#include <memory>

#include "base/logging.h"
#include "core/jbase/byte_stream.h"
#include "core/jbase/byte_stream_exception.h"
#include "meeting/conference/play/play_track_interfaces.h"

namespace play {
namespace {

bool IsBeginType(uint32_t type) {
  // The desktop share's begin (12) is left out: its sessions are not
  // listed in a repaired file.
  return type == 0 || type == 3 || type == 6 || type == 9 || type == 15;
}

bool IsEndType(uint32_t type) {
  return type == 2 || type == 5 || type == 8 || type == 11 || type == 17;
}

}  // namespace

Repair::Repair(std::vector<rec::RecordIndexObj>* time_index,
               std::vector<rec::RecordSessionLifeIndexObj>* session_lives,
               std::vector<rec::NoKeySessionIndexObj>* no_keys,
               uint32_t max_object_size)
    : RecordSessionMgr(time_index, session_lives, no_keys),
      max_object_size_(max_object_size) {}

Repair::~Repair() = default;

int Repair::ParseBlocks(const uint8_t* chunk,
                        size_t length,
                        rec::RecordStorage* destination,
                        bool* progressed) {
  *progressed = false;
  if (length > 0)
    pending_.insert(pending_.end(), chunk, chunk + length);
  if (pending_.empty())
    return 0;
  // The complete blocks are taken over where they lie in the pending bytes
  // and appended with one write: a chunk of small blocks costs one system
  // call, as copying the chunk would.
  const int64_t run_offset = destination->GetLength();
  size_t position = 0;
  size_t last_size = 0;
  int64_t last_time = 0;
  int result = 0;
  while (position < pending_.size()) {
    rec::ObjectBlockInfo info;
    if (!rec::ParseObjectBlock(pending_.data() + position,
                               pending_.size() - position, &info,
                               max_object_size_)) {
      result = -1;
      break;
    }
    if (info.total_size == 0)
      break;
    TakeBlock(pending_.data() + position, info,
              run_offset + static_cast<int64_t>(position));
    position += info.total_size;
    last_size = info.total_size;
    last_time = info.time;
  }
  if (position > 0) {
    // A copy that cannot be written would be a record without its blocks.
    if (run_offset < rec::kRecordHeaderSize ||
        destination->AppendBlocks(pending_.data(), position, last_size) != 0) {
      return -1;
    }
    if (destination->header_ready())
      destination->SetLastTime(last_time);
    *progressed = true;
  }
  pending_.erase(pending_.begin(),
                 pending_.begin() + static_cast<ptrdiff_t>(position));
  // A large object passed leaves no large buffer behind.
  constexpr size_t kKeptCapacity = size_t{1} << 20;
  if (pending_.capacity() > kKeptCapacity &&
      pending_.capacity() > 4 * pending_.size()) {
    pending_.shrink_to_fit();
  }
  return result;
}

bool Repair::ReadLifeRecord(const uint8_t* payload,
                            uint32_t length,
                            rec::RecordSessionLifeIndexObj* record) {
  try {
    base::ByteStream stream(payload, length);
    rec::RecordSessionLifeIndexObj read;
    read.Read(stream);
    *record = read;
    return true;
  } catch (base::ByteStream::Exception* e) {
    delete e;
    return false;
  }
}

void Repair::TakeBlock(const uint8_t* block,
                       const rec::ObjectBlockInfo& info,
                       int64_t offset) {
  const uint8_t* payload = block + rec::kObjectBlockMinSize;
  if (IsBeginType(info.object_type)) {
    rec::RecordSessionLifeIndexObj record;
    const bool room = sessions_.size() < kMaxOpenSessions ||
                      sessions_.count(info.session_id) != 0;
    if (!room) {
      if (left_out_++ == 0) {
        LOG(WARNING) << "repair: session " << info.session_id
                     << " left out: " << sessions_.size()
                     << " sessions are open";
      }
    } else if (ReadLifeRecord(payload, info.payload_length, &record)) {
      auto entry = std::make_unique<rec::RecordSessionEntry>();
      static_cast<rec::RecordSessionLifeIndexObj&>(*entry) = record;
      // Replaces an open entry of the same id, whose end was lost.
      sessions_[info.session_id] = std::move(entry);
      session_lives_->push_back(record);
    }
  } else if (IsEndType(info.object_type)) {
    auto open = sessions_.find(info.session_id);
    rec::RecordSessionLifeIndexObj record;
    if (open != sessions_.end() &&
        ReadLifeRecord(payload, info.payload_length, &record)) {
      session_lives_->push_back(record);
      sessions_.erase(open);
    }
  }
  auto open = sessions_.find(info.session_id);
  if (info.key && open != sessions_.end()) {
    open->second->latest_key_offset = offset;
    UpdateKeyOffset();
  }
  AddTimeIndex(info.time, offset);
  if (rec::IsNoKeyObjectType(info.object_type))
    AddNoKeyIndex(info.time, offset, info.session_id, info.object_type);
}

}  // namespace play
