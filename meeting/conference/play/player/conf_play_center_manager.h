// play::PlayCenterManager: the one object behind the play engine's play
// centre face. It opens a record (a local file, or a source a download
// centre names) into a working copy that it fills region by region through
// the local download centre, reads the record's tables (or rebuilds them
// while the record arrives when they are missing), keeps the play states
// (0 closed, 1 opening, 2 ready, 3 playing, 4 paused) and plays the record
// at its recorded pace scaled by the speed, handing each object to the play
// controller when it is due, with progress each whole second, pause,
// continue, stop and seek.
//
// Threads:
// - callers (any thread; the playback module's is the UI thread) run the
//   commands and queries, which change the state under the lock and post
//   their work to the play thread "YxPlayTrackManager play";
// - the thread that ran Init receives the download centres' events; the
//   local centre's own thread writes the arriving bytes (OnDownloadData);
// - the get-data thread "YxPlayTrackManager get data" fills the double
//   buffer from the working copy while the play thread plays the other
//   half; the play thread waits on it only when it has played a half out.
// The lock guards the state, the channel, the working copy and the play
// position, and is never held across a wait. Observers are told on the
// thread that added them.
#ifndef MEETING_CONFERENCE_PLAY_PLAYER_CONF_PLAY_CENTER_MANAGER_H_
#define MEETING_CONFERENCE_PLAY_PLAYER_CONF_PLAY_CENTER_MANAGER_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/file_path.h"
#include "base/lock.h"
#include "base/observer_list_threadsafe.h"
#include "base/ref_counted.h"
#include "base/thread.h"
#include "base/timer.h"
#include "base/waitable_event.h"
#include "meeting/conference/play/conf_play_shared_parts.h"
#include "meeting/conference/play/download/play_download_center.h"
#include "meeting/conference/play/player/play_buffer.h"
#include "meeting/conference/record/record_format.h"
#include "meeting/conference/record/record_session_life_index_obj.h"
#include "meeting/conference/record/record_storage.h"

namespace base {
class TickClock;
}

namespace play {

class PlayController;
class Repair;

class PlayCenterManager : public PlayCenterManagerInterface,
                          public IPlayDownloadCenter::Observer,
                          public IPlayDownloadCenter::DataObserver {
 public:
  // `clock` drives the play timers (null: the program's tick clock) and
  // must outlive the manager. Working copies go into `temp_dir` (empty:
  // the system's temporary folder).
  explicit PlayCenterManager(const base::TickClock* clock = nullptr,
                             const base::FilePath& temp_dir = base::FilePath());
  PlayCenterManager(const PlayCenterManager&) = delete;
  PlayCenterManager& operator=(const PlayCenterManager&) = delete;
  ~PlayCenterManager() override;

  // PlayCenterManagerInterface:
  bool Init() override;
  void Uninit() override;
  IPlayController* play_controller() override;
  int AddObserver(IPlayCenter::Observer* observer) override;
  int RemoveObserver(IPlayCenter::Observer* observer) override;
  int Open(const base::FilePath& path, bool require_tables) override;
  int OpenDownload(const std::string& source) override;
  int Close() override;
  int Play(float speed) override;
  int ChangePlaySpeed(float speed) override;
  int Pause() override;
  int Continue() override;
  int Stop() override;
  int Skip(int64_t seconds) override;
  int GetDuration(int64_t* seconds) override;
  int GetPosition(int64_t* seconds) override;
  int IsPlaying(bool* playing) override;
  int IsStopped(bool* stopped) override;
  int IsPaused(bool* paused) override;
  std::vector<PlaySessionInfo> GetSessions(int kind) override;

  // For tests.
  PlayController* controller() const { return controller_.get(); }
  int32_t state();
  bool repair_mode();
  base::FilePath working_copy_path();
  int32_t channel_id();
  // While held, the pieces of the data region are kept back instead of
  // written; the release writes them in order.
  void HoldDataRegionForTesting(bool held);
  // Reads every object of an opened record that is not playing into the
  // fill buffer, as playing does, a buffer at a time; the payload bytes
  // read, or -1 on a read failure.
  int64_t ReadAllForTesting();
  // Runs `task` on the play thread and waits for it.
  void RunOnPlayThreadForTesting(base::OnceClosure task);
  // On the play thread: the play timer (null outside the thread's life)
  // and the notify timer.
  base::OneShotTimer* play_timer_for_testing() { return play_timer_.get(); }
  base::RepeatingTimer* notify_timer_for_testing() {
    return notify_timer_.get();
  }

 private:
  // The play thread; its timers live as long as it runs.
  class PlayThread : public base::Thread {
   public:
    explicit PlayThread(PlayCenterManager* manager);
    ~PlayThread() override;

   private:
    void Init() override;
    void CleanUp() override;
    PlayCenterManager* const manager_;
  };

  using Observers = base::ObserverListThreadSafe<IPlayCenter::Observer>;

  static constexpr int64_t kSecond = 1000000;
  // Where the manager's tasks and notifications say they come from.
  static base::Location Task(const char* name);

  // IPlayDownloadCenter::Observer, on the thread that ran Init.
  void OnStartDownload(int id,
                       int64_t length,
                       int64_t second_length,
                       int result) override;
  void OnDownloadRegion(int id, download::Region region, int result) override;
  void OnDownloadProgress(int id,
                          download::Region region,
                          int64_t offset,
                          int size) override;
  void OnDownloadConnect(int id, int result) override;
  void OnDownloadDisconnect(int id, int error) override;
  // IPlayDownloadCenter::DataObserver, on the centre's thread.
  void OnDownloadData(int id,
                      const download::Region& region,
                      int64_t offset,
                      const uint8_t* data,
                      int size) override;

  // Opening, under the lock: the working copy and the download of `name`.
  int OpenLocked(const std::string& name);
  // The header region arrived; the table region arrived.
  void HeaderArrivedLocked();
  void TablesArrivedLocked(int64_t table_start);
  // Repair mode: the bytes after the header arrived (or there are none).
  void RepairDataArrivedLocked();
  void NotifyOpen(int result);
  // Puts the repaired working copy in place of the record; false keeps the
  // record untouched.
  bool ReplaceRecordLocked();

  // The play thread's tasks (conf_play_center_clock.cc).
  void InternalPlay(float speed);
  void InternalChangePlaySpeed(float speed);
  void InternalPause();
  void InternalContinue();
  void InternalStop();
  void ResetPlayState();
  void StopPlayback();
  void PlayTimer();
  void NotifyTimer();
  void StopTimers();
  // Dispatches one object of the play buffer to the controller.
  void DispatchPlayObject(const PlayObject& object);
  // Hands the play thread a filled buffer; on the get-data thread.
  void GetPlayData(base::WaitableEvent* done);
  // A read of the working copy failed: the play ends as after a stop, with
  // OnPlay(-2402) once instead of OnStop.
  void EndPlayAfterReadFailure();
  // Objects whose header does not match their block are passed over.
  int FillBuffer(bool* full);
  // Reads the objects from the one at |offset| on in one piece into the
  // free part of |buffer|, their payloads left where the read put them;
  // false when not even the first object's block fits.
  bool ReadObjectRun(PlayBuffer* buffer, int64_t offset);
  bool WaitForData();
  // Posts GetPlayData and waits; the state is 3 afterwards.
  bool FetchPlayData();
  // The whole seconds of the record's length: last time minus start time.
  int64_t DurationSecondsLocked() const;

  // The seek (conf_play_center_seek.cc).
  void InternalSkip(int64_t seconds);
  void UndoSessionEvents(int64_t target, int64_t current, size_t count);
  void ReplaySessionEvents(int64_t current, int64_t target, size_t count);
  void ResetSeekSessions(int64_t from,
                         int64_t to,
                         bool backward,
                         size_t count,
                         bool with_no_key_data);
  int ReplayKeyData(int64_t key_offset, int64_t entry_offset);
  int ReplayNoKeyData(int64_t entry_offset, size_t count);
  // Hands on the one object at |offset|, waiting for its bytes while
  // playing: 0 when handed on, 1 when the replay ends here, -1 on a bad
  // object.
  int ReplayNoKeyObject(int64_t offset, std::vector<uint8_t>* bytes);
  // Waits for missing bytes; true when they came while playing.
  bool WaitForSeekData();
  void ProcessLifeRecord(const rec::RecordSessionLifeIndexObj& record,
                         uint32_t type);

  const base::TickClock* const clock_;
  const base::FilePath temp_dir_;
  const scoped_refptr<Observers> observers_;
  IPlayDownloadCenter* download_center_ = nullptr;

  base::Lock lock_;
  // Everything from here to the vectors is guarded by lock_, except the
  // play-thread fields marked so.
  bool opened_from_file_ = true;
  int32_t channel_id_ = -1;
  base::FilePath record_path_;
  base::FilePath working_copy_path_;
  bool repair_mode_ = false;
  // In repair mode: every byte after the header has arrived, so no object
  // comes that is not in the working copy now (the last block may be torn
  // and never become whole).
  bool repair_data_arrived_ = false;
  std::unique_ptr<Repair> repair_;
  int32_t state_ = 0;
  rec::RecordStorage storage_;
  int64_t play_position_ = 0;
  // The record's start time, copied when the header is read and when a
  // play begins.
  int64_t start_time_ = 0;
  int64_t table_start_ = 0;
  std::vector<rec::RecordIndexObj> time_index_;
  std::vector<rec::RecordSessionLifeIndexObj> session_lives_;
  std::vector<rec::NoKeySessionIndexObj> no_keys_;
  struct HeldPiece {
    download::Region region;
    int64_t offset;
    std::vector<uint8_t> bytes;
  };
  bool data_region_held_ = false;
  std::vector<HeldPiece> held_pieces_;

  // Play thread only.
  float speed_ = 1.0f;
  int64_t reported_position_ = 0;
  int64_t current_time_ = 0;
  int64_t clock_base_ = 0;
  int64_t current_offset_ = -1;
  std::unique_ptr<base::OneShotTimer> play_timer_;
  std::unique_ptr<base::RepeatingTimer> notify_timer_;

  base::WaitableEvent command_event_;
  base::WaitableEvent data_event_;
  base::Thread get_data_thread_;
  // The play thread owns the play buffer and the get-data thread the fill
  // buffer; they swap while the play thread waits.
  std::unique_ptr<PlayBuffer> play_buffer_;
  std::unique_ptr<PlayBuffer> fill_buffer_;
  // The objects of the last run read into the fill buffer; kept for its
  // capacity.
  std::vector<rec::RecordStorage::RunObject> run_;
  // The seek's replay reads runs of blocks into this; play thread only,
  // allocated at the first seek that replays data.
  static constexpr size_t kSeekRunBytes = size_t{1} << 20;
  std::unique_ptr<uint8_t[]> seek_run_bytes_;
  const scoped_refptr<PlayController> controller_;
  PlayThread play_thread_;
};

}  // namespace play

#endif  // MEETING_CONFERENCE_PLAY_PLAYER_CONF_PLAY_CENTER_MANAGER_H_
