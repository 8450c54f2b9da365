#include "media/audio/audio_input_controller.h"

#include "base/bind.h"
#include "base/location.h"
#include "base/sequenced_task_runner_handle.h"

namespace media {

scoped_refptr<AudioInputController> AudioInputController::Create(
    AudioManager* audio_manager,
    EventHandler* event_handler,
    SyncWriter* sync_writer,
    UserInputMonitor* /*user_input_monitor*/,
    const AudioParameters& params,
    const std::string& device_id,
    bool agc_is_enabled) {
  if (!audio_manager || !audio_manager->GetTaskRunner() || !event_handler ||
      !sync_writer || !params.IsValid() || params.channels() > 3)
    return nullptr;
  scoped_refptr<AudioInputController> controller(
      new AudioInputController(audio_manager, event_handler, sync_writer,
                               params, device_id, agc_is_enabled));
  controller->task_runner_->PostTask(
      FROM_HERE, base::BindOnce(&AudioInputController::DoCreate, controller));
  return controller;
}

AudioInputController::AudioInputController(AudioManager* audio_manager,
                                           EventHandler* event_handler,
                                           SyncWriter* sync_writer,
                                           const AudioParameters& params,
                                           const std::string& device_id,
                                           bool agc_is_enabled)
    : audio_manager_(audio_manager),
      task_runner_(audio_manager->GetTaskRunner()),
      params_(params),
      device_id_(device_id),
      agc_is_enabled_(agc_is_enabled),
      event_handler_(event_handler),
      sync_writer_(sync_writer) {}

AudioInputController::~AudioInputController() = default;

void AudioInputController::Record() {
  task_runner_->PostTask(
      FROM_HERE, base::BindOnce(&AudioInputController::DoRecord,
                                scoped_refptr<AudioInputController>(this)));
}

void AudioInputController::Close(base::OnceClosure closed_task) {
  scoped_refptr<base::SequencedTaskRunner> reply_runner;
  if (base::SequencedTaskRunnerHandle::IsSet())
    reply_runner = base::SequencedTaskRunnerHandle::Get();
  task_runner_->PostTask(
      FROM_HERE,
      base::BindOnce(&AudioInputController::DoClose,
                     scoped_refptr<AudioInputController>(this),
                     std::move(closed_task), std::move(reply_runner)));
}

void AudioInputController::SetVolume(double volume) {
  task_runner_->PostTask(
      FROM_HERE,
      base::BindOnce(&AudioInputController::DoSetVolume,
                     scoped_refptr<AudioInputController>(this), volume));
}

void AudioInputController::DoCreate() {
  if (!event_handler_)
    return;  // closed before it was made
  stream_ = audio_manager_->MakeAudioInputStream(params_, device_id_);
  if (!stream_) {
    event_handler_->OnError(STREAM_CREATE_ERROR);
    return;
  }
  if (!stream_->Open()) {
    stream_.reset();
    event_handler_->OnError(STREAM_OPEN_ERROR);
    return;
  }
  stream_->SetAutomaticGainControl(agc_is_enabled_);
  event_handler_->OnCreated(stream_->IsMuted());
}

void AudioInputController::DoRecord() {
  if (!stream_ || recording_)
    return;
  recording_ = true;
  stream_->Start(this);
}

void AudioInputController::DoSetVolume(double volume) {
  if (stream_)
    stream_->SetVolume(volume * stream_->GetMaxVolume());
}

void AudioInputController::DoClose(
    base::OnceClosure closed_task,
    scoped_refptr<base::SequencedTaskRunner> reply_runner) {
  if (stream_) {
    stream_->Stop();  // no OnData after this
    stream_->Close();
    stream_.reset();
  }
  recording_ = false;
  event_handler_ = nullptr;
  SyncWriter* writer = nullptr;
  {
    base::AutoLock lock(writer_lock_);
    writer = sync_writer_;
    sync_writer_ = nullptr;
  }
  if (writer)
    writer->Close();
  if (!closed_task)
    return;
  if (reply_runner && !reply_runner->RunsTasksInCurrentSequence())
    reply_runner->PostTask(FROM_HERE, std::move(closed_task));
  else
    std::move(closed_task).Run();
}

void AudioInputController::OnData(const AudioBus* source,
                                  base::TimeTicks capture_time,
                                  double volume) {
  base::AutoLock lock(writer_lock_);
  if (sync_writer_)
    sync_writer_->Write(source, volume, false, capture_time);
}

void AudioInputController::OnError() {
  task_runner_->PostTask(
      FROM_HERE, base::BindOnce(
                     [](scoped_refptr<AudioInputController> controller) {
                       if (controller->event_handler_)
                         controller->event_handler_->OnError(STREAM_ERROR);
                     },
                     scoped_refptr<AudioInputController>(this)));
}

}  // namespace media
