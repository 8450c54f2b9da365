/*
 * Opens network streams as devices and routes their events, by 16-bit id, to the video and voice
 * slots and to the observers. Open makes a device through the factory, starts it with this module
 * as its observer and then lists it in streams_, which holds the per-stream state and decides what
 * goes to the slots. Events come back through the On... methods: streams_ updates the slots first,
 * and observers hear of an open, error or end only while the id is listed.
 */
#include "meeting/conference/client/ipstream/ip_stream_module.h"

#include <utility>

#include "base/bind.h"

namespace conf {

// An empty factory falls back to vv::CreateIPStream. streams_ keeps only a raw pointer to the
// targets, so targets_ has to outlive every entry.
IPStreamModule::IPStreamModule(std::unique_ptr<MediaPlayTargets> targets,
                               StreamFactory factory)
    : targets_(std::move(targets)),
      factory_(factory ? std::move(factory)
                       : base::BindRepeating(&vv::CreateIPStream)),
      streams_(targets_.get()) {}

// Media is taken back here while targets_ and the observer list still exist; the later destruction
// of streams_ then finds no entries.
IPStreamModule::~IPStreamModule() {
  streams_.CloseAll();
}

uint16_t IPStreamModule::Open(const std::string& address,
                              const std::string& user,
                              const std::string& password,
                              const base::TimeDelta* delay,
                              bool audio_disabled,
                              bool recording_device,
                              const std::string& video_name,
                              const std::string& audio_name) {
  // Until Add takes it, the device belongs to this scope, so a failed open destroys it and leaves
  // nothing listed.
  std::unique_ptr<vv::IPStreamInterface> device =
      factory_.Run(recording_device);
  if (!device)
    return kNoStream;
  device->set_video_display_name(video_name);
  device->set_display_name(audio_name);
  // A null delay is passed on as a zero TimeDelta.
  if (device->Open(address, user, password, this,
                   delay ? *delay : base::TimeDelta(), kPositionInterval,
                   kOpenTimeout) != 0)
    return kNoStream;
  return streams_.Add(std::move(device), audio_disabled);
}

void IPStreamModule::Close(uint16_t id) {
  streams_.Close(id);
}

void IPStreamModule::SetAudioDisabled(uint16_t id, bool disabled) {
  streams_.SetAudioDisabled(id, disabled);
}

void IPStreamModule::SetAudioRecordingDevice(uint16_t id, bool recording) {
  streams_.SetAudioRecordingDevice(id, recording);
}

bool IPStreamModule::IsAudioDisabled(uint16_t id) {
  return streams_.IsAudioDisabled(id);
}

bool IPStreamModule::IsAudioRecordingDevice(uint16_t id) {
  return streams_.IsAudioRecordingDevice(id);
}

int32_t IPStreamModule::SetVolume(uint16_t id, double volume) {
  return streams_.SetVolume(id, volume);
}

int32_t IPStreamModule::AddObserver(IPStreamObserver* observer) {
  // A null or already added observer is ignored, and the answer is still 0.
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
  // An id that is not listed also answers 0, whereas SetStreamVolume answers -1 for one.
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
  // A failed open is reported too: result -3 for id 5 detaches its media, then calls
  // OnConnected(5, -3). The entry stays listed until closed.
  if (!streams_.OnOpened(id, result))
    return;
  for (IPStreamObserver& observer : observers_)
    observer.OnConnected(id, result);
}

void IPStreamModule::OnError(uint16_t id, int32_t error) {
  if (!streams_.OnStopped(id))
    return;
  // The facade's observer reports later errors through its OnOpened slot.
  for (IPStreamObserver& observer : observers_)
    observer.OnOpened(id, error);
}

void IPStreamModule::OnVideoAvailable(uint16_t id) {
  streams_.OnVideoAvailable(id);
}

// Sound of a stream with audio disabled is only marked as started, so enabling it later hands it
// to the voice slot at once.
void IPStreamModule::OnAudioAvailable(uint16_t id) {
  streams_.OnAudioAvailable(id);
}

void IPStreamModule::OnEnded(uint16_t id) {
  // An end detaches the media as an error does but carries no code; closing the stream afterwards
  // takes nothing back twice.
  if (!streams_.OnStopped(id))
    return;
  for (IPStreamObserver& observer : observers_)
    observer.OnStopped(id);
}

HubModuleFactory IPStreamHubModuleFactory() {
  return base::BindRepeating([](SharedData* hub) -> std::unique_ptr<HubModule> {
    return std::make_unique<IPStreamModule>(CreateHubMediaPlayTargets(hub));
  });
}

}  // namespace conf
