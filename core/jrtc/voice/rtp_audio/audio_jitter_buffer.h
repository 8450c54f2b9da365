// The receive side of one voice stream: RTP packets in, in any order, with
// losses and duplicates; 10 ms frames of decoded PCM out at a steady pace.
// Packets wait until their turn; a missing packet is concealed by the codec
// (Opus and Speex) or with silence; comfort-noise packets fill the silence
// after them with noise of their level; telephone events are handed to an
// observer and never played.
//
// Playout starts the start-up delay after the first packet; from then on
// the delay adapts (playout_delay_controller.h): it stretches when packets
// come with too little audio left before their turn and shrinks when they
// keep coming with more than they need (steady arrivals within their first
// second), so it follows the arrivals' jitter and drains what a sender's
// faster clock adds. A step adds or removes
// 10 ms: in silence or concealment by skipping or adding made-up audio,
// within decoded audio by cross-fading two 10 ms stretches into one (or
// one into two). The first packet after a silence moves the playout at once
// to the delay the recent arrivals need, cutting or lengthening the
// silence. A silence is told from a loss by the packet itself: the sender
// marks a talk spurt's first packet and numbers only the packets it sends,
// so a packet that is neither marked nor next in number after the last one
// follows lost speech, and moving there would cut or repeat the voice (at
// 120 ms units, one lost unit conceals longer than a short silence).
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

#include "base/tick_clock.h"
#include "core/jrtc/rtp/sequence_number_util.h"
#include "core/jrtc/voice/codecs/audio_decoder.h"
#include "core/jrtc/voice/codecs/comfort_noise.h"
#include "core/jrtc/voice/codecs/dtmf_event.h"
#include "core/jrtc/voice/rtp_audio/playout_delay_controller.h"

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
  // 10 ms steps by which the delay grew and shrank.
  uint64_t delay_stretches = 0;
  uint64_t delay_shrinks = 0;
  // What the playout moved by at talk-spurt starts, in ms: positive when
  // it moved later (more delay).
  int64_t delay_moved_ms = 0;
};

class AudioJitterBuffer {
 public:
  static constexpr size_t kMaxPackets = 128;
  static constexpr int kMaxJumpMs = 10000;
  // Concealment stops after this and silence follows (codec PLC fades).
  static constexpr int kMaxConcealMs = 300;

  using EventCallback = std::function<void(const DtmfEvent&, uint32_t)>;

  // `clock` (the default clock when null) times the arrivals the delay
  // adapts to; it must outlive the buffer.
  explicit AudioJitterBuffer(int target_delay_ms = 60,
                             const base::TickClock* clock = nullptr);
  ~AudioJitterBuffer();

  AudioJitterBuffer(const AudioJitterBuffer&) = delete;
  AudioJitterBuffer& operator=(const AudioJitterBuffer&) = delete;

  // Called with each telephone event and its RTP timestamp.
  void SetEventCallback(EventCallback callback);

  JitterInsertResult InsertPacket(const uint8_t* data, size_t size);

  // The next 10 ms. Before the first packet (and after a restart until the
  // start-up delay has passed) a muted frame of silence at the last format.
  void GetAudio(AudioFrame* frame);

  size_t packets_held() const { return packets_.size(); }
  const JitterBufferStats& stats() const { return stats_; }
  // The start-up delay.
  int target_delay_ms() const { return target_delay_ms_; }
  // How long the newest packet received waits before it starts to play
  // (ms; 0 once it plays): the depth the buffer runs at.
  int held_ms() const;
  // What the delay adapts to: the low end of the last arrivals' headroom
  // (audio left to play before each was due), in ms; none while nothing
  // arrived lately.
  std::optional<int> low_headroom_ms() { return delay_.LowHeadroomMs(); }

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
  // waiting in |pcm_|; with |conceal| false it only decodes what is due.
  void Fill(size_t needed, bool conceal = true);
  // How much audio plays before the sample at unwrapped |timestamp| is due.
  int HeadroomMs(int64_t timestamp) const;
  // One step of the adaptive delay, |samples| per channel (10 ms); false
  // when it cannot be taken now.
  bool Stretch(size_t samples);
  bool Shrink(size_t samples);
  // After a silence, moves the playout to the delay the arrivals need;
  // |starts_spurt| tells the packet follows a silence, not a loss.
  void MoveAtTalkSpurt(bool starts_spurt);
  void AppendConcealment(size_t samples);
  void AppendPcm(const std::vector<int16_t>& pcm);
  void SwitchDecoder(uint8_t payload_type, AudioDecoder* decoder);

  const int target_delay_ms_;
  PlayoutDelayController delay_;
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
  std::optional<int64_t> newest_timestamp_;  // of the newest packet held
  // The newest sequence number that arrived (none after a restart).
  std::optional<uint16_t> newest_sequence_;
  std::deque<int16_t> pcm_;     // decoded, not yet played, interleaved
  bool comfort_noise_ = false;  // silence after a CN packet: fill with noise
  ComfortNoiseGenerator comfort_noise_generator_;
  size_t concealed_run_ = 0;  // samples per channel concealed in a row
  JitterBufferStats stats_;
};

}  // namespace jrtc

#endif  // CORE_JRTC_VOICE_RTP_AUDIO_AUDIO_JITTER_BUFFER_H_
