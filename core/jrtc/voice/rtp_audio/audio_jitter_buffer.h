// The receive side of one voice stream: RTP packets in, in any order, with
// losses and duplicates; 10 ms frames of decoded PCM out at a steady pace.
// Packets wait until their turn (at least the target delay after the first
// one); a missing packet is concealed by the codec (Opus and Speex) or with
// silence; comfort-noise packets fill the silence after them with noise of
// their level; telephone events are handed to an observer and never played.
//
// Memory is bounded: at most kMaxPackets packets of at most
// kMaxAudioRtpPayloadSize bytes are held, a packet that is late or far from
// the stream's time is dropped, and a jump of more than kMaxJumpMs restarts
// the stream. One instance per receive channel; not thread-safe (the channel
// serialises insertion and playout).

#ifndef CORE_JRTC_VOICE_RTP_AUDIO_AUDIO_JITTER_BUFFER_H_
#define CORE_JRTC_VOICE_RTP_AUDIO_AUDIO_JITTER_BUFFER_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/jrtc/rtp/sequence_number_util.h"
#include "core/jrtc/voice/codecs/audio_decoder.h"
#include "core/jrtc/voice/codecs/comfort_noise.h"
#include "core/jrtc/voice/codecs/dtmf_event.h"

namespace jrtc {

// One 10 ms frame of interleaved 16-bit PCM.
struct AudioFrame {
  std::vector<int16_t> samples;
  int sample_rate_hz = 0;
  size_t channels = 0;
  // True when nothing was received for this frame: concealment or silence.
  bool concealed = false;
  // True when the frame is silence because no stream plays.
  bool muted = true;

  size_t samples_per_channel() const {
    return channels ? samples.size() / channels : 0;
  }
};

enum class JitterInsertResult {
  kOk,
  kBadRtp,          // not an RTP packet
  kTooLarge,        // payload above the voice payload limit
  kUnknownPayload,  // payload type not in the codec list, or no decoder
  kDuplicate,       // a packet with this timestamp is held already
  kLate,            // its time has been played out (or concealed) already
  kDropped,         // the buffer was full: the oldest packet went
  kEvent,           // a telephone event, handed to the observer
};

struct JitterBufferStats {
  uint64_t packets_received = 0;
  uint64_t packets_late = 0;
  uint64_t packets_discarded = 0;  // duplicates, full buffer, bad packets
  uint64_t decode_errors = 0;
  uint64_t concealed_samples = 0;  // per channel, at the decoder's rate
  uint64_t comfort_noise_samples = 0;
  uint64_t decoded_samples = 0;
  uint64_t restarts = 0;
};

class AudioJitterBuffer {
 public:
  static constexpr size_t kMaxPackets = 128;
  static constexpr int kMaxJumpMs = 10000;
  // Concealment stops after this and silence follows (codec PLC fades).
  static constexpr int kMaxConcealMs = 300;

  using EventCallback = std::function<void(const DtmfEvent&, uint32_t)>;

  explicit AudioJitterBuffer(int target_delay_ms = 60);
  ~AudioJitterBuffer();

  AudioJitterBuffer(const AudioJitterBuffer&) = delete;
  AudioJitterBuffer& operator=(const AudioJitterBuffer&) = delete;

  // Called with each telephone event and its RTP timestamp.
  void SetEventCallback(EventCallback callback);

  JitterInsertResult InsertPacket(const uint8_t* data, size_t size);

  // The next 10 ms. Before the first packet (and after a restart until the
  // target delay is buffered) a muted frame of silence at the last format.
  void GetAudio(AudioFrame* frame);

  size_t packets_held() const { return packets_.size(); }
  const JitterBufferStats& stats() const { return stats_; }
  int target_delay_ms() const { return target_delay_ms_; }

 private:
  struct Packet {
    uint8_t payload_type;
    uint16_t sequence_number;
    std::vector<uint8_t> payload;
  };
  struct Format {
    int sample_rate_hz = 48000;
    int rtp_rate_hz = 48000;
    size_t channels = 1;
  };

  void Restart();
  AudioDecoder* DecoderFor(uint8_t payload_type);
  int64_t SamplesToTimestamps(size_t samples) const;
  size_t TimestampsToSamples(int64_t timestamps) const;
  // Decodes, conceals or makes noise until |needed| samples per channel are
  // waiting in |pcm_|.
  void Fill(size_t needed);
  void AppendConcealment(size_t samples);
  void AppendPcm(const std::vector<int16_t>& pcm);
  void SwitchDecoder(uint8_t payload_type, AudioDecoder* decoder);

  const int target_delay_ms_;
  EventCallback event_callback_;
  TimestampUnwrapper timestamp_unwrapper_;
  std::map<int64_t, Packet> packets_;  // by unwrapped RTP timestamp
  std::map<uint8_t, std::unique_ptr<AudioDecoder>> decoders_;
  AudioDecoder* decoder_ = nullptr;  // of the payload last played
  std::optional<uint8_t> decoder_payload_type_;
  Format format_;
  bool playing_ = false;
  int waited_ms_ = 0;             // since the first packet, before playing
  bool frame_concealed_ = false;  // this frame holds made-up audio
  int64_t next_timestamp_ = 0;    // unwrapped RTP time of the next sample due
  std::deque<int16_t> pcm_;       // decoded, not yet played, interleaved
  bool comfort_noise_ = false;    // silence after a CN packet: fill with noise
  ComfortNoiseGenerator comfort_noise_generator_;
  size_t concealed_run_ = 0;  // samples per channel concealed in a row
  JitterBufferStats stats_;
};

}  // namespace jrtc

#endif  // CORE_JRTC_VOICE_RTP_AUDIO_AUDIO_JITTER_BUFFER_H_
