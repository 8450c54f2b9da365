/*
 * Fills, names and searches codec records while keeping each access inside their fixed-size
 * arrays, even when a record's name has no NUL or its count is out of range.
 */
#include "core/jrtc/voice/codecs/codec_inst.h"

#include <algorithm>
#include <cstring>

namespace jrtc {

CodecInst EmptyCodecInst() {
  CodecInst inst;
  std::memset(&inst, 0, sizeof(inst));
  return inst;
}

void SetCodecInstName(CodecInst* inst, const std::string& name) {
  std::memset(inst->plname, 0, sizeof(inst->plname));
  // Leaves room for the final NUL, which the memset has already written.
  const size_t n = std::min(name.size(), sizeof(inst->plname) - 1);
  std::memcpy(inst->plname, name.data(), n);
}

std::string CodecInstName(const CodecInst& inst) {
  const char* end = static_cast<const char*>(
      std::memchr(inst.plname, '\0', sizeof(inst.plname)));
  return std::string(inst.plname, end ? static_cast<size_t>(end - inst.plname)
                                      : sizeof(inst.plname));
}

bool CodecInstAcceptsPacketTime(const CodecInst& inst, int ms) {
  // A count of 9 searches 5 entries and a count of -1 searches none.
  const int count =
      std::clamp(inst.num_packet_times, 0, kCodecInstMaxPacketTimes);
  return std::find(inst.packet_times, inst.packet_times + count, ms) !=
         inst.packet_times + count;
}

}  // namespace jrtc
