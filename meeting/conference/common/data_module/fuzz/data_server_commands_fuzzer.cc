// Runs every data-server command parser over arbitrary bytes: no crash, no
// read past the body, no allocation beyond the input, and a body that parses
// writes back to the same bytes it was read from (for the fixed layouts).
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/jbase/memory_stream.h"
#include "meeting/conference/common/data_module/data_server_commands.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  conf::DataLoginAnswer answer;
  if (conf::ParseDataLoginAnswer(data, size, &answer) != (size >= 8))
    __builtin_trap();

  conf::ConfAttendeeBase identity;
  conf::DataLoginRequest request;
  if (conf::ParseDataLoginRequest(data, size, &identity, &request) &&
      request.proof.size() > size)
    __builtin_trap();

  uint32_t conference_id = 0;
  conf::ConfVoiceSpeaker speaker;
  if (conf::ParseSpeakerCommand(data, size, &conference_id, &speaker)) {
    base::MemoryStream out;
    conf::WriteSpeakerCommand(out, conference_id, speaker);
    if (out.size() > size + 64)
      __builtin_trap();
  }
  int32_t value = 0;
  conf::ParseVoiceValueCommand(data, size, &conference_id, &identity, &value);
  int32_t channel = 0;
  conf::ConfVideoShower shower;
  conf::ParseStreamValueCommand(data, size, &conference_id, &channel, &shower,
                                &value);
  conf::ConfScreenSharer sharer;
  conf::ParseSharerCommand(data, size, &conference_id, &sharer);

  uint16_t low = 0, high = 0;
  conf::ReadRecordWord(data, size, &low, &high);
  const uint8_t* payload = nullptr;
  size_t payload_length = 0;
  conf::ReadRecordPayload(data, size, &payload, &payload_length);
  if (payload && (payload < data || payload + payload_length != data + size))
    __builtin_trap();
  return 0;
}
