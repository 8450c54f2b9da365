// Reads the access server's run state, a data server's run state and the
// start-up options from arbitrary bytes with the checked reader, then lets
// the selection rule choose among probes made from the rest of the input:
// no crash, no hang, no allocation beyond the input, and a record that does
// not parse leaves the one before it whole.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/jbase/byte_stream.h"
#include "core/jbase/memory_stream.h"
#include "meeting/conference/common/access_server_run_state_wrapper.h"
#include "meeting/conference/common/conf_records.h"

namespace {

template <typename Record>
bool ReadCheckedRecord(base::ByteStream& stream, Record* record) {
  const std::string before = record->Get().SerializeAsString();
  bool read = false;
  try {
    read = record->ReadChecked(stream);
  } catch (base::ByteStream::Exception* e) {
    delete e;
    return false;
  }
  if (!read && record->Get().SerializeAsString() != before)
    __builtin_trap();
  base::MemoryStream out;
  out << *record;
  return read;
}

// Probe results from up to 8 bytes each: key id, sent, lost, delay.
std::vector<conf::ProbeResult> ProbesFrom(const uint8_t* data, size_t size) {
  std::vector<conf::ProbeResult> results;
  for (size_t i = 0; i + 4 <= size && results.size() < 64; i += 4) {
    conf::ProbeResult result;
    result.address.key[0] = data[i] % 8;
    result.address.key[1] = data[i] >> 6;
    result.sent = data[i + 1] % 5;
    result.lost = data[i + 2] % 5;
    result.avg_ms = data[i + 3];
    results.push_back(result);
  }
  return results;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2)
    return 0;
  const uint32_t mode = data[0] % 4;
  const int default_index = static_cast<int8_t>(data[1]);
  data += 2;
  size -= 2;
  base::ByteStream stream(data, size);
  conf::QAccessServerRunState state;
  conf::QDataServerRunState server;
  conf::QConfStartupOptions options;
  ReadCheckedRecord(stream, &state);
  ReadCheckedRecord(stream, &server);
  ReadCheckedRecord(stream, &options);
  if (ReadCheckedRecord(stream, &state)) {
    // The shared record also takes a data server's push.
    state.AddDataServer(server.Get());
  }
  const size_t used = stream.Tell();
  const std::vector<conf::ProbeResult> results =
      ProbesFrom(data + used, size - used);
  const conf::ProbeResult* chosen =
      state.SelectDataServer(results, default_index, mode);
  if (chosen &&
      (chosen < results.data() || chosen >= results.data() + results.size()))
    __builtin_trap();
  return 0;
}
