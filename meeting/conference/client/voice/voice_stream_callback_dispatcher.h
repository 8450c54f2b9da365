// The fan-out of one voice stream (the own one or a remote speaker's) to
// the callbacks other parts of the client register: encoded aggregates and
// decoded 10 ms PCM blocks. A callback record holds a form for the local
// stream and one for a remote stream; the dispatcher calls the one that
// fits and skips an empty one. Records are kept by pointer: the caller owns
// them and removes them before destroying them.
//
// Threads: records are added and removed from any thread; each list has a
// lock of its own, held while its callbacks run, so a callback must not add
// or remove records of the same list.
#ifndef MEETING_CONFERENCE_CLIENT_VOICE_VOICE_STREAM_CALLBACK_DISPATCHER_H_
#define MEETING_CONFERENCE_CLIENT_VOICE_VOICE_STREAM_CALLBACK_DISPATCHER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/callback.h"
#include "base/lock.h"
#include "base/ref_counted_memory.h"
#include "core/vv/voice/audio_sink_interface.h"

namespace conf {

// One encoded audio aggregate. `packet_time` is the packet time in
// milliseconds for the local stream and the packet time code (0 to 3) for
// a remote one.
struct VoiceEncodedPacket {
  int32_t sub_stream_id = 0;
  int32_t packet_time = 0;
  scoped_refptr<base::RefCountedMemory> data;
};

// One decoded block: samples per channel x channels 16-bit samples.
struct VoiceAudioFrame {
  scoped_refptr<base::RefCountedMemory> samples;
  int32_t frames = 0;
  int32_t sample_rate = 0;
  int32_t channels = 0;
  int32_t timestamp = 0;
};

struct VoiceEncodedCallbacks {
  base::RepeatingCallback<void(const VoiceEncodedPacket&)> local;
  base::RepeatingCallback<void(const std::string&, const VoiceEncodedPacket&)>
      remote;
};

struct VoiceAudioCallbacks {
  base::RepeatingCallback<void(const VoiceAudioFrame&)> local;
  base::RepeatingCallback<void(const std::string&, const VoiceAudioFrame&)>
      remote;
};

class VoiceStreamCallbackDispatcher : public vv::AudioSinkInterface {
 public:
  VoiceStreamCallbackDispatcher();
  VoiceStreamCallbackDispatcher(const VoiceStreamCallbackDispatcher&) = delete;
  VoiceStreamCallbackDispatcher& operator=(
      const VoiceStreamCallbackDispatcher&) = delete;
  ~VoiceStreamCallbackDispatcher() override;

  // vv::AudioSinkInterface: copies the block and hands it to every audio
  // callback.
  void OnData(const int16_t* samples,
              int frames,
              int sample_rate,
              int channels,
              int timestamp_ms) override;

  virtual bool IsLocal() const = 0;
  virtual std::string GetAccount() const = 0;

  // A record already present stays once; removing an absent one does
  // nothing. The audio forms answer the list's size after the change.
  void AddEncodedCallback(VoiceEncodedCallbacks* callbacks);
  void RemoveEncodedCallback(VoiceEncodedCallbacks* callbacks);
  size_t AddAudioCallbackRecord(VoiceAudioCallbacks* callbacks);
  size_t RemoveAudioCallbackRecord(VoiceAudioCallbacks* callbacks);

  void DispatchEncoded(const VoiceEncodedPacket& packet);
  bool HasEncodedCallbacks();
  bool HasAudioCallbacks();

 private:
  base::Lock encoded_lock_;
  std::vector<VoiceEncodedCallbacks*> encoded_;  // encoded_lock_
  base::Lock audio_lock_;
  std::vector<VoiceAudioCallbacks*> audio_;  // audio_lock_
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VOICE_VOICE_STREAM_CALLBACK_DISPATCHER_H_
