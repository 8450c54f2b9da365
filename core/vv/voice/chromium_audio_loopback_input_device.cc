#include "core/vv/voice/chromium_audio_loopback_input_device.h"

#include <algorithm>
#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/thread_task_runner_handle.h"
#include "core/vv/owner_thread_sinks.h"
#include "core/vv/voice/audio_sink_interface.h"
#include "media/audio/audio_device_description.h"
#include "media/audio/audio_manager.h"

namespace vv {

ChromiumAudioLoopbackInputDevice::AudioInputControllerClient::
    AudioInputControllerClient(
        base::WeakPtr<ChromiumAudioLoopbackInputDevice> capture,
        ChromiumAudioLoopbackInputDevice* raw,
        scoped_refptr<base::SingleThreadTaskRunner> owner)
    : capture_(std::move(capture)), owner_(std::move(owner)), raw_(raw) {}

ChromiumAudioLoopbackInputDevice::AudioInputControllerClient::
    ~AudioInputControllerClient() = default;

void ChromiumAudioLoopbackInputDevice::AudioInputControllerClient::Release() {
  base::AutoLock hold(lock_);
  raw_ = nullptr;
}

void ChromiumAudioLoopbackInputDevice::AudioInputControllerClient::OnError(
    media::AudioInputController::ErrorCode code) {
  LOG(WARNING) << "Loopback capture failed, error " << code;
  owner_->PostTask(
      base::Location("OnError", __FILE__, __LINE__),
      base::BindOnce(&ChromiumAudioLoopbackInputDevice::OnCaptureError,
                     capture_));
}

void ChromiumAudioLoopbackInputDevice::AudioInputControllerClient::Write(
    const media::AudioBus* data,
    double /*volume*/,
    bool /*key_pressed*/,
    base::TimeTicks capture_time) {
  base::AutoLock hold(lock_);
  if (raw_ && data)
    raw_->Deliver(data, capture_time);
}

ChromiumAudioLoopbackInputDevice::ChromiumAudioLoopbackInputDevice(
    bool mute_while_capturing)
    : mute_while_capturing_(mute_while_capturing),
      owner_task_runner_(base::ThreadTaskRunnerHandle::Get()),
      audio_system_(media::AudioSystem::CreateInstance()) {
  if (DeviceMonitor* monitor = GetDeviceMonitor())
    monitor->AddAudioListener(this);
  RequestParameters();
}

ChromiumAudioLoopbackInputDevice::~ChromiumAudioLoopbackInputDevice() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  audio_system_.reset();
  StopCapturing();
  if (DeviceMonitor* monitor = GetDeviceMonitor())
    monitor->RemoveAudioListener(this);
  weak_factory_.InvalidateWeakPtrs();
}

const char* ChromiumAudioLoopbackInputDevice::DeviceId() const {
  return mute_while_capturing_ ? media::kLoopbackWithMuteDeviceId
                               : media::kLoopbackInputDeviceId;
}

void ChromiumAudioLoopbackInputDevice::RequestParameters() {
  if (!audio_system_)
    return;
  audio_system_->GetInputStreamParameters(
      DeviceId(),
      base::BindOnce(
          [](base::WeakPtr<ChromiumAudioLoopbackInputDevice> capture,
             scoped_refptr<base::SingleThreadTaskRunner> owner,
             const std::optional<media::AudioParameters>& answer) {
            // The answer may come on the audio thread: the weak pointer is
            // only looked at on the owner thread.
            owner->PostTask(base::Location("OnGetAudioInputStreamParams",
                                           __FILE__, __LINE__),
                            base::BindOnce(&ChromiumAudioLoopbackInputDevice::
                                               OnGetAudioInputStreamParams,
                                           capture, answer));
          },
          weak_factory_.GetWeakPtr(), owner_task_runner_));
}

void ChromiumAudioLoopbackInputDevice::OnGetAudioInputStreamParams(
    const std::optional<media::AudioParameters>& answer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!answer)
    return;
  parameters_ = *answer;
  if (capture_wanted_)
    StartCapturing();
}

void ChromiumAudioLoopbackInputDevice::AddAudioSink(AudioSinkInterface* sink) {
  if (!sink)
    return;
  {
    base::AutoLock hold(lock_);
    if (!AddFirstSink(&sinks_, sink))
      return;
  }
  RunOnOwnerThread(
      owner_task_runner_.get(),
      base::Location("AddAudioSink", __FILE__, __LINE__),
      base::BindOnce(&ChromiumAudioLoopbackInputDevice::SetCaptureWanted,
                     weak_factory_.GetWeakPtr(), true));
}

void ChromiumAudioLoopbackInputDevice::RemoveAudioSink(
    AudioSinkInterface* sink) {
  {
    base::AutoLock hold(lock_);
    if (!RemoveLastSink(&sinks_, sink))
      return;
  }
  RunOnOwnerThread(
      owner_task_runner_.get(),
      base::Location("RemoveAudioSink", __FILE__, __LINE__),
      base::BindOnce(&ChromiumAudioLoopbackInputDevice::SetCaptureWanted,
                     weak_factory_.GetWeakPtr(), false));
}

void ChromiumAudioLoopbackInputDevice::SetCaptureWanted(bool wanted) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  capture_wanted_ = wanted;
  if (wanted)
    StartCapturing();
  else
    StopCapturing();
}

void ChromiumAudioLoopbackInputDevice::StartCapturing() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!parameters_.IsValid() || controller_)
    return;
  media::AudioManager* manager = media::AudioManager::Get();
  if (!manager)
    return;
  auto client = std::make_unique<AudioInputControllerClient>(
      weak_factory_.GetWeakPtr(), this, owner_task_runner_);
  controller_ = media::AudioInputController::Create(
      manager, client.get(), client.get(), nullptr, parameters_, DeviceId(),
      true);
  if (!controller_)
    return;
  client_ = std::move(client);
  controller_->SetVolume(volume_);
  controller_->Record();
}

void ChromiumAudioLoopbackInputDevice::StopCapturing() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!controller_)
    return;
  client_->Release();
  // The kit may still call the client until the close is done; it goes
  // with the closure.
  controller_->Close(base::BindOnce(
      [](std::unique_ptr<AudioInputControllerClient>) {}, std::move(client_)));
  controller_ = nullptr;
}

void ChromiumAudioLoopbackInputDevice::OnCaptureError() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!controller_)
    return;
  ++capture_failures_;
  // Still wanted: a device change or the next first sink starts again.
  StopCapturing();
}

void ChromiumAudioLoopbackInputDevice::SimulateCaptureErrorForTesting() {
  if (client_)
    client_->OnError(media::AudioInputController::STREAM_ERROR);
}

void ChromiumAudioLoopbackInputDevice::OnAudioDevicesChanged() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  StopCapturing();
  RequestParameters();
}

void ChromiumAudioLoopbackInputDevice::SetVolume(double volume) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  volume_ = std::clamp(volume, 0.0, 1.0);
  if (controller_)
    controller_->SetVolume(volume_);
}

double ChromiumAudioLoopbackInputDevice::GetVolume() const {
  return volume_;
}

media::AudioParameters ChromiumAudioLoopbackInputDevice::parameters() const {
  return parameters_;
}

void ChromiumAudioLoopbackInputDevice::Deliver(const media::AudioBus* data,
                                               base::TimeTicks capture_time) {
  const int frames = data->frames();
  const int channels = data->channels();
  std::vector<int16_t> samples(static_cast<size_t>(frames) * channels);
  data->ToInterleaved(frames, samples.data());
  const int timestamp_ms =
      static_cast<int>(capture_time.since_origin().InMilliseconds());
  base::AutoLock hold(lock_);
  for (AudioSinkInterface* sink : sinks_)
    sink->OnData(samples.data(), frames, frames * 100, channels, timestamp_ms);
}

}  // namespace vv
