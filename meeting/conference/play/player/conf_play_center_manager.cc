/*
 * Opens a record as a download into a temporary working copy and runs its play through a small
 * state machine. Public calls and download callbacks change state_ under lock_, while timers and
 * dispatch run as tasks posted to the play thread. A normal open goes through header, tables and
 * objects, each arrival asking for the next region, and becomes ready when the objects are
 * requested. A header without a time index becomes ready at once in repair mode, where the tables
 * are rebuilt from the arriving objects. Arriving data signals data_event_, which wakes a buffer
 * fill waiting on the get-data thread; command_event_ ends such a wait early.
 */
#include "meeting/conference/play/player/conf_play_center_manager.h"

#include <cmath>
#include <utility>

#include "base/bind.h"
#include "base/file_util.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/message_loop.h"
#include "meeting/conference/play/conf_play_shared.h"
#include "meeting/conference/play/download/conf_play_local_download_center.h"
#include "meeting/conference/play/player/conf_play_control.h"
#include "meeting/conference/play/player/record_times.h"
#include "meeting/conference/play/repair/repair.h"

namespace play {
namespace {

// A file beside `path` that only its owner may read, made exclusively.
bool CreateSiblingFile(const base::FilePath& path, base::FilePath* sibling) {
  return base::CreateTemporaryFileInDir(path.DirName(), sibling);
}

}  // namespace

// static
base::Location PlayCenterManager::Task(const char* name) {
  return base::Location(
      name, "meeting/conference/play/player/conf_play_center_manager", 0);
}

PlayCenterManager::PlayThread::PlayThread(PlayCenterManager* manager)
    : base::Thread("YxPlayTrackManager play"), manager_(manager) {}

PlayCenterManager::PlayThread::~PlayThread() {
  // Stopped in this destructor because CleanUp is virtual: once the base destructor runs, the
  // override that frees the timers would no longer be called.
  Stop();
}

// Runs on the new thread, so the timers are created, started and destroyed on the thread whose
// loop fires them.
void PlayCenterManager::PlayThread::Init() {
  manager_->play_timer_ =
      std::make_unique<base::OneShotTimer>(manager_->clock_);
  manager_->notify_timer_ =
      std::make_unique<base::RepeatingTimer>(manager_->clock_);
}

void PlayCenterManager::PlayThread::CleanUp() {
  manager_->StopTimers();
  manager_->play_timer_.reset();
  manager_->notify_timer_.reset();
}

PlayCenterManager::PlayCenterManager(const base::TickClock* clock,
                                     const base::FilePath& temp_dir)
    : clock_(clock),
      temp_dir_(temp_dir),
      observers_(base::MakeRefCounted<Observers>()),
      command_event_(base::WaitableEvent::ResetPolicy::AUTOMATIC,
                     base::WaitableEvent::InitialState::NOT_SIGNALED),
      data_event_(base::WaitableEvent::ResetPolicy::AUTOMATIC,
                  base::WaitableEvent::InitialState::NOT_SIGNALED),
      get_data_thread_("YxPlayTrackManager get data"),
      play_buffer_(std::make_unique<PlayBuffer>()),
      fill_buffer_(std::make_unique<PlayBuffer>()),
      controller_(base::MakeRefCounted<PlayController>()),
      play_thread_(this) {}

PlayCenterManager::~PlayCenterManager() {
  // Both threads are joined before the lock is taken. Their tasks use this object unretained and
  // take the lock themselves, so joining them while holding it could deadlock.
  get_data_thread_.Stop();
  play_thread_.Stop();
  base::AutoLock lock(lock_);
  if (storage_.IsValid())
    storage_.CloseRegions();
  if (!working_copy_path_.empty() && opened_from_file_)
    base::DeleteFile(working_copy_path_, false);
}

bool PlayCenterManager::Init() {
  PlayShared* shared = PlayShared::GetInstance();
  IPlayDownloadCenter* centres[] = {shared->remote_download_center_face(),
                                    shared->local_download_center()};
  for (IPlayDownloadCenter* centre : centres) {
    // Either centre may be absent. Callbacks from both arrive at the same methods, which sort them
    // out by channel id.
    if (!centre)
      continue;
    centre->observers()->AddObserver(this);
    centre->AddDataObserver(this);
  }
  play_thread_.Start();
  get_data_thread_.Start();
  // The threads must be running first, since the controller is given the play thread's task runner
  // and dispatches there.
  controller_->Init(play_thread_.task_runner());
  return true;
}

void PlayCenterManager::Uninit() {
  // Closing first wakes a fill that waits for data; otherwise joining the get-data thread could
  // wait for ever. Callbacks that still come before the observers are removed find the closed
  // state and do nothing.
  Close();
  get_data_thread_.Stop();
  play_thread_.Stop();
  controller_->Uninit();
  PlayShared* shared = PlayShared::GetInstance();
  IPlayDownloadCenter* centres[] = {shared->remote_download_center_face(),
                                    shared->local_download_center()};
  for (IPlayDownloadCenter* centre : centres) {
    if (!centre)
      continue;
    centre->observers()->RemoveObserver(this);
    centre->RemoveDataObserver(this);
  }
}

IPlayController* PlayCenterManager::play_controller() {
  return controller_.get();
}

int PlayCenterManager::AddObserver(IPlayCenter::Observer* observer) {
  observers_->AddObserver(observer);
  return 0;
}

int PlayCenterManager::RemoveObserver(IPlayCenter::Observer* observer) {
  observers_->RemoveObserver(observer);
  return 0;
}

// Checks the file and then starts the asynchronous open. A return of 0 means only that it has
// begun; the outcome comes through OnOpen. A record without tables is refused here only when the
// caller requires them.
int PlayCenterManager::Open(const base::FilePath& path, bool require_tables) {
  base::AutoLock lock(lock_);
  if (state_ != kPlayStateClosed)
    return -1;
  if (channel_id_ != -1)
    return -2406;
  bool tables_missing = false;
  if (!rec::CheckRecordFile(path, &tables_missing))
    return -2402;
  if (tables_missing && require_tables)
    return -2404;
  // Played while recorded, its rebuilt copy would be put in its place.
  if (rec::IsRecordBeingWritten(path)) {
    LOG(WARNING) << "record " << path.value()
                 << " is still being recorded; it is not opened";
    return -2402;
  }
  record_path_ = path;
  opened_from_file_ = true;
  return OpenLocked(path.value());
}

int PlayCenterManager::OpenDownload(const std::string& source) {
  base::AutoLock lock(lock_);
  if (state_ != kPlayStateClosed)
    return -1;
  if (channel_id_ != -1)
    return -2406;
  opened_from_file_ = false;
  return OpenLocked(source);
}

// Called with the lock held. It acquires a channel, a working copy and a download in that order,
// and each failure releases what was acquired before it, so that a later Open finds no channel
// left over.
int PlayCenterManager::OpenLocked(const std::string& name) {
  download_center_ = PlayShared::GetInstance()->local_download_center();
  int id = -1;
  const int created = download_center_->CreateChannel(&id);
  if (created != 0)
    return created;
  channel_id_ = id;
  working_copy_path_.clear();
  const bool made =
      temp_dir_.empty()
          ? base::CreateTemporaryFile(&working_copy_path_)
          : base::CreateTemporaryFileInDir(temp_dir_, &working_copy_path_);
  if (!made || !storage_.OpenForRegions(working_copy_path_)) {
    if (made)
      base::DeleteFile(working_copy_path_, false);
    working_copy_path_.clear();
    download_center_->DeleteChannel(channel_id_);
    channel_id_ = -1;
    return -2402;
  }
  const int started = download_center_->StartDownload(channel_id_, name);
  if (started != 0) {
    storage_.CloseRegions();
    base::DeleteFile(working_copy_path_, false);
    working_copy_path_.clear();
    download_center_->DeleteChannel(channel_id_);
    channel_id_ = -1;
    return started;
  }
  table_start_ = 0;
  start_time_ = 0;
  // Set after the download has started, yet under the same lock, so a callback on another thread
  // waits and then sees the state, the channel id and the working copy together.
  state_ = kPlayStateOpening;
  return 0;
}

int PlayCenterManager::Close() {
  base::AutoLock lock(lock_);
  if (state_ == kPlayStateClosed)
    return -2407;
  // Tables are written only for a repaired record whose bytes have all come; a half-downloaded
  // copy must not take the place of the user's file.
  const bool complete = storage_.GetFileSize() <= storage_.GetReceivedSize();
  bool finished = false;
  if (repair_mode_ && complete) {
    finished = storage_.Finish(time_index_.data(), time_index_.size(),
                               session_lives_.data(), session_lives_.size(),
                               no_keys_.data(), no_keys_.size());
  }
  // The working copy is closed before it is copied, moved or deleted below.
  storage_.CloseRegions();
  if (opened_from_file_) {
    // ReplaceRecordLocked removes the working copy itself when it succeeds. In every other case
    // the record stays untouched and the copy is deleted here.
    if (!(finished && ReplaceRecordLocked()))
      base::DeleteFile(working_copy_path_, false);
  }
  working_copy_path_.clear();
  if (download_center_ && channel_id_ != -1) {
    download_center_->StopDownload(channel_id_);
    download_center_->DeleteChannel(channel_id_);
  }
  channel_id_ = -1;
  state_ = kPlayStateClosed;
  // Signalled after the state change, so a fill that wakes finds the record closed and gives up,
  // whichever event it saw.
  data_event_.Signal();
  command_event_.Signal();
  repair_mode_ = false;
  repair_data_arrived_ = false;
  repair_.reset();
  time_index_.clear();
  session_lives_.clear();
  no_keys_.clear();
  // The play buffer and the timers belong to the play thread, so their reset is posted there
  // instead of being done here.
  play_thread_.task_runner()->PostTask(
      Task("Close"), base::BindOnce(&PlayCenterManager::ResetPlayState,
                                    base::Unretained(this)));
  return 0;
}

bool PlayCenterManager::ReplaceRecordLocked() {
  // The working copy may lie on another file system: it is copied beside
  // the record first, so that the record is only ever replaced whole.
  base::FilePath sibling;
  if (!CreateSiblingFile(record_path_, &sibling))
    return false;
  if (!base::CopyFile(working_copy_path_, sibling) ||
      !base::ReplaceFile(sibling, record_path_, nullptr)) {
    // Only the half-made sibling is removed; the caller deletes the working copy.
    base::DeleteFile(sibling, false);
    return false;
  }
  base::DeleteFile(working_copy_path_, false);
  return true;
}

int PlayCenterManager::Play(float speed) {
  // Written as a negation so that NaN is refused together with zero and negative speeds. The clock
  // divides by the speed, so a bad value would spoil each wait.
  if (!(speed > 0) || !std::isfinite(speed))
    return -2000;
  base::AutoLock lock(lock_);
  // Ready comes as soon as the objects have been requested, so a play may start while most of the
  // record is still on its way.
  if (state_ != kPlayStateReady)
    return -2407;
  state_ = kPlayStatePlaying;
  // Nothing waits for data before a play starts, so there is no wait to
  // end; a command's signal left set from earlier (the play's own, or the
  // last stop's) would end this play's first wait for its data at once, and
  // the play would be reported before its data came.
  command_event_.Reset();
  play_thread_.task_runner()->PostTask(
      Task("Play"), base::BindOnce(&PlayCenterManager::InternalPlay,
                                   base::Unretained(this), speed));
  return 0;
}

// Accepted in any open state. Before a play it has no lasting effect, because Play brings its own
// speed; during a pause it applies from the continue on.
int PlayCenterManager::ChangePlaySpeed(float speed) {
  if (!(speed > 0) || !std::isfinite(speed))
    return -2000;
  base::AutoLock lock(lock_);
  if (state_ == kPlayStateClosed)
    return -2407;
  command_event_.Signal();
  play_thread_.task_runner()->PostTask(
      Task("ChangePlaySpeed"),
      base::BindOnce(&PlayCenterManager::InternalChangePlaySpeed,
                     base::Unretained(this), speed));
  return 0;
}

int PlayCenterManager::Pause() {
  base::AutoLock lock(lock_);
  if (state_ != kPlayStatePlaying)
    return -2407;
  // Changed before the signal: a fill that wakes then lets FetchPlayData return false, PlayTimer
  // leaves its loop, and the play thread is free to run InternalPause.
  state_ = kPlayStatePaused;
  command_event_.Signal();
  play_thread_.task_runner()->PostTask(
      Task("Pause"), base::BindOnce(&PlayCenterManager::InternalPause,
                                    base::Unretained(this)));
  return 0;
}

int PlayCenterManager::Continue() {
  base::AutoLock lock(lock_);
  if (state_ != kPlayStatePaused)
    return -2407;
  // Objects gathered before the pause cut a fill short are still in the fill buffer and are handed
  // over first.
  state_ = kPlayStatePlaying;
  command_event_.Signal();
  play_thread_.task_runner()->PostTask(
      Task("Continue"), base::BindOnce(&PlayCenterManager::InternalContinue,
                                       base::Unretained(this)));
  return 0;
}

int PlayCenterManager::Stop() {
  base::AutoLock lock(lock_);
  if (state_ != kPlayStatePlaying && state_ != kPlayStatePaused)
    return -2407;
  // Back to ready, not closed: the channel and the working copy stay, and the record can be played
  // again from its start.
  state_ = kPlayStateReady;
  data_event_.Signal();
  command_event_.Signal();
  play_thread_.task_runner()->PostTask(
      Task("Stop"),
      base::BindOnce(&PlayCenterManager::InternalStop, base::Unretained(this)));
  return 0;
}

int PlayCenterManager::Skip(int64_t seconds) {
  base::AutoLock lock(lock_);
  if (state_ == kPlayStateClosed || state_ == kPlayStateOpening)
    return -2407;
  command_event_.Signal();
  play_thread_.task_runner()->PostTask(
      Task("Skip"), base::BindOnce(&PlayCenterManager::InternalSkip,
                                   base::Unretained(this), seconds));
  return 0;
}

int64_t PlayCenterManager::DurationSecondsLocked() const {
  // Until the header has arrived there are no times to subtract, so the duration is 0. Later the
  // microseconds are cut to whole seconds: 90999999 gives 90.
  if (!storage_.header_ready())
    return 0;
  return TimeBetween(storage_.GetLastTime(), storage_.GetStartTime()) / 1000000;
}

int PlayCenterManager::GetDuration(int64_t* seconds) {
  base::AutoLock lock(lock_);
  if (state_ == kPlayStateClosed)
    return -2407;
  *seconds = DurationSecondsLocked();
  return 0;
}

int PlayCenterManager::GetPosition(int64_t* seconds) {
  base::AutoLock lock(lock_);
  if (state_ == kPlayStateClosed)
    return -2407;
  *seconds = play_position_ / 1000000;
  return 0;
}

int PlayCenterManager::IsPlaying(bool* playing) {
  base::AutoLock lock(lock_);
  if (state_ == kPlayStateClosed)
    return -2407;
  *playing = state_ == kPlayStatePlaying;
  return 0;
}

// A record that is still opening counts as stopped too, so true does not mean that Play would be
// accepted.
int PlayCenterManager::IsStopped(bool* stopped) {
  base::AutoLock lock(lock_);
  if (state_ == kPlayStateClosed)
    return -2407;
  *stopped = state_ == kPlayStateOpening || state_ == kPlayStateReady;
  return 0;
}

int PlayCenterManager::IsPaused(bool* paused) {
  base::AutoLock lock(lock_);
  if (state_ == kPlayStateClosed)
    return -2407;
  *paused = state_ == kPlayStatePaused;
  return 0;
}

// Lists the sessions whose begin is in the life table, with kind 0 meaning all kinds. While a
// record is being repaired the table is still being rebuilt, so a later call may return more.
std::vector<PlaySessionInfo> PlayCenterManager::GetSessions(int kind) {
  std::vector<PlaySessionInfo> sessions;
  base::AutoLock lock(lock_);
  if (state_ == kPlayStateClosed || kind < 0 || kind > kKindBusiness)
    return sessions;
  for (const rec::RecordSessionLifeIndexObj& life : session_lives_) {
    const uint32_t type = life.object_type;
    // Begins are the types 3, 6, 9, 12 and 15.
    const bool begin = type >= 3 && type <= 15 && type % 3 == 0;
    if (!begin)
      continue;
    // The stored kind and the object type must agree: kind 2 accepts only type 6.
    if (kind != 0 && (life.kind != kind || type != 3u * kind))
      continue;
    sessions.push_back(
        MakePlaySessionInfo(static_cast<int32_t>(life.session_id), life.kind,
                            life.subflag, life.first_name, life.second_name));
  }
  return sessions;
}

int32_t PlayCenterManager::state() {
  base::AutoLock lock(lock_);
  return state_;
}

bool PlayCenterManager::repair_mode() {
  base::AutoLock lock(lock_);
  return repair_mode_;
}

base::FilePath PlayCenterManager::working_copy_path() {
  base::AutoLock lock(lock_);
  return working_copy_path_;
}

int32_t PlayCenterManager::channel_id() {
  base::AutoLock lock(lock_);
  return channel_id_;
}

// Must not be called on the play thread itself: it would wait for a task queued behind the one
// that is running.
void PlayCenterManager::RunOnPlayThreadForTesting(base::OnceClosure task) {
  base::WaitableEvent done;
  play_thread_.task_runner()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](base::OnceClosure task, base::WaitableEvent* done) {
                       std::move(task).Run();
                       done->Signal();
                     },
                     std::move(task), &done));
  done.Wait();
}

void PlayCenterManager::NotifyOpen(int result) {
  observers_->Notify(Task("OnStartDownload"), &IPlayCenter::Observer::OnOpen,
                     result);
}

void PlayCenterManager::OnStartDownload(int id,
                                        int64_t length,
                                        int64_t /*second_length*/,
                                        int result) {
  base::AutoLock lock(lock_);
  // Several channels can share a centre, so results for another channel, or for an open that has
  // since been closed, are ignored.
  if (state_ != kPlayStateOpening || id != channel_id_)
    return;
  // A failed open is reported but the state stays opening; Close has to be called before the
  // record can be opened again.
  if (result != 0) {
    NotifyOpen(result);
    return;
  }
  // A negative length counts as 0, since the cast would otherwise turn it into a huge unsigned
  // size.
  storage_.SetFileSize(static_cast<uint64_t>(length < 0 ? 0 : length));
  int64_t start = 0;
  int64_t region_length = 0;
  if (storage_.GetHeaderRegion(&start, &region_length) != 0) {
    NotifyOpen(-2402);
    return;
  }
  download::Region region{start, region_length, 0};
  const int asked = download_center_->DownloadRegion(id, &region);
  if (asked != 0)
    NotifyOpen(asked);
}

void PlayCenterManager::OnDownloadRegion(int id,
                                         download::Region /*region*/,
                                         int result) {
  base::AutoLock lock(lock_);
  // Success needs no action here: the open moves on when OnDownloadProgress sees the region
  // complete.
  if (state_ != kPlayStateOpening || id != channel_id_ || result == 0)
    return;
  observers_->Notify(Task("OnDownloadRegion"), &IPlayCenter::Observer::OnOpen,
                     result);
}

void PlayCenterManager::OnDownloadProgress(int id,
                                           download::Region region,
                                           int64_t /*offset*/,
                                           int /*size*/) {
  base::AutoLock lock(lock_);
  if (state_ == kPlayStateClosed || id != channel_id_)
    return;
  observers_->Notify(Task("OnDownloadProgress"),
                     &IPlayCenter::Observer::OnDownloadProgress,
                     static_cast<int64_t>(storage_.GetFileSize()),
                     static_cast<int64_t>(storage_.GetReceivedSize()));
  // Progress is reported for every piece, but the open takes its next step only when a region is
  // whole. The region's start then tells which one it was: 0 is the header, and table_start_ is
  // the tables once they have been requested.
  if (region.sent != region.length)
    return;
  if (region.offset == 0)
    HeaderArrivedLocked();
  else if (repair_mode_ && region.offset == rec::kRecordHeaderSize)
    RepairDataArrivedLocked();
  else if (table_start_ != 0 && region.offset == table_start_)
    TablesArrivedLocked(region.offset);
  // A whole file ends the download; the tables are read first, so a
  // record without objects still opens.
  if (storage_.GetReceivedSize() >= storage_.GetFileSize() &&
      channel_id_ != -1) {
    download_center_->StopDownload(channel_id_);
    // The rebuilt tables live in this object's own vectors, so they outlive the repair and Close
    // can still write them.
    repair_.reset();
  }
}

void PlayCenterManager::HeaderArrivedLocked() {
  if (state_ != kPlayStateOpening)
    return;
  // A zero offset means the header names no time index, so the record is treated as one whose
  // tables were never written.
  if (storage_.header_ready() && storage_.header().time_index_offset == 0) {
    // Ready before any object has come: a play may start now, and its first fill waits until the
    // repair has produced something. Observers get -2404 instead of 0, although the record can be
    // played.
    state_ = kPlayStateReady;
    repair_mode_ = true;
    start_time_ = storage_.GetStartTime();
    time_index_.clear();
    session_lives_.clear();
    no_keys_.clear();
    repair_ =
        std::make_unique<Repair>(&time_index_, &session_lives_, &no_keys_);
    repair_data_arrived_ = false;
    observers_->Notify(Task("OnDownloadProgress"),
                       &IPlayCenter::Observer::OnOpen, -2404);
    // The objects are what the repair rebuilds the tables from and what a
    // play reads: the rest of the file is asked for at once.
    int64_t start = 0;
    int64_t length = 0;
    if (storage_.GetDataRegion(&start, &length) != 0 || length <= 0) {
      // There are no objects to wait for, so the data is marked as arrived; a fill would otherwise
      // wait for ever instead of finding the end.
      RepairDataArrivedLocked();
      return;
    }
    download::Region region{start, length, 0};
    if (download_center_->DownloadRegion(channel_id_, &region) != 0) {
      // Nothing more will come: a play ends with the header's objects.
      LOG(WARNING) << "the objects of a record without tables cannot be read";
      RepairDataArrivedLocked();
    }
    return;
  }
  int64_t start = 0;
  int64_t length = 0;
  if (storage_.GetTableRegion(&start, &length) != 0) {
    observers_->Notify(Task("OnDownloadProgress"),
                       &IPlayCenter::Observer::OnOpen, -2402);
    return;
  }
  // Remembered so that OnDownloadProgress can recognise this region when it completes. Zero, as
  // set by OpenLocked, means the tables have not been asked for.
  table_start_ = start;
  download::Region region{start, length, 0};
  const int asked = download_center_->DownloadRegion(channel_id_, &region);
  if (asked != 0) {
    observers_->Notify(Task("OnDownloadProgress"),
                       &IPlayCenter::Observer::OnOpen, asked);
  }
}

void PlayCenterManager::RepairDataArrivedLocked() {
  repair_data_arrived_ = true;
  // A fill waiting for the next object looks again and finds the end.
  data_event_.Signal();
}

void PlayCenterManager::TablesArrivedLocked(int64_t /*table_start*/) {
  // The state leaves opening below, so the tables are handled once even if their completion is
  // reported again.
  if (state_ != kPlayStateOpening)
    return;
  int64_t start = 0;
  int64_t length = 0;
  if (storage_.GetDataRegion(&start, &length) != 0 || length <= 0) {
    observers_->Notify(Task("OnDownloadProgress"),
                       &IPlayCenter::Observer::OnOpen, -2402);
    return;
  }
  download::Region region{start, length, 0};
  const int asked = download_center_->DownloadRegion(channel_id_, &region);
  if (asked != 0) {
    observers_->Notify(Task("OnDownloadProgress"),
                       &IPlayCenter::Observer::OnOpen, asked);
    return;
  }
  // Set once the objects have been requested, not received. A failed request returns above and
  // leaves the state at opening.
  state_ = kPlayStateReady;
  repair_mode_ = false;
  start_time_ = storage_.GetStartTime();
  // Incomplete tables do not fail the open: the record still plays, but GetSessions then has
  // nothing to list. An offset of 0 in the header means that the table does not exist.
  if (storage_.tables_complete()) {
    const rec::RecordHeader& header = storage_.header();
    if (header.time_index_offset != 0)
      storage_.ReadTimeIndex(&time_index_);
    if (header.no_key_offset != 0)
      storage_.ReadNoKeyIndex(&no_keys_);
    if (header.session_life_offset != 0)
      storage_.ReadSessionLifeTable(&session_lives_);
  }
  observers_->Notify(Task("OnDownloadProgress"), &IPlayCenter::Observer::OnOpen,
                     0);
}

void PlayCenterManager::OnDownloadConnect(int id, int result) {
  base::AutoLock lock(lock_);
  if (state_ == kPlayStateClosed || id != channel_id_)
    return;
  observers_->Notify(Task("OnDownloadConnect"),
                     &IPlayCenter::Observer::OnDownloadConnect, result);
}

void PlayCenterManager::OnDownloadDisconnect(int id, int error) {
  base::AutoLock lock(lock_);
  if (state_ == kPlayStateClosed || id != channel_id_)
    return;
  observers_->Notify(Task("OnDownloadDisconnect"),
                     &IPlayCenter::Observer::OnDownloadDisconnect, error);
}

void PlayCenterManager::OnDownloadData(int id,
                                       const download::Region& region,
                                       int64_t offset,
                                       const uint8_t* data,
                                       int size) {
  base::AutoLock lock(lock_);
  if (state_ == kPlayStateClosed || id != channel_id_ || size < 0)
    return;
  // In repair mode everything but the header passes through the block parser, which is given the
  // storage and feeds the three tables.
  if (repair_mode_ && region.offset != 0) {
    if (!repair_)
      return;
    bool progressed = false;
    if (repair_->ParseBlocks(data, static_cast<size_t>(size), &storage_,
                             &progressed) != 0) {
      // Later pieces are then ignored, but what was parsed before stays playable. The end of the
      // region still comes through OnDownloadProgress, so a waiting fill finds an end.
      repair_.reset();
    } else if (progressed) {
      // A piece may finish no object, and waking the fill for it would only send it back to
      // waiting.
      data_event_.Signal();
    }
    return;
  }
  if (data_region_held_ && region.offset == rec::kRecordHeaderSize) {
    // The bytes are copied because they are kept beyond this call.
    held_pieces_.push_back(
        {region, offset, std::vector<uint8_t>(data, data + size)});
    return;
  }
  if (storage_.WriteDownloadedRegion(region.offset, region.length, region.sent,
                                     offset, data,
                                     static_cast<size_t>(size)) == 0) {
    data_event_.Signal();
  }
}

void PlayCenterManager::HoldDataRegionForTesting(bool held) {
  base::AutoLock lock(lock_);
  data_region_held_ = held;
  if (held)
    return;
  // The pieces are written in the order they came. One signal afterwards is enough, because a
  // woken fill reads on until nothing more is available.
  for (const HeldPiece& piece : held_pieces_) {
    storage_.WriteDownloadedRegion(piece.region.offset, piece.region.length,
                                   piece.region.sent, piece.offset,
                                   piece.bytes.data(), piece.bytes.size());
  }
  held_pieces_.clear();
  data_event_.Signal();
}

}  // namespace play
