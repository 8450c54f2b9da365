// The voice side of the media library: send channels that encode audio
// into RTP for a transport, receive channels fed packet by packet that
// decode and play, mixer-source channels that play what the program gives,
// and the device, processing, codec and level-monitor interfaces. Channel
// handles are positive; 0 is never a channel.
//
// Threads: every operation may be called from any thread. The engine
// captures and plays on the sound server's thread, which also calls the
// channels' filters and sinks and the send channels' transports; a pushed
// source's frames are encoded on the thread that pushes them.

#ifndef CORE_JRTC_VOICE_VOICE_ENGINE_H_
#define CORE_JRTC_VOICE_VOICE_ENGINE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/jrtc/voice/audio_codec_interface.h"
#include "core/jrtc/voice/audio_device_interface.h"
#include "core/jrtc/voice/audio_monitor.h"
#include "core/jrtc/voice/audio_processing_interface.h"
#include "core/jrtc/voice/voice_interfaces.h"

namespace media {
class AudioManager;
}

namespace jrtc {

class VoiceEngine {
 public:
  struct Options {
    // The sound server's devices; null for an engine without devices,
    // whose playout is driven by PullPlayout().
    media::AudioManager* audio_manager = nullptr;
  };

  static std::unique_ptr<VoiceEngine> Create(const Options& options);
  virtual ~VoiceEngine() = default;

  // 0 to 3: the engine's interfaces, owned by it.
  virtual AudioDeviceInterface* GetDeviceInterface() = 0;
  virtual AudioProcessingInterface* GetProcessingInterface() = 0;
  virtual AudioCodecInterface* GetCodecInterface() = 0;
  virtual AudioMonitor* GetMonitorInterface() = 0;
  // 4: opens (true) or closes the capture and playout devices.
  virtual int SetAudioDeviceActive(bool active) = 0;
  // 5: starts or stops playout alone (around a change of device).
  virtual int SetPlayoutActive(bool active) = 0;

  virtual int CreateSendChannel(int* channel, VoiceTransport* transport) = 0;
  virtual int DeleteSendChannel(int channel) = 0;
  virtual int SetSendInput(int channel,
                           bool on,
                           AudioSourceInterface* source) = 0;

  virtual int CreateReceiveChannel(int* channel) = 0;
  virtual int CreateMixerSourceChannel(int* channel,
                                       AudioMixerSourceInterface* source) = 0;
  // Deletes a receive or mixer-source channel.
  virtual int DeleteReceiveChannel(int channel) = 0;

  virtual int SetChannelVolume(int channel, float gain) = 0;
  // One received RTP packet: 0 taken, -1 refused or no such channel.
  virtual int DeliverPacket(int channel, const uint8_t* data, size_t size) = 0;

  // On a send channel the filter sees and the sinks hear what it sends; on
  // a receive or mixer-source channel what it plays.
  virtual int SetChannelFilter(int channel, AudioFilterInterface* filter) = 0;
  virtual int AddChannelSink(int channel, AudioSinkInterface* sink) = 0;
  virtual int RemoveChannelSink(int channel, AudioSinkInterface* sink) = 0;

  // For an engine without devices: mixes the next 10 ms of every playing
  // channel at 48 kHz into |out| (|channels| 1 or 2, 480 frames). Returns
  // the number of channels that played.
  virtual int PullPlayout(int16_t* out, size_t channels) = 0;
  // For an engine without devices: one 10 ms microphone frame, processed
  // and sent on every channel that takes the microphone.
  virtual void PushMicrophone(const int16_t* data,
                              size_t frames,
                              int sample_rate,
                              size_t channels) = 0;

  // Where the engine's audio waits, for measuring the path: the devices'
  // delays as they last told them (-1 without devices) and each receive
  // channel's jitter buffer.
  struct Delays {
    // From the microphone's capture to its frame reaching the engine, and
    // from a played sample leaving the engine to its being heard.
    int capture_ms = -1;
    int playout_ms = -1;
    struct Receive {
      int channel = 0;
      // Waited before the first packet plays.
      int start_up_ms = 0;
      // Audio received and not yet played.
      int held_ms = 0;
    };
    std::vector<Receive> receive;
  };
  virtual Delays GetDelays() = 0;
};

}  // namespace jrtc

#endif  // CORE_JRTC_VOICE_VOICE_ENGINE_H_
