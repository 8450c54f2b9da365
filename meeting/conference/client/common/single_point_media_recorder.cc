#include "meeting/conference/client/common/single_point_media_recorder.h"

#include <algorithm>
#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/ref_counted_memory.h"
#include "base/thread_task_runner_handle.h"
#include "core/vv/include/media_record_interface.h"
#include "media/audio/audio_bus.h"
#include "media/audio/audio_parameters.h"

namespace vv {

namespace {

// The mixer hands on 10 ms buffers.
constexpr int kBuffersPerSecond = 100;

}  // namespace

// The handle each sink gets in OnStart, to pause and resume itself.
class SinglePointMediaRecorder::SinkHandle : public MediaRecordSink::Source {
 public:
  explicit SinkHandle(SinglePointMediaRecorder* owner) : owner_(owner) {}
  void PauseSink(MediaRecordSink* sink) override { owner_->PauseSink(sink); }
  void ResumeSink(MediaRecordSink* sink) override { owner_->ResumeSink(sink); }

 private:
  SinglePointMediaRecorder* const owner_;
};

SinglePointMediaRecorder::RtpPacketRecviver::RtpPacketRecviver(
    SinglePointMediaRecorder* owner)
    : owner_(owner), owner_task_runner_(base::ThreadTaskRunnerHandle::Get()) {
  // Made here, on the owner's thread, and copied from the source's.
  weak_this_ = weak_factory_.GetWeakPtr();
}

SinglePointMediaRecorder::RtpPacketRecviver::~RtpPacketRecviver() = default;

void SinglePointMediaRecorder::RtpPacketRecviver::OnVideoFrame(
    const EncodedVideoFrame& frame,
    const std::vector<uint64_t>& records) {
  if (!frame.payload)
    return;
  base::AutoLock lock(lock_);
  if (!key_frame_seen_) {
    if (!frame.key_frame)
      return;
    key_frame_seen_ = true;
    owner_task_runner_->PostTask(
        FROM_HERE,
        base::BindOnce(&RtpPacketRecviver::NoticeFirstKeyFrame, weak_this_));
  }
  if (frame.key_frame || kept_.size() >= kMaxKeptFrames) {
    // The frames kept always begin with the newest key frame; past the
    // bound they begin with a delta frame and catch nobody up.
    kept_.clear();
    delivered_ = 0;
  }
  kept_.push_back(Kept{frame, records});
  if (!delivering_)
    return;
  for (; delivered_ < kept_.size(); ++delivered_)
    owner_->DeliverLocked(kept_[delivered_].frame, kept_[delivered_].records);
}

void SinglePointMediaRecorder::RtpPacketRecviver::NoticeFirstKeyFrame() {
  owner_->OnFirstKeyFrame();
}

void SinglePointMediaRecorder::RtpPacketRecviver::SetDelivering(
    bool delivering) {
  base::AutoLock lock(lock_);
  delivering_ = delivering;
  // A new recording begins with the kept key frame.
  if (delivering)
    delivered_ = 0;
}

void SinglePointMediaRecorder::RtpPacketRecviver::CatchUp(
    MediaRecordSink* sink) {
  base::AutoLock lock(lock_);
  if (delivering_ && !kept_.empty() && kept_.front().frame.key_frame)
    owner_->CatchUpLocked(sink, kept_, delivered_);
}

void SinglePointMediaRecorder::RtpPacketRecviver::Restart() {
  base::AutoLock lock(lock_);
  kept_.clear();
  delivered_ = 0;
  owner_->UnsyncSinks();
}

SinglePointMediaRecorder::SinglePointMediaRecorder()
    : receiver_(std::make_unique<RtpPacketRecviver>(this)),
      audio_mixer_(CreateAudioMixer()),
      source_(std::make_unique<SinkHandle>(this)) {
  audio_mixer_->AddObserver(this);
}

SinglePointMediaRecorder::~SinglePointMediaRecorder() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  Stop();
  // The owner detaches first; this keeps a forgotten source from calling
  // a receiver that is gone.
  SetMediaStream(nullptr);
  audio_mixer_->RemoveObserver(this);
  source_.reset();
  audio_mixer_.reset();
  receiver_.reset();
}

void SinglePointMediaRecorder::AddSink(MediaRecordSink* sink) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!sink)
    return;
  {
    base::AutoLock lock(sinks_lock_);
    if (FindLocked(sink))
      return;
    sinks_.push_back(SinkEntry{sink, false, false});
  }
  if (!sinks_started_)
    return;
  sink->OnStart(source_.get(), format_);
  // A sink that joins a recording starts at the last key frame, not with
  // the delta frames after it.
  receiver_->CatchUp(sink);
}

void SinglePointMediaRecorder::RemoveSink(MediaRecordSink* sink) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  {
    base::AutoLock lock(sinks_lock_);
    auto it = std::find_if(
        sinks_.begin(), sinks_.end(),
        [sink](const SinkEntry& entry) { return entry.sink == sink; });
    if (it == sinks_.end())
      return;
    sinks_.erase(it);
  }
  if (sinks_started_)
    sink->OnStop();
}

int SinglePointMediaRecorder::Start(const MediaRecordFormat& format) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (started_ || !IsValidMediaRecordFormat(format))
    return -1;
  format_ = format;
  format_.width -= format_.width % 4;
  format_.height -= format_.height % 4;
  started_ = true;
  if (video_ready_)
    BeginRecording();
  return 0;
}

void SinglePointMediaRecorder::OnFirstKeyFrame() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (video_ready_)
    return;
  video_ready_ = true;
  if (started_)
    BeginRecording();
}

void SinglePointMediaRecorder::BeginRecording() {
  std::vector<MediaRecordSink*> sinks;
  for (const SinkEntry& entry : sinks_)
    sinks.push_back(entry.sink);
  // Not under sinks_lock_: a sink may pause itself from OnStart.
  for (MediaRecordSink* sink : sinks)
    sink->OnStart(source_.get(), format_);
  // Each sink waits for a key frame: the kept frames begin with one.
  UnsyncSinks();
  // Without the engine's audio pool the mixer does not start: the
  // recording is then video only.
  if (!audio_mixer_->Start(
          media::AudioParameters(media::AudioParameters::AUDIO_FAKE,
                                 media::GuessChannelLayout(format_.channels),
                                 format_.sample_rate,
                                 format_.sample_rate / kBuffersPerSecond),
          this)) {
    LOG(WARNING) << "single_point_record: no audio mix; video only";
  }
  receiver_->SetDelivering(true);
  sinks_started_ = true;
}

int SinglePointMediaRecorder::Stop() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!started_)
    return 0;
  started_ = false;
  if (!sinks_started_)
    return 0;
  audio_mixer_->Stop();
  receiver_->SetDelivering(false);
  sinks_started_ = false;
  std::vector<MediaRecordSink*> sinks;
  for (const SinkEntry& entry : sinks_)
    sinks.push_back(entry.sink);
  for (MediaRecordSink* sink : sinks)
    sink->OnStop();
  return 0;
}

MediaRecordFormat SinglePointMediaRecorder::GetFormat() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return format_;
}

void SinglePointMediaRecorder::SetMediaStream(VideoPacketSource* source) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (source) {
    if (receiver_->stream)
      return;
    receiver_->stream = source;
    receiver_->Restart();
    // The source replays its kept frames into the receiver from here.
    source->AddPacketReceiver(receiver_.get());
    return;
  }
  if (VideoPacketSource* attached = std::exchange(receiver_->stream, nullptr))
    attached->RemovePacketReceiver(receiver_.get());
}

void SinglePointMediaRecorder::AddAudioSource(AudioSourceInterface* source) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (source)
    audio_mixer_->AddSource(source);
}

void SinglePointMediaRecorder::RemoveAudioSource(AudioSourceInterface* source) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (source)
    audio_mixer_->RemoveSource(source);
}

VideoPacketSource* SinglePointMediaRecorder::media_stream() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return receiver_->stream;
}

bool SinglePointMediaRecorder::HasAudioSource(
    AudioSourceInterface* source) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return audio_mixer_->ContainsSource(source);
}

bool SinglePointMediaRecorder::recording() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return sinks_started_;
}

void SinglePointMediaRecorder::UnsyncSinks() {
  base::AutoLock lock(sinks_lock_);
  for (SinkEntry& entry : sinks_)
    entry.synced = false;
}

void SinglePointMediaRecorder::PauseSink(MediaRecordSink* sink) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  base::AutoLock lock(sinks_lock_);
  if (SinkEntry* entry = FindLocked(sink))
    entry->paused = true;
}

void SinglePointMediaRecorder::ResumeSink(MediaRecordSink* sink) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  base::AutoLock lock(sinks_lock_);
  if (SinkEntry* entry = FindLocked(sink)) {
    entry->paused = false;
    // It continues with the next key frame.
    entry->synced = false;
  }
}

SinglePointMediaRecorder::SinkEntry* SinglePointMediaRecorder::FindLocked(
    MediaRecordSink* sink) {
  auto it = std::find_if(
      sinks_.begin(), sinks_.end(),
      [sink](const SinkEntry& entry) { return entry.sink == sink; });
  return it == sinks_.end() ? nullptr : &*it;
}

void SinglePointMediaRecorder::DeliverLocked(
    const EncodedVideoFrame& frame,
    const std::vector<uint64_t>& records) {
  base::AutoLock lock(sinks_lock_);
  for (SinkEntry& entry : sinks_) {
    if (entry.paused)
      continue;
    if (!entry.synced) {
      if (!frame.key_frame)
        continue;
      entry.synced = true;
    }
    entry.sink->OnEncodedVideoFrame(frame, records);
  }
}

void SinglePointMediaRecorder::CatchUpLocked(
    MediaRecordSink* sink,
    const std::deque<RtpPacketRecviver::Kept>& frames,
    size_t count) {
  base::AutoLock lock(sinks_lock_);
  SinkEntry* entry = FindLocked(sink);
  // A sink that had a key frame meanwhile has what it needs.
  if (!entry || entry->paused || entry->synced)
    return;
  entry->synced = true;
  for (size_t i = 0; i < count; ++i)
    sink->OnEncodedVideoFrame(frames[i].frame, frames[i].records);
}

void SinglePointMediaRecorder::OnMixedAudio(const media::AudioBus* audio,
                                            const base::TimeTicks& time) {
  if (!audio)
    return;
  const int frames = audio->frames();
  const int channels = audio->channels();
  std::vector<unsigned char> bytes(static_cast<size_t>(frames) * channels * 2);
  audio->ToInterleaved(frames, reinterpret_cast<int16_t*>(bytes.data()));
  scoped_refptr<base::RefCountedBytes> pcm =
      base::RefCountedBytes::TakeVector(&bytes);
  base::AutoLock lock(sinks_lock_);
  for (const SinkEntry& entry : sinks_) {
    if (!entry.paused && entry.synced) {
      entry.sink->OnAudioData(pcm, frames, frames * kBuffersPerSecond, channels,
                              time);
    }
  }
}

std::unique_ptr<SinglePointMediaRecordInterface>
CreateSinglePointMediaRecorder() {
  return std::make_unique<SinglePointMediaRecorder>();
}

}  // namespace vv
