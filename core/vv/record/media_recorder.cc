#include "core/vv/record/media_recorder.h"

#include <algorithm>
#include <utility>

#include "base/ref_counted_memory.h"
#include "core/vv/video/video_size.h"
#include "media/audio/audio_bus.h"
#include "media/audio/audio_parameters.h"
#include "media/audio/channel_layout.h"

namespace vv {

namespace {

// The mixer hands 10 ms buffers.
constexpr int kBuffersPerSecond = 100;

bool IsValidAudio(const MediaRecordFormat& format) {
  static constexpr int32_t kRates[] = {8000, 16000, 32000, 44100, 48000};
  return std::find(std::begin(kRates), std::end(kRates), format.sample_rate) !=
             std::end(kRates) &&
         (format.channels == 1 || format.channels == 2);
}

bool IsValidVideo(const MediaRecordFormat& format) {
  const auto rate = static_cast<float>(format.frame_rate);
  return rate >= 1.0f && rate <= 30.0f && format.width >= 4 &&
         format.height >= 4;
}

}  // namespace

bool IsValidMediaRecordFormat(const MediaRecordFormat& format) {
  return IsValidAudio(format) && IsValidVideo(format);
}

std::unique_ptr<MediaRecordInterface> CreateMediaRecorder() {
  return std::make_unique<MediaRecoder>();
}

void MediaRecoder::SourceImpl::PauseSink(MediaRecordSink* sink) {
  recorder_->SetPaused(sink, true);
}

void MediaRecoder::SourceImpl::ResumeSink(MediaRecordSink* sink) {
  recorder_->SetPaused(sink, false);
}

MediaRecoder::MediaRecoder()
    : video_mixer_(CreateVideoMixer()),
      audio_mixer_(CreateAudioMixer()),
      source_(std::make_unique<SourceImpl>(this)) {
  video_mixer_->AddObserver(this);
  audio_mixer_->AddObserver(this);
}

MediaRecoder::~MediaRecoder() {
  Stop();
  video_mixer_->RemoveObserver(this);
  audio_mixer_->RemoveObserver(this);
}

std::vector<MediaRecoder::SinkEntry>::iterator MediaRecoder::FindSink(
    MediaRecordSink* sink) {
  return std::find_if(sinks_.begin(), sinks_.end(),
                      [sink](const SinkEntry& e) { return e.sink == sink; });
}

void MediaRecoder::AddSink(MediaRecordSink* sink) {
  if (!sink || FindSink(sink) != sinks_.end())
    return;
  {
    base::AutoLock hold(sinks_lock_);
    sinks_.push_back({sink, false});
  }
  if (running_)
    sink->OnStart(source_.get(), format_);
}

void MediaRecoder::RemoveSink(MediaRecordSink* sink) {
  auto it = FindSink(sink);
  if (it == sinks_.end())
    return;
  {
    base::AutoLock hold(sinks_lock_);
    sinks_.erase(it);
  }
  if (running_)
    sink->OnStop();
}

void MediaRecoder::SetPaused(MediaRecordSink* sink, bool paused) {
  base::AutoLock hold(sinks_lock_);
  auto it = FindSink(sink);
  if (it != sinks_.end())
    it->paused = paused;
}

void MediaRecoder::AddOrUpdateVideoSink(VideoSinkInterface* sink,
                                        const VideoSinkWants& /*wants*/) {
  base::AutoLock hold(preview_lock_);
  if (sink && std::find(preview_sinks_.begin(), preview_sinks_.end(), sink) ==
                  preview_sinks_.end()) {
    preview_sinks_.push_back(sink);
  }
}

void MediaRecoder::RemoveVideoSink(VideoSinkInterface* sink) {
  base::AutoLock hold(preview_lock_);
  preview_sinks_.erase(
      std::remove(preview_sinks_.begin(), preview_sinks_.end(), sink),
      preview_sinks_.end());
}

int MediaRecoder::Start(const MediaRecordFormat& format) {
  if (start_requested_ || !IsValidMediaRecordFormat(format))
    return -1;
  format_ = format;
  format_.width &= ~3;
  format_.height &= ~3;
  start_requested_ = true;
  if (media_arrived_)
    Begin();
  return 0;
}

void MediaRecoder::Begin() {
  // The sink list changes only on this thread: it is read here unlocked.
  // A sink's OnStart may pause it, which takes the lock.
  for (size_t i = 0; i < sinks_.size(); ++i)
    sinks_[i].sink->OnStart(source_.get(), format_);
  audio_mixer_->Start(
      media::AudioParameters(media::AudioParameters::AUDIO_FAKE,
                             media::GuessChannelLayout(format_.channels),
                             format_.sample_rate,
                             format_.sample_rate / kBuffersPerSecond),
      this);
  video_mixer_->Start(VideoSize{format_.width, format_.height},
                      static_cast<float>(format_.frame_rate), this);
  running_ = true;
}

int MediaRecoder::Stop() {
  if (!start_requested_)
    return 0;
  start_requested_ = false;
  if (!running_)
    return 0;
  audio_mixer_->Stop();
  video_mixer_->Stop();
  running_ = false;
  for (size_t i = 0; i < sinks_.size(); ++i)
    sinks_[i].sink->OnStop();
  return 0;
}

MediaRecordFormat MediaRecoder::GetFormat() {
  return format_;
}

void MediaRecoder::SetLayoutType(int layout_type) {
  video_mixer_->SetLayoutType(layout_type);
}

void MediaRecoder::SetScaleMode(int scale_mode) {
  video_mixer_->SetScaleMode(scale_mode);
}

void MediaRecoder::SetBackgroundImage(const base::FilePath& path) {
  video_mixer_->SetBackgroundImage(path);
}

void MediaRecoder::AddVideoSource(VideoSourceInterface* source) {
  video_mixer_->AddSource(source);
}

void MediaRecoder::InsertVideoSource(VideoSourceInterface* source, int index) {
  video_mixer_->AddSource(source, index);
}

void MediaRecoder::MoveVideoSource(VideoSourceInterface* source, int index) {
  video_mixer_->MoveSource(source, index);
}

void MediaRecoder::RemoveVideoSource(VideoSourceInterface* source) {
  video_mixer_->RemoveSource(source);
}

int MediaRecoder::GetVideoSourceCount() {
  return video_mixer_->GetSourceCount();
}

bool MediaRecoder::HasVideoSources() {
  return video_mixer_->HasSources();
}

VideoSourceInterface* MediaRecoder::GetVideoSource(int index) {
  return video_mixer_->GetSource(index);
}

bool MediaRecoder::ContainsVideoSource(VideoSourceInterface* source) {
  return video_mixer_->ContainsSource(source);
}

int MediaRecoder::GetVideoSourceIndex(VideoSourceInterface* source) {
  return video_mixer_->GetSourceIndex(source);
}

void MediaRecoder::AddAudioSource(AudioSourceInterface* source) {
  audio_mixer_->AddSource(source);
}

void MediaRecoder::RemoveAudioSource(AudioSourceInterface* source) {
  audio_mixer_->RemoveSource(source);
}

void MediaRecoder::OnFirstFrameVideoDataArrived() {
  OnMediaArrived();
}

void MediaRecoder::OnFirstFrameAudioDataArrived() {
  OnMediaArrived();
}

void MediaRecoder::OnMediaArrived() {
  if (media_arrived_)
    return;
  media_arrived_ = true;
  if (start_requested_ && !running_)
    Begin();
}

void MediaRecoder::OnMixedVideo(const VideoFrame& frame,
                                const base::TimeTicks& time) {
  {
    base::AutoLock hold(sinks_lock_);
    for (const SinkEntry& entry : sinks_) {
      if (!entry.paused)
        entry.sink->OnVideoFrame(frame, time);
    }
  }
  base::AutoLock hold(preview_lock_);
  for (VideoSinkInterface* sink : preview_sinks_)
    sink->OnFrame(frame);
}

void MediaRecoder::OnMixedAudio(const media::AudioBus* audio,
                                const base::TimeTicks& time) {
  if (!audio)
    return;
  const int frames = audio->frames();
  const int channels = audio->channels();
  std::vector<unsigned char> bytes(static_cast<size_t>(frames) * channels * 2);
  audio->ToInterleaved(frames, reinterpret_cast<int16_t*>(bytes.data()));
  scoped_refptr<base::RefCountedBytes> pcm =
      base::RefCountedBytes::TakeVector(&bytes);
  base::AutoLock hold(sinks_lock_);
  for (const SinkEntry& entry : sinks_) {
    if (!entry.paused) {
      entry.sink->OnAudioData(pcm, frames, frames * kBuffersPerSecond, channels,
                              time);
    }
  }
}

}  // namespace vv
