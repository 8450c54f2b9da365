// One remote speaker's voice stream: the received-stream base (speaker,
// parity receive buffer, key and cipher), the encoded-stream input device
// through which its units reach the audio receiver's mix, the module's
// per-manager record flags, the per-second counters, and the fan-out of
// its encoded and decoded audio. Decoded PCM is copied only while somebody
// listens: the stream is a sink of its receive source only while it has
// audio callbacks.
//
// Made, configured and destroyed on the voice module's creating thread
// (the voice engine's), with the module's lock held; PushFrame on the
// voice service thread, also under that lock.
#ifndef MEETING_CONFERENCE_CLIENT_VOICE_REMOTE_VOICE_H_
#define MEETING_CONFERENCE_CLIENT_VOICE_REMOTE_VOICE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/vv/video/media_packet.h"
#include "core/vv/voice/audio_receiver.h"
#include "core/vv/voice/audio_recorder.h"
#include "core/vv/voice/audio_stream_input_device.h"
#include "meeting/conference/client/voice/voice_receive_counts.h"
#include "meeting/conference/client/voice/voice_stream_callback_dispatcher.h"
#include "meeting/conference/client/voice/voice_stream_counters.h"
#include "meeting/conference/common/media_data/conf_remote_voice.h"

namespace conf {

class RemoteVoice : public ConfRemoteVoice,
                    public VoiceStreamCallbackDispatcher {
 public:
  // `receiver` (may be null) outlives the voice; the stream joins its mix.
  RemoteVoice(vv::AudioReceiverInterface* receiver,
              const QConfVoiceSpeaker& speaker,
              std::string_view salt);
  ~RemoteVoice() override;

  bool IsLocal() const override { return false; }
  std::string GetAccount() const override { return speaker().Get().account(); }

  int32_t stream_id() const {
    return static_cast<int32_t>(speaker().Get().stream_id());
  }

  // Hands one encoded frame to the stream input device; its result.
  int PushFrame(uint16_t sub_stream_id, const vv::MediaPacket& frame);

  // The first record makes the stream a sink of its receive source, the
  // removal of the last one undoes it.
  void AddAudioCallback(VoiceAudioCallbacks* callbacks);
  void RemoveAudioCallback(VoiceAudioCallbacks* callbacks);

  // Records the participant's decoded audio into a wave file; false
  // without a receive source, with a recorder present or when the file
  // cannot be started (no recorder is kept then).
  bool StartRecording(const std::string& path, int sample_rate, int channels);
  // False without a recorder.
  bool StopRecording();
  bool recording() const { return recorder_ != nullptr; }

  // The participant's decoded audio (none when the receiver refused it).
  vv::AudioSourceInterface* GetReceiveSource();
  int GetReceiveSourceId();

  bool module_record = false;
  bool mixing_record = false;
  bool single_point_record = false;
  VoiceStreamCounters counters;
  VoiceReceiveCounts receive_counts;
  std::vector<uint32_t> level_history;
  std::string display_text;

 private:
  vv::AudioReceiverInterface* const receiver_;
  std::unique_ptr<vv::AudioStreamInputDevice> device_;
  std::unique_ptr<vv::AudioReceiverInterface::Subscription> subscription_;
  std::unique_ptr<vv::AudioRecorder> recorder_;
  bool sink_registered_ = false;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VOICE_REMOTE_VOICE_H_
