// play::PlayController: stands between the play clock, which hands out a
// record's objects in time order, and the five track managers. It keeps the
// open sessions, routes each object by its type to the manager of its kind
// (found in the process's play state) and meters the data: a manager gets a
// session's next data object only after asking for it; objects that come
// earlier wait in the session's cache, 10 MiB in memory and a spill file
// beyond that.
//
// Threads: Process*, ResetSession and PlayComplete on the play thread;
// NeedMoreData on any thread. Begins, ends, resets and whiteboard and
// business data reach the managers on the dispatch thread (the one that
// called Init); voice, video and desktop-share data go straight to a waiting
// manager on the thread that hands them in, or from the dispatch thread when
// they were queued. The lock guards the sessions and the runners and is never
// held while a manager runs, so managers may ask from inside their calls.
#ifndef MEETING_CONFERENCE_PLAY_PLAYER_CONF_PLAY_CONTROL_H_
#define MEETING_CONFERENCE_PLAY_PLAYER_CONF_PLAY_CONTROL_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "base/file_path.h"
#include "base/lock.h"
#include "base/ref_counted.h"
#include "base/single_thread_task_runner.h"
#include "core/jbase/copy_on_write_buffer.h"
#include "core/jbase/memory_cache.h"
#include "core/jbase/wrapped_memory.h"
#include "meeting/conference/play/play_track_interfaces.h"

namespace play {

// Object types of a record: kind k owns 3k (begin), 3k + 1 (data) and
// 3k + 2 (end).
inline constexpr int32_t kObjectTypeFirst = 3;
inline constexpr int32_t kObjectTypeLast = 17;

// What each session may keep in memory before its cache spills to a file.
inline constexpr uint32_t kSessionCacheLimit = 10 * 1024 * 1024;

class PlayController : public IPlayController,
                       public base::RefCountedThreadSafe<PlayController> {
 public:
  PlayController();
  // Spill files of the session caches go into `spill_dir`.
  explicit PlayController(const base::FilePath& spill_dir);
  PlayController(const PlayController&) = delete;
  PlayController& operator=(const PlayController&) = delete;

  // The dispatch runner becomes the calling thread's, the request runner
  // `request_runner`. Until then, and after Uninit, nothing is dispatched.
  void Init(scoped_refptr<base::SingleThreadTaskRunner> request_runner);
  void Uninit();

  // A begin or end object (other types are ignored).
  void ProcessSessionLiftObj(int32_t session_id,
                             int32_t kind,
                             int32_t sub_flag,
                             int32_t type,
                             const std::string& first_name,
                             const std::string& second_name);
  // A data object. The raw form's bytes are valid during the call only:
  // they are handed out without a copy when the manager waits, and copied
  // when they must wait or cross threads.
  void ProcessSessionDataObj(int32_t session_id,
                             int32_t type,
                             scoped_refptr<base::WrappedMemory> block,
                             uint8_t key);
  void ProcessSessionDataObj(int32_t session_id,
                             int32_t type,
                             const uint8_t* data,
                             uint32_t length,
                             uint8_t key);
  // A data object whose bytes a counted block holds: a waiting manager
  // gets `object` itself, sharing them; waiting or crossing threads, it is
  // copied as the raw form is.
  void ProcessSessionDataObj(int32_t session_id,
                             int32_t type,
                             const base::CopyOnWriteBuffer& object,
                             uint8_t key);
  // Several raw data objects, handed on in order as one call each would,
  // under one taking of the lock: the seek replays thousands of small
  // whiteboard and business objects at once this way.
  struct DataObject {
    int32_t session_id = 0;
    int32_t type = 0;
    const uint8_t* data = nullptr;
    uint32_t length = 0;
    uint8_t key = 0;
  };
  void ProcessSessionDataObjs(const DataObject* objects, size_t count);
  // `session_id` -1: every session of `kind`. Drops the cached data; the
  // session takes its next object at once.
  void ResetSession(int32_t session_id, int32_t kind);
  // Forgets every session and resets every manager.
  void PlayComplete();

  int NeedMoreData(int32_t session_id, int32_t kind, int64_t delay_ms) override;

  // The manager of a kind or an object type in the play state; the manager
  // that drains anything else.
  static ITrackManager* TrackManagerForKind(int32_t kind);
  static ITrackManager* TrackManagerForType(int32_t type);

  // For tests: the number of open sessions and a session's cached objects
  // (0 for an unknown one).
  size_t SessionCount();
  size_t CachedCount(int32_t session_id);

 private:
  friend class base::RefCountedThreadSafe<PlayController>;

  struct SessionState {
    SessionState(int32_t id,
                 int32_t kind,
                 int32_t sub_flag,
                 const base::FilePath& spill_dir);
    int32_t session_id;
    int32_t kind;
    int32_t sub_flag;
    base::MemoryCache cache;
    bool wants_data = false;
    // Begun by a video begin object: counted in video_sessions_.
    bool video = false;
  };

  // FNV-1a over the id's four bytes, low byte first.
  struct SessionHash {
    size_t operator()(int32_t id) const;
  };
  using SessionTable =
      std::unordered_map<int32_t, std::unique_ptr<SessionState>, SessionHash>;

  virtual ~PlayController();

  void ClearSessionsLocked();
  // Erases the session at `it`, keeping the video count.
  void EraseSessionLocked(SessionTable::iterator it);
  // One raw data object, with the block sharing its bytes when there is
  // one; may let go of the lock while a manager runs.
  void ProcessSessionDataObjLocked(const DataObject& object,
                                   const base::CopyOnWriteBuffer* shared);
  bool PostLocked(const base::Location& from_here,
                  base::OnceClosure task,
                  int64_t delay_ms = 0);
  bool DispatchSetLocked() const { return dispatch_runner_ != nullptr; }

  void SessionLifeTask(int32_t session_id,
                       int32_t kind,
                       int32_t sub_flag,
                       int32_t type,
                       const std::string& first_name,
                       const std::string& second_name);
  void DeliverDataTask(int32_t session_id,
                       scoped_refptr<base::WrappedMemory> block,
                       uint8_t key);
  void DataDispatchThreadNeedMoreData(int32_t session_id, int32_t kind);
  void ResetSessionTask(int32_t session_id, int32_t kind);
  void ResetAllTask();

  const base::FilePath spill_dir_;
  base::Lock lock_;
  SessionTable sessions_;      // lock_
  size_t video_sessions_ = 0;  // lock_
  // Begins left out since the last one that was taken, for the log.
  size_t refused_begins_ = 0;                                    // lock_
  scoped_refptr<base::SingleThreadTaskRunner> dispatch_runner_;  // lock_
  scoped_refptr<base::SingleThreadTaskRunner> request_runner_;   // lock_
};

}  // namespace play

#endif  // MEETING_CONFERENCE_PLAY_PLAYER_CONF_PLAY_CONTROL_H_
