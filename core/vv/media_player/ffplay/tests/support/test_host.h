// A host of the playback core for tests: the locks, conditions and threads
// over the standard library, and a record of every event and picture.
#ifndef CORE_VV_MEDIA_PLAYER_FFPLAY_TESTS_SUPPORT_TEST_HOST_H_
#define CORE_VV_MEDIA_PLAYER_FFPLAY_TESTS_SUPPORT_TEST_HOST_H_

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "core/vv/media_player/ffplay/ffplay.h"
#include "core/vv/media_player/ffplay/tests/support/test_media.h"

namespace vv::test {

// Installs the host operation table (once per process).
void InstallTestHost();
// How often the core asked the host to sleep 0 ms (a wait that returns at
// once), over the process.
int64_t ZeroDelayCount();

struct Picture {
  bool packed = false;
  bool lent = false;  // planar, lent by the core
  int width = 0;
  int height = 0;
  Rgb centre{0, 0, 0};
};

// One playback's events; the core calls it from its threads.
class TestPlayback {
 public:
  struct Opened {
    int result = 1;  // 1: not yet
    int has_audio = 0, channels = 0, sample_rate = 0;
    int has_video = 0, width = 0, height = 0, rotation = 0;
  };

  int opened_count() const;
  Opened opened() const;
  int ended_count() const;
  std::vector<int> errors() const;
  std::vector<Picture> pictures() const;
  std::vector<int64_t> positions() const;

  // The centre colours of the lent pictures kept so far, read now from the
  // planes the core lent (the first kKeptLent of the playback).
  std::vector<Rgb> KeptLentCentres() const;
  // Hands the kept pictures back; the destructor does too.
  void ReleaseKeptLent();
  static constexpr size_t kKeptLent = 4;

  TestPlayback() = default;
  ~TestPlayback();
  TestPlayback(const TestPlayback&) = delete;
  TestPlayback& operator=(const TestPlayback&) = delete;

  // Waits (bounded by `timeout`) until `done` holds over the record.
  bool WaitFor(const std::function<bool(TestPlayback&)>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));

  // Host entries.
  void OnOpened(int result,
                int has_audio,
                int channels,
                int rate,
                int has_video,
                int width,
                int height,
                int rotation);
  void OnEnded();
  void OnError(int code);
  void OnPosition(int64_t position);
  void OnPicture(const Picture& picture);
  void OnLentPicture(FFPlayPicture* picture,
                     const uint8_t* y,
                     int y_stride,
                     const uint8_t* u,
                     int u_stride,
                     const uint8_t* v,
                     int v_stride,
                     int width,
                     int height);

 private:
  struct Kept {
    FFPlayPicture* picture;
    const uint8_t* y;
    int y_stride;
    const uint8_t* u;
    int u_stride;
    const uint8_t* v;
    int v_stride;
    int width;
    int height;
  };

  mutable std::mutex lock_;
  std::condition_variable changed_;
  int opened_count_ = 0;
  Opened opened_;
  int ended_count_ = 0;
  std::vector<int> errors_;
  std::vector<Picture> pictures_;
  std::vector<int64_t> positions_;
  std::vector<Kept> kept_;
};

}  // namespace vv::test

#endif  // CORE_VV_MEDIA_PLAYER_FFPLAY_TESTS_SUPPORT_TEST_HOST_H_
