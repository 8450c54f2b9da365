#include "meeting/conference/client/ipstream/tests/support/recording_targets.h"

#include "core/vv/video/external_video_device.h"
#include "core/vv/voice/external_audio_device_interface.h"

namespace conf::test {

void RecordingTargets::AddExternalVideoDevice(
    vv::ExternalVideoDeviceInterface* d) {
  calls_->push_back("video+" + std::to_string(d->GetId()));
}

void RecordingTargets::RemoveExternalVideoDevice(
    vv::ExternalVideoDeviceInterface* d) {
  calls_->push_back("video-" + std::to_string(d->GetId()));
}

void RecordingTargets::StartLocalVoice(vv::ExternalAudioDeviceInterface* d) {
  calls_->push_back(std::string(d->IsRecordingDevice() ? "mic+" : "voice+") +
                    std::to_string(d->GetId()));
}

void RecordingTargets::StopLocalVoice(vv::ExternalAudioDeviceInterface* d) {
  calls_->push_back(std::string(d->IsRecordingDevice() ? "mic-" : "voice-") +
                    std::to_string(d->GetId()));
}

}  // namespace conf::test
