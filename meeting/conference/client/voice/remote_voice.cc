#include "meeting/conference/client/voice/remote_voice.h"

namespace conf {

RemoteVoice::RemoteVoice(vv::AudioReceiverInterface* receiver,
                         const QConfVoiceSpeaker& speaker,
                         std::string_view salt)
    : ConfRemoteVoice(speaker, salt),
      receiver_(receiver),
      device_(std::make_unique<vv::AudioStreamInputDevice>(
          static_cast<uint16_t>(speaker.Get().stream_id()),
          /*playback=*/false,
          /*recording=*/false)) {
  if (receiver_)
    subscription_ = receiver_->StartExternalDevice(device_.get());
}

RemoteVoice::~RemoteVoice() {
  StopRecording();
  if (sink_registered_ && GetReceiveSource())
    GetReceiveSource()->RemoveAudioSink(this);
  // The audio leaves the mix before its device goes.
  subscription_.reset();
  device_.reset();
}

int RemoteVoice::PushFrame(uint16_t sub_stream_id,
                           const vv::MediaPacket& frame) {
  return device_ ? device_->Push(sub_stream_id, frame) : -1;
}

void RemoteVoice::AddAudioCallback(VoiceAudioCallbacks* callbacks) {
  if (AddAudioCallbackRecord(callbacks) > 0 && !sink_registered_ &&
      GetReceiveSource()) {
    GetReceiveSource()->AddAudioSink(this);
    sink_registered_ = true;
  }
}

void RemoteVoice::RemoveAudioCallback(VoiceAudioCallbacks* callbacks) {
  if (RemoveAudioCallbackRecord(callbacks) == 0 && sink_registered_) {
    if (GetReceiveSource())
      GetReceiveSource()->RemoveAudioSink(this);
    sink_registered_ = false;
  }
}

bool RemoteVoice::StartRecording(const std::string& path,
                                 int sample_rate,
                                 int channels) {
  if (!GetReceiveSource() || recorder_)
    return false;
  auto recorder = vv::CreateAudioRecorder();
  recorder->AddSource(GetReceiveSource());
  if (!recorder->Start(path, sample_rate, channels))
    return false;
  recorder_ = std::move(recorder);
  return true;
}

bool RemoteVoice::StopRecording() {
  if (!recorder_)
    return false;
  recorder_->Stop();
  recorder_->RemoveSource(GetReceiveSource());
  recorder_.reset();
  return true;
}

vv::AudioSourceInterface* RemoteVoice::GetReceiveSource() {
  return subscription_ ? subscription_->GetSource() : nullptr;
}

int RemoteVoice::GetReceiveSourceId() {
  return subscription_ ? subscription_->GetStreamId() : -1;
}

}  // namespace conf
