// Remote-control records as a viewer may send them, played through an
// injector that records instead of playing: the first four bytes give the
// shared screen's size (0 included), the rest is the record. Nothing may be
// read past the record, and every position lies on the desktop.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "meeting/screenshare/core/remote_input.h"
#include "meeting/screenshare/core/tests/support/recording_injector.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4)
    return 0;
  const int width = (data[0] << 8) | data[1];
  const int height = (data[2] << 8) | data[3];
  ss::test::RecordingInjector injector(1920, 1080);
  const int result =
      ss::PlayRemoteInput(data + 4, size - 4, width, height, &injector);
  if (result != 0 && !injector.calls.empty())
    __builtin_trap();
  for (const std::string& call : injector.calls) {
    int x = 0;
    int y = 0;
    if (std::sscanf(call.c_str(), "move %d %d", &x, &y) == 2 &&
        (x < 0 || y < 0 || x >= 1920 || y >= 1080)) {
      __builtin_trap();
    }
  }
  return 0;
}
