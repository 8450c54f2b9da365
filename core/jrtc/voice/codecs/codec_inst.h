// The library's codec record: the 80-byte form in which the codec interface
// takes and returns a codec. Plain data; copy freely.

#ifndef CORE_JRTC_VOICE_CODECS_CODEC_INST_H_
#define CORE_JRTC_VOICE_CODECS_CODEC_INST_H_

#include <cstdint>
#include <string>

namespace jrtc {

inline constexpr int kCodecInstNameSize = 32;
inline constexpr int kCodecInstMaxPacketTimes = 5;

struct CodecInst {
  int32_t pltype;                   // RTP payload type
  char plname[kCodecInstNameSize];  // NUL-terminated payload name
  int32_t plfreq;                   // sample rate of the PCM, Hz
  int32_t pacsize;                  // samples per channel of one frame
  int32_t channels;
  int32_t rate;      // bits per second, 0 when not applicable
  int32_t frame_ms;  // base packet time: one frame, ms
  int32_t packet_times[kCodecInstMaxPacketTimes];  // accepted packet times, ms
  int32_t num_packet_times;  // valid entries of packet_times, 0 to 5
};
static_assert(sizeof(CodecInst) == 80, "the codec record is 80 bytes");

// A record filled with zeros and an empty name.
CodecInst EmptyCodecInst();

// Copies |name| into |inst->plname|, cut to 31 characters.
void SetCodecInstName(CodecInst* inst, const std::string& name);

// The name, read up to the first NUL or the end of the array, whichever
// comes first (a record from outside may lack the NUL).
std::string CodecInstName(const CodecInst& inst);

// True when |ms| is one of the record's accepted packet times.
bool CodecInstAcceptsPacketTime(const CodecInst& inst, int ms);

}  // namespace jrtc

#endif  // CORE_JRTC_VOICE_CODECS_CODEC_INST_H_
