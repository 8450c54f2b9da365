// Arbitrary records opened and played by the play centre on a test clock
// into scripted track managers, with pauses, continues, stops and seeks the
// input chooses: the first byte is the number of commands (at most 16), each
// next byte one command (its low three bits what, the rest a seek's
// second), the rest the record file. Nothing may crash or hang, and between
// two seeks or plays no more bytes are handed out than the file holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/file_util.h"
#include "meeting/conference/play/player/conf_play_center_manager.h"
#include "meeting/conference/play/player/tests/support/play_center_harness.h"
#include "meeting/conference/record/tests/support/record_test_files.h"

namespace {

// The bytes of data handed out since the log's line `from`.
uint64_t HandedSince(play::test::EventLog& log, size_t from) {
  const std::vector<std::string> lines = log.lines();
  uint64_t bytes = 0;
  for (size_t i = from; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.rfind("data ", 0) != 0)
      continue;
    const size_t len = line.find(" len ");
    if (len == std::string::npos)
      std::abort();
    bytes += std::stoull(line.substr(len + 5));
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1)
    return 0;
  const size_t count = std::min<size_t>(data[0], 16);
  if (size < 1 + count)
    return 0;
  const uint8_t* commands = data + 1;
  const uint8_t* record = data + 1 + count;
  const size_t record_size = size - 1 - count;

  play::test::PlayCenterHarness harness;
  if (!harness.Start())
    std::abort();
  const base::FilePath path = harness.dir().Append("fuzz.emvx");
  rec::test::WriteFileBytes(path,
                            rec::test::Bytes(record, record + record_size));
  play::PlayCenterManager* center = harness.center();
  // Records without tables open for their rebuild too.
  const int opened = harness.OpenAndWait(path, false);
  if (opened == -99999)
    std::abort();  // No open report came.
  if (opened != 0 && opened != -2404) {
    center->Close();
    return 0;
  }
  size_t since = harness.log().lines().size();
  for (size_t i = 0; i < count; ++i) {
    const uint8_t command = commands[i];
    switch (command & 7) {
      case 0:
        if (center->Play(1.0f) == 0)
          since = harness.log().lines().size();
        break;
      case 1:
        center->Pause();
        break;
      case 2:
        center->Continue();
        break;
      case 3:
        center->Stop();
        break;
      case 4:
        if (center->Skip(command >> 3) == 0) {
          harness.Settle();
          since = harness.log().lines().size();
        }
        break;
      default:
        harness.FirePlayTimer();
        break;
    }
    harness.Settle();
    if (HandedSince(harness.log(), since) > record_size)
      std::abort();
  }
  center->Close();
  harness.Settle();
  return 0;
}
