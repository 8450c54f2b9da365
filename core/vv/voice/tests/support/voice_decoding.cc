#include "core/vv/voice/tests/support/voice_decoding.h"

#include "core/vv/voice/tests/support/voice_test_engine.h"
#include "core/vv/voice/tests/support/wave_file_source.h"
#include "core/vv/voice/voice_engine.h"

namespace vv::test {

std::vector<int16_t> DecodeVoice(
    VoiceEngine* engine,
    VoiceTestEngine* library,
    const std::vector<std::vector<uint8_t>>& packets,
    int skip_ms) {
  auto stream = engine->CreateAudioReceiveStream();
  const int packet_ms =
      engine->GetAudioCodecModule()->GetSendCodec().base_packet_time;
  std::vector<int16_t> mono;
  for (const auto& packet : packets) {
    stream->ReceivedStreamData(0, MakeMediaPacket(packet));
    for (int i = 0; i < packet_ms / 10; ++i) {
      const std::vector<int16_t> pcm = library->PullPlayout();
      for (size_t f = 0; f < pcm.size() / 2; ++f)
        mono.push_back(pcm[2 * f]);
    }
  }
  const auto skip = static_cast<size_t>(skip_ms) * 48;
  if (mono.size() > skip)
    mono.erase(mono.begin(), mono.begin() + static_cast<std::ptrdiff_t>(skip));
  return mono;
}

bool ToneStandsOut(const std::vector<int16_t>& mono,
                   double hz,
                   double quiet_hz) {
  const double tone = TonePowerDb(mono, 48000, hz);
  return tone > TonePowerDb(mono, 48000, quiet_hz) + 20 && tone > -45;
}

}  // namespace vv::test
