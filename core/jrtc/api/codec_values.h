// Free functions on codec values: payload names, the bit-rate bounds the
// library recommends for a picture size and frame rate, and the alignment of
// picture sizes that the encoders need. All are safe on any thread.
#ifndef CORE_JRTC_API_CODEC_VALUES_H_
#define CORE_JRTC_API_CODEC_VALUES_H_

namespace jrtc {

// "VP8", "VP9", "H264"; "" for other types.
const char* CodecTypeToPayloadString(int type);
// The codec type of a payload name (case-insensitive); kVideoCodecGeneric
// for names it does not know or null.
int PayloadStringToCodecType(const char* name);

// Recommended bounds in kbit/s. Sizes or rates below 1 count as 1.
int MinBitrate(int width, int height, int frame_rate);
int MaxBitrate(int width, int height, int frame_rate);

// Picture sizes handed to the encoders are multiples of this value (2 by
// default, for the half-size chroma planes). Set refuses values below 1.
int GetRequiredResolutionAlignment();
void SetRequiredResolutionAlignment(int alignment);

}  // namespace jrtc

#endif  // CORE_JRTC_API_CODEC_VALUES_H_
