#include "core/vv/voice/audio_mixer.h"

#include <algorithm>
#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/thread_task_runner_handle.h"
#include "core/vv/voice/audio_parameters_util.h"
#include "core/vv/vv_thread_pool.h"
#include "media/audio/virtual_audio_input_stream.h"
#include "media/audio/virtual_audio_sink.h"

namespace vv {

std::unique_ptr<AudioMixerInterface> CreateAudioMixer() {
  return std::make_unique<AudioMixer>();
}

AudioMixer::SourceWrapper::SourceWrapper(AudioMixer* mixer,
                                         AudioSourceInterface* source)
    : mixer_(mixer), source_(source) {
  weak_this_ = weak_factory_.GetWeakPtr();
  source_->AddAudioSink(this);
}

AudioMixer::SourceWrapper::~SourceWrapper() {
  Detach();
  source_->RemoveAudioSink(this);
}

void AudioMixer::SourceWrapper::Attach(
    media::VirtualAudioInputStream* stream,
    const media::AudioParameters& output_parameters) {
  if (target_)
    return;
  target_ = stream;
  UpdateParameters(media::AudioParameters(output_parameters));
}

void AudioMixer::SourceWrapper::Detach() {
  if (!target_)
    return;
  target_ = nullptr;
  base::AutoLock hold(lock_);
  if (sink_) {
    sink_->Close();
    sink_.reset();
  }
  parameters_ = media::AudioParameters();
}

void AudioMixer::SourceWrapper::UpdateParameters(
    const media::AudioParameters& parameters) {
  if (!target_)
    return;
  if (parameters.sample_rate() == parameters_.sample_rate() &&
      parameters.channels() == parameters_.channels()) {
    return;
  }
  base::AutoLock hold(lock_);
  std::unique_ptr<media::VirtualAudioSink> old = std::move(sink_);
  if (old)
    old->Close();
  parameters_ = parameters;
  sink_ = std::make_unique<media::VirtualAudioSink>(
      parameters_, target_, media::VirtualAudioSink::AfterCloseCallback());
}

void AudioMixer::SourceWrapper::OnData(const int16_t* samples,
                                       int frames,
                                       int sample_rate,
                                       int channels,
                                       int /*timestamp_ms*/) {
  if (!first_data_seen_) {
    first_data_seen_ = true;
    mixer_->OnFirstFrameAudioDataArrived();
  }
  if (!samples || frames <= 0 || channels <= 0)
    return;
  base::AutoLock hold(lock_);
  if (!sink_)
    return;
  if (channels != parameters_.channels() ||
      sample_rate != parameters_.sample_rate()) {
    const media::AudioParameters wanted =
        MakeTenMsAudioParameters(sample_rate, channels);
    // A format the kit cannot mix (no layout for the channel count, a rate
    // out of range) is dropped here rather than handed to a sink.
    if (wanted.IsValid()) {
      mixer_->owner_task_runner_->PostTask(
          base::Location("OnData", __FILE__, __LINE__),
          base::BindOnce(&SourceWrapper::UpdateParameters, weak_this_, wanted));
    }
    return;
  }
  std::unique_ptr<media::AudioBus> bus = media::AudioBus::Create(parameters_);
  // Blocks are 10 ms; a longer one is cut to the buffer.
  bus->FromInterleaved(samples, std::min(frames, bus->frames()));
  sink_->OnData(std::move(bus), base::TimeTicks::Now());
}

AudioMixer::AudioMixer()
    : owner_task_runner_(base::ThreadTaskRunnerHandle::Get()) {
  weak_this_ = weak_factory_.GetWeakPtr();
  if (ThreadPool* pool = GetAudioThreadPool()) {
    pool->RegisterModule(this);
    registered_ = true;
  }
}

AudioMixer::~AudioMixer() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  Stop();
  if (registered_) {
    if (ThreadPool* pool = GetAudioThreadPool())
      pool->DeRegisterModule(this);
  }
  weak_factory_.InvalidateWeakPtrs();
  sources_.clear();
}

void AudioMixer::AddSource(AudioSourceInterface* source) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!source || ContainsSource(source))
    return;
  auto wrapper = std::make_unique<SourceWrapper>(this, source);
  if (input_stream_)
    wrapper->Attach(input_stream_.get(), output_parameters_);
  sources_.push_back(std::move(wrapper));
}

void AudioMixer::RemoveSource(AudioSourceInterface* source) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = std::find_if(sources_.begin(), sources_.end(),
                         [source](const std::unique_ptr<SourceWrapper>& w) {
                           return w->source() == source;
                         });
  if (it == sources_.end())
    return;
  std::unique_ptr<SourceWrapper> wrapper = std::move(*it);
  sources_.erase(it);
  wrapper->Detach();
}

bool AudioMixer::ContainsSource(AudioSourceInterface* source) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return std::any_of(sources_.begin(), sources_.end(),
                     [source](const std::unique_ptr<SourceWrapper>& w) {
                       return w->source() == source;
                     });
}

bool AudioMixer::HasSources() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return !sources_.empty();
}

void AudioMixer::AddObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (observer && !observers_.HasObserver(observer))
    observers_.AddObserver(observer);
}

void AudioMixer::RemoveObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.RemoveObserver(observer);
}

bool AudioMixer::Start(const media::AudioParameters& parameters,
                       MixedCallback* callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (input_stream_)
    return false;
  ThreadPool* pool = registered_ ? GetAudioThreadPool() : nullptr;
  scoped_refptr<base::SingleThreadTaskRunner> worker =
      pool ? pool->GetModuleTaskRunner(this) : nullptr;
  if (!worker) {
    LOG(ERROR) << "Audio mixer has no audio pool thread to mix on.";
    return false;
  }
  mixed_callback_ = callback;
  output_parameters_ = parameters;
  input_stream_ = std::make_unique<media::VirtualAudioInputStream>(
      output_parameters_, std::move(worker),
      media::VirtualAudioInputStream::AfterCloseCallback());
  input_stream_->Open();
  input_stream_->Start(this);
  for (const std::unique_ptr<SourceWrapper>& wrapper : sources_)
    wrapper->Attach(input_stream_.get(), output_parameters_);
  return true;
}

void AudioMixer::Stop() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!input_stream_)
    return;
  for (const std::unique_ptr<SourceWrapper>& wrapper : sources_)
    wrapper->Detach();
  input_stream_->Stop();
  input_stream_->Close();
  input_stream_.reset();
  mixed_callback_ = nullptr;
}

void AudioMixer::OnData(const media::AudioBus* source,
                        base::TimeTicks capture_time,
                        double /*volume*/) {
  // Stop() returns only once the stream calls us no more, and the callback
  // changes only between Start and Stop.
  if (mixed_callback_)
    mixed_callback_->OnMixedAudio(source, capture_time);
}

void AudioMixer::OnFirstFrameAudioDataArrived() {
  if (!owner_task_runner_)
    return;
  owner_task_runner_->PostTask(
      base::Location("OnFirstFrameAudioDataArrived", __FILE__, __LINE__),
      base::BindOnce(&AudioMixer::NotifyFirstData, weak_this_));
}

void AudioMixer::NotifyFirstData() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (first_data_notified_)
    return;
  first_data_notified_ = true;
  for (Observer& observer : observers_)
    observer.OnFirstFrameAudioDataArrived();
}

}  // namespace vv
