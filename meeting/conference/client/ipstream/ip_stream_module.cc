#include "meeting/conference/client/ipstream/ip_stream_module.h"

#include <utility>

#include "base/bind.h"

namespace conf {

IPStreamModule::IPStreamModule(std::unique_ptr<MediaPlayTargets> targets,
                               StreamFactory factory)
    : targets_(std::move(targets)),
      factory_(factory ? std::move(factory)
                       : base::BindRepeating(&vv::CreateIPStream)) {}

IPStreamModule::~IPStreamModule() {
  for (StreamEntry& entry : streams_)
    Detach(&entry);
  streams_.clear();
}

uint16_t IPStreamModule::Open(const std::string& address,
                              const std::string& user,
                              const std::string& password,
                              const base::TimeDelta* delay,
                              bool audio_disabled,
                              bool recording_device,
                              const std::string& video_name,
                              const std::string& audio_name) {
  std::unique_ptr<vv::IPStreamInterface> device =
      factory_.Run(recording_device);
  if (!device)
    return kNoStream;
  device->set_video_display_name(video_name);
  device->set_display_name(audio_name);
  if (device->Open(address, user, password, this,
                   delay ? *delay : base::TimeDelta(), kPositionInterval,
                   kOpenTimeout) != 0)
    return kNoStream;
  const uint16_t id = device->GetId();
  StreamEntry entry;
  entry.audio_disabled = audio_disabled;
  entry.device = std::move(device);
  streams_.push_back(std::move(entry));
  return id;
}

IPStreamModule::StreamEntry* IPStreamModule::Find(uint16_t id) {
  for (StreamEntry& entry : streams_) {
    if (entry.device->GetId() == id)
      return &entry;
  }
  return nullptr;
}

void IPStreamModule::Detach(StreamEntry* entry) {
  if (entry->video_started) {
    entry->video_started = false;
    targets_->RemoveExternalVideoDevice(entry->device.get());
  }
  if (entry->audio_started) {
    entry->audio_started = false;
    if (!entry->audio_disabled)
      targets_->StopLocalVoice(entry->device.get());
  }
}

void IPStreamModule::Close(uint16_t id) {
  for (auto it = streams_.begin(); it != streams_.end(); ++it) {
    if (it->device->GetId() != id)
      continue;
    Detach(&*it);
    streams_.erase(it);
    return;
  }
}

void IPStreamModule::SetAudioDisabled(uint16_t id, bool disabled) {
  StreamEntry* entry = Find(id);
  if (!entry || entry->audio_disabled == disabled)
    return;
  entry->audio_disabled = disabled;
  if (!entry->audio_started)
    return;
  if (disabled)
    targets_->StopLocalVoice(entry->device.get());
  else
    targets_->StartLocalVoice(entry->device.get());
}

void IPStreamModule::SetAudioRecordingDevice(uint16_t id, bool recording) {
  StreamEntry* entry = Find(id);
  if (!entry || entry->device->IsRecordingDevice() == recording)
    return;
  const bool live = entry->audio_started && !entry->audio_disabled;
  // The voice slot reads the flag when the sound is added: live sound is
  // taken back and handed over again in the new way.
  if (live)
    targets_->StopLocalVoice(entry->device.get());
  entry->device->set_recording_device(recording);
  if (live)
    targets_->StartLocalVoice(entry->device.get());
}

bool IPStreamModule::IsAudioDisabled(uint16_t id) {
  StreamEntry* entry = Find(id);
  return entry && entry->audio_disabled;
}

bool IPStreamModule::IsAudioRecordingDevice(uint16_t id) {
  StreamEntry* entry = Find(id);
  return entry && entry->device->IsRecordingDevice();
}

int32_t IPStreamModule::SetVolume(uint16_t id, double volume) {
  StreamEntry* entry = Find(id);
  if (!entry)
    return -1;
  entry->device->SetVolume(volume);
  return 0;
}

int32_t IPStreamModule::AddObserver(IPStreamObserver* observer) {
  if (observer && !observers_.HasObserver(observer))
    observers_.AddObserver(observer);
  return 0;
}

int32_t IPStreamModule::RemoveObserver(IPStreamObserver* observer) {
  observers_.RemoveObserver(observer);
  return 0;
}

int32_t IPStreamModule::OpenStream(const IPStreamSettings& settings) {
  return Open(settings.url, settings.user_name, settings.password,
              &settings.delay, settings.audio_disabled,
              settings.recording_device, settings.video_name,
              settings.audio_name);
}

int32_t IPStreamModule::CloseStream(uint16_t device_id) {
  Close(device_id);
  return 0;
}

int32_t IPStreamModule::SetStreamAudioDisabled(uint16_t device_id,
                                               bool disabled) {
  SetAudioDisabled(device_id, disabled);
  return 0;
}

int32_t IPStreamModule::SetStreamAudioOption(uint16_t device_id, bool option) {
  SetAudioRecordingDevice(device_id, option);
  return 0;
}

bool IPStreamModule::IsStreamAudioDisabled(uint16_t device_id) {
  return IsAudioDisabled(device_id);
}

bool IPStreamModule::GetStreamAudioOption(uint16_t device_id) {
  return IsAudioRecordingDevice(device_id);
}

int32_t IPStreamModule::SetStreamVolume(uint16_t device_id, double volume) {
  return SetVolume(device_id, volume);
}

void IPStreamModule::OnOpened(uint16_t id, int32_t result) {
  StreamEntry* entry = Find(id);
  if (!entry)
    return;
  if (result != 0)
    Detach(entry);
  for (IPStreamObserver& observer : observers_)
    observer.OnConnected(id, result);
}

void IPStreamModule::OnError(uint16_t id, int32_t error) {
  StreamEntry* entry = Find(id);
  if (!entry)
    return;
  Detach(entry);
  // The facade's observer reports later errors through its OnOpened slot.
  for (IPStreamObserver& observer : observers_)
    observer.OnOpened(id, error);
}

void IPStreamModule::OnVideoAvailable(uint16_t id) {
  StreamEntry* entry = Find(id);
  if (!entry)
    return;
  entry->video_started = true;
  targets_->AddExternalVideoDevice(entry->device.get());
}

void IPStreamModule::OnAudioAvailable(uint16_t id) {
  StreamEntry* entry = Find(id);
  if (!entry)
    return;
  entry->audio_started = true;
  if (!entry->audio_disabled)
    targets_->StartLocalVoice(entry->device.get());
}

void IPStreamModule::OnEnded(uint16_t id) {
  StreamEntry* entry = Find(id);
  if (!entry)
    return;
  Detach(entry);
  for (IPStreamObserver& observer : observers_)
    observer.OnStopped(id);
}

HubModuleFactory IPStreamHubModuleFactory() {
  return base::BindRepeating([](SharedData* hub) -> std::unique_ptr<HubModule> {
    return std::make_unique<IPStreamModule>(CreateHubMediaPlayTargets(hub));
  });
}

}  // namespace conf
