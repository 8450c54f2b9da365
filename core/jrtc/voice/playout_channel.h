// What receive and mixer-source channels share: every 10 ms the playout
// mixer asks for a frame; the channel gets its decoded (or pulled) audio,
// runs its filter, tells its sinks, notes its level, and hands the frame
// converted to the mixer's format at its volume. Called on the playout
// thread; configuration from any thread (under the channel's lock).

#ifndef CORE_JRTC_VOICE_PLAYOUT_CHANNEL_H_
#define CORE_JRTC_VOICE_PLAYOUT_CHANNEL_H_

#include <deque>
#include <vector>

#include "base/lock.h"
#include "core/jrtc/voice/audio_level_meter.h"
#include "core/jrtc/voice/pcm_converter.h"
#include "core/jrtc/voice/rtp_audio/audio_jitter_buffer.h"
#include "core/jrtc/voice/voice_interfaces.h"

namespace jrtc {

class PlayoutChannel {
 public:
  PlayoutChannel(int id, AudioLevelMeter* meter);
  virtual ~PlayoutChannel();

  // Detaches the sinks and the filter; returns once no frame is being
  // made; the channel plays nothing afterwards.
  void Shutdown();

  PlayoutChannel(const PlayoutChannel&) = delete;
  PlayoutChannel& operator=(const PlayoutChannel&) = delete;

  // 1.0 as received, 0.0 silent; clamped to 0 to 10.
  void SetVolume(float gain);
  void SetFilter(AudioFilterInterface* filter);
  void AddSink(AudioSinkInterface* sink);
  void RemoveSink(AudioSinkInterface* sink);

  // Adds the next 10 ms, as |frames| frames at |rate| x |channels|, to
  // |mix|. False (and nothing added) while the channel has nothing to play.
  bool MixInto(int rate,
               size_t channels,
               size_t frames,
               uint32_t timestamp_ms,
               std::vector<int32_t>* mix);

  int id() const { return id_; }

 protected:
  // The channel's own next 10 ms; muted when there is none.
  virtual void GetFrame(AudioFrame* frame) = 0;

  base::Lock lock_;

 private:
  const int id_;
  AudioLevelMeter* const meter_;
  bool shut_down_ = false;
  float volume_ = 1.0f;
  AudioFilterInterface* filter_ = nullptr;
  std::vector<AudioSinkInterface*> sinks_;
  AudioFrame frame_;
  PcmConverter converter_;
  std::vector<int16_t> converted_;
  std::deque<int16_t> ready_;  // converted, not yet mixed
};

// Decodes the packets delivered to it through its jitter buffer.
class ReceiveChannel : public PlayoutChannel {
 public:
  ReceiveChannel(int id, AudioLevelMeter* meter);
  ~ReceiveChannel() override;

  // 0 when the packet was taken (queued, or a telephone event), -1 when it
  // was refused (not RTP, unknown payload, late, duplicate).
  int DeliverPacket(const uint8_t* data, size_t size);
  JitterBufferStats stats();
  // The jitter buffer's start-up delay and the audio it holds (ms).
  void GetDepth(int* start_up_ms, int* held_ms);

 protected:
  void GetFrame(AudioFrame* frame) override;

 private:
  AudioJitterBuffer jitter_buffer_;  // under lock_
};

// Plays what the program's source gives when asked.
class MixerSourceChannel : public PlayoutChannel {
 public:
  MixerSourceChannel(int id,
                     AudioLevelMeter* meter,
                     AudioMixerSourceInterface* source);
  ~MixerSourceChannel() override;

 protected:
  void GetFrame(AudioFrame* frame) override;

 private:
  AudioMixerSourceInterface* const source_;
  std::vector<int16_t> buffer_;
};

}  // namespace jrtc

#endif  // CORE_JRTC_VOICE_PLAYOUT_CHANNEL_H_
