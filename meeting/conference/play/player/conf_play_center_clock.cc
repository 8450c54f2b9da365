// The moving half of the play centre: the play thread's tasks, the clock
// that hands out each object when it is due, the progress reports, the end
// of a record, and the double buffer the get-data thread fills.
#include <cmath>
#include <limits>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "core/jbase/byte_stream.h"
#include "core/jbase/byte_stream_exception.h"
#include "meeting/conference/play/player/conf_play_center_manager.h"
#include "meeting/conference/play/player/conf_play_control.h"
#include "meeting/conference/play/player/record_times.h"

namespace play {
namespace {

// Objects at most this far after the awaited one go out in the same run.
constexpr int64_t kDueSlack = 1000;

// True for 3, 5, 6, 8, 9, 11, 12, 14, 15 and 17. The types with remainder 1 (4, 7, 10, 13, 16)
// carry data instead, and GetSessions treats remainder 0 as a begin.
bool IsLifeType(int32_t type) {
  return type >= 3 && type <= 17 && type % 3 != 1;
}

// The comparison is negated so that NaN takes the saturated path along with infinity and huge
// values. Converting any of these to int64_t directly would be undefined behaviour. Negative
// values become 0, which means no wait.
int64_t SaturatedMicroseconds(double value) {
  if (!(value < static_cast<double>(std::numeric_limits<int64_t>::max())))
    return std::numeric_limits<int64_t>::max();
  if (value < 0)
    return 0;
  return static_cast<int64_t>(value);
}

}  // namespace

void PlayCenterManager::StopTimers() {
  // The timers exist only between PlayThread::Init and CleanUp, hence the null checks.
  if (play_timer_)
    play_timer_->Stop();
  if (notify_timer_)
    notify_timer_->Stop();
}

void PlayCenterManager::InternalPlay(float speed) {
  // An offset other than -1 means the buffer already has a place in the record, so play goes on
  // from there and the clock is left alone. Otherwise the first buffer is fetched and the clock
  // set to the record's start.
  if (play_buffer_->read_offset != -1) {
    speed_ = speed;
    PlayTimer();
    observers_->Notify(Task("InternalPlay"), &IPlayCenter::Observer::OnPlay, 0);
    return;
  }
  play_buffer_->Restart();
  // False means the play was paused, stopped or ended while the data was awaited; a successful
  // start is then not reported.
  if (!FetchPlayData())
    return;
  speed_ = speed;
  observers_->Notify(Task("InternalPlay"), &IPlayCenter::Observer::OnPlay, 0);
  {
    base::AutoLock lock(lock_);
    play_position_ = 0;
    start_time_ = storage_.GetStartTime();
    current_time_ = start_time_;
    clock_base_ = start_time_;
  }
  reported_position_ = 0;
  current_offset_ = -1;
  PlayTimer();
}

void PlayCenterManager::InternalChangePlaySpeed(float speed) {
  // PlayTimer returns at once unless the state is playing, so during a pause this only stores the
  // speed for the later continue.
  speed_ = speed;
  StopTimers();
  PlayTimer();
}

void PlayCenterManager::InternalPause() {
  StopTimers();
  observers_->Notify(Task("InternalPause"), &IPlayCenter::Observer::OnPause, 0);
}

void PlayCenterManager::InternalContinue() {
  PlayTimer();
  observers_->Notify(Task("InternalContinue"),
                     &IPlayCenter::Observer::OnContinue, 0);
}

void PlayCenterManager::InternalStop() {
  StopPlayback();
  observers_->Notify(Task("InternalStop"), &IPlayCenter::Observer::OnStop, 0);
}

void PlayCenterManager::ResetPlayState() {
  play_buffer_->Restart();
  {
    // Only the fields that API calls on other threads read need the lock; the offsets and the last
    // reported position below are written without it.
    base::AutoLock lock(lock_);
    play_position_ = 0;
    current_time_ = start_time_;
    clock_base_ = start_time_;
  }
  reported_position_ = 0;
  current_offset_ = -1;
  StopTimers();
}

void PlayCenterManager::StopPlayback() {
  ResetPlayState();
  controller_->PlayComplete();
}

// Blocks the play thread until GetPlayData signals, which is why the event can live on this stack:
// each path there signals exactly once. The result says whether the play is still on, not whether
// anything was read.
bool PlayCenterManager::FetchPlayData() {
  base::WaitableEvent done(base::WaitableEvent::ResetPolicy::AUTOMATIC,
                           base::WaitableEvent::InitialState::NOT_SIGNALED);
  if (!get_data_thread_.task_runner()->PostTask(
          Task("PlayTimer"), base::BindOnce(&PlayCenterManager::GetPlayData,
                                            base::Unretained(this), &done))) {
    // Without a posted task nothing would ever signal, so waiting here would hang the play thread.
    return false;
  }
  done.Wait();
  base::AutoLock lock(lock_);
  return state_ == kPlayStatePlaying;
}

void PlayCenterManager::DispatchPlayObject(const PlayObject& object) {
  const uint8_t* payload = play_buffer_->bytes() + object.payload_offset;
  if (IsLifeType(object.object_type)) {
    rec::RecordSessionLifeIndexObj life;
    base::ByteStream stream(payload, object.length);
    // ByteStream throws its exceptions by pointer, so the handler owns the object and must delete
    // it. One unreadable object is skipped and the play goes on.
    try {
      life.Read(stream);
    } catch (base::ByteStream::Exception* error) {
      delete error;
      LOG(WARNING) << "a session begin or end that does not read, at "
                   << object.block_offset;
      return;
    }
    controller_->ProcessSessionLiftObj(object.session_id, life.kind,
                                       life.subflag, object.object_type,
                                       life.first_name, life.second_name);
    return;
  }
  // Types 0 to 2 are neither session begins or ends nor session data, and are dropped without a
  // word.
  if (object.object_type >= 0 && object.object_type <= 2)
    return;
  if (!object.length) {
    controller_->ProcessSessionDataObj(object.session_id, object.object_type,
                                       payload, 0, object.key ? 1 : 0);
    return;
  }
  // A slice of the buffer's block: managers that keep packets keep slices of
  // it, and the block is refilled only when no one holds it.
  controller_->ProcessSessionDataObj(
      object.session_id, object.object_type,
      play_buffer_->Slice(object.payload_offset, object.length),
      object.key ? 1 : 0);
}

// Both the play loop and the callback of its own timer. Each run sends out what is due, then
// either arms the timer for the next object and returns, or fetches another buffer and loops. A
// command that changes the state takes effect at the check near the top or through the result of
// FetchPlayData.
void PlayCenterManager::PlayTimer() {
  for (;;) {
    // The repeating timer would otherwise go on adding seconds to a position that the objects' own
    // times are about to set.
    if (notify_timer_)
      notify_timer_->Stop();
    int64_t duration = 0;
    {
      base::AutoLock lock(lock_);
      if (state_ != kPlayStatePlaying)
        return;
      duration = DurationSecondsLocked();
    }
    while (!play_buffer_->objects.empty()) {
      // Copied, because pop_front destroys the element before it is dispatched.
      const PlayObject object = play_buffer_->objects.front();
      // The base moves to the awaited object before the wait, so when the timer fires the
      // difference is 0 and the object goes out. Dispatched objects do not move it, which keeps a
      // run within the slack: with a base of 5000000, an object at 5001000 goes out now and one at
      // 5001001 waits.
      if (TimeBetween(object.time, clock_base_) > kDueSlack) {
        // Not due: wait for it, with the position moving on each second of
        // a long gap.
        clock_base_ = object.time;
        // The gap is counted from the last object sent and shortened by the speed: 3000000
        // microseconds at speed 2 become a wait of 1500000.
        const int64_t delay = SaturatedMicroseconds(static_cast<double>(
            static_cast<float>(TimeBetween(object.time, current_time_)) /
            speed_));
        play_timer_->Start(Task("PlayTimer"),
                           base::TimeDelta::FromMicroseconds(delay), this,
                           &PlayCenterManager::PlayTimer);
        // The real time that one recorded second takes, half a second at speed 2. Gaps no longer
        // than this need no progress ticks of their own.
        const int64_t interval =
            SaturatedMicroseconds(static_cast<double>(1.0f / speed_) * kSecond);
        if (delay > interval) {
          notify_timer_->Start(Task("PlayTimer"),
                               base::TimeDelta::FromMicroseconds(interval),
                               this, &PlayCenterManager::NotifyTimer);
        }
        return;
      }
      play_buffer_->objects.pop_front();
      DispatchPlayObject(object);
      current_offset_ = object.block_offset;
      current_time_ = object.time;
      int64_t position = 0;
      {
        base::AutoLock lock(lock_);
        play_position_ = TimeBetween(current_time_, start_time_);
        position = play_position_;
      }
      // Reported only when the whole second changes: moving from 1.9 to 2.1 seconds reports 2,
      // while moving on to 2.8 reports nothing.
      if (position / kSecond != reported_position_ / kSecond) {
        observers_->Notify(Task("PlayTimer"),
                           &IPlayCenter::Observer::OnPlayProgress, duration,
                           position / kSecond);
      }
      reported_position_ = position;
    }
    if (play_buffer_->end) {
      {
        base::AutoLock lock(lock_);
        // Ready before the reset and the notification, so an observer that hears of the completion
        // can start the record again.
        state_ = kPlayStateReady;
      }
      StopPlayback();
      observers_->Notify(Task("PlayTimer"),
                         &IPlayCenter::Observer::OnPlayComplete);
      return;
    }
    // The buffer ran empty before the end of the record, so the next one is swapped in and the
    // loop starts over.
    if (!FetchPlayData())
      return;
  }
}

// Runs once per recorded second inside a long gap and moves the position by estimate. The next
// dispatched object replaces the estimate with its own time, so no error builds up.
void PlayCenterManager::NotifyTimer() {
  int64_t position = 0;
  int64_t duration = 0;
  {
    base::AutoLock lock(lock_);
    if (state_ != kPlayStatePlaying)
      return;
    play_position_ =
        play_position_ > std::numeric_limits<int64_t>::max() - kSecond
            ? std::numeric_limits<int64_t>::max()
            : play_position_ + kSecond;
    position = play_position_;
    duration = DurationSecondsLocked();
  }
  // Kept in step so that PlayTimer does not report the same second again when the next object goes
  // out.
  reported_position_ = position;
  observers_->Notify(Task("NotifyTimer"),
                     &IPlayCenter::Observer::OnPlayProgress, duration,
                     position / kSecond);
}

// Runs on the get-data thread while the play thread waits in FetchPlayData. The two buffers may
// therefore be swapped without the lock, but only before the signal; afterwards this method
// touches the fill buffer alone. A buffer prepared earlier is handed over at once and the next one
// is read ahead; otherwise one is filled first.
void PlayCenterManager::GetPlayData(base::WaitableEvent* done) {
  if (play_buffer_->reset) {
    // After a restart, objects read ahead belong to the old place, so they are thrown away and
    // filling resumes from the play buffer's offset.
    play_buffer_->reset = false;
    fill_buffer_->Clear();
    fill_buffer_->end = false;
    fill_buffer_->read_offset = play_buffer_->read_offset;
  }
  auto swap = [this] {
    std::swap(play_buffer_, fill_buffer_);
    // The new fill buffer carries on where the one just handed over stopped.
    fill_buffer_->read_offset = play_buffer_->read_offset;
    fill_buffer_->Clear();
    fill_buffer_->end = false;
    fill_buffer_->MakeBlockOwn();
  };
  bool full = false;
  if (!fill_buffer_->objects.empty()) {
    swap();
    done->Signal();
    int result = FillBuffer(&full);
    while (result == 0) {
      // A full or final buffer stays ready for the next call. So does a partly filled one when a
      // command ends the wait.
      if (fill_buffer_->end || full || !WaitForData())
        return;
      full = false;
      result = FillBuffer(&full);
    }
    EndPlayAfterReadFailure();
    return;
  }
  fill_buffer_->used = 0;
  bool handed = false;
  int result = FillBuffer(&full);
  while (result == 0) {
    if (fill_buffer_->end || full) {
      if (handed)
        return;
      swap();
      handed = true;
      done->Signal();
    } else if (!WaitForData()) {
      // The play thread is still blocked, so it must be released even though no buffer is handed
      // over.
      if (!handed)
        done->Signal();
      return;
    }
    full = false;
    result = FillBuffer(&full);
  }
  // Comes before the signal: FetchPlayData then finds the state no longer playing and returns
  // false, instead of asking for the same failing read again.
  EndPlayAfterReadFailure();
  if (!handed)
    done->Signal();
}

void PlayCenterManager::EndPlayAfterReadFailure() {
  {
    base::AutoLock lock(lock_);
    // A stop or close that came first has already ended the play, so nothing more is posted or
    // reported.
    if (state_ != kPlayStatePlaying && state_ != kPlayStatePaused)
      return;
    // As a stop: asking again would fail again, as fast as it is asked.
    state_ = kPlayStateReady;
    // Posted while the lock is held, so a Play() that then finds the state ready queues its task
    // behind this reset and is not undone by it.
    play_thread_.task_runner()->PostTask(
        Task("GetPlayData"), base::BindOnce(&PlayCenterManager::StopPlayback,
                                            base::Unretained(this)));
  }
  LOG(ERROR) << "the record cannot be read on; the play ends";
  observers_->Notify(Task("GetPlayData"), &IPlayCenter::Observer::OnPlay,
                     -2402);
}

// Returns -1 on a failed read and 0 otherwise. With 0, either the end is reached, the buffer is
// full, or neither, which means the next object has not arrived and the caller should wait. The
// lock is held throughout, so Close cannot shut the storage in the middle of a fill.
int PlayCenterManager::FillBuffer(bool* full) {
  base::AutoLock lock(lock_);
  if (!storage_.IsValid())
    return -1;
  PlayBuffer* buffer = fill_buffer_.get();
  // An empty buffer may have been played from: a block still held by a
  // view of its objects is not written again.
  if (buffer->used == 0)
    buffer->MakeBlockOwn();
  *full = false;
  buffer->end = false;
  int64_t offset = buffer->read_offset;
  uint32_t length = 0;
  bool all = false;
  if (storage_.NextObject(&offset, &length, &all) != 0)
    return -1;
  for (;;) {
    // A record being repaired ends where its arrived objects end: a torn
    // last block is never completed.
    buffer->end = all || (length == 0 && repair_mode_ && repair_data_arrived_);
    if (buffer->end || length == 0)
      return 0;
    if (length > PlayBuffer::kBlockSize) {
      // It can never fit a buffer: skipped, so the play goes on with the
      // next object instead of handing out empty buffers for ever.
      LOG(WARNING) << "an object of " << length << " bytes at " << offset
                   << " is skipped: larger than the play buffer";
      buffer->read_offset = offset;
    } else if (buffer->used + length > PlayBuffer::kBlockSize) {
      *full = true;
      // The offset still names the object before this one, so the next buffer begins with the
      // object that did not fit.
      return 0;
    } else if (ReadObjectRun(buffer, offset)) {
      // The run's whole blocks went straight into the buffer.
    } else {
      PlayObject object;
      uint32_t session_id = 0;
      uint32_t type = 0;
      const int read = storage_.ReadObject(
          offset, &session_id, &type, &object.time, &object.key,
          buffer->bytes() + buffer->used, length);
      if (read == rec::RecordStorage::kBadObject) {
        // Its block still says where the next object starts.
        LOG(WARNING) << "an object whose header does not match its block, at "
                     << offset << ", is skipped";
        buffer->read_offset = offset;
      } else if (read != 0) {
        return -1;
      } else {
        buffer->read_offset = offset;
        object.session_id = static_cast<int32_t>(session_id);
        object.object_type = static_cast<int32_t>(type);
        object.payload_offset = buffer->used;
        object.block_offset = offset;
        object.length = length;
        buffer->objects.push_back(object);
        buffer->used += length;
      }
    }
    // Searching restarts from the last object taken or skipped; after a run that is the run's last
    // object.
    offset = buffer->read_offset;
    if (storage_.NextObject(&offset, &length, &all) != 0)
      return -1;
  }
}

// Tries to take several objects with one read. On false the buffer's list, offset and used count
// are unchanged, and the caller reads the single object instead.
bool PlayCenterManager::ReadObjectRun(PlayBuffer* buffer, int64_t offset) {
  run_.clear();
  const int64_t read =
      storage_.ReadObjectRun(offset, buffer->bytes() + buffer->used,
                             PlayBuffer::kBlockSize - buffer->used, &run_);
  if (read <= 0 || run_.empty())
    return false;
  for (const rec::RecordStorage::RunObject& run : run_) {
    PlayObject object;
    object.session_id = static_cast<int32_t>(run.session_id);
    object.object_type = static_cast<int32_t>(run.object_type);
    object.time = run.time;
    object.key = run.key;
    // Run offsets count from where the read began: with 1000 bytes already used, an object at 40
    // in the run lies at 1040 in the block.
    object.payload_offset =
        static_cast<uint32_t>(buffer->used + run.payload_offset);
    object.block_offset = run.block_offset;
    object.length = run.payload_length;
    buffer->objects.push_back(object);
  }
  buffer->read_offset = run_.back().block_offset;
  // Grows by all the bytes read, not by the sum of the payload lengths, so the next object lands
  // behind the whole run.
  buffer->used += static_cast<uint32_t>(read);
  return true;
}

int64_t PlayCenterManager::ReadAllForTesting() {
  fill_buffer_->read_offset = -1;
  fill_buffer_->Clear();
  int64_t bytes = 0;
  for (;;) {
    bool full = false;
    if (FillBuffer(&full) != 0)
      return -1;
    bytes += fill_buffer_->used;
    // Not full means the end, or the limit of what has arrived so far; this method does not wait
    // for more.
    if (!full)
      break;
    fill_buffer_->Clear();
  }
  fill_buffer_->read_offset = -1;
  fill_buffer_->Clear();
  fill_buffer_->end = false;
  return bytes;
}

// Must be called without the lock, since the download callbacks need it to store the data being
// waited for. Index 0 is the data event. The state is checked as well because Stop and Close
// signal that event too.
bool PlayCenterManager::WaitForData() {
  base::WaitableEvent* events[] = {&data_event_, &command_event_};
  const size_t woke = base::WaitableEvent::WaitMany(events, 2);
  base::AutoLock lock(lock_);
  return state_ == kPlayStatePlaying && woke == 0;
}

}  // namespace play
