/*
 * Writes one conference record: sessions are begun, given data and ended, and each step becomes a
 * timed object in a storage file with entries in the indexes written at the end. The public calls
 * run on the caller's thread, where they only create the file, flip the open and paused flags and
 * hand out ids under a lock. Everything else is posted to one task runner, and the tasks change
 * the storage, the session tables and the clock offsets without a lock, so they must run one at a
 * time and in posting order. Each task holds a reference to the recorder. Closing ends the open
 * sessions, writes the indexes and drops the storage.
 */
#include "meeting/conference/record/conf_record_impl.h"

#include <algorithm>

#include "core/jbase/byte_stream_exception.h"
#include "core/jbase/memory_stream.h"
#include "core/kit/base/bind.h"
#include "core/kit/base/default_tick_clock.h"
#include "core/kit/base/location.h"
#include "core/kit/base/logging.h"
#include "core/kit/base/ref_counted_memory.h"
#include "core/kit/base/tick_clock.h"
#include "meeting/conference/record/record_thread.h"

namespace rec {
namespace {

constexpr uint8_t kRecordingSubflag = 0xFF;

// The kind is unsigned, so one upper bound is enough; the 0xFF that AddSession sends for an
// out-of-range kind fails here.
bool KnownKind(uint8_t kind) {
  return kind <= kBusiness;
}

// The bytes are copied out of the stream because it dies on return, while the storage needs a
// counted buffer.
scoped_refptr<base::RefCountedMemory> LifeRecordBytes(
    const RecordSessionLifeIndexObj& record) {
  base::MemoryStream stream;
  record.Write(stream);
  return base::MakeRefCounted<base::RefCountedBytes>(std::vector<unsigned char>(
      stream.buffer(), stream.buffer() + stream.size()));
}

}  // namespace

scoped_refptr<IRecorder> CreateConfRecorder(
    const ConfRecorderOptions& options) {
  return base::MakeRefCounted<ConfRecorder>(options);
}

ConfRecorder::ConfRecorder(const ConfRecorderOptions& options)
    : RecordSessionMgr(&index_obj_vector_,
                       &session_life_index_vector_,
                       &no_key_session_index_vector_),
      clock_(options.clock ? options.clock
                           : base::DefaultTickClock::GetInstance()),
      max_object_size_(options.max_object_size),
      task_runner_(options.task_runner ? options.task_runner
                                       : GetRecordTaskRunner()),
      ids_in_use_(kSessionIds, false) {
  // Times stay frozen until the open task runs.
  paused_at_ = clock_->NowTicks().ToInternalValue();
}

// Posted tasks hold references, so none of them can still be running or waiting when this closes
// the file.
ConfRecorder::~ConfRecorder() {
  Close();
}

// The file is created on the caller's thread so that a failure can be returned at once; opened_ is
// still false then, and Open may be tried again.
int ConfRecorder::Open(const base::FilePath& path) {
  if (opened_)
    return -1;
  auto storage = std::make_unique<RecordStorage>(clock_);
  if (!storage->Create(path))
    return -1;
  // The exchange decides between two calls that both passed the first check: just one posts its
  // storage.
  if (opened_.exchange(true))
    return -1;
  task_runner_->PostTask(
      base::Location("Open", __FILE__, __LINE__),
      base::BindOnce(&ConfRecorder::OpenTask, base::WrapRefCounted(this),
                     std::move(storage)));
  return 0;
}

// The flag changes at once, so a second Pause returns -1 without a task, while the clock freezes
// only when the task runs, after the data posted before it.
int ConfRecorder::Pause() {
  if (!opened_ || paused_.exchange(true))
    return -1;
  task_runner_->PostTask(
      base::Location("Pause", __FILE__, __LINE__),
      base::BindOnce(&ConfRecorder::PauseTask, base::WrapRefCounted(this)));
  return 0;
}

int ConfRecorder::Continue() {
  if (!opened_ || !paused_.exchange(false))
    return -1;
  task_runner_->PostTask(
      base::Location("Continue", __FILE__, __LINE__),
      base::BindOnce(&ConfRecorder::ContinueTask, base::WrapRefCounted(this)));
  return 0;
}

bool ConfRecorder::IsPaused() const {
  return opened_ && paused_;
}

// Returns the id before anything is written; a failure in the task is not reported back. With no
// id free, session_id receives -1.
int ConfRecorder::AddSession(int32_t kind,
                             int32_t sub_kind,
                             const std::string& first_name,
                             const std::string& second_name,
                             int32_t* session_id) {
  const int32_t id = TakeSessionId();
  *session_id = id;
  if (id < 0)
    return -1;
  // A kind outside 0 to 5 is carried to the task, which never begins it.
  const uint8_t task_kind =
      kind >= 0 && kind <= kBusiness ? static_cast<uint8_t>(kind) : 0xFF;
  task_runner_->PostTask(
      base::Location("AddSession", __FILE__, __LINE__),
      base::BindOnce(&ConfRecorder::AddSessionTask, base::WrapRefCounted(this),
                     task_kind, static_cast<uint8_t>(sub_kind & 0xFF),
                     first_name, second_name, static_cast<uint32_t>(id)));
  return 0;
}

// An id outside the pool is ignored with 0, which also keeps ReleaseSessionId inside its table.
int ConfRecorder::RemoveSession(int32_t session_id) {
  if (session_id < 0 || session_id >= static_cast<int32_t>(kSessionIds))
    return 0;
  ReleaseSessionId(session_id);
  task_runner_->PostTask(base::Location("RemoveSession", __FILE__, __LINE__),
                         base::BindOnce(&ConfRecorder::RemoveSessionTask,
                                        base::WrapRefCounted(this),
                                        static_cast<uint32_t>(session_id)));
  return 0;
}

// The id is not checked here: -1 from a failed AddSession becomes 4294967295, matches no session,
// and its data is dropped in the task.
int ConfRecorder::RecordData(int32_t session_id, Buffers buffers, bool key) {
  task_runner_->PostTask(
      base::Location("RecordData", __FILE__, __LINE__),
      base::BindOnce(
          [](scoped_refptr<ConfRecorder> self, uint32_t id, Buffers buffers,
             bool key) { self->RecordDataTask(id, buffers, key); },
          base::WrapRefCounted(this), static_cast<uint32_t>(session_id),
          std::move(buffers), key));
  return 0;
}

int32_t ConfRecorder::TakeSessionId() {
  base::AutoLock lock(id_lock_);
  // The search below ends only if an id is free, so a full pool must be turned away first.
  if (ids_used_ == kSessionIds)
    return -1;
  while (ids_in_use_[next_id_])
    next_id_ = (next_id_ + 1) % kSessionIds;
  const uint32_t id = next_id_;
  ids_in_use_[id] = true;
  ++ids_used_;
  // Moving on past the id just taken delays its reuse: if 5 is taken and released, the search next
  // starts at 6, and after the last id it starts at 0 again.
  next_id_ = (next_id_ + 1) % kSessionIds;
  return static_cast<int32_t>(id);
}

void ConfRecorder::ReleaseSessionId(int32_t id) {
  base::AutoLock lock(id_lock_);
  // Releasing an id twice must not lower ids_used_ twice, or the full-pool check would miss and
  // the search could loop forever.
  if (ids_in_use_[id]) {
    ids_in_use_[id] = false;
    --ids_used_;
  }
}

// False before OpenTask has run and after Close, which makes the tasks do nothing at those times.
bool ConfRecorder::Writing() const {
  return storage_ && storage_->IsValid();
}

// A nonzero paused_at_ means that time stands still at that value.
int64_t ConfRecorder::Now() const {
  return paused_at_ != 0 ? paused_at_ : clock_->NowTicks().ToInternalValue();
}

void ConfRecorder::OpenTask(std::unique_ptr<RecordStorage> storage) {
  if (storage_)
    return;
  storage_ = std::move(storage);
  paused_at_ = 0;
  time_base_ = 0;
  // The recording is itself a session and takes its id from the same pool as the others.
  const int32_t id = TakeSessionId();
  if (id < 0) {
    LOG(ERROR) << "record: no session id is free for the recording";
    return;
  }
  recording_id_ = static_cast<uint32_t>(id);
  BeginSession(kRecording, kRecordingSubflag, std::string(), std::string(),
               recording_id_);
}

void ConfRecorder::PauseTask() {
  if (!Writing() || paused_at_ != 0)
    return;
  paused_at_ = clock_->NowTicks().ToInternalValue();
  // Frames after a gap may depend on ones not recorded, so each open video session skips data
  // until its next key frame.
  for (auto& [id, entry] : sessions_) {
    if (entry->kind == kVideo)
      entry->waits_for_key = true;
  }
}

void ConfRecorder::ContinueTask() {
  if (!Writing() || paused_at_ == 0)
    return;
  // Adds the pause to what is taken off every later time: paused at 10 and continued at 14,
  // time_base_ grows by 4, and an object at clock 20 is stamped 16.
  time_base_ += clock_->NowTicks().ToInternalValue() - paused_at_;
  paused_at_ = 0;
}

void ConfRecorder::AddSessionTask(uint8_t kind,
                                  uint8_t subflag,
                                  const std::string& first_name,
                                  const std::string& second_name,
                                  uint32_t id) {
  if (!Writing())
    return;
  // A video session is only noted here. Its begin object is written with its first key frame, so
  // one that never gets a key frame leaves nothing in the file.
  if (kind == kVideo) {
    auto pending = std::make_unique<PendingVideoSession>();
    pending->session_id = id;
    pending->kind = kind;
    pending->subflag = subflag;
    pending->first_name = first_name;
    pending->second_name = second_name;
    pending_sessions_[id] = std::move(pending);
    return;
  }
  BeginSession(kind, subflag, first_name, second_name, id);
}

void ConfRecorder::RemoveSessionTask(uint32_t id) {
  if (!Writing())
    return;
  // A video session still waiting for its first key frame has no begin object, so it gets no end
  // object either.
  if (pending_sessions_.erase(id) > 0)
    return;
  EndSession(id);
}

void ConfRecorder::RecordDataTask(uint32_t id,
                                  const Buffers& buffers,
                                  bool key) {
  if (!Writing())
    return;
  uint64_t size = 0;
  // Null buffers count as empty: sizes 100, null and 50 give 150.
  for (const auto& buffer : buffers)
    size += buffer ? buffer->size() : 0;
  // The limit covers the object with its header; a larger one is dropped whole, and a waiting
  // video session goes on waiting even if it was a key frame.
  if (size > max_object_size_ - kObjectHeaderSize) {
    LOG(WARNING) << "record: dropped an object of " << size
                 << " bytes of session " << id;
    return;
  }
  auto pending = pending_sessions_.find(id);
  if (pending != pending_sessions_.end()) {
    if (!key)
      return;
    // Taken out of the table before the erase, because BeginSession still needs its names.
    const std::unique_ptr<PendingVideoSession> video =
        std::move(pending->second);
    pending_sessions_.erase(pending);
    if (BeginSession(video->kind, video->subflag, video->first_name,
                     video->second_name, id) != 0) {
      return;
    }
  }
  auto open = sessions_.find(id);
  if (open == sessions_.end())
    return;
  RecordSessionEntry& entry = *open->second;
  // BeginSession sets this for video, so the key frame that began the session clears it here and
  // is then written as its first data.
  if (entry.waits_for_key) {
    if (!key)
      return;
    entry.waits_for_key = false;
  }
  if (!KnownKind(entry.kind))
    return;
  WriteDataObject(id, DataObjectType(entry.kind), buffers, key);
}

int ConfRecorder::BeginSession(uint8_t kind,
                               uint8_t subflag,
                               const std::string& first_name,
                               const std::string& second_name,
                               uint32_t id) {
  if (!KnownKind(kind))
    return -1;
  auto entry = std::make_unique<RecordSessionEntry>();
  entry->time = Now() - time_base_;
  entry->session_id = id;
  entry->kind = kind;
  entry->subflag = subflag;
  entry->object_type = BeginObjectType(kind);
  entry->first_name = first_name;
  entry->second_name = second_name;
  entry->waits_for_key = kind == kVideo;
  // Copied before the entry is moved into the table; the copy is both the object's content and the
  // index record.
  const RecordSessionLifeIndexObj record = *entry;
  // Ids in use are never handed out again, so an open id is not replaced
  // here; if it were, the old entry would go with the assignment.
  sessions_[id] = std::move(entry);
  if (WriteDataObject(id, record.object_type, {LifeRecordBytes(record)},
                      false) != 0) {
    return -1;
  }
  // Added only after the write succeeded, so the index lists no begin that failed to reach the
  // file.
  session_life_index_vector_.push_back(record);
  return 0;
}

int ConfRecorder::EndSession(uint32_t id) {
  auto open = sessions_.find(id);
  if (open == sessions_.end())
    return -1;
  // The end record is the begin record with a new time and object type, so it keeps the kind,
  // subflag and names.
  RecordSessionLifeIndexObj record = *open->second;
  record.time = Now() - time_base_;
  record.object_type = EndObjectType(record.kind);
  const int result =
      WriteDataObject(id, record.object_type, {LifeRecordBytes(record)}, false);
  if (result == 0)
    session_life_index_vector_.push_back(record);
  // The session goes even when its end object could not be written, and the result tells the
  // caller.
  sessions_.erase(id);
  return result;
}

int ConfRecorder::WriteDataObject(uint32_t id,
                                  uint32_t object_type,
                                  const Buffers& buffers,
                                  bool key) {
  const int64_t time = Now() - time_base_;
  // The indexes need the offset where the object starts, so it is read before the write moves the
  // position.
  const int64_t before = storage_->IsValid() ? storage_->Tell() : -1;
  const int written =
      storage_->WriteObject(id, object_type, time, key ? 1 : 0, buffers);
  const int64_t after = storage_->Tell();
  if (written < 0)
    return -1;
  // The object is written but gets no index entry when its position is unknown, and the call still
  // succeeds.
  if (before <= 0 || after <= 0)
    return 0;
  auto open = sessions_.find(id);
  // For a key object starting at offset 4096, latest_key_offset becomes 4096 and the time index
  // pairs its time with 4096.
  if (key && open != sessions_.end()) {
    open->second->latest_key_offset = before;
    UpdateKeyOffset();
  }
  AddTimeIndex(time, before);
  if (IsNoKeyObjectType(object_type))
    AddNoKeyIndex(time, before, id, object_type);
  return 0;
}

void ConfRecorder::Close() {
  if (!Writing()) {
    LOG(INFO) << "record: Close storage_->IsInValid().";
    return;
  }
  LOG(INFO) << "record: index_obj_vector_ size=" << index_obj_vector_.size()
            << " session_life_index_vector_ size="
            << session_life_index_vector_.size()
            << " no_key_session_index_vector_ size="
            << no_key_session_index_vector_.size();
  // The ids are copied first because EndSession erases from sessions_, which must not happen while
  // looping over it.
  std::vector<uint32_t> order;
  for (const auto& [id, entry] : sessions_)
    order.push_back(id);
  std::reverse(order.begin(), order.end());
  // Ends the others first and the recording last, so its end object follows theirs: with 0 the
  // recording and the table giving 0, 1, 2, the order is 2, 1, 0.
  for (const uint32_t id : order) {
    if (sessions_.at(id)->kind != kRecording)
      EndSession(id);
  }
  for (const uint32_t id : order) {
    if (sessions_.count(id))
      EndSession(id);
  }
  if (!storage_->PathNamesWrittenFile()) {
    // Moved, replaced or removed under the recorder: what it wrote is not
    // what the path holds now.
    LOG(ERROR) << "record: the record file was replaced or removed while it "
                  "was recorded; the recording is lost";
  }
  // Must follow the EndSession calls, which still add to these vectors.
  storage_->Finish(
      index_obj_vector_.data(), index_obj_vector_.size(),
      session_life_index_vector_.data(), session_life_index_vector_.size(),
      no_key_session_index_vector_.data(), no_key_session_index_vector_.size());
  storage_->Close();
  ResetSessions();
  index_obj_vector_.clear();
  session_life_index_vector_.clear();
  no_key_session_index_vector_.clear();
  // With the storage gone Writing() is false, so a second Close only logs and returns.
  storage_.reset();
}

}  // namespace rec
