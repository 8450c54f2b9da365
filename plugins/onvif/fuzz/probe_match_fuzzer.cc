// Any datagrams as the answers to one search of the WS-Discovery group
// (several per search, cut at "\n@@\n"; "{{message-id}}" stands for the
// probe's own MessageID): the search may write at most 64 entries, each host
// terminated within its 256 bytes and each port in 1 to 65535, touch no
// entry beyond the count it reports, and answer 0 exactly when it wrote one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/vv/onvif_plugin_api.h"
#include "plugins/onvif/discovery.h"
#include "plugins/onvif/tests/support/fuzz_pieces.h"
#include "plugins/onvif/tests/support/scripted_transport.h"

namespace {

// More than a search can use.
constexpr size_t kMaxDatagrams = 16;
constexpr int32_t kEntries = vv::kOnvifMaxSearchEntries + 4;
constexpr uint8_t kUntouched = 0xA5;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  onvif::test::ScriptedTransport transport;
  for (std::string& datagram : onvif::test::SplitFuzzPieces(
           std::string_view(reinterpret_cast<const char*>(data), size),
           kMaxDatagrams)) {
    transport.AddDatagram(std::move(datagram));
  }
  std::vector<vv::OnvifSearchEntry> entries(kEntries);
  std::memset(entries.data(), kUntouched, entries.size() * sizeof(entries[0]));
  // The caller may offer more room than the bound.
  int32_t count = kEntries;
  const int32_t result = onvif::SearchDevices(
      &transport, "239.255.255.250:3702", entries.data(), &count);
  if (count < 0 || count > vv::kOnvifMaxSearchEntries)
    abort();
  if ((result == 0) != (count > 0))
    abort();
  for (int32_t i = 0; i < count; ++i) {
    const vv::OnvifSearchEntry& entry = entries[i];
    if (!std::memchr(entry.host, '\0', sizeof(entry.host)) || !entry.host[0])
      abort();
    if (entry.port < 1 || entry.port > 65535)
      abort();
  }
  for (int32_t i = count; i < kEntries; ++i) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&entries[i]);
    for (size_t b = 0; b < sizeof(entries[i]); ++b) {
      if (bytes[b] != kUntouched)
        abort();
    }
  }
  // One probe went out, whatever came back.
  if (transport.sent().size() != 1)
    abort();
  return 0;
}
