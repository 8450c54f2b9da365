// The voice module's wave-file sources: the test sound, played locally
// through the receiver, and the file sent as microphone, an external
// recording device that the module selects as the microphone in use.
#include <string>
#include <utility>

#include "meeting/conference/client/voice/client_voice_module_impl.h"

namespace conf {

int VoiceModuleImpl::StartTestSound(const std::string& path,
                                    bool loop,
                                    double volume) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(creation_sequence_);
  base::AutoLock lock(lock_);
  if (test_sound_ || !receiver_)
    return -2000;
  std::unique_ptr<vv::AudioWaveFileInputDeviceInterface> device =
      vv::CreateAudioWaveFileInputDevice(path, loop, false);
  device->SetVolume(volume);
  test_sound_playback_ = receiver_->StartSource(device.get());
  test_sound_ = std::move(device);
  return 0;
}

int VoiceModuleImpl::StopTestSound() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(creation_sequence_);
  base::AutoLock lock(lock_);
  if (!test_sound_)
    return -2000;
  test_sound_playback_.reset();
  test_sound_.reset();
  return 0;
}

bool VoiceModuleImpl::IsTestSoundPlaying() {
  base::AutoLock lock(lock_);
  return test_sound_playback_ != nullptr;
}

int VoiceModuleImpl::StartSendFile(const std::string& path,
                                   bool loop,
                                   double volume) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(creation_sequence_);
  vv::AudioDeviceModuleInterface* devices =
      engine_ ? engine_->GetAudioDeviceModule() : nullptr;
  if (send_file_ || !devices)
    return -2000;
  std::unique_ptr<vv::AudioWaveFileInputDeviceInterface> device =
      vv::CreateAudioWaveFileInputDevice(path, loop, true);
  device->SetVolume(volume);
  AddExternalAudioDevice(device.get());
  // The device now heads the recording list's external entries; it
  // becomes the microphone in use.
  const uint16_t id = device->GetId();
  send_file_ = std::move(device);
  for (const vv::DeviceInfo& record : devices->GetRecordingDevices()) {
    if (record.word.GetKind() == vv::AudioWaveFileInputDevice::kWaveFileKind &&
        record.word.GetIndex() == id) {
      SetRecordingDevice(record);
      break;
    }
  }
  return 0;
}

int VoiceModuleImpl::StopSendFile() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(creation_sequence_);
  if (!send_file_)
    return -2000;
  // The device module falls back to the default microphone when the
  // device was the one in use; the device-change notice then makes the
  // module's own selection follow.
  RemoveExternalAudioDevice(send_file_.get());
  send_file_.reset();
  return 0;
}

vv::ExternalAudioDeviceInterface* VoiceModuleImpl::GetSendFileDevice() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(creation_sequence_);
  return send_file_.get();
}

}  // namespace conf
