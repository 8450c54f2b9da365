// The "vlc" plug-in's exports and operations over libVLC, fed arbitrary
// bytes as a media file: the parse, duration, error, end and time events it
// passes on, its sound and picture callbacks, and its pause, seek, volume
// and stop. The first byte chooses which of the caller's callbacks are
// given (bit 0: sound, bit 1: pictures, bit 2: end and time), bit 3 pauses,
// seeks and resumes once it plays; byte 1 is the volume.
//
// Always: the parse is told once, as one of its three results; a duration
// is above 0; no callback the caller did not give is called, and none at
// all once the stop returned; every block of sound is as long as its
// format says and every picture within the bound. Then an honest file
// parses as playable on a new instance and shows its pictures at its size.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "core/vv/media_player/ffplay/tests/support/test_media.h"
#include "core/vv/media_player/vlc_plugin_api.h"

extern "C" {
bool mtpInitialize();
bool mtpGetInterfaceName(int index, char* buffer, int size);
void* mtpCreateInstance(const char* interface_name);
void mtpDestroyInstance(void* opaque);
}

namespace {

using Clock = std::chrono::steady_clock;

void Check(bool ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "media_events_fuzzer: %s\n", what);
    abort();
  }
}

// What one open is told; libVLC's threads write it.
struct Told {
  std::mutex lock;
  std::condition_variable changed;
  int parsed = 0;
  int32_t parse_result = 2;
  int errors = 0;
  int pictures = 0;
  unsigned width = 0;
  unsigned channels = 0;
  bool sound_given = false;
  bool pictures_given = false;
  bool end_given = false;
  std::atomic<bool> stopped{false};
  std::vector<uint8_t> picture;

  void Note() {
    Check(!stopped, "a callback after the stop");
    changed.notify_all();
  }
  template <typename Done>
  bool WaitUntil(Done done, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> hold(lock);
    return changed.wait_for(hold, timeout, [&] { return done(); });
  }
};

Told* Of(void* opaque) {
  return static_cast<Told*>(opaque);
}

void Parsed(int32_t result, void* opaque) {
  Told* told = Of(opaque);
  std::lock_guard<std::mutex> hold(told->lock);
  Check(told->parsed == 0, "the parse told twice");
  Check(result == vv::kVlcParsePlayable ||
            result == vv::kVlcParseVideoRefused ||
            result == vv::kVlcParseFailed,
        "a parse result the interface does not have");
  told->parsed++;
  told->parse_result = result;
  told->Note();
}

void Duration(int64_t milliseconds, void* opaque) {
  Check(milliseconds > 0, "a duration of nothing");
  Of(opaque)->Note();
}

void Error(void* opaque) {
  Told* told = Of(opaque);
  std::lock_guard<std::mutex> hold(told->lock);
  told->errors++;
  told->Note();
}

void End(void* opaque) {
  Check(Of(opaque)->end_given, "an end not asked for");
  Of(opaque)->Note();
}

void Time(int64_t, void* opaque) {
  Check(Of(opaque)->end_given, "a time not asked for");
  Of(opaque)->Note();
}

void AudioPlay(void* context, const void* samples, unsigned count, int64_t) {
  Told* told = Of(context);
  Check(told->sound_given, "sound not asked for");
  const size_t values = static_cast<size_t>(count) * told->channels;
  if (values > 0) {
    // The block is read whole, as a sink would.
    volatile int16_t last = static_cast<const int16_t*>(samples)[values - 1];
    (void)last;
  }
  told->Note();
}

int AudioFormat(void** context,
                char* format,
                unsigned* rate,
                unsigned* channels) {
  Told* told = Of(*context);
  Check(told->sound_given, "a sound format not asked for");
  std::memcpy(format, "S16N", 4);
  *channels = std::min(*channels, 8u);
  if (*channels == 0 || *rate == 0 || *rate > 384000)
    return -1;
  told->channels = *channels;
  told->Note();
  return 0;
}

void AudioCleanup(void* context) {
  Check(Of(context)->sound_given, "a sound cleanup not asked for");
}

unsigned VideoFormat(void** context,
                     char* chroma,
                     unsigned* width,
                     unsigned* height,
                     unsigned* pitches,
                     unsigned* lines) {
  Told* told = Of(*context);
  Check(told->pictures_given, "a picture format not asked for");
  Check(std::memcmp(chroma, "I420", 4) == 0, "pictures not asked as I420");
  if (*width == 0 || *height == 0 ||
      static_cast<int64_t>(*width) * *height > vv::kVlcMaxPicturePixels)
    return 0;
  const unsigned w = (*width + 1) & ~1u, h = (*height + 1) & ~1u;
  pitches[0] = w;
  pitches[1] = pitches[2] = w / 2;
  lines[0] = h;
  lines[1] = lines[2] = h / 2;
  std::lock_guard<std::mutex> hold(told->lock);
  told->picture.assign(static_cast<size_t>(w) * h * 3 / 2, 0);
  told->width = *width;
  return 1;
}

void* VideoLock(void* context, void** planes) {
  Told* told = Of(context);
  Check(told->pictures_given, "a picture lock not asked for");
  std::lock_guard<std::mutex> hold(told->lock);
  const size_t y = told->picture.size() * 2 / 3;
  planes[0] = told->picture.data();
  planes[1] = told->picture.data() + y;
  planes[2] = told->picture.data() + y + y / 4;
  return nullptr;
}

void VideoDisplay(void* context, void*) {
  Told* told = Of(context);
  Check(told->pictures_given, "a picture display not asked for");
  std::lock_guard<std::mutex> hold(told->lock);
  told->pictures++;
  told->Note();
}

void VideoCleanup(void* context) {
  Check(Of(context)->pictures_given, "a picture cleanup not asked for");
}

// `bytes` in a file that has no name (read through the descriptor `fd`,
// closed by the caller), so nothing is left behind however the run ends.
std::string WriteFile(const std::string& bytes, int* fd_out) {
  char path[] = "/tmp/vlc_media_events_fuzzer_XXXXXX";
  const int fd = mkstemp(path);
  Check(fd >= 0, "no temporary file");
  unlink(path);
  *fd_out = fd;
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n <= 0)
      break;
    written += static_cast<size_t>(n);
  }
  return "/proc/self/fd/" + std::to_string(fd);
}

// Opens `path`, waits for its parse and, when it plays, up to `play` for
// `pictures` pictures; then stops. The parse's result.
int32_t Play(const std::string& path,
             uint8_t choice,
             float volume,
             int pictures,
             std::chrono::milliseconds play,
             Told* told) {
  void* made = mtpCreateInstance(vv::kVlcInterfaceName);
  Check(made != nullptr, "no instance");
  auto* instance = static_cast<vv::VlcPluginInstance*>(made);
  const vv::VlcOperations& ops = *instance->operations;
  told->sound_given = choice & 1;
  told->pictures_given = choice & 2;
  told->end_given = choice & 4;
  const std::string address = "file://" + path;
  if (ops.open(instance, address.c_str(), Parsed, Duration, Error, 0, told) !=
      0) {
    mtpDestroyInstance(made);
    return vv::kVlcParseFailed;
  }
  Check(told->WaitUntil([&] { return told->parsed > 0; },
                        std::chrono::seconds(8)),
        "the parse not told");
  const int32_t result = told->parse_result;
  if (result != vv::kVlcParseFailed) {
    ops.set_callbacks(instance, told->end_given ? End : nullptr,
                      told->end_given ? Time : nullptr,
                      told->sound_given ? AudioPlay : nullptr,
                      told->sound_given ? AudioFormat : nullptr,
                      told->sound_given ? AudioCleanup : nullptr,
                      told->pictures_given ? VideoFormat : nullptr,
                      told->pictures_given ? VideoLock : nullptr,
                      told->pictures_given ? VideoDisplay : nullptr,
                      told->pictures_given ? VideoCleanup : nullptr, nullptr,
                      told, told);
    ops.set_volume(instance, volume);
    if (ops.play(instance) == 0) {
      told->WaitUntil(
          [&] { return told->pictures >= pictures || told->errors > 0; }, play);
      if (choice & 8) {
        ops.set_pause(instance, 1);
        ops.set_time(instance, ops.get_length(instance) / 2);
        ops.set_pause(instance, 0);
        ops.get_time(instance);
      }
    }
  }
  ops.stop(instance);
  told->stopped = true;
  mtpDestroyInstance(made);
  return result;
}

// A short file of 320 x 240 pictures, made at the first run; the exports
// are checked then too.
struct HonestFile {
  HonestFile() {
    Check(mtpInitialize(), "libVLC did not start");
    char name[32];
    Check(mtpGetInterfaceName(0, name, sizeof(name)) &&
              !mtpGetInterfaceName(1, name, sizeof(name)) &&
              !mtpGetInterfaceName(0, name, 4) &&
              !mtpCreateInstance("IOther") && !mtpCreateInstance(nullptr),
          "the exports answer wrongly");
    char made[] = "/tmp/vlc_media_events_fuzzer_XXXXXX";
    const int fd = mkstemp(made);
    Check(fd >= 0, "no temporary file");
    close(fd);
    path = made;
    vv::test::MediaSpec spec{"avi", "mjpeg", -1, 320, 240, nullptr};
    spec.seconds = 1;
    Check(vv::test::MakeMediaFile(path, spec).empty(), "no honest file");
    // Read through the descriptor from now on: nothing is left behind, however
    // the run ends.
    fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    Check(fd_ >= 0, "the honest file cannot be read");
    unlink(path.c_str());
    path = "/proc/self/fd/" + std::to_string(fd_);
  }
  std::string path;

 private:
  int fd_ = -1;
};

}  // namespace

// A read past a block by libVLC's own HDS probe is libVLC's, not the
// plug-in's (see the file).
extern "C" const char* __asan_default_options() {
  return "suppressions=" BRV_VLC_FUZZ_ASAN_SUPPRESSIONS;
}

// libVLC 3 and the libraries of its modules lose allocations of their own
// on cut or broken items (the PNG decoder its pictures, the Matroska
// demuxer's libebml its elements), whatever the plug-in does; the
// plug-in's own allocations are made from this program and stay checked.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libvlccore.so\n"
         "leak:/vlc/plugins/\n"
         "leak:libebml.so\n"
         "leak:libmatroska.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const HonestFile honest;

  const uint8_t choice = size > 0 ? data[0] : 0;
  const float volume = size > 1 ? data[1] * 1.5f - 60.0f : 100.0f;
  const std::string bytes(
      reinterpret_cast<const char*>(data) + std::min<size_t>(size, 2),
      size - std::min<size_t>(size, 2));
  int fd = -1;
  const std::string path = WriteFile(bytes, &fd);
  {
    Told told;
    Play(path, choice, volume, 2, std::chrono::milliseconds(300), &told);
  }
  close(fd);

  Told told;
  Check(Play(honest.path, 2, 100.0f, 1, std::chrono::seconds(5), &told) ==
            vv::kVlcParsePlayable,
        "the honest file does not parse as playable");
  Check(told.pictures > 0 && told.width == 320,
        "the honest file showed no pictures of its size");
  return 0;
}
