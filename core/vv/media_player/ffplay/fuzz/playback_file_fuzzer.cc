// Arbitrary bytes as a media file, played by the playback core to its end,
// to 200 pictures or to a short time bound: the open is reported exactly
// once, and no delivered picture is above the picture bound.
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/vv/media_player/ffplay/ffplay.h"
#include "core/vv/media_player/ffplay/tests/support/test_host.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "playback_file_fuzzer: %s\n", what);
    abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool installed = [] {
    vv::test::InstallTestHost();
    av_log_set_level(AV_LOG_QUIET);
    return true;
  }();
  (void)installed;

  char path[] = "/tmp/playback_file_fuzzer_XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0)
    return 0;
  size_t written = 0;
  while (written < size) {
    ssize_t n = write(fd, data + written, size - written);
    if (n <= 0)
      break;
    written += static_cast<size_t>(n);
  }
  close(fd);

  vv::test::TestPlayback events;
  vv::FFPlayState* state =
      vv::FFPlayOpen((std::string("file:") + path).c_str(), &events, 0, 100);
  Check(state != nullptr, "no state for a file");
  events.WaitFor([](vv::test::TestPlayback& e) { return e.opened_count() > 0; },
                 std::chrono::seconds(5));
  if (events.opened().result == 0) {
    const int channels = events.opened().channels;
    const int rate = events.opened().sample_rate;
    std::vector<uint8_t> block(static_cast<size_t>(rate * channels * 2 / 100));
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    // Pull the sound as a device would, until the end, an error, 200
    // pictures or the bound.
    while (std::chrono::steady_clock::now() < deadline &&
           events.ended_count() == 0 && events.errors().empty() &&
           events.pictures().size() < 200) {
      if (!block.empty())
        vv::FFPlayAudioCallback(state, block.data(),
                                static_cast<int>(block.size()));
      events.WaitFor([](vv::test::TestPlayback&) { return false; },
                     std::chrono::milliseconds(10));
    }
  }
  vv::FFPlayClose(state);
  unlink(path);

  Check(events.opened_count() == 1, "the open was not reported exactly once");
  for (const vv::test::Picture& picture : events.pictures()) {
    Check(picture.width > 0 && picture.height > 0 &&
              picture.width <= vv::kFFPlayMaxPictureSide &&
              picture.height <= vv::kFFPlayMaxPictureSide,
          "a picture beyond the bound was delivered");
  }
  return 0;
}
