/*
 * Plays a media file or address through the "vlc" plug-in and hands its pictures and sound to
 * registered sinks. An open creates the plug-in instance; the parse result then starts playing,
 * and the first picture or sound format moves the state from opening to playing. Plug-in callbacks
 * post their events to the thread the player was made on, where state_ is changed and the observer
 * called. Pictures go straight from the plug-in's callback to the video sinks, while sound passes
 * through a ring on the "VLCPlayer" thread and leaves it in 10 ms blocks. InternalClose undoes an
 * open and readies the player for the next.
 */
#include "core/vv/media_player/vlc_player.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include "base/bind.h"
#include "base/eintr_wrapper.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/thread_task_runner_handle.h"
#include "core/jbase/module_manager.h"
#include "core/jbase/plugin_interface.h"
#include "core/vv/ptz/stream_url.h"
#include "core/vv/video/video_frame.h"
#include "core/vv/video/video_frame_buffer.h"

namespace vv {

namespace {

constexpr char kVlcCameraIdSuffix[] =
    "-Camera-5BAA4362-36C9-4A0E-BAD7-33AFF5812ACC";
constexpr char kVlcAudioIdSuffix[] =
    "-AudioInput-5BAA4362-36C9-4A0E-BAD7-33AFF5812ACC";
// Above this a picture side is refused (what the video devices and picture
// codecs take).
constexpr unsigned kVlcMaxPictureSide = 8192;
// About five seconds of sound at 10 ms a block.
constexpr size_t kVlcRingBlocks = 500;

base::PluginModule* VlcModule() {
  return base::ModuleManager::GetInstance()->FindModule("vlc");
}

// Whether the local file at `path` may be handed to libVLC: a regular file
// (a FIFO or a device such as /dev/urandom would be read without end or
// waited on; it is looked at without waiting) that is not text. Media files
// are binary; text is a playlist or a stream description, whose addresses
// libVLC would fetch from the network.
bool IsPlayableLocalFile(const std::string& path) {
  // The open itself must not wait: without O_NONBLOCK, opening a FIFO that has no writer would
  // hang here, before fstat can refuse it.
  const int fd = base::HandleEintr(
      [&] { return open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); });
  if (fd < 0)
    return true;  // missing or unreadable: libVLC's parse reports it
  struct stat info;
  bool playable = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (!playable) {
    LOG(WARNING) << "not a regular file, not played: " << path;
  } else {
    unsigned char head[512];
    const ssize_t got =
        base::HandleEintr([&] { return read(fd, head, sizeof(head)); });
    // Only the first 512 bytes are judged. One control byte other than tab, line feed or carriage
    // return makes the file binary, and bytes from 0x80 up count as text, so a UTF-8 playlist is
    // still recognised. An empty file or a failed read gives got <= 0, is not taken for text and
    // stays playable.
    const bool text =
        got > 0 && std::all_of(head, head + got, [](unsigned char c) {
          return c >= 0x20 || c == '\t' || c == '\n' || c == '\r';
        });
    if (text) {
      LOG(WARNING) << "a text file (a playlist), not played from disk: "
                   << path;
      playable = false;
    }
  }
  close(fd);
  return playable;
}

int64_t VlcNowMs() {
  return (base::TimeTicks::Now() - base::TimeTicks()).InMilliseconds();
}

}  // namespace

// What the plug-in hands back to the picture callbacks. OnVideoFormat fills in the sizes,
// OnVideoLock checks a new buffer against them and keeps it in `lent`, and OnVideoDisplay passes
// that buffer on and clears it. A null `lent` means there is nothing to show.
struct VLCPlayer::VideoContext {
  explicit VideoContext(VLCPlayer* owner) : player(owner) {}
  VLCPlayer* const player;
  // The accepted format (0 x 0 after a refusal), on the plug-in's picture
  // thread.
  unsigned width = 0;
  unsigned height = 0;
  unsigned pitches[3] = {};
  unsigned lines[3] = {};
  scoped_refptr<I420Buffer> lent;
};

// What the plug-in hands back to the sound callbacks. OnAudioFormat stores the agreed format here,
// and OnAudioPlay needs `channels` to work out how many bytes a block has.
struct VLCPlayer::AudioContext {
  explicit AudioContext(VLCPlayer* owner) : player(owner) {}
  VLCPlayer* const player;
  unsigned rate = 0;
  unsigned channels = 0;
  // The "VLCPlayer" thread's, set before the plug-in gets the callbacks.
  scoped_refptr<base::SingleThreadTaskRunner> runner;
};

// Must run on a thread that has a task runner: owner_ is where all events of the plug-in are later
// delivered. weak_self_ is a kept copy for the plug-in callbacks to bind into the tasks they post,
// so a task that outlives its open does nothing.
VLCPlayer::VLCPlayer(bool recording)
    : MediaPlayInterface(recording),
      id_(GetDeviceIdAllocator()->Allocate()),
      owner_(base::ThreadTaskRunnerHandle::Get()),
      video_context_(std::make_unique<VideoContext>(this)),
      audio_context_(std::make_unique<AudioContext>(this)) {
  weak_self_ = weak_factory_.GetWeakPtr();
}

VLCPlayer::~VLCPlayer() {
  InternalClose();
  // Needed although InternalClose has already invalidated once, because InternalClose ends by
  // making a new weak_self_.
  weak_factory_.InvalidateWeakPtrs();
}

uint16_t VLCPlayer::GetId() {
  return id_ ? id_->id() : 0xFFFF;
}

std::string VLCPlayer::FileAddress(const std::string& path) {
  // Percent-encoded, so that "#", "?", "%" and spaces stay part of the name.
  static const char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (unsigned char c : path) {
    if (std::isalnum(c) || std::strchr("/-._~:\\", c)) {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 15];
    }
  }
  return (path[0] == '/' ? "file://" : "file:///") + encoded;
}

// Opens without credentials, with zero buffering and with a zero open timeout, which means no time
// limit.
int32_t VLCPlayer::OpenFile(const std::string& path,
                            Observer* observer,
                            base::TimeDelta position_interval) {
  if (path.empty() || !IsPlayableLocalFile(path))
    return -1;
  return OpenUri(FileAddress(path), "", "", observer, base::TimeDelta(),
                 position_interval, base::TimeDelta());
}

// Starts an open and returns before its outcome is known: 0 means that the plug-in took the
// address, and the observer's OnOpened tells the rest. Any -1 leaves the player closed and calls
// no observer. A player that is not closed refuses, so an open never replaces a running one.
int32_t VLCPlayer::OpenUri(const std::string& address,
                           const std::string& user,
                           const std::string& password,
                           Observer* observer,
                           base::TimeDelta buffering,
                           base::TimeDelta position_interval,
                           base::TimeDelta open_timeout) {
  if (state_ != kMediaPlayClosed)
    return -1;
  base::PluginModule* module = VlcModule();
  if (!module)
    return -1;
  char name[base::kMtpInterfaceNameSize] = {};
  if (!module->GetInterfaceName(0, name, sizeof(name)))
    return -1;
  instance_ = static_cast<VlcPluginInstance*>(module->CreateInstance(name));
  if (!instance_)
    return -1;
  // Done before the plug-in's open, since its callbacks may copy weak_self_ as soon as that call
  // is made. Tasks left from an earlier open lose their target here.
  weak_factory_.InvalidateWeakPtrs();
  weak_self_ = weak_factory_.GetWeakPtr();
  const std::string location = AddUrlCredentials(address, user, password);
  // The parse, duration and error callbacks post to owner_ and don't act at once. With this method
  // running on the owner's thread, their tasks run after it returns, so the state, observer and
  // thread set further down are in place by then.
  if (instance_->operations->open(
          instance_, location.c_str(), &VLCPlayer::OnParsed,
          &VLCPlayer::OnDuration, &VLCPlayer::OnPlayerError,
          static_cast<int32_t>(buffering.InMilliseconds()), this) != 0) {
    // The refused instance goes back to the module that made it. state_ was not touched yet, so
    // another open can be tried.
    module->DestroyInstance(instance_);
    instance_ = nullptr;
    weak_factory_.InvalidateWeakPtrs();
    return -1;
  }
  observer_ = observer;
  last_position_report_ = base::TimeTicks();
  play_started_ = false;
  state_ = kMediaPlayOpening;
  position_interval_ = position_interval;
  thread_ = std::make_unique<base::Thread>("VLCPlayer");
  thread_->Start();
  // The timer is not cancelled when the open succeeds. OnOpenTimeout then finds another state and
  // returns, and a close invalidates the weak pointer, so a timer from one open can't end a later
  // one.
  if (open_timeout > base::TimeDelta()) {
    owner_->PostDelayedTask(
        FROM_HERE, base::BindOnce(&VLCPlayer::OnOpenTimeout, weak_self_),
        open_timeout);
  }
  return 0;
}

// The state leaves opening when the first picture or sound format arrives, not when play is
// called. Media that parses well but yields neither in time is therefore closed here too.
void VLCPlayer::OnOpenTimeout() {
  if (state_ != kMediaPlayOpening)
    return;
  InternalClose();
  if (observer_)
    observer_->OnOpened(GetId(), -1);
}

// Ends the open after an error and tells the observer once. The old state has to be read before
// InternalClose overwrites it: a failure while opening is reported as OnOpened with -1, one while
// playing or paused as OnError. The observer call comes last because the player may be gone after
// it.
void VLCPlayer::Fail() {
  const int32_t old = state_;
  if (old == kMediaPlayClosed)
    return;
  InternalClose();
  if (!observer_)
    return;
  if (old == kMediaPlayOpening)
    observer_->OnOpened(GetId(), -1);
  else
    observer_->OnError(GetId(), -1);
}

void VLCPlayer::StartPlaying(int32_t parse_result) {
  // libVLC may tell of a parse more than once (a network item's parse is
  // skipped, then done): the callbacks are given and the playing started
  // once per open, or every event would come twice.
  if (state_ != kMediaPlayOpening || !instance_ || play_started_)
    return;
  if (parse_result == kVlcParseFailed) {
    LOG(WARNING) << "the media cannot be played (unreadable, or only video "
                    "of pictures beyond "
                 << kVlcMaxPicturePixels << " pixels)";
    Fail();
    return;
  }
  if (parse_result == kVlcParseVideoRefused) {
    LOG(WARNING) << "the video's pictures are beyond " << kVlcMaxPicturePixels
                 << " pixels; only its sound is played";
  }
  play_started_ = true;
  // Has to be set before set_callbacks: OnAudioPlay posts to this runner from the plug-in's side
  // and doesn't check it for null.
  audio_context_->runner = thread_->task_runner();
  instance_->operations->set_callbacks(
      instance_, &VLCPlayer::OnEnd, &VLCPlayer::OnTime, &VLCPlayer::OnAudioPlay,
      &VLCPlayer::OnAudioFormat, &VLCPlayer::OnAudioCleanup,
      &VLCPlayer::OnVideoFormat, &VLCPlayer::OnVideoLock,
      &VLCPlayer::OnVideoDisplay, &VLCPlayer::OnVideoCleanup, nullptr,
      audio_context_.get(), video_context_.get());
  // From the first block of sound on.
  instance_->operations->set_volume(instance_,
                                    static_cast<float>(volume_ * 100));
  const int32_t result = instance_->operations->play(instance_);
  if (result != 0 && observer_)
    observer_->OnOpened(GetId(), result);
}

// Runs on the owner's thread for each accepted picture format. Whichever of this and
// OnAudioFormatTask comes first reports the open as successful; the other finds the state already
// changed.
void VLCPlayer::OnVideoFormatTask(int width, int height) {
  if (state_ == kMediaPlayClosed)
    return;
  // The observer may destroy the player from inside an event.
  const base::WeakPtr<VLCPlayer> alive = weak_self_;
  if (state_ == kMediaPlayOpening) {
    state_ = kMediaPlayPlaying;
    if (observer_)
      observer_->OnOpened(GetId(), 0);
    if (!alive || state_ == kMediaPlayClosed)
      return;
  }
  bool first;
  {
    base::AutoLock lock(format_lock_);
    // 0 x 0 stands for "no picture format yet in this open", and InternalClose puts it back. A
    // later format of the same open raises no second OnVideoAvailable.
    first = picture_width_ == 0 && picture_height_ == 0;
    if (first) {
      picture_width_ = width;
      picture_height_ = height;
    }
  }
  // Called with format_lock_ released: an observer that asks for GetFormats from inside the event
  // takes that lock, and it can't be taken twice by one thread.
  if (first && observer_)
    observer_->OnVideoAvailable(GetId());
}

// Runs on the owner's thread for each agreed sound format. Without a pump this is the first sound
// of the open, so OnAudioAvailable is raised and a pump made. With a pump, an unchanged format
// needs nothing, and a changed one replaces the pump, because rate and channels are bound into its
// ticks.
void VLCPlayer::OnAudioFormatTask(int rate, int channels) {
  if (state_ == kMediaPlayClosed)
    return;
  // The observer may destroy the player from inside an event.
  const base::WeakPtr<VLCPlayer> alive = weak_self_;
  if (state_ == kMediaPlayOpening) {
    state_ = kMediaPlayPlaying;
    if (observer_)
      observer_->OnOpened(GetId(), 0);
    if (!alive || state_ == kMediaPlayClosed)
      return;
  }
  bool changed;
  {
    base::AutoLock lock(format_lock_);
    changed = rate != audio_rate_ || channels != audio_channels_;
    audio_rate_ = rate;
    audio_channels_ = channels;
  }
  if (audio_pump_) {
    if (!changed)
      return;
    // The old ring holds sound in the old format and must not be read at the new block size. When
    // paused there is nothing to drop, as Pause has already posted the reset.
    if (state_ == kMediaPlayPlaying) {
      thread_->task_runner()->PostTask(
          FROM_HERE,
          base::BindOnce(&VLCPlayer::ResetRing, base::Unretained(this)));
    }
    audio_pump_->Stop();
  } else if (observer_) {
    observer_->OnAudioAvailable(GetId());
    if (!alive || state_ == kMediaPlayClosed)
      return;
  }
  // The pump is made even if the player is paused, for instance by the observer in the event
  // above. It is then left unstarted, and Pause(false) starts it with the format stored under the
  // lock.
  audio_pump_ = std::make_unique<base::FakeWorker>(
      thread_->task_runner(), base::TimeDelta::FromMilliseconds(10));
  if (state_ == kMediaPlayPlaying)
    StartPump(rate, channels);
  instance_->operations->set_volume(instance_,
                                    static_cast<float>(volume_ * 100));
}

// Starts the 10 ms ticks and posts the making of the ring that they read. The order of the two
// doesn't matter: AudioTick and Append both return while there is no ring.
void VLCPlayer::StartPump(int rate, int channels) {
  // The pump's ticks run on the player's thread, which the player stops
  // before it goes, so a plain pointer is safe there.
  audio_pump_->Start(base::BindRepeating(
      &VLCPlayer::AudioTick, base::Unretained(this), rate, channels));
  thread_->task_runner()->PostTask(
      FROM_HERE, base::BindOnce(&VLCPlayer::SetUpRing, base::Unretained(this),
                                rate, channels));
}

// Works only as a change: pausing needs the playing state and resuming the paused one, so a second
// pause in a row returns -1. Both also fail while opening or closed.
int32_t VLCPlayer::Pause(bool pause) {
  if (pause) {
    if (state_ != kMediaPlayPlaying)
      return -1;
    if (audio_pump_)
      audio_pump_->Stop();
    state_ = kMediaPlayPaused;
    instance_->operations->set_pause(instance_, 1);
    // Sound still waiting in the ring is dropped, not played after the resume. The ring belongs to
    // the player's thread, so it is freed by a task there and not from here.
    thread_->task_runner()->PostTask(
        FROM_HERE,
        base::BindOnce(&VLCPlayer::ResetRing, base::Unretained(this)));
    return 0;
  }
  if (state_ != kMediaPlayPaused)
    return -1;
  instance_->operations->set_pause(instance_, 0);
  state_ = kMediaPlayPlaying;
  if (audio_pump_) {
    int rate, channels;
    {
      base::AutoLock lock(format_lock_);
      rate = audio_rate_;
      channels = audio_channels_;
    }
    StartPump(rate, channels);
  }
  return 0;
}

// In milliseconds, or -1 before the open has succeeded. GetDuration answers 0 in the same states,
// so the two need different checks.
int64_t VLCPlayer::GetPosition() {
  if (state_ == kMediaPlayClosed || state_ == kMediaPlayOpening)
    return -1;
  return instance_->operations->get_time(instance_);
}

int64_t VLCPlayer::GetDuration() {
  if (state_ == kMediaPlayClosed || state_ == kMediaPlayOpening)
    return 0;
  return instance_->operations->get_length(instance_);
}

// The position goes to the plug-in unchecked, and 0 means that it was passed on, not that the
// media has reached it.
int32_t VLCPlayer::Seek(int64_t position_ms) {
  if (state_ == kMediaPlayClosed || state_ == kMediaPlayOpening)
    return -1;
  instance_->operations->set_time(instance_, position_ms);
  return 0;
}

void VLCPlayer::SetVolume(double volume) {
  if (volume == volume_)
    return;
  // Kept even when the player is closed; StartPlaying sends it to the plug-in in the next open.
  volume_ = static_cast<float>(volume);
  // The plug-in applies it to the next block of sound, also before the
  // sound has started.
  if (state_ != kMediaPlayClosed && instance_)
    instance_->operations->set_volume(instance_,
                                      static_cast<float>(volume_ * 100));
}

// Brings the player back to closed from any state, also when nothing is open. The order matters:
// the pump stops while its thread still exists, the plug-in stops before the thread because
// OnAudioPlay posts there with a plain pointer, and the thread is stopped before the player can
// go. observer_ is kept, so that Fail and OnOpenTimeout can still report afterwards.
void VLCPlayer::InternalClose() {
  if (audio_pump_) {
    audio_pump_->Stop();
    audio_pump_.reset();
  }
  if (instance_) {
    // After the stop no callback comes.
    instance_->operations->stop(instance_);
    if (base::PluginModule* module = VlcModule())
      module->DestroyInstance(instance_);
    instance_ = nullptr;
  }
  if (thread_) {
    thread_->task_runner()->PostTask(
        FROM_HERE,
        base::BindOnce(&VLCPlayer::ResetRing, base::Unretained(this)));
    thread_->Stop();
    thread_.reset();
  }
  // Notices already posted by this open are dropped.
  weak_factory_.InvalidateWeakPtrs();
  weak_self_ = weak_factory_.GetWeakPtr();
  state_ = kMediaPlayClosed;
  base::AutoLock lock(format_lock_);
  picture_width_ = 0;
  picture_height_ = 0;
}

// Runs on the player's thread. A block is 10 ms of 16-bit samples: at 48000 Hz with two channels 2
// * 480 * 2 = 1920 bytes, which makes a ring of 960000 bytes. AudioTick must use the same formula.
void VLCPlayer::SetUpRing(int rate, int channels) {
  const size_t block = static_cast<size_t>(channels * (rate / 100) * 2);
  scratch_.assign(block, 0);
  ring_ = std::make_unique<base::RingBuffer>(block * kVlcRingBlocks);
}

void VLCPlayer::ResetRing() {
  scratch_.clear();
  ring_.reset();
}

// Runs on the player's thread. Sound that arrives while there is no ring, as during a pause, is
// dropped.
void VLCPlayer::Append(std::vector<uint8_t> bytes) {
  if (!ring_)
    return;
  // A piece larger than the whole ring is cut to its last bytes. Otherwise, with 1000 bytes free
  // and 4000 to write, the oldest 3000 are discarded before the write.
  size_t n = std::min(bytes.size(), ring_->GetCapacity());
  const uint8_t* data = bytes.data() + (bytes.size() - n);
  // The newest sound is kept: the oldest makes room.
  if (ring_->WriteAvailable() < n)
    ring_->CommitRead(n - ring_->WriteAvailable());
  ring_->Write(data, n);
}

// Gives each sink exactly one block per tick, even when the ring holds less. A tick that comes
// before the ring is made, or after it is freed, does nothing.
void VLCPlayer::AudioTick(int rate, int channels) {
  if (!ring_)
    return;
  const size_t block = static_cast<size_t>(channels * (rate / 100) * 2);
  size_t contiguous = 0;
  const uint8_t* read = ring_->GetReadPointer(&contiguous);
  const uint8_t* data;
  std::vector<uint8_t> straight;
  // A block that lies in one piece is lent to the sinks straight from the ring. One that wraps
  // round the ring's end, or is not fully there, is copied to scratch_ and its missing rest filled
  // with silence: with 1500 of 1920 bytes present, the last 420 are zero.
  if (contiguous >= block && ring_->ReadAvailable() >= block) {
    data = read;
  } else {
    scratch_.resize(block);
    const size_t got = ring_->Read(scratch_.data(), block);
    std::fill(scratch_.begin() + static_cast<long>(got), scratch_.end(), 0);
    data = scratch_.data();
  }
  {
    // Held during the calls, so once RemoveAudioSink has returned, the sink gets no more sound. A
    // sink must not add or remove sinks from inside OnData, as this lock is not recursive.
    base::AutoLock lock(audio_lock_);
    for (AudioSinkInterface* sink : audio_sinks_)
      sink->OnData(reinterpret_cast<const int16_t*>(data), rate / 100, rate,
                   channels, static_cast<int>(VlcNowMs()));
  }
  // Only the lent block is still unread at this point. Read has already moved the ring on in the
  // copying case, and a second advance would lose a block.
  if (data == read)
    ring_->CommitRead(block);
}

// Plug-in callbacks.

void VLCPlayer::OnParsed(int32_t result, void* opaque) {
  VLCPlayer* self = static_cast<VLCPlayer*>(opaque);
  self->owner_->PostTask(FROM_HERE, base::BindOnce(&VLCPlayer::StartPlaying,
                                                   self->weak_self_, result));
}

void VLCPlayer::OnPlayerError(void* opaque) {
  VLCPlayer* self = static_cast<VLCPlayer*>(opaque);
  self->owner_->PostTask(FROM_HERE,
                         base::BindOnce(&VLCPlayer::Fail, self->weak_self_));
}

void VLCPlayer::OnDuration(int64_t ms, void* opaque) {
  VLCPlayer* self = static_cast<VLCPlayer*>(opaque);
  self->owner_->PostTask(
      FROM_HERE, base::BindOnce(
                     [](base::WeakPtr<VLCPlayer> player, int64_t ms) {
                       if (player && player->state_ != kMediaPlayClosed &&
                           player->observer_)
                         player->observer_->OnDurationChanged(player->GetId(),
                                                              ms);
                     },
                     self->weak_self_, ms));
}

// Reported only while playing. The state is left as it is, so the media stays open after its end.
void VLCPlayer::OnEnd(void* opaque) {
  VLCPlayer* self = static_cast<VLCPlayer*>(opaque);
  self->owner_->PostTask(
      FROM_HERE, base::BindOnce(
                     [](base::WeakPtr<VLCPlayer> player) {
                       if (player && player->state_ == kMediaPlayPlaying &&
                           player->observer_)
                         player->observer_->OnEnded(player->GetId());
                     },
                     self->weak_self_));
}

// Limits position reports to one per position_interval_. The first goes out at once, since no time
// is stored yet. With an interval of 200 ms and calls at 0, 100 and 250 ms, those at 0 and 250 are
// reported and the one at 100 is dropped, not postponed.
void VLCPlayer::OnTime(int64_t ms, void* opaque) {
  VLCPlayer* self = static_cast<VLCPlayer*>(opaque);
  const base::TimeTicks now = base::TimeTicks::Now();
  if (!self->last_position_report_.is_null() &&
      now - self->last_position_report_ < self->position_interval_)
    return;
  self->last_position_report_ = now;
  self->owner_->PostTask(
      FROM_HERE, base::BindOnce(
                     [](base::WeakPtr<VLCPlayer> player, int64_t ms) {
                       if (player && player->state_ == kMediaPlayPlaying &&
                           player->observer_)
                         player->observer_->OnPositionChanged(player->GetId(),
                                                              ms);
                     },
                     self->weak_self_, ms));
}

// Asks for 16-bit samples in native byte order and brings the format into the supported range: six
// channels at 96000 Hz become two at 48000, and 8000 Hz becomes 16000. `format` is a
// four-character code without a terminating zero, hence the memcpy of four bytes.
void VLCPlayer::NegotiateAudioFormat(char* format,
                                     unsigned* rate,
                                     unsigned* channels) {
  std::memcpy(format, "S16N", 4);
  *channels = std::clamp(*channels, 1u, 2u);
  *rate = std::clamp(*rate, 16000u, 48000u);
}

int VLCPlayer::OnAudioFormat(void** context,
                             char* format,
                             unsigned* rate,
                             unsigned* channels) {
  AudioContext* audio = static_cast<AudioContext*>(*context);
  NegotiateAudioFormat(format, rate, channels);
  audio->rate = *rate;
  audio->channels = *channels;
  VLCPlayer* self = audio->player;
  self->owner_->PostTask(
      FROM_HERE,
      base::BindOnce(&VLCPlayer::OnAudioFormatTask, self->weak_self_,
                     static_cast<int>(*rate), static_cast<int>(*channels)));
  return 0;
}

// Takes `count` samples per channel: 1024 in stereo are 1024 * 2 * 2 = 4096 bytes. They are copied
// because the plug-in's memory is not ours after the return. A positive delay holds the block back
// until it is due; a late one is appended without delay.
void VLCPlayer::OnAudioPlay(void* context,
                            const void* samples,
                            unsigned count,
                            int64_t delay_us) {
  AudioContext* audio = static_cast<AudioContext*>(context);
  const uint8_t* bytes = static_cast<const uint8_t*>(samples);
  std::vector<uint8_t> copy(bytes, bytes + count * 2 * audio->channels);
  VLCPlayer* self = audio->player;
  base::OnceClosure append = base::BindOnce(
      &VLCPlayer::Append, base::Unretained(self), std::move(copy));
  const scoped_refptr<base::SingleThreadTaskRunner>& runner = audio->runner;
  if (delay_us > 0)
    runner->PostDelayedTask(FROM_HERE, std::move(append),
                            base::TimeDelta::FromMicroseconds(delay_us));
  else
    runner->PostTask(FROM_HERE, std::move(append));
}

void VLCPlayer::OnAudioCleanup(void*) {}

bool VLCPlayer::NegotiateVideoFormat(const char* chroma,
                                     unsigned width,
                                     unsigned height,
                                     unsigned* pitches,
                                     unsigned* lines) {
  const bool i420 = (chroma[0] == 'I' || chroma[0] == 'i') &&
                    chroma[1] == '4' && chroma[2] == '2' && chroma[3] == '0';
  if (!i420 || width == 0 || height == 0 || width > kVlcMaxPictureSide ||
      height > kVlcMaxPictureSide ||
      static_cast<int64_t>(width) * height > kVlcMaxPicturePixels)
    return false;
  pitches[0] = width;
  pitches[1] = pitches[2] = (width + 1) / 2;
  lines[0] = height;
  lines[1] = lines[2] = (height + 1) / 2;
  return true;
}

unsigned VLCPlayer::OnVideoFormat(void** context,
                                  char* chroma,
                                  unsigned* width,
                                  unsigned* height,
                                  unsigned* pitches,
                                  unsigned* lines) {
  VideoContext* video = static_cast<VideoContext*>(*context);
  if (!NegotiateVideoFormat(chroma, *width, *height, pitches, lines)) {
    // Nothing is lent for a refused format, so none of its pictures (nor
    // one of the format before) reaches a sink.
    video->width = 0;
    video->height = 0;
    return 0;
  }
  const unsigned w = *width, h = *height;
  video->width = w;
  video->height = h;
  for (int i = 0; i < 3; i++) {
    video->pitches[i] = pitches[i];
    video->lines[i] = lines[i];
  }
  VLCPlayer* self = video->player;
  self->owner_->PostTask(
      FROM_HERE, base::BindOnce(&VLCPlayer::OnVideoFormatTask, self->weak_self_,
                                static_cast<int>(w), static_cast<int>(h)));
  return 3;
}

// Lends the plug-in a buffer for the next picture. The return value is nullptr in every case, so
// whether something was lent shows in the planes, which stay null if not.
void* VLCPlayer::OnVideoLock(void* context, void** planes) {
  VideoContext* video = static_cast<VideoContext*>(context);
  planes[0] = planes[1] = planes[2] = nullptr;
  video->lent = nullptr;
  if (video->width == 0 || video->height == 0)
    return nullptr;
  // A new buffer for each picture: a sink may still hold a reference to the one before, which must
  // not be written over.
  scoped_refptr<I420Buffer> buffer = I420Buffer::Create(
      static_cast<int>(video->width), static_cast<int>(video->height));
  // The plug-in writes each plane at the pitches and line counts it was
  // told: a buffer laid out otherwise is not lent.
  if (!buffer || buffer->StrideY() != static_cast<int>(video->pitches[0]) ||
      buffer->StrideU() != static_cast<int>(video->pitches[1]) ||
      buffer->StrideV() != static_cast<int>(video->pitches[2]) ||
      buffer->Height() < static_cast<int>(video->lines[0]) ||
      buffer->ChromaHeight() < static_cast<int>(video->lines[1]))
    return nullptr;
  video->lent = buffer;
  planes[0] = buffer->MutableDataY();
  planes[1] = buffer->MutableDataU();
  planes[2] = buffer->MutableDataV();
  return nullptr;
}

void VLCPlayer::OnVideoDisplay(void* context, void*) {
  VideoContext* video = static_cast<VideoContext*>(context);
  VLCPlayer* self = video->player;
  if (!video->lent)
    return;
  const VideoFrame frame(
      video->lent, kVideoRotation_0,
      (base::TimeTicks::Now() - base::TimeTicks()).InMicroseconds());
  {
    // Held while the sinks run, on the same terms as audio_lock_ in AudioTick: a sink must not add
    // or remove video sinks from inside OnFrame.
    base::AutoLock lock(self->video_lock_);
    for (VideoSinkInterface* sink : self->video_sinks_)
      sink->OnFrame(frame);
  }
  // A display without a new lock before it then shows nothing, instead of repeating this picture.
  video->lent = nullptr;
}

void VLCPlayer::OnVideoCleanup(void*) {}

// Hands out the real callbacks with the real context, so calling the format one also posts
// OnVideoFormatTask to the owner's thread.
VLCPlayer::PictureCallbacks VLCPlayer::GetPictureCallbacksForTesting() {
  return {&VLCPlayer::OnVideoFormat, &VLCPlayer::OnVideoLock,
          &VLCPlayer::OnVideoDisplay, video_context_.get()};
}

// Sinks and devices.

void VLCPlayer::AddOrUpdateVideoSink(VideoSinkInterface* sink,
                                     const VideoSinkWants&) {
  // Adding a sink twice keeps one entry, so it gets each picture once. Sinks are held as plain
  // pointers and must be removed before they are destroyed.
  base::AutoLock lock(video_lock_);
  if (std::find(video_sinks_.begin(), video_sinks_.end(), sink) ==
      video_sinks_.end())
    video_sinks_.push_back(sink);
}

void VLCPlayer::RemoveVideoSink(VideoSinkInterface* sink) {
  base::AutoLock lock(video_lock_);
  video_sinks_.erase(
      std::remove(video_sinks_.begin(), video_sinks_.end(), sink),
      video_sinks_.end());
}

void VLCPlayer::AddAudioSink(AudioSinkInterface* sink) {
  base::AutoLock lock(audio_lock_);
  if (std::find(audio_sinks_.begin(), audio_sinks_.end(), sink) ==
      audio_sinks_.end())
    audio_sinks_.push_back(sink);
}

void VLCPlayer::RemoveAudioSink(AudioSinkInterface* sink) {
  base::AutoLock lock(audio_lock_);
  audio_sinks_.erase(
      std::remove(audio_sinks_.begin(), audio_sinks_.end(), sink),
      audio_sinks_.end());
}

// The second string is built from the numeric id alone, so a chosen display name doesn't alter it:
// player 7 is "MediaPlayer7" plus the suffix, whatever it is shown as. The camera and sound
// suffixes differ, which keeps the two devices of one player apart.
DeviceName VLCPlayer::GetVideoDeviceName() {
  const std::string name = "MediaPlayer" + std::to_string(GetId());
  return DeviceName{video_display_name_.empty() ? name : video_display_name_,
                    name + kVlcCameraIdSuffix};
}

DeviceName VLCPlayer::GetAudioDeviceName() {
  const std::string name = "MediaPlayer" + std::to_string(GetId());
  return DeviceName{display_name_.empty() ? name : display_name_,
                    name + kVlcAudioIdSuffix};
}

// Always one entry, 0 x 0 until the first picture format has reached the owner's thread. The last
// two values are fixed and not measured from the media.
std::vector<VideoFormat> VLCPlayer::GetFormats() {
  base::AutoLock lock(format_lock_);
  return {VideoFormat{picture_width_, picture_height_, 30.0f, 1}};
}

// The format agreed with the plug-in, after the limits of NegotiateAudioFormat, which may differ
// from that of the media itself.
AudioFormat VLCPlayer::GetFormat() {
  base::AutoLock lock(format_lock_);
  AudioFormat format;
  format.sample_rate = audio_rate_;
  format.channels = audio_channels_;
  return format;
}

}  // namespace vv
