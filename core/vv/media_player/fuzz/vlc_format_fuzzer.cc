// The VLC player's picture callbacks fed what the plug-in passes through
// from libVLC, as arbitrary records of a chroma, a width and a height (with
// whatever the pitches and line counts held before): each format is
// followed by a lock, a write of every plane to the pitches and line counts
// the player answered (as libVLC writes them), and a display. The lent
// planes always hold what the answer asks for (the address sanitizer sees
// every byte written), sides above the bound, pictures of more pixels than
// the player plays and chromas other than I420 are refused with no planes, and
// only pictures of an accepted format, at its size, reach the sink.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/message_loop.h"
#include "base/run_loop.h"
#include "core/jrtc/api/tests/support/test_media_library.h"
#include "core/vv/media_player/vlc_player.h"
#include "core/vv/video/video_frame.h"
#include "core/vv/video/video_frame_buffer.h"

namespace {

// A side above this is refused; below it, a whole picture is written, so
// the record's sides are kept small enough for many runs a second.
constexpr unsigned kBound = 8192;
constexpr size_t kRecordSize = 4 + 4 + 4 + 6 * 4;
constexpr int kMaxRecords = 4;

void Check(bool ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "vlc_format_fuzzer: %s\n", what);
    abort();
  }
}

uint32_t Read32(const uint8_t* p) {
  uint32_t v;
  memcpy(&v, p, sizeof(v));
  return v;
}

// Most records keep sides near the picture sizes that occur; one in four
// takes the raw values, bound or not.
unsigned Side(uint32_t raw) {
  switch (raw >> 30) {
    case 0:
      return raw & 0x7ff;  // up to 2,047
    case 1:
      return kBound - 4 + (raw & 7);  // around the bound
    case 2:
      return raw & 0xffff;
    default:
      return raw;
  }
}

class Sink : public vv::VideoSinkInterface {
 public:
  void OnFrame(const vv::VideoFrame& frame) override {
    frames++;
    width = frame.Width();
    height = frame.Height();
    stride_y = 0;
    if (scoped_refptr<vv::VideoFrameBuffer> buffer = frame.Buffer()) {
      if (scoped_refptr<vv::I420Buffer> i420 = buffer->ToI420())
        stride_y = i420->StrideY();
    }
  }
  void OnDiscardedFrame() override {}
  int frames = 0;
  int width = 0;
  int height = 0;
  int stride_y = 0;
};

struct World {
  World() {
    player = std::make_unique<vv::VLCPlayer>(false);
    player->AddOrUpdateVideoSink(&sink, vv::VideoSinkWants());
  }
  base::MessageLoop loop;
  jrtc::TestMediaLibrary library;
  Sink sink;
  std::unique_ptr<vv::VLCPlayer> player;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World* world = new World;
  const vv::VLCPlayer::PictureCallbacks callbacks =
      world->player->GetPictureCallbacksForTesting();
  Sink& sink = world->sink;
  for (int record = 0; record < kMaxRecords && size >= kRecordSize; record++) {
    char chroma[5] = {};
    memcpy(chroma, data, 4);
    unsigned width = Side(Read32(data + 4));
    unsigned height = Side(Read32(data + 8));
    unsigned pitches[3], lines[3];
    for (int i = 0; i < 3; i++) {
      pitches[i] = Read32(data + 12 + 4 * i);
      lines[i] = Read32(data + 24 + 4 * i);
    }
    data += kRecordSize;
    size -= kRecordSize;

    const unsigned asked_width = width, asked_height = height;
    const bool i420 =
        (chroma[0] == 'I' || chroma[0] == 'i') && !memcmp(chroma + 1, "420", 3);
    const bool acceptable =
        i420 && width >= 1 && height >= 1 && width <= kBound &&
        height <= kBound &&
        static_cast<int64_t>(width) * height <= vv::kVlcMaxPicturePixels;
    void* context = callbacks.context;
    const unsigned buffers =
        callbacks.format(&context, chroma, &width, &height, pitches, lines);
    Check(buffers == (acceptable ? 3u : 0u), "a format answered wrongly");
    Check(context == callbacks.context, "the context changed");
    if (buffers) {
      Check(width == asked_width && height == asked_height,
            "an accepted size was changed");
      Check(pitches[0] >= width && pitches[1] >= (width + 1) / 2 &&
                pitches[2] >= (width + 1) / 2,
            "a pitch is below its plane's width");
      Check(lines[0] >= height && lines[1] >= (height + 1) / 2 &&
                lines[2] >= (height + 1) / 2,
            "a line count is below its plane's height");
    }

    const int frames_before = sink.frames;
    void* planes[3] = {&sink, &sink, &sink};
    void* picture = callbacks.lock(callbacks.context, planes);
    if (!buffers) {
      Check(!planes[0] && !planes[1] && !planes[2],
            "planes were lent for a refused format");
    } else {
      Check(planes[0] && planes[1] && planes[2], "no planes were lent");
      // What libVLC writes: every line of every plane at its pitch.
      for (int i = 0; i < 3; i++) {
        memset(planes[i], 0x5a,
               static_cast<size_t>(pitches[i]) * static_cast<size_t>(lines[i]));
      }
    }
    callbacks.display(callbacks.context, picture);
    if (buffers) {
      Check(sink.frames == frames_before + 1, "a lent picture was lost");
      Check(sink.width == static_cast<int>(width) &&
                sink.height == static_cast<int>(height),
            "a picture reached the sink at another size");
      Check(sink.stride_y == static_cast<int>(pitches[0]),
            "a picture reached the sink at another pitch");
    } else {
      Check(sink.frames == frames_before,
            "a picture of a refused format reached the sink");
    }
    // The player's format notices run on its owner thread.
    base::RunLoop().RunUntilIdle();
  }
  return 0;
}
