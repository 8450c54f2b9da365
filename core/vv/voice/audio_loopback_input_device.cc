#include "core/vv/voice/audio_loopback_input_device.h"

#include <string>

#include "core/vv/voice/chromium_audio_loopback_input_device.h"
#include "media/audio/audio_manager.h"

namespace vv {

namespace {

constexpr char kLoopbackName[] = "Loopback";
constexpr char kLoopbackIdSuffix[] =
    "-AudioInput-5378ADFD-AB36-46C7-8D50-AA3E41D94B9D";

ChromiumAudioLoopbackInputDevice* g_loopback_capture = nullptr;
int g_loopback_users = 0;

}  // namespace

AudioLoopbackInputDevice::AudioLoopbackInputDevice(
    ChromiumAudioLoopbackInputDevice* capture,
    bool plain_name)
    : AudioLoopbackInputDeviceInterface(plain_name),
      capture_(capture),
      id_(GetDeviceIdAllocator()->Allocate()) {}

AudioLoopbackInputDevice::~AudioLoopbackInputDevice() {
  if (--g_loopback_users == 0) {
    delete g_loopback_capture;
    g_loopback_capture = nullptr;
  }
}

void AudioLoopbackInputDevice::AddAudioSink(AudioSinkInterface* sink) {
  capture_->AddAudioSink(sink);
}

void AudioLoopbackInputDevice::RemoveAudioSink(AudioSinkInterface* sink) {
  capture_->RemoveAudioSink(sink);
}

uint16_t AudioLoopbackInputDevice::GetId() {
  return id_ ? id_->id() : 0;
}

DeviceName AudioLoopbackInputDevice::GetDeviceName() {
  const std::string id = std::to_string(GetId());
  DeviceName name;
  if (!display_name_.empty())
    name.name = display_name_;
  else if (plain_name_)
    name.name = kLoopbackName;
  else
    name.name = kLoopbackName + id;
  name.id = kLoopbackName + id + kLoopbackIdSuffix;
  return name;
}

AudioFormat AudioLoopbackInputDevice::GetFormat() {
  const media::AudioParameters parameters = capture_->parameters();
  if (parameters.IsValid())
    return AudioFormat{parameters.sample_rate(), parameters.channels()};
  return AudioFormat{48000, 2};
}

void AudioLoopbackInputDevice::SetVolume(double volume) {
  capture_->SetVolume(volume);
}

double AudioLoopbackInputDevice::GetVolume() {
  return capture_->GetVolume();
}

std::unique_ptr<AudioLoopbackInputDeviceInterface> AcquireLoopbackCapture(
    bool mute_while_capturing,
    bool plain_name) {
  if (!g_loopback_capture) {
    if (!media::AudioManager::Get())
      return nullptr;
    g_loopback_capture =
        new ChromiumAudioLoopbackInputDevice(mute_while_capturing);
  }
  ++g_loopback_users;
  return std::make_unique<AudioLoopbackInputDevice>(g_loopback_capture,
                                                    plain_name);
}

}  // namespace vv
