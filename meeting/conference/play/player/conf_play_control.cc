/*
 * Meters a record's objects to the track managers, one data object for each ask. A begin opens a
 * session and an end removes it. In between, a data object goes out at once if the session wants
 * data and its cache is empty, and otherwise waits in the cache. NeedMoreData sets wants_data and
 * posts a task that takes the front object; each handover clears the flag again. Posted tasks hold
 * a reference to the controller and check under the lock that a dispatch runner is still set.
 */
#include "meeting/conference/play/player/conf_play_control.h"

#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/ref_counted_memory.h"
#include "base/thread_task_runner_handle.h"
#include "base/time.h"
#include "core/jbase/wrapped_ref_counted_memory.h"
#include "meeting/conference/play/conf_play_shared.h"
#include "meeting/conference/play/invalid_track_manager.h"

namespace play {
namespace {

constexpr size_t kInitialBuckets = 8;

// Type / 3 is the kind and type % 3 the step within it: 3 is the begin of kind 1, 17 the end of
// kind 5. The range check keeps out 0 and -3, whose remainder is 0 as well.
bool IsBeginType(int32_t type) {
  return type >= kObjectTypeFirst && type <= kObjectTypeLast && type % 3 == 0;
}

bool IsEndType(int32_t type) {
  return type >= kObjectTypeFirst && type <= kObjectTypeLast && type % 3 == 2;
}

// Whiteboard and business data always cross to the dispatch thread.
bool IsDispatchedDataType(int32_t type) {
  return type == 3 * kKindWhiteboard + 1 || type == 3 * kKindBusiness + 1;
}

// The same two kinds, tested by kind because a cached block is stored with its key but not its
// type.
bool IsDispatchedKind(int32_t kind) {
  return kind == kKindWhiteboard || kind == kKindBusiness;
}

scoped_refptr<base::WrappedMemory> CopyBytes(const uint8_t* data,
                                             uint32_t length) {
  return base::WrapRefCountedMemory(
      base::MakeRefCounted<base::RefCountedBytes>(data, length));
}

void Deliver(ITrackManager* manager,
             int32_t session_id,
             int32_t kind,
             int32_t sub_flag,
             base::WrappedMemory* block,
             uint8_t key) {
  // The local stays in scope until the manager returns, since the pointer handed over is taken
  // from it. A size below 0 becomes length 0; a plain cast would turn -1 into 4294967295.
  base::ReleasableMemory bytes = block->data();
  const int32_t size = block->size();
  manager->OnSessionData(static_cast<uint32_t>(session_id), kind, sub_flag,
                         bytes.data(),
                         size > 0 ? static_cast<uint32_t>(size) : 0u, key);
}

}  // namespace

// wants_data starts false, so objects that arrive before the first ask or reset are cached and do
// not overtake a begin task still in the queue.
PlayController::SessionState::SessionState(int32_t id,
                                           int32_t kind,
                                           int32_t sub_flag,
                                           const base::FilePath& spill_dir)
    : session_id(id),
      kind(kind),
      sub_flag(sub_flag),
      cache(kSessionCacheLimit, spill_dir) {}

size_t PlayController::SessionHash::operator()(int32_t id) const {
  // Unsigned, so a negative id shifts cleanly: -1 becomes 0xFFFFFFFF and feeds in four 0xFF bytes.
  // The multiplication wraps modulo 2^32.
  const uint32_t value = static_cast<uint32_t>(id);
  uint32_t hash = 2166136261u;
  for (int shift = 0; shift < 32; shift += 8) {
    hash ^= (value >> shift) & 0xffu;
    hash *= 16777619u;
  }
  return hash;
}

PlayController::PlayController() : PlayController(base::FilePath()) {}

PlayController::PlayController(const base::FilePath& spill_dir)
    : spill_dir_(spill_dir), sessions_(kInitialBuckets) {
  sessions_.max_load_factor(1.0f);
}

PlayController::~PlayController() = default;

void PlayController::Init(
    scoped_refptr<base::SingleThreadTaskRunner> request_runner) {
  base::AutoLock lock(lock_);
  dispatch_runner_ = base::ThreadTaskRunnerHandle::Get();
  request_runner_ = std::move(request_runner);
}

// Tasks already posted still run, but find no dispatch runner and return. One that passed this
// check before Uninit may still be calling its manager after Uninit returns.
void PlayController::Uninit() {
  base::AutoLock lock(lock_);
  dispatch_runner_ = nullptr;
  request_runner_ = nullptr;
}

// static
ITrackManager* PlayController::TrackManagerForKind(int32_t kind) {
  PlayShared* shared = PlayShared::GetInstance();
  ITrackManager* manager = nullptr;
  switch (kind) {
    case kKindVoice:
      manager = shared->voice_track_manager();
      break;
    case kKindVideo:
      manager = shared->video_track_manager();
      break;
    case kKindWhiteboard:
      manager = shared->whiteboard_track_manager();
      break;
    case kKindDesktopShare:
      manager = shared->desktop_shared_track_manager();
      break;
    case kKindBusiness:
      manager = shared->business_track_manager();
      break;
    default:
      return internal::InvaildTrackManager::Get();
  }
  // A kind whose manager was never made is drained like an unknown one.
  return manager ? manager : internal::InvaildTrackManager::Get();
}

// static
ITrackManager* PlayController::TrackManagerForType(int32_t type) {
  if (type < kObjectTypeFirst || type > kObjectTypeLast)
    return internal::InvaildTrackManager::Get();
  return TrackManagerForKind(type / 3);
}

// The caller holds lock_, so tasks without a delay are queued in the order in which the session
// state changed. Without a runner the task is destroyed unrun and the result is false. A delay of
// 0 or less posts at once.
bool PlayController::PostLocked(const base::Location& from_here,
                                base::OnceClosure task,
                                int64_t delay_ms) {
  if (!dispatch_runner_)
    return false;
  if (delay_ms > 0) {
    return dispatch_runner_->PostDelayedTask(
        from_here, std::move(task),
        base::TimeDelta::FromMilliseconds(delay_ms));
  }
  return dispatch_runner_->PostTask(from_here, std::move(task));
}

// A begin for an id already open keeps the existing session with its kind, flag and cache, but is
// still posted. An end is posted even if no session is open, so a manager can get an end without a
// begin.
void PlayController::ProcessSessionLiftObj(int32_t session_id,
                                           int32_t kind,
                                           int32_t sub_flag,
                                           int32_t type,
                                           const std::string& first_name,
                                           const std::string& second_name) {
  const bool begin = IsBeginType(type);
  if (!begin && !IsEndType(type))
    return;
  base::AutoLock lock(lock_);
  auto it = sessions_.find(session_id);
  if (begin && it == sessions_.end()) {
    const bool video = type / 3 == kKindVideo;
    // A refused begin adds no session and posts nothing, so data that follows for that id finds no
    // session and is dropped.
    if (sessions_.size() >= kMaxOpenSessions ||
        (video && video_sessions_ >= kMaxOpenVideoSessions)) {
      // Only the first refusal of a run is logged here. After five in a row, the next accepted
      // begin logs the total of 5; after a single one it logs nothing more.
      if (refused_begins_++ == 0) {
        LOG(WARNING) << "play: session " << session_id
                     << " left out: " << sessions_.size() << " sessions ("
                     << video_sessions_ << " of video) are open";
      }
      return;
    }
    if (refused_begins_ > 1) {
      LOG(WARNING) << "play: " << refused_begins_
                   << " session begins were left out";
    }
    refused_begins_ = 0;
    auto session =
        std::make_unique<SessionState>(session_id, kind, sub_flag, spill_dir_);
    session->video = video;
    video_sessions_ += video ? 1 : 0;
    sessions_.emplace(session_id, std::move(session));
  }
  PostLocked(FROM_HERE,
             base::BindOnce(&PlayController::SessionLifeTask,
                            scoped_refptr<PlayController>(this), session_id,
                            kind, sub_flag, type, first_name, second_name));
  // The iterator is still valid, as an end inserts nothing and the lock was held since the lookup.
  // Erasing drops what is cached, and a data task that has not run yet will find no session and
  // return.
  if (!begin && it != sessions_.end())
    EraseSessionLocked(it);
}

void PlayController::EraseSessionLocked(SessionTable::iterator it) {
  video_sessions_ -= it->second->video ? 1 : 0;
  sessions_.erase(it);
}

void PlayController::ProcessSessionDataObj(
    int32_t session_id,
    int32_t type,
    scoped_refptr<base::WrappedMemory> block,
    uint8_t key) {
  if (!block)
    return;
  base::AutoLock lock(lock_);
  auto it = sessions_.find(session_id);
  if (it == sessions_.end())
    return;
  SessionState& session = *it->second;
  // A cache with objects in it takes the new one even when the session wants data; handing it out
  // now would let it overtake the older ones.
  if (!session.cache.IsEmpty() || !session.wants_data) {
    if (!session.cache.Push(std::move(block), 0, key, 0))
      LOG(ERROR) << "play: session " << session_id << " lost a data object";
    return;
  }
  session.wants_data = false;
  if (IsDispatchedDataType(type)) {
    PostLocked(FROM_HERE, base::BindOnce(&PlayController::DeliverDataTask,
                                         scoped_refptr<PlayController>(this),
                                         session_id, std::move(block), key));
    return;
  }
  // Copied out because the session may be erased once the lock is released. AutoUnlock takes the
  // lock again at the end of its scope, as the outer AutoLock expects.
  const int32_t kind = session.kind;
  const int32_t sub_flag = session.sub_flag;
  base::AutoUnlock unlock(lock_);
  Deliver(TrackManagerForType(type), session_id, kind, sub_flag, block.get(),
          key);
}

void PlayController::ProcessSessionDataObj(int32_t session_id,
                                           int32_t type,
                                           const uint8_t* data,
                                           uint32_t length,
                                           uint8_t key) {
  DataObject object;
  object.session_id = session_id;
  object.type = type;
  object.data = data;
  object.length = length;
  object.key = key;
  ProcessSessionDataObjs(&object, 1);
}

void PlayController::ProcessSessionDataObj(
    int32_t session_id,
    int32_t type,
    const base::CopyOnWriteBuffer& object,
    uint8_t key) {
  DataObject raw;
  raw.session_id = session_id;
  raw.type = type;
  raw.data = object.cdata();
  raw.length = object.size();
  raw.key = key;
  base::AutoLock lock(lock_);
  ProcessSessionDataObjLocked(raw, &object);
}

// A direct delivery lets go of the lock for a while, so each object looks up its session afresh.
// The array and the bytes it points to must stay valid until the call returns.
void PlayController::ProcessSessionDataObjs(const DataObject* objects,
                                            size_t count) {
  base::AutoLock lock(lock_);
  for (size_t i = 0; i < count; ++i)
    ProcessSessionDataObjLocked(objects[i], nullptr);
}

// Three whiteboard objects in one batch for a waiting session with an empty cache: the first is
// copied into a task and clears wants_data, the second and third are copied into the cache until
// the manager asks again.
void PlayController::ProcessSessionDataObjLocked(
    const DataObject& object,
    const base::CopyOnWriteBuffer* shared) {
  lock_.AssertAcquired();
  auto it = sessions_.find(object.session_id);
  if (it == sessions_.end())
    return;
  SessionState& session = *it->second;
  if (!session.cache.IsEmpty() || !session.wants_data) {
    if (!session.cache.Push(CopyBytes(object.data, object.length), 0,
                            object.key, 0)) {
      LOG(ERROR) << "play: session " << object.session_id
                 << " lost a data object";
    }
    return;
  }
  session.wants_data = false;
  if (IsDispatchedDataType(object.type)) {
    PostLocked(
        FROM_HERE,
        base::BindOnce(&PlayController::DeliverDataTask,
                       scoped_refptr<PlayController>(this), object.session_id,
                       CopyBytes(object.data, object.length), object.key));
    return;
  }
  const int32_t kind = session.kind;
  const int32_t sub_flag = session.sub_flag;
  base::AutoUnlock unlock(lock_);
  ITrackManager* manager = TrackManagerForType(object.type);
  if (shared) {
    manager->OnSessionObject(static_cast<uint32_t>(object.session_id), kind,
                             sub_flag, *shared, object.key);
    return;
  }
  manager->OnSessionData(static_cast<uint32_t>(object.session_id), kind,
                         sub_flag, object.data, object.length, object.key);
}

// With an id given, `kind` only picks the manager to reset and is not compared with the session's
// own. The reset task is queued ahead of whiteboard and business data that comes later, so their
// managers are reset before they get it.
void PlayController::ResetSession(int32_t session_id, int32_t kind) {
  base::AutoLock lock(lock_);
  auto reset = [&](SessionState& session, int32_t task_kind) {
    session.wants_data = true;
    session.cache.Reset();
    PostLocked(FROM_HERE, base::BindOnce(&PlayController::ResetSessionTask,
                                         scoped_refptr<PlayController>(this),
                                         session.session_id, task_kind));
  };
  if (session_id == -1) {
    for (auto& [id, session] : sessions_) {
      if (session->kind == kind)
        reset(*session, session->kind);
    }
    return;
  }
  auto it = sessions_.find(session_id);
  if (it != sessions_.end())
    reset(*it->second, kind);
}

// The counters describe the sessions that go, so they are zeroed with the table; a pending total
// of refused begins is dropped unlogged.
void PlayController::ClearSessionsLocked() {
  SessionTable empty(kInitialBuckets);
  empty.max_load_factor(1.0f);
  sessions_.swap(empty);
  video_sessions_ = 0;
  refused_begins_ = 0;
  // `empty` now holds the old sessions; their caches delete their spill
  // files as they go.
}

// The table is emptied before the reset is posted, so data tasks still queued find no session.
// Begin and end tasks do not look for one and still reach their managers ahead of the reset.
void PlayController::PlayComplete() {
  base::AutoLock lock(lock_);
  ClearSessionsLocked();
  PostLocked(FROM_HERE, base::BindOnce(&PlayController::ResetAllTask,
                                       scoped_refptr<PlayController>(this)));
}

int PlayController::NeedMoreData(int32_t session_id,
                                 int32_t kind,
                                 int64_t delay_ms) {
  base::AutoLock lock(lock_);
  auto it = sessions_.find(session_id);
  if (it == sessions_.end())
    return -1;
  SessionState& session = *it->second;
  // An ask already pending covers this one, and the new delay is ignored: after an ask with 100
  // ms, a second with 0 posts nothing. This keeps one ask from taking two objects.
  if (session.wants_data)
    return 0;
  session.wants_data = true;
  if (!request_runner_)
    return 0;
  PostLocked(
      FROM_HERE,
      base::BindOnce(&PlayController::DataDispatchThreadNeedMoreData,
                     scoped_refptr<PlayController>(this), session_id, kind),
      delay_ms);
  return 0;
}

// Works from its arguments alone, because for an end the session has already been erased. The
// inner scope frees the lock before the manager is called.
void PlayController::SessionLifeTask(int32_t session_id,
                                     int32_t kind,
                                     int32_t sub_flag,
                                     int32_t type,
                                     const std::string& first_name,
                                     const std::string& second_name) {
  {
    base::AutoLock lock(lock_);
    if (!DispatchSetLocked())
      return;
  }
  ITrackManager* manager = TrackManagerForType(type);
  if (IsBeginType(type)) {
    manager->OnSessionBegin(static_cast<uint32_t>(session_id), kind, sub_flag,
                            first_name, second_name);
  } else {
    manager->OnSessionEnd(static_cast<uint32_t>(session_id), kind, sub_flag);
  }
}

void PlayController::DeliverDataTask(int32_t session_id,
                                     scoped_refptr<base::WrappedMemory> block,
                                     uint8_t key) {
  // Read from the session when the task runs, which also drops the object if the session has ended
  // since it was posted.
  int32_t kind = 0;
  int32_t sub_flag = 0;
  {
    base::AutoLock lock(lock_);
    if (!DispatchSetLocked())
      return;
    auto it = sessions_.find(session_id);
    if (it == sessions_.end())
      return;
    kind = it->second->kind;
    sub_flag = it->second->sub_flag;
  }
  Deliver(TrackManagerForKind(kind), session_id, kind, sub_flag, block.get(),
          key);
}

void PlayController::DataDispatchThreadNeedMoreData(int32_t session_id,
                                                    int32_t kind) {
  base::AutoLock lock(lock_);
  if (!DispatchSetLocked())
    return;
  auto it = sessions_.find(session_id);
  if (it == sessions_.end())
    return;
  SessionState& session = *it->second;
  // The session may have changed since the ask was posted. With an empty cache wants_data stays
  // set, so the next object to arrive is handed out directly.
  if (session.cache.IsEmpty() || !session.wants_data)
    return;
  base::MemoryCache::Block block = session.cache.Front();
  if (!block.data)
    return;  // Not readable back yet: the session keeps wanting data.
  // Removed only once its bytes are at hand. The local block keeps them alive through the unlocked
  // call below.
  session.cache.PopFront();
  session.wants_data = false;
  const uint8_t key = static_cast<uint8_t>(block.value32_a);
  if (IsDispatchedKind(kind)) {
    PostLocked(FROM_HERE,
               base::BindOnce(&PlayController::DeliverDataTask,
                              scoped_refptr<PlayController>(this), session_id,
                              std::move(block.data), key));
    return;
  }
  const int32_t sub_flag = session.sub_flag;
  base::AutoUnlock unlock(lock_);
  Deliver(TrackManagerForKind(kind), session_id, kind, sub_flag,
          block.data.get(), key);
}

void PlayController::ResetSessionTask(int32_t session_id, int32_t kind) {
  {
    base::AutoLock lock(lock_);
    // A session that ended after the reset was posted has nothing left to reset.
    if (!DispatchSetLocked() || !sessions_.count(session_id))
      return;
  }
  TrackManagerForKind(kind)->ResetSession(session_id);
}

void PlayController::ResetAllTask() {
  {
    base::AutoLock lock(lock_);
    if (!DispatchSetLocked())
      return;
  }
  for (int32_t kind : {kKindBusiness, kKindDesktopShare, kKindVideo, kKindVoice,
                       kKindWhiteboard}) {
    // A kind without a manager yields the draining one, so the result is not tested for null.
    TrackManagerForKind(kind)->Reset();
  }
}

size_t PlayController::SessionCount() {
  base::AutoLock lock(lock_);
  return sessions_.size();
}

size_t PlayController::CachedCount(int32_t session_id) {
  base::AutoLock lock(lock_);
  auto it = sessions_.find(session_id);
  return it == sessions_.end() ? 0 : it->second->cache.Count();
}

}  // namespace play
