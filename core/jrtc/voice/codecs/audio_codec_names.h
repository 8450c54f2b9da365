// The payload names of the voice codecs, as they appear in codec records and
// in SDP. The list of codecs the library actually offers is in
// audio_codec_list.h; iSAC and iLBC have names but no codec here.

#ifndef CORE_JRTC_VOICE_CODECS_AUDIO_CODEC_NAMES_H_
#define CORE_JRTC_VOICE_CODECS_AUDIO_CODEC_NAMES_H_

namespace jrtc {

const char* OpusCodecName();
const char* IsacCodecName();
const char* SpeexCodecName();
const char* IlbcCodecName();
const char* L16CodecName();
const char* PcmaCodecName();
const char* PcmuCodecName();
const char* G722CodecName();
const char* CnCodecName();
const char* DtmfCodecName();

}  // namespace jrtc

#endif  // CORE_JRTC_VOICE_CODECS_AUDIO_CODEC_NAMES_H_
