/*
 * Keeps recording sessions in memory, where tests can inspect them. AddSession hands out an id,
 * RecordData appends to the session under that id, and RemoveSession discards it with its data.
 * Sessions, id counter and refuse flag share one lock, and readers return copies made under it.
 */
#include "meeting/whiteboard/common/tests/support/memory_recorder.h"

#include <utility>

namespace wb::test {

MemoryRecorder::MemoryRecorder() = default;

MemoryRecorder::~MemoryRecorder() = default;

void MemoryRecorder::AddSession(int32_t kind,
                                int32_t sub_kind,
                                const std::string& first_name,
                                const std::string& second_name,
                                int32_t* session_id) {
  base::AutoLock hold(lock_);
  // A refused call leaves *session_id untouched, so the caller must set it beforehand to notice.
  if (refuse_)
    return;
  Session session;
  session.kind = kind;
  session.subKind = sub_kind;
  session.firstName = first_name;
  session.secondName = second_name;
  // The counter only moves forward, so a removed session's id is not handed out again.
  sessions_[next_] = std::move(session);
  *session_id = next_++;
}

void MemoryRecorder::RemoveSession(int32_t session_id) {
  base::AutoLock hold(lock_);
  sessions_.erase(session_id);
}

void MemoryRecorder::RecordData(
    int32_t session_id,
    std::vector<scoped_refptr<base::RefCountedMemory>> buffers,
    bool key) {
  base::AutoLock hold(lock_);
  auto it = sessions_.find(session_id);
  // Data for an unknown or removed session is dropped silently.
  if (it == sessions_.end())
    return;
  std::vector<uint8_t> joined;
  for (const auto& buffer : buffers)
    joined.insert(joined.end(), buffer->front(),
                  buffer->front() + buffer->size());
  // Objects and keys grow together, so one index fits both.
  it->second.objects.push_back(std::move(joined));
  it->second.keys.push_back(key);
}

void MemoryRecorder::set_refuse(bool refuse) {
  base::AutoLock hold(lock_);
  refuse_ = refuse;
}

std::map<int32_t, MemoryRecorder::Session> MemoryRecorder::sessions() {
  base::AutoLock hold(lock_);
  return sessions_;
}

std::vector<std::vector<uint8_t>> MemoryRecorder::ObjectsOf(
    int32_t session_id) {
  base::AutoLock hold(lock_);
  auto it = sessions_.find(session_id);
  return it == sessions_.end() ? std::vector<std::vector<uint8_t>>()
                               : it->second.objects;
}

}  // namespace wb::test
