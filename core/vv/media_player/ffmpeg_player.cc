/*
 * Plays a file or address through the ffplay core and hands its pictures and sound to sinks.
 * Control stays on the owner thread: each open is a Playback whose core events are posted there
 * with a generation number. Pictures go straight from the core's call to the video sinks, while
 * sound is pulled in 10 ms blocks by a pump on a separate thread. A player without sinks is
 * suspended after a delay, which closes the core, and opens again when a sink arrives.
 * InternalOpen and InternalClose do this work for the public calls, timeouts, errors and
 * suspension alike.
 */
#include "core/vv/media_player/ffmpeg_player.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "base/bind.h"
#include "base/eintr_wrapper.h"
#include "base/location.h"
#include "base/thread_task_runner_handle.h"
#include "core/vv/media_player/ffplay/ffplay.h"
#include "core/vv/media_player/ffplay/ffplay_host.h"
#include "core/vv/ptz/stream_url.h"
#include "core/vv/video/video_frame.h"
#include "core/vv/video/video_frame_buffer.h"
#include "libyuv/convert.h"
#include "libyuv/convert_from_argb.h"
#include "libyuv/planar_functions.h"
#include "libyuv/rotate.h"

namespace vv {

namespace {

constexpr char kCameraIdSuffix[] =
    "-Camera-5BAA4362-36C9-4A0E-BAD7-33AFF5812ACC";
constexpr char kAudioIdSuffix[] =
    "-AudioInput-5BAA4362-36C9-4A0E-BAD7-33AFF5812ACC";
constexpr base::TimeDelta kSuspendDelay = base::TimeDelta::FromSeconds(5);
constexpr int64_t kFileProbeSize = 65536;

// Something at `path` that is not a regular file (a FIFO, a device, a
// folder), looked at without waiting: opening a FIFO for reading waits for
// a writer, on the caller's thread. A missing file is the core's to report.
bool IsSpecialFile(const std::string& path) {
  const int fd = base::HandleEintr(
      [&] { return open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); });
  if (fd < 0)
    return false;
  struct stat info;
  // A descriptor that cannot be examined counts as special, so the caller refuses it.
  const bool special = fstat(fd, &info) != 0 || !S_ISREG(info.st_mode);
  close(fd);
  return special;
}

// The turns a picture can be given; the rotation of libyuv and of frames.
bool IsQuarterTurn(int degrees) {
  return degrees == 0 || degrees == 90 || degrees == 180 || degrees == 270;
}

}  // namespace

// One open of the core: the core's host context. Its events carry the open's
// number to the owner thread, where those of an older open are dropped.
class FFMpegPlayer::Playback : public FFPlayHost {
 public:
  // Takes its own copies of the task runner and the weak pointer, so the events below are posted
  // without reading the player's members.
  Playback(FFMpegPlayer* player, int generation)
      : player_(player),
        generation_(generation),
        owner_(player->owner_),
        weak_(player->weak_self_) {}
  ~Playback() override { Close(); }

  bool Open(const std::string& location, int64_t probe_size, int64_t interval) {
    state_ = FFPlayOpen(location.c_str(), this, probe_size, interval);
    return state_ != nullptr;
  }
  // After it no event or picture of this open comes.
  void Close() {
    if (!state_)
      return;
    // Stopped before it is freed. The null state makes a second Close, such as the destructor's,
    // do nothing.
    FFPlayStop(state_);
    FFPlayClose(state_);
    state_ = nullptr;
  }
  FFPlayState* state() const { return state_; }

  void FFPlayOpened(int result,
                    FFPlayState* audio_handle,
                    int has_audio,
                    int channels,
                    int sample_rate,
                    int has_video,
                    int width,
                    int height,
                    int rotation) override {
    // The values are copied into the task. The audio handle is a plain pointer into the core, so
    // OnCoreOpened uses it only while the playback still exists.
    OpenedEvent event{result,    audio_handle, has_audio, channels, sample_rate,
                      has_video, width,        height,    rotation};
    owner_->PostTask(FROM_HERE, base::BindOnce(&FFMpegPlayer::OnCoreOpened,
                                               weak_, generation_, event));
  }
  void FFPlayEnded() override {
    owner_->PostTask(FROM_HERE, base::BindOnce(&FFMpegPlayer::OnCoreEnded,
                                               weak_, generation_));
  }
  void FFPlayError(int code) override {
    owner_->PostTask(FROM_HERE, base::BindOnce(&FFMpegPlayer::OnCoreError,
                                               weak_, generation_, code));
  }
  void FFPlayUpdatePos(int64_t position) override {
    owner_->PostTask(FROM_HERE, base::BindOnce(&FFMpegPlayer::OnCoreUpdatePos,
                                               weak_, generation_, position));
  }
  void FFPlayPackedFrame(const uint8_t* pixels,
                         int row_bytes,
                         int width,
                         int height) override {
    // Pictures are not posted: the pixels are converted and delivered within this call. The plain
    // player pointer holds because the player closes its playback before it goes.
    player_->DeliverPacked(pixels, row_bytes, width, height);
  }
  void FFPlayPlanarFrame(const uint8_t* y,
                         int y_stride,
                         const uint8_t* u,
                         int u_stride,
                         const uint8_t* v,
                         int v_stride,
                         int width,
                         int height,
                         int flip) override {
    player_->DeliverPlanar(y, y_stride, u, u_stride, v, v_stride, width, height,
                           flip);
  }
  void FFPlayLentPlanarFrame(FFPlayPicture* picture,
                             const uint8_t* y,
                             int y_stride,
                             const uint8_t* u,
                             int u_stride,
                             const uint8_t* v,
                             int v_stride,
                             int width,
                             int height) override {
    player_->DeliverLent(picture, y, y_stride, u, u_stride, v, v_stride, width,
                         height);
  }

 private:
  FFMpegPlayer* const player_;
  const int generation_;
  const scoped_refptr<base::SingleThreadTaskRunner> owner_;
  const base::WeakPtr<FFMpegPlayer> weak_;
  FFPlayState* state_ = nullptr;
};

FFMpegPlayer::FFMpegPlayer(bool recording)
    : MediaPlayInterface(recording),
      id_(GetDeviceIdAllocator()->Allocate()),
      owner_(base::ThreadTaskRunnerHandle::Get()) {
  // Made once here; the playbacks and the posted tasks copy this pointer.
  weak_self_ = weak_factory_.GetWeakPtr();
}

FFMpegPlayer::~FFMpegPlayer() {
  // Closing comes first, while every member the core or the pump may reach still exists. Events
  // already posted then find a null weak pointer and do nothing.
  InternalClose();
  weak_factory_.InvalidateWeakPtrs();
}

uint16_t FFMpegPlayer::GetId() {
  return id_ ? id_->id() : 0xFFFF;
}

int32_t FFMpegPlayer::OpenUri(const std::string& address,
                              const std::string& user,
                              const std::string& password,
                              Observer* observer,
                              base::TimeDelta buffering,
                              base::TimeDelta position_interval,
                              base::TimeDelta open_timeout) {
  // Only a closed player can be opened; a suspended one still counts as open.
  if (state_ != kMediaPlayClosed)
    return -1;
  observer_ = observer;
  // Kept beyond this call because a suspended player opens again from these same values.
  address_ = address;
  user_ = user;
  password_ = password;
  buffering_ = buffering;
  position_interval_ = position_interval;
  open_timeout_ = open_timeout;
  // The core's answer arrives as a task, so on the owner thread it cannot run before the opening
  // state is set below, however fast the core is. When the open fails, the state stays closed.
  const int32_t result = InternalOpen();
  if (result == 0)
    state_ = kMediaPlayOpening;
  return result;
}

int32_t FFMpegPlayer::OpenFile(const std::string& path,
                               Observer* observer,
                               base::TimeDelta position_interval) {
  // The "file:" protocol keeps a name such as "-" or "concat:a|b" a file.
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error || path.empty() || IsSpecialFile(absolute.string()))
    return -1;
  // Zero buffering selects the limited probe size in InternalOpen, and a zero timeout starts no
  // timer.
  return OpenUri("file:" + absolute.string(), "", "", observer,
                 base::TimeDelta(), position_interval, base::TimeDelta());
}

// Serves the first open and the return from suspension. It leaves state_ alone, since the callers
// and OnCoreOpened decide what the result means.
int32_t FFMpegPlayer::InternalOpen() {
  const int64_t probe_size = buffering_.is_zero() ? kFileProbeSize : -1;
  const std::string location = AddUrlCredentials(address_, user_, password_);
  // The number goes up before the core starts, so events and timers of any earlier open no longer
  // match, even if this open fails.
  auto playback = std::make_unique<Playback>(this, ++generation_);
  if (!playback->Open(location, probe_size,
                      position_interval_.InMilliseconds()))
    return -1;
  playback_ = std::move(playback);
  audio_thread_ = std::make_unique<base::Thread>("FFPlayAudio");
  audio_thread_->Start();
  if (open_timeout_ > base::TimeDelta()) {
    // The timer is never cancelled. It carries this open's number, and OnOpenTimeout finds out
    // whether it still matters.
    owner_->PostDelayedTask(
        FROM_HERE,
        base::BindOnce(&FFMpegPlayer::OnOpenTimeout, weak_self_, generation_),
        open_timeout_);
  }
  return 0;
}

void FFMpegPlayer::InternalClose() {
  // The pump stops first and waits for a running tick, so no pull is inside
  // the core while it stops and frees the playback.
  audio_handle_ = nullptr;
  audio_pump_.reset();
  playback_.reset();
  // The thread goes last, as the pump runs its ticks on it.
  if (audio_thread_) {
    audio_thread_->Stop();
    audio_thread_.reset();
  }
}

void FFMpegPlayer::OnOpenTimeout(int generation) {
  if (generation != generation_)
    return;
  // Two opens can be overdue: a first one, and one that returns from suspension. The latter keeps
  // the suspended state while its playback exists; a suspended player without a playback is simply
  // asleep.
  if (state_ != kMediaPlayOpening &&
      !(state_ == kMediaPlaySuspended && playback_))
    return;
  InternalClose();
  const int32_t old = state_;
  state_ = kMediaPlayClosed;
  if (!observer_)
    return;
  // After a suspension the observer has already been told of the open, so the failure comes as an
  // error. The call is the last step because the observer may destroy the player in it.
  if (old == kMediaPlaySuspended)
    observer_->OnError(GetId(), -1);
  else
    observer_->OnOpened(GetId(), -1);
}

void FFMpegPlayer::OnCoreOpened(int generation, OpenedEvent event) {
  // Two checks are needed: the number drops events of an older open, and the null playback drops
  // those still queued after a close, which does not change the number.
  if (generation != generation_ || !playback_)
    return;
  const int32_t old = state_;
  if (old != kMediaPlayOpening && old != kMediaPlaySuspended)
    return;
  if (event.result != 0) {
    // This runs as a posted task, so the playback is not destroyed from inside its own
    // FFPlayOpened call.
    InternalClose();
    state_ = kMediaPlayClosed;
  } else {
    state_ = kMediaPlayPlaying;
    // Sound outside these limits is treated as absent: no pump starts and the observer is not
    // offered audio. The limits also bound the block that AudioTick allocates.
    event.has_audio = event.has_audio && event.channels > 0 &&
                      event.channels <= kFFMpegPlayerMaxChannels &&
                      event.sample_rate >= kFFMpegPlayerMinSampleRate &&
                      event.sample_rate <= kFFMpegPlayerMaxSampleRate;
    // An angle such as 45 cannot be applied to the pictures, so they are shown as stored.
    if (!IsQuarterTurn(event.rotation))
      event.rotation = 0;
    // An impossible size is reported as 0 x 0. The Deliver methods check each picture's own size
    // again.
    if (event.width < 0 || event.height < 0 ||
        event.width > kFFPlayMaxPictureSide ||
        event.height > kFFPlayMaxPictureSide) {
      event.width = event.height = 0;
    }
    if (event.has_audio) {
      {
        // Rate and channels change together under the lock, so GetFormat cannot return a mixed
        // pair.
        base::AutoLock lock(format_lock_);
        audio_rate_ = event.sample_rate;
        audio_channels_ = event.channels;
      }
      audio_handle_ = event.audio_handle;
      // A fresh core does not know the volume set earlier, so it is passed on before the pump
      // pulls any sound.
      FFPlaySetVolume(playback_->state(), volume_);
      StartAudioPump();
    }
    if (event.has_video) {
      rotation_ = event.rotation;
      base::AutoLock lock(format_lock_);
      // Sinks get pictures already turned, so the size is stored that way: 1920 x 1080 turned by
      // 90 becomes 1080 x 1920.
      const bool upright = event.rotation % 180 == 0;
      picture_width_ = upright ? event.width : event.height;
      picture_height_ = upright ? event.height : event.width;
    }
    // Only the first open announces duration and tracks; a return from suspension stays silent.
    // Posting this lets OnOpened below come first, and the weak pointer covers an observer that
    // destroys the player there.
    if (old == kMediaPlayOpening) {
      owner_->PostTask(
          FROM_HERE,
          base::BindOnce(&FFMpegPlayer::AfterFirstOpen, weak_self_, generation_,
                         event.has_audio != 0, event.has_video != 0));
    }
  }
  if (old == kMediaPlayOpening) {
    // Nobody may ever attach a sink, so the countdown to suspension starts right away.
    if (event.result == 0 && !has_video_sinks_ && !has_audio_sinks_)
      DelaySuspend();
    if (observer_)
      observer_->OnOpened(GetId(), event.result);
  } else if (event.result != 0 && observer_) {
    observer_->OnError(GetId(), event.result);
  }
}

void FFMpegPlayer::AfterFirstOpen(int generation,
                                  bool has_audio,
                                  bool has_video) {
  if (generation != generation_ || !observer_ || !playback_)
    return;
  // The id and the observer are copied, as the members are gone once a callback destroys the
  // player; `self` then turns null and stops the remaining calls.
  base::WeakPtr<FFMpegPlayer> self = weak_self_;
  const uint16_t id = GetId();
  Observer* observer = observer_;
  observer->OnDurationChanged(id, FFPlayGetDuration(playback_->state()));
  // The observer may destroy the player from inside any event.
  if (has_audio && self)
    observer->OnAudioAvailable(id);
  if (has_video && self)
    observer->OnVideoAvailable(id);
}

void FFMpegPlayer::OnCoreEnded(int generation) {
  if (generation != generation_ || !playback_ || !observer_)
    return;
  // State and playback stay as they are, so Seek and GetPosition still reach the core after the
  // end.
  observer_->OnEnded(GetId());
}

void FFMpegPlayer::OnCoreError(int generation, int code) {
  if (generation != generation_ || !playback_)
    return;
  // Everything is closed before the observer hears of it, so it finds a closed player that it can
  // open again from inside the call.
  InternalClose();
  state_ = kMediaPlayClosed;
  if (observer_)
    observer_->OnError(GetId(), code);
}

void FFMpegPlayer::OnCoreUpdatePos(int generation, int64_t position) {
  if (generation != generation_ || !playback_ || !observer_)
    return;
  observer_->OnPositionChanged(GetId(), position);
}

// Pending timers are not cancelled when a sink returns; OnSuspendDue checks the conditions anew
// when it fires.
void FFMpegPlayer::DelaySuspend() {
  owner_->PostDelayedTask(
      FROM_HERE, base::BindOnce(&FFMpegPlayer::OnSuspendDue, weak_self_),
      kSuspendDelay);
}

void FFMpegPlayer::OnSuspendDue() {
  // A paused player is not suspended, nor is one that has gained a sink since the timer began.
  if (state_ != kMediaPlayPlaying || has_video_sinks_ || has_audio_sinks_)
    return;
  // Frees the core and the audio thread but keeps the address and settings for the next
  // InternalOpen. The observer is not told.
  InternalClose();
  state_ = kMediaPlaySuspended;
}

void FFMpegPlayer::OnVideoSinksChanged(bool has_sinks) {
  has_video_sinks_ = has_sinks;
  // The state stays suspended until the core answers, which is how OnCoreOpened and OnOpenTimeout
  // tell a return from a first open.
  if (has_sinks && state_ == kMediaPlaySuspended) {
    InternalOpen();
  } else if (!has_sinks && state_ == kMediaPlayPlaying && !has_audio_sinks_) {
    // Losing the last video sink starts the countdown only if no audio sink is left;
    // OnAudioSinksChanged mirrors this.
    DelaySuspend();
  }
}

void FFMpegPlayer::OnAudioSinksChanged(bool has_sinks) {
  has_audio_sinks_ = has_sinks;
  if (has_sinks && state_ == kMediaPlaySuspended) {
    InternalOpen();
  } else if (!has_sinks && state_ == kMediaPlayPlaying && !has_video_sinks_) {
    DelaySuspend();
  }
}

int32_t FFMpegPlayer::Pause(bool pause) {
  if (pause) {
    if (state_ != kMediaPlayPlaying)
      return -1;
    // The pump stops before the core pauses, so no tick pulls sound from a paused core. The object
    // is kept: on resuming, it shows that there is sound to restart.
    if (audio_pump_)
      audio_pump_->Stop();
    state_ = kMediaPlayPaused;
    FFPlayPause(playback_->state());
    return 0;
  }
  if (state_ != kMediaPlayPaused)
    return -1;
  // The reverse order of pausing: the core runs again before the first pull.
  FFPlayResume(playback_->state());
  state_ = kMediaPlayPlaying;
  if (audio_pump_)
    StartAudioPump();
  return 0;
}

int32_t FFMpegPlayer::GetState() {
  return state_;
}

// Gives -1 unless playing or paused, which covers a suspended player too, as it has no core to
// ask.
int64_t FFMpegPlayer::GetPosition() {
  if ((state_ != kMediaPlayPlaying && state_ != kMediaPlayPaused) || !playback_)
    return -1;
  return FFPlayGetPosition(playback_->state());
}

int32_t FFMpegPlayer::Seek(int64_t position_ms) {
  if ((state_ != kMediaPlayPlaying && state_ != kMediaPlayPaused) || !playback_)
    return -1;
  return FFPlaySeek(playback_->state(), position_ms);
}

int64_t FFMpegPlayer::GetDuration() {
  if ((state_ != kMediaPlayPlaying && state_ != kMediaPlayPaused) || !playback_)
    return 0;
  // A negative length from the core becomes 0, the same answer as when nothing is playing.
  return std::max<int64_t>(0, FFPlayGetDuration(playback_->state()));
}

void FFMpegPlayer::SetVolume(double volume) {
  if (volume == volume_)
    return;
  // Kept even when nothing is open; OnCoreOpened hands it to the core later.
  volume_ = volume;
  if ((state_ == kMediaPlayPlaying || state_ == kMediaPlayPaused) && playback_)
    FFPlaySetVolume(playback_->state(), volume);
}

void FFMpegPlayer::StartAudioPump() {
  // The values are copied out under the lock and bound into the tick, which then needs no format
  // lock.
  int rate, channels;
  {
    base::AutoLock lock(format_lock_);
    rate = audio_rate_;
    channels = audio_channels_;
  }
  if (!audio_thread_ || rate <= 0 || channels <= 0)
    return;
  // An existing pump is started again after a pause; a new one is made only for a new open.
  if (!audio_pump_) {
    audio_pump_ = std::make_unique<base::FakeWorker>(
        audio_thread_->task_runner(), base::TimeDelta::FromMilliseconds(10));
  }
  // The tick only runs while the pump does, and the pump never outlives the
  // player, so a plain pointer is safe.
  audio_pump_->Start(base::BindRepeating(
      &FFMpegPlayer::AudioTick, base::Unretained(this), rate, channels));
}

void FFMpegPlayer::AudioTick(int sample_rate, int channels) {
  // One tick is a hundredth of a second: 48000 Hz stereo gives 480 frames and 1920 bytes.
  const int frames = sample_rate / 100;
  const int bytes = frames * channels * 2;
  // Starts out as zeros, so the sinks get silence when there is no handle.
  std::vector<int16_t> block(static_cast<size_t>(frames * channels));
  // Read once, because InternalClose clears the member while a tick may be running; it then waits
  // for that tick before the core is freed.
  FFPlayState* handle = audio_handle_;
  if (handle)
    FFPlayGetAudioCallback()(handle, reinterpret_cast<uint8_t*>(block.data()),
                             bytes);
  const int now_ms = static_cast<int>(
      (base::TimeTicks::Now() - base::TimeTicks()).InMilliseconds());
  // Held while the sinks are called, so once RemoveAudioSink returns, the removed sink is no
  // longer in use here.
  base::AutoLock lock(audio_lock_);
  for (AudioSinkInterface* sink : audio_sinks_)
    sink->OnData(block.data(), frames, sample_rate, channels, now_ms);
}

void FFMpegPlayer::DeliverFrame(scoped_refptr<I420Buffer> buffer) {
  const int64_t timestamp_us =
      (base::TimeTicks::Now() - base::TimeTicks()).InMicroseconds();
  // Marked as unrotated because the callers have already turned the pixels themselves.
  const VideoFrame frame(buffer, kVideoRotation_0, timestamp_us);
  // As with sound, the lock spans the calls, so a sink may be destroyed after RemoveVideoSink
  // returns.
  base::AutoLock lock(video_lock_);
  for (VideoSinkInterface* sink : video_sinks_)
    sink->OnFrame(frame);
}

void FFMpegPlayer::DeliverPacked(const uint8_t* pixels,
                                 int row_bytes,
                                 int width,
                                 int height) {
  // The size is checked before it decides how much memory is allocated.
  if (width <= 0 || height <= 0 || width > kFFPlayMaxPictureSide ||
      height > kFFPlayMaxPictureSide)
    return;
  scoped_refptr<I420Buffer> buffer = I420Buffer::Create(width, height);
  if (libyuv::ARGBToI420(pixels, row_bytes, buffer->MutableDataY(),
                         buffer->StrideY(), buffer->MutableDataU(),
                         buffer->StrideU(), buffer->MutableDataV(),
                         buffer->StrideV(), width, height) != 0)
    return;
  // Read once, so the test and the conversion below use the same angle.
  const int rotation = rotation_;
  if (rotation != 0)
    buffer = I420Buffer::Rotate(*buffer, static_cast<VideoRotation>(rotation));
  DeliverFrame(buffer);
}

void FFMpegPlayer::DeliverPlanar(const uint8_t* y,
                                 int y_stride,
                                 const uint8_t* u,
                                 int u_stride,
                                 const uint8_t* v,
                                 int v_stride,
                                 int width,
                                 int height,
                                 int flip) {
  if (width <= 0 || height <= 0 || width > kFFPlayMaxPictureSide ||
      height > kFFPlayMaxPictureSide)
    return;
  const int rotation = rotation_;
  // A quarter turn to either side swaps the sides, so the target for a 640 x 480 picture is 480 x
  // 640.
  const bool sideways = rotation == 90 || rotation == 270;
  scoped_refptr<I420Buffer> buffer = sideways
                                         ? I420Buffer::Create(height, width)
                                         : I420Buffer::Create(width, height);
  // With a negative height libyuv reads the source from the bottom row up, which does the flip in
  // the same pass as the copy or the turn.
  const int source_height = flip ? -height : height;
  int result;
  if (rotation == 0) {
    result = libyuv::I420Copy(
        y, y_stride, u, u_stride, v, v_stride, buffer->MutableDataY(),
        buffer->StrideY(), buffer->MutableDataU(), buffer->StrideU(),
        buffer->MutableDataV(), buffer->StrideV(), width, source_height);
  } else {
    result = libyuv::I420Rotate(
        y, y_stride, u, u_stride, v, v_stride, buffer->MutableDataY(),
        buffer->StrideY(), buffer->MutableDataU(), buffer->StrideU(),
        buffer->MutableDataV(), buffer->StrideV(), width, source_height,
        static_cast<libyuv::RotationMode>(rotation));
  }
  if (result != 0)
    return;
  DeliverFrame(buffer);
}

// The picture is on loan from the core and has to be given back on each path: after copying, on a
// bad size, or when the lent buffer goes.
void FFMpegPlayer::DeliverLent(FFPlayPicture* picture,
                               const uint8_t* y,
                               int y_stride,
                               const uint8_t* u,
                               int u_stride,
                               const uint8_t* v,
                               int v_stride,
                               int width,
                               int height) {
  if (rotation_ != 0) {
    // A turned picture is a new one: the decoder's is only read.
    DeliverPlanar(y, y_stride, u, u_stride, v, v_stride, width, height, 0);
    // Given back only now, since DeliverPlanar reads the planes until it returns.
    FFPlayReleasePicture(picture);
    return;
  }
  if (width <= 0 || height <= 0 || width > kFFPlayMaxPictureSide ||
      height > kFFPlayMaxPictureSide) {
    FFPlayReleasePicture(picture);
    return;
  }
  // The sinks read the decoder's picture itself; it goes back to the
  // decoder when the last frame made from it is gone.
  scoped_refptr<I420Buffer> buffer =
      I420Buffer::Lend(width, height, y, y_stride, u, u_stride, v, v_stride,
                       [picture] { FFPlayReleasePicture(picture); });
  if (buffer)
    DeliverFrame(buffer);
}

void FFMpegPlayer::AddOrUpdateVideoSink(VideoSinkInterface* sink,
                                        const VideoSinkWants& /*wants*/) {
  if (!sink)
    return;
  base::AutoLock lock(video_lock_);
  // Only the step from no sinks to one matters to the suspension logic, so further sinks post
  // nothing. Adding the same sink again changes nothing either.
  const bool had_none = video_sinks_.empty();
  if (std::find(video_sinks_.begin(), video_sinks_.end(), sink) ==
      video_sinks_.end())
    video_sinks_.push_back(sink);
  // Posted while the lock is held, so the owner thread hears of gained and lost sinks in the order
  // in which the list changed.
  if (had_none) {
    owner_->PostTask(
        FROM_HERE,
        base::BindOnce(&FFMpegPlayer::OnVideoSinksChanged, weak_self_, true));
  }
}

void FFMpegPlayer::RemoveVideoSink(VideoSinkInterface* sink) {
  base::AutoLock lock(video_lock_);
  // Removing from an empty list, or removing an unknown sink while others remain, posts nothing.
  const bool had = !video_sinks_.empty();
  std::erase(video_sinks_, sink);
  if (had && video_sinks_.empty()) {
    owner_->PostTask(
        FROM_HERE,
        base::BindOnce(&FFMpegPlayer::OnVideoSinksChanged, weak_self_, false));
  }
}

void FFMpegPlayer::AddAudioSink(AudioSinkInterface* sink) {
  if (!sink)
    return;
  base::AutoLock lock(audio_lock_);
  // Follows the same rules as the video list, under its own lock, so slow video sinks do not hold
  // up the sound.
  const bool had_none = audio_sinks_.empty();
  if (std::find(audio_sinks_.begin(), audio_sinks_.end(), sink) ==
      audio_sinks_.end())
    audio_sinks_.push_back(sink);
  if (had_none) {
    owner_->PostTask(
        FROM_HERE,
        base::BindOnce(&FFMpegPlayer::OnAudioSinksChanged, weak_self_, true));
  }
}

void FFMpegPlayer::RemoveAudioSink(AudioSinkInterface* sink) {
  base::AutoLock lock(audio_lock_);
  // Reports only the loss of the last sink, as RemoveVideoSink does.
  const bool had = !audio_sinks_.empty();
  std::erase(audio_sinks_, sink);
  if (had && audio_sinks_.empty()) {
    owner_->PostTask(
        FROM_HERE,
        base::BindOnce(&FFMpegPlayer::OnAudioSinksChanged, weak_self_, false));
  }
}

DeviceName FFMpegPlayer::GetVideoDeviceName() {
  // The second part is always built from the player's number, so it stays the same when a display
  // name replaces the first. Player 7 without a display name is "MediaPlayer7".
  const std::string name = "MediaPlayer" + std::to_string(GetId());
  return DeviceName{video_display_name_.empty() ? name : video_display_name_,
                    name + kCameraIdSuffix};
}

DeviceName FFMpegPlayer::GetAudioDeviceName() {
  const std::string name = "MediaPlayer" + std::to_string(GetId());
  return DeviceName{display_name_.empty() ? name : display_name_,
                    name + kAudioIdSuffix};
}

std::vector<VideoFormat> FFMpegPlayer::GetFormats() {
  base::AutoLock lock(format_lock_);
  // The size is that of the turned picture stored by OnCoreOpened, while the rate is a fixed 30.
  return {VideoFormat{picture_width_, picture_height_, 30.0f, 1}};
}

AudioFormat FFMpegPlayer::GetFormat() {
  base::AutoLock lock(format_lock_);
  AudioFormat format;
  format.sample_rate = audio_rate_;
  format.channels = audio_channels_;
  return format;
}

}  // namespace vv
