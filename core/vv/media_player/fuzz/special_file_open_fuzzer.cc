// The FFmpeg player given, as its media file, whatever the input puts at a
// path of the input's naming: a FIFO, a folder, a link to /dev/null or
// /dev/zero, a link to a FIFO or to a folder, a dangling link, a link to
// itself, an empty file or a short file of the input's bytes. The first byte
// chooses what, the second the name (a leading '-', spaces, quotes, a
// newline, a playlist's or a stream's suffix), the rest is a file's bytes.
//
// Always: the open returns within a bound on the calling (UI) thread; it
// refuses at once anything that is not a regular file, and tells its answer
// within a bound for a regular one; closing returns within a bound. Then a
// new player plays an honest file. The VLC player, without its plug-in,
// answers at once and refuses the same special files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/tests/support/run_until.h"
#include "base/time.h"
#include "core/vv/include/media_play_interface.h"
#include "core/vv/media_player/ffmpeg_player.h"
#include "core/vv/media_player/ffplay/ffplay.h"
#include "core/vv/media_player/ffplay/ffplay_host.h"
#include "core/vv/media_player/ffplay/tests/support/test_media.h"
#include "core/vv/media_player/vlc_player.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {

// Far above what an open or a close takes on a busy machine, far below a
// hang.
constexpr base::TimeDelta kCallBound = base::TimeDelta::FromSeconds(3);
constexpr base::TimeDelta kAnswerBound = base::TimeDelta::FromSeconds(10);

void Check(bool ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "special_file_open_fuzzer: %s\n", what);
    abort();
  }
}

class Events : public vv::MediaPlayInterface::Observer {
 public:
  void OnOpened(uint16_t, int32_t result) override {
    Check(!told, "the open told twice");
    told = true;
    opened_result = result;
  }
  void OnError(uint16_t, int32_t) override {}
  void OnVideoAvailable(uint16_t) override {}
  void OnAudioAvailable(uint16_t) override {}
  void OnDurationChanged(uint16_t, int64_t) override {}
  void OnPositionChanged(uint16_t, int64_t) override {}
  void OnEnded(uint16_t) override {}

  bool told = false;
  int32_t opened_result = 1;
};

const std::string& Folder() {
  static const std::string* folder = [] {
    char made[] = "/tmp/special_file_open_fuzzer_XXXXXX";
    Check(mkdtemp(made) != nullptr, "no temporary folder");
    return new std::string(made);
  }();
  return *folder;
}

// The names a user's file may have: the core must never take one for an
// option, a protocol or a list.
std::string NameOf(uint8_t choice) {
  static const char* const kNames[] = {
      "clip.mp4",
      "-i clip.ts",
      "clip with 'quotes\".m3u8",
      "line\nbreak.mkv",
      "concat:a|b",
      "-",
      "clip",
      "subfile,,start,0,end,0,,:x.mp4",
  };
  return kNames[choice % (sizeof(kNames) / sizeof(kNames[0]))];
}

enum Kind {
  kFifo,
  kFolder,
  kLinkToNull,
  kLinkToZero,
  kLinkToFifo,
  kLinkToFolder,
  kDanglingLink,
  kLinkToItself,
  kEmpty,
  kShort,
  kKinds
};

bool IsRegular(Kind kind) {
  return kind == kEmpty || kind == kShort;
}

// Makes `kind` at `path`; the FIFO and the folder a link names are beside.
void Place(Kind kind, const std::string& path, const std::string& bytes) {
  const std::string fifo = Folder() + "/a fifo";
  const std::string folder = Folder() + "/a folder";
  int made = 0;
  switch (kind) {
    case kFifo:
      made = mkfifo(path.c_str(), 0600);
      break;
    case kFolder:
      made = mkdir(path.c_str(), 0700);
      break;
    case kLinkToNull:
      made = symlink("/dev/null", path.c_str());
      break;
    case kLinkToZero:
      made = symlink("/dev/zero", path.c_str());
      break;
    case kLinkToFifo:
      made = mkfifo(fifo.c_str(), 0600) | symlink(fifo.c_str(), path.c_str());
      break;
    case kLinkToFolder:
      made =
          mkdir(folder.c_str(), 0700) | symlink(folder.c_str(), path.c_str());
      break;
    case kDanglingLink:
      made = symlink((Folder() + "/nothing").c_str(), path.c_str());
      break;
    case kLinkToItself:
      made = symlink(path.c_str(), path.c_str());
      break;
    case kEmpty:
    case kShort: {
      FILE* file = fopen(path.c_str(), "wb");
      Check(file != nullptr, "the file cannot be made");
      if (kind == kShort)
        fwrite(bytes.data(), 1, bytes.size(), file);
      fclose(file);
      break;
    }
    case kKinds:
      break;
  }
  Check(made == 0, "the special file cannot be made");
}

void Clean(const std::string& path) {
  unlink(path.c_str());
  rmdir(path.c_str());
  unlink((Folder() + "/a fifo").c_str());
  rmdir((Folder() + "/a folder").c_str());
}

// Opens `path` in a new player and closes it; the open's answer (-1 for a
// refusal at once).
int32_t OpenAndClose(const std::string& path) {
  auto player = std::make_unique<vv::FFMpegPlayer>(false);
  Events events;
  const base::TimeTicks start = base::TimeTicks::Now();
  const int32_t opened =
      player->OpenFile(path, &events, base::TimeDelta::FromMilliseconds(100));
  Check(base::TimeTicks::Now() - start < kCallBound,
        "the open held the calling thread");
  if (opened == 0) {
    Check(base::test::RunUntil([&] { return events.told; }, kAnswerBound),
          "the open not told");
  }
  const base::TimeTicks close = base::TimeTicks::Now();
  player.reset();
  Check(base::TimeTicks::Now() - close < kCallBound,
        "the close held the calling thread");
  base::RunLoop().RunUntilIdle();
  return opened == 0 ? events.opened_result : opened;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The player's owner thread is this one, for the whole run.
  static const bool honest_played = [] {
    new base::MessageLoop;
    vv::InitFFmpegPlayer();
    av_log_set_level(AV_LOG_QUIET);
    const std::string path = Folder() + "/honest clip.ts";
    vv::test::MediaSpec spec{"mpegts", "mpeg2video", -1, 160, 120, "mp2"};
    spec.seconds = 1;
    Check(vv::test::MakeMediaFile(path, spec).empty(), "no honest file");
    const int32_t opened = OpenAndClose(path);
    unlink(path.c_str());
    return opened == 0;
  }();
  Check(honest_played, "the honest file did not open");
  if (size < 2)
    return 0;

  const Kind kind = static_cast<Kind>(data[0] % kKinds);
  const std::string path = Folder() + "/" + NameOf(data[1]);
  Clean(path);
  Place(kind, path,
        std::string(reinterpret_cast<const char*>(data) + 2, size - 2));
  const int32_t opened = OpenAndClose(path);
  const bool special =
      !IsRegular(kind) && kind != kDanglingLink && kind != kLinkToItself;
  if (special)
    Check(opened == -1, "a special file was not refused at once");
  {
    // The VLC player looks at the file before it needs its plug-in, which
    // this program does not load: it refuses a special file the same way.
    vv::VLCPlayer vlc(false);
    Events events;
    const base::TimeTicks start = base::TimeTicks::Now();
    const int32_t vlc_opened = vlc.OpenFile(path, &events, base::TimeDelta());
    Check(base::TimeTicks::Now() - start < kCallBound,
          "the VLC open held the calling thread");
    if (special)
      Check(vlc_opened == -1, "the VLC player took a special file");
  }
  if (kind == kEmpty)
    Check(opened != 0, "an empty file opened");
  Clean(path);
  return 0;
}
