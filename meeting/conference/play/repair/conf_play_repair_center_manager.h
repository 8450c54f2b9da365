// play::RepairCenterManager: rebuilds a record whose recording did not end
// (object blocks, but no tables) on a thread of its own, then puts the
// rebuilt file in place of the damaged one. The rebuilt copy is written to
// an owner-only file made beside the record and renamed over it only when
// the tables were written and the copy closed; on any failure or stop the
// record stays as it was and the copy is deleted.
//
// Reports go to each observer on the thread that added it: OnStartRepair
// (0, or -2402 when the repair could not begin), OnRepairProgress after
// every chunk of at most 32 KiB, OnRepairComplete (0 when the rebuilt file
// replaced the damaged one, -2402 on failure). A stopped repair is not
// reported. A record still being recorded (its recorder holds the file's
// lock) is refused, and a record that grew or was taken by a recorder while
// it was repaired is left as it is (-2402): the copy would lose what was
// recorded after it.
//
// Threads: StartRepair, StopRepair and the observer calls on the caller's
// thread; the repair on "YxRepairCneterManager". StopRepair waits for the
// chunk in progress. Only the running flag is shared, and it is atomic.
#ifndef MEETING_CONFERENCE_PLAY_REPAIR_CONF_PLAY_REPAIR_CENTER_MANAGER_H_
#define MEETING_CONFERENCE_PLAY_REPAIR_CONF_PLAY_REPAIR_CENTER_MANAGER_H_

#include <atomic>
#include <utility>

#include "base/callback.h"
#include "base/file_path.h"
#include "base/observer_list_threadsafe.h"
#include "base/ref_counted.h"
#include "base/thread.h"
#include "base/time.h"
#include "base/waitable_event.h"
#include "meeting/conference/play/conf_play_shared_parts.h"

namespace play {

class RepairCenterManager : public RepairCenterManagerInterface {
 public:
  // The pause after each chunk, so a repair does not take the disk whole;
  // a stop ends it at once.
  explicit RepairCenterManager(
      base::TimeDelta chunk_pause = base::TimeDelta::FromMilliseconds(10));
  RepairCenterManager(const RepairCenterManager&) = delete;
  RepairCenterManager& operator=(const RepairCenterManager&) = delete;
  ~RepairCenterManager() override;

  int AddObserver(IRepairCenter::Observer* observer) override;
  int RemoveObserver(IRepairCenter::Observer* observer) override;
  // -2402 not a record file or one being recorded, -2408 it has its
  // tables, -2409 a repair was started and not stopped; 0 when the repair
  // was started.
  int StartRepair(const base::FilePath& path) override;
  int StopRepair() override;

  static constexpr size_t kChunkSize = 32768;

  // Runs on the repair thread after each chunk is parsed; set before
  // StartRepair.
  void set_chunk_done_for_testing(base::RepeatingClosure callback) {
    chunk_done_for_testing_ = std::move(callback);
  }

 private:
  using Observers = base::ObserverListThreadSafe<IRepairCenter::Observer>;

  void InternalStartRepair(const base::FilePath& path);
  void ReportStart(int result, int line);
  void ReportComplete(int result, int line);

  const base::TimeDelta chunk_pause_;
  std::atomic<bool> running_{false};
  const scoped_refptr<Observers> observers_;
  // Ends the pause after a chunk at once when the repair is stopped.
  base::WaitableEvent stop_;
  base::Thread thread_;
  base::RepeatingClosure chunk_done_for_testing_;
};

}  // namespace play

#endif  // MEETING_CONFERENCE_PLAY_REPAIR_CONF_PLAY_REPAIR_CENTER_MANAGER_H_
