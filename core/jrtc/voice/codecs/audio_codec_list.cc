/*
 * Builds the fixed table of codecs and makes encoders and decoders for its speech entries. Lookups
 * scan the table in order; the factories first test the record with IsSpeechCodec, then compare
 * its name with Opus, Speex and the FFmpeg kinds in turn. A speech codec added to the table also
 * needs a branch in both factories or an entry in FfmpegKindFor, otherwise they return null for
 * it.
 */
#include "core/jrtc/voice/codecs/audio_codec_list.h"

#include <strings.h>

#include <initializer_list>

#include "core/jrtc/voice/codecs/audio_codec_names.h"
#include "core/jrtc/voice/codecs/ffmpeg_audio_codec.h"
#include "core/jrtc/voice/codecs/opus_audio_codec.h"
#include "core/jrtc/voice/codecs/speex_audio_codec.h"

namespace jrtc {
namespace {

CodecInst MakeCodecInst(int pltype,
                        const char* name,
                        int plfreq,
                        int channels,
                        int rate,
                        int frame_ms,
                        std::initializer_list<int> packet_times) {
  CodecInst inst = EmptyCodecInst();
  inst.pltype = pltype;
  SetCodecInstName(&inst, name);
  inst.plfreq = plfreq;
  // Samples per channel of one base frame: Opus has 48000 * 20 / 1000 = 960, and the entries with
  // frame_ms 0 get 0.
  inst.pacsize = plfreq * frame_ms / 1000;
  inst.channels = channels;
  inst.rate = rate;
  inst.frame_ms = frame_ms;
  for (int ms : packet_times) {
    // Packet times beyond the array's capacity are dropped, which keeps the write in bounds.
    if (inst.num_packet_times < kCodecInstMaxPacketTimes)
      inst.packet_times[inst.num_packet_times++] = ms;
  }
  return inst;
}

bool NameIs(const CodecInst& inst, const char* name) {
  return strcasecmp(CodecInstName(inst).c_str(), name) == 0;
}

// The codecs FFmpeg encodes and decodes here, by payload name.
std::optional<FfmpegAudioCodecKind> FfmpegKindFor(const CodecInst& inst) {
  static constexpr struct {
    const char* (*name)();
    FfmpegAudioCodecKind kind;
  } kKinds[] = {{L16CodecName, FfmpegAudioCodecKind::kL16},
                {G722CodecName, FfmpegAudioCodecKind::kG722},
                {PcmuCodecName, FfmpegAudioCodecKind::kPcmu},
                {PcmaCodecName, FfmpegAudioCodecKind::kPcma}};
  for (const auto& entry : kKinds) {
    if (NameIs(inst, entry.name()))
      return entry.kind;
  }
  return std::nullopt;
}

}  // namespace

const std::vector<CodecInst>& SupportedAudioCodecs() {
  // Built once on first use, which the language makes thread-safe for a local static, and never
  // deleted, so references to the records stay valid even while other statics are destroyed at
  // exit.
  static const std::vector<CodecInst>* const codecs =
      new std::vector<CodecInst>{
          MakeCodecInst(111, OpusCodecName(), 48000, 2, 32000, 20,
                        {10, 20, 40, 60}),
          MakeCodecInst(97, SpeexCodecName(), 16000, 1, 23800, 20,
                        {20, 40, 60}),
          MakeCodecInst(107, L16CodecName(), 16000, 1, 256000, 10,
                        {10, 20, 30, 40, 60}),
          MakeCodecInst(9, G722CodecName(), 16000, 1, 64000, 20,
                        {10, 20, 30, 40, 60}),
          MakeCodecInst(0, PcmuCodecName(), 8000, 1, 64000, 20,
                        {10, 20, 30, 40, 60}),
          MakeCodecInst(8, PcmaCodecName(), 8000, 1, 64000, 20,
                        {10, 20, 30, 40, 60}),
          MakeCodecInst(13, CnCodecName(), 8000, 1, 0, 0, {}),
          MakeCodecInst(101, DtmfCodecName(), 8000, 1, 0, 0, {}),
      };
  return *codecs;
}

std::optional<CodecInst> FindAudioCodec(const std::string& name) {
  for (const CodecInst& inst : SupportedAudioCodecs()) {
    if (NameIs(inst, name.c_str()))
      return inst;
  }
  return std::nullopt;
}

std::optional<CodecInst> FindAudioCodecByPayloadType(int payload_type) {
  for (const CodecInst& inst : SupportedAudioCodecs()) {
    if (inst.pltype == payload_type)
      return inst;
  }
  return std::nullopt;
}

bool IsSpeechCodec(const CodecInst& inst) {
  // Decides by name alone: a record with a listed speech name passes whatever its other fields
  // hold.
  return !NameIs(inst, CnCodecName()) && !NameIs(inst, DtmfCodecName()) &&
         FindAudioCodec(CodecInstName(inst)).has_value();
}

std::unique_ptr<AudioEncoder> CreateAudioEncoder(const CodecInst& inst,
                                                 int packet_ms) {
  // The packet time is checked against the list in the passed record, not the one in the table, so
  // a record with num_packet_times 0 gets no encoder.
  if (!IsSpeechCodec(inst) || !CodecInstAcceptsPacketTime(inst, packet_ms))
    return nullptr;
  // A channel count of zero or less is taken as mono, before the conversion to size_t could turn a
  // negative count into a huge one.
  const size_t channels =
      inst.channels > 0 ? static_cast<size_t>(inst.channels) : 1;
  if (NameIs(inst, OpusCodecName()))
    return OpusAudioEncoder::Create(channels, packet_ms, inst.rate);
  // Neither the record's rate nor its channel count is passed on for Speex.
  if (NameIs(inst, SpeexCodecName()))
    return SpeexAudioEncoder::Create(inst.plfreq, packet_ms, 8);
  if (auto kind = FfmpegKindFor(inst))
    return FfmpegAudioEncoder::Create(*kind, inst.plfreq, channels, packet_ms);
  return nullptr;
}

std::unique_ptr<AudioDecoder> CreateAudioDecoder(const CodecInst& inst) {
  if (!IsSpeechCodec(inst))
    return nullptr;
  const size_t channels =
      inst.channels > 0 ? static_cast<size_t>(inst.channels) : 1;
  // The Opus decoder is given only the channel count; the record's plfreq has no effect on it.
  if (NameIs(inst, OpusCodecName()))
    return OpusAudioDecoder::Create(channels);
  if (NameIs(inst, SpeexCodecName()))
    return SpeexAudioDecoder::Create(inst.plfreq);
  if (auto kind = FfmpegKindFor(inst))
    return FfmpegAudioDecoder::Create(*kind, inst.plfreq, channels);
  return nullptr;
}

}  // namespace jrtc
