#include "core/vv/video/codec_values.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "base/string16.h"
#include "base/utf_string_conversions.h"
#include "core/vv/rtc/media_library.h"

namespace vv {

namespace {

std::string VoiceCodecName(rtc::VoiceCodec codec) {
  rtc::MediaLibrary* library = rtc::GetMediaLibrary();
  const char* name = library ? library->VoiceCodecName(codec) : nullptr;
  return name ? std::string(name) : std::string();
}

// A face name holds at most 31 UTF-16 units (32 with the terminator).
constexpr size_t kMaxFaceNameUnits = 31;

std::string ReadDefaultFontFace() {
  std::string face;
  // A configuration of our own, freed again: the process-wide one would stay
  // allocated until exit.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config)
    return face;
  FcPattern* pattern =
      FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
  if (pattern) {
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcChar8* family = nullptr;
    if (match &&
        FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
        family) {
      face = reinterpret_cast<const char*>(family);
    }
    if (match)
      FcPatternDestroy(match);
    FcPatternDestroy(pattern);
  }
  FcConfigDestroy(config);
  base::string16 units = base::UTF8ToUTF16(face);
  if (units.size() > kMaxFaceNameUnits) {
    size_t keep = kMaxFaceNameUnits;
    // Never split a surrogate pair.
    if (units[keep - 1] >= 0xD800 && units[keep - 1] <= 0xDBFF)
      --keep;
    units.resize(keep);
    face = base::UTF16ToUTF8(units);
  }
  return face;
}

}  // namespace

std::string OpusCodecNameString() {
  return VoiceCodecName(rtc::VoiceCodec::kOpus);
}
std::string IsacCodecNameString() {
  return VoiceCodecName(rtc::VoiceCodec::kIsac);
}
std::string IlbcCodecNameString() {
  return VoiceCodecName(rtc::VoiceCodec::kIlbc);
}
std::string SpeexCodecNameString() {
  return VoiceCodecName(rtc::VoiceCodec::kSpeex);
}
std::string L16CodecNameString() {
  return VoiceCodecName(rtc::VoiceCodec::kL16);
}
std::string PcmaCodecNameString() {
  return VoiceCodecName(rtc::VoiceCodec::kPcma);
}
std::string G722CodecNameString() {
  return VoiceCodecName(rtc::VoiceCodec::kG722);
}
std::string CnCodecNameString() {
  return VoiceCodecName(rtc::VoiceCodec::kCn);
}
std::string DtmfCodecNameString() {
  return VoiceCodecName(rtc::VoiceCodec::kDtmf);
}

std::string CodecTypeToPayloadString(int codec_type) {
  rtc::MediaLibrary* library = rtc::GetMediaLibrary();
  return library ? library->CodecTypeToPayloadString(codec_type)
                 : std::string();
}

int PayloadStringToCodecType(const std::string& name) {
  rtc::MediaLibrary* library = rtc::GetMediaLibrary();
  return library ? library->PayloadStringToCodecType(name.c_str()) : -1;
}

int GetMinBitrate(int width, int height, int frame_rate) {
  rtc::MediaLibrary* library = rtc::GetMediaLibrary();
  return library ? library->MinBitrate(width, height, frame_rate) : 0;
}

int GetMaxBitrate(int width, int height, int frame_rate) {
  rtc::MediaLibrary* library = rtc::GetMediaLibrary();
  return library ? library->MaxBitrate(width, height, frame_rate) : 0;
}

int InterpolateByQuality(int quality, int max_kbps, int min_kbps) {
  max_kbps = std::max(max_kbps, 10);
  min_kbps = std::min(min_kbps, 60);
  return (max_kbps - min_kbps) * quality / 100 + min_kbps;
}

int GetRequiredResolutionAlignment() {
  rtc::MediaLibrary* library = rtc::GetMediaLibrary();
  return library ? library->GetRequiredResolutionAlignment() : 1;
}

void SetRequiredResolutionAlignment(int alignment) {
  if (rtc::MediaLibrary* library = rtc::GetMediaLibrary())
    library->SetRequiredResolutionAlignment(alignment);
}

const std::string& GetDefaultFontFaceName() {
  // Made once, under the guard of the static's initialisation; never freed,
  // so it stays valid for code that runs at exit.
  static const std::string* const face = new std::string(ReadDefaultFontFace());
  return *face;
}

}  // namespace vv
