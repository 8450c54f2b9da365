// The codecs this library offers and the factory of their encoders and
// decoders. iSAC and iLBC have no implementation here: they are not listed
// and no encoder or decoder is made for them.

#ifndef CORE_JRTC_VOICE_CODECS_AUDIO_CODEC_LIST_H_
#define CORE_JRTC_VOICE_CODECS_AUDIO_CODEC_LIST_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/jrtc/voice/codecs/audio_decoder.h"
#include "core/jrtc/voice/codecs/audio_encoder.h"
#include "core/jrtc/voice/codecs/codec_inst.h"

namespace jrtc {

// In the order the codec interface lists them: the speech codecs first,
// then comfort noise and telephone events.
const std::vector<CodecInst>& SupportedAudioCodecs();

// The first listed codec named |name| (case-insensitive, as payload names
// are), or nothing.
std::optional<CodecInst> FindAudioCodec(const std::string& name);

// The listed codec with RTP payload type |payload_type|, or nothing.
std::optional<CodecInst> FindAudioCodecByPayloadType(int payload_type);

// True for codecs that carry speech; comfort noise and telephone events
// cannot be chosen as the send codec.
bool IsSpeechCodec(const CodecInst& inst);

// An encoder for |inst| producing one payload per |packet_ms|, which must be
// one of the codec's packet times. Null otherwise or when the codec library
// refuses.
std::unique_ptr<AudioEncoder> CreateAudioEncoder(const CodecInst& inst,
                                                 int packet_ms);

// A decoder for a speech codec |inst|; null for anything else.
std::unique_ptr<AudioDecoder> CreateAudioDecoder(const CodecInst& inst);

}  // namespace jrtc

#endif  // CORE_JRTC_VOICE_CODECS_AUDIO_CODEC_LIST_H_
