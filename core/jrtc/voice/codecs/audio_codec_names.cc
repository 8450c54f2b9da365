/*
 * Returns each payload name as a string literal, so the pointers stay valid for the whole run and
 * must not be freed.
 */
#include "core/jrtc/voice/codecs/audio_codec_names.h"

namespace jrtc {

const char* OpusCodecName() {
  return "opus";
}
const char* IsacCodecName() {
  return "ISAC";
}
const char* SpeexCodecName() {
  return "speex";
}
const char* IlbcCodecName() {
  return "ILBC";
}
const char* L16CodecName() {
  return "L16";
}
const char* PcmaCodecName() {
  return "PCMA";
}
const char* PcmuCodecName() {
  return "PCMU";
}
const char* G722CodecName() {
  return "G722";
}
const char* CnCodecName() {
  return "CN";
}
const char* DtmfCodecName() {
  return "telephone-event";
}

}  // namespace jrtc
