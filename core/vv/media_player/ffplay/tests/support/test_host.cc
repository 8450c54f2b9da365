/*
 * Connects the player to the tests: it fills a table of host operations with standard C++ threads,
 * locks and sleeps, and turns the player's reports into records the tests can read. The host
 * pointer that comes with each report is taken to be a TestPlayback, whose handlers store the
 * event under one mutex and wake waiters. Tests then block in WaitFor and read copies of what was
 * stored. Pictures are reduced to the colour of their centre pixel, and a few lent ones are held
 * back until released. The table has to be installed before a playback is opened.
 */
#include "core/vv/media_player/ffplay/tests/support/test_host.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

namespace vv::test {

namespace {

int Clamp(int v) {
  return std::min(255, std::max(0, v));
}

Rgb FromYuv(int y, int u, int v) {
  double c = y - 16, d = u - 128, e = v - 128;
  return {Clamp(static_cast<int>(1.164 * c + 1.596 * e + 0.5)),
          Clamp(static_cast<int>(1.164 * c - 0.392 * d - 0.813 * e + 0.5)),
          Clamp(static_cast<int>(1.164 * c + 2.017 * d + 0.5))};
}

// Heap-allocated handle the player holds as an opaque pointer; the wait operation joins and
// deletes it, so each handle may be waited on once.
struct HostThread {
  std::thread thread;
};

TestPlayback* Of(void* host) {
  return static_cast<TestPlayback*>(host);
}

// Counts for the whole process and is never reset, so a test compares the values before and after
// its playback.
std::atomic<int64_t> g_zero_delays{0};

// The entries are matched to the fields of FFPlayOperations by position alone, so their order must
// follow that struct.
const FFPlayOperations kOperations = {
    []() -> void* { return new std::mutex; },
    [](void* m) { delete static_cast<std::mutex*>(m); },
    [](void* m) { static_cast<std::mutex*>(m)->lock(); },
    [](void* m) { static_cast<std::mutex*>(m)->unlock(); },
    [](void*) -> void* { return new std::condition_variable_any; },
    [](void* c) { delete static_cast<std::condition_variable_any*>(c); },
    [](void* c) { static_cast<std::condition_variable_any*>(c)->notify_one(); },
    [](void* c, void* m) {
      // The caller must already hold the mutex: the wait unlocks it while sleeping and locks it
      // again before returning.
      static_cast<std::condition_variable_any*>(c)->wait(
          *static_cast<std::mutex*>(m));
    },
    [](void* c, void* m, uint32_t ms) {
      // Whether this ended by a signal or by the timeout is not passed on.
      static_cast<std::condition_variable_any*>(c)->wait_for(
          *static_cast<std::mutex*>(m), std::chrono::milliseconds(ms));
    },
    [](int (*entry)(FFPlayState*),
       const char* name,
       FFPlayState* state) -> void* {
      auto* handle = new HostThread;
      // Linux allows 15 characters plus the terminator; pthread_setname_np fails on a longer name
      // and sets nothing.
      std::string thread_name = std::string(name).substr(0, 15);
      handle->thread = std::thread([entry, state, thread_name] {
        pthread_setname_np(pthread_self(), thread_name.c_str());
        entry(state);
      });
      return handle;
    },
    [](void* t, int*) {
      auto* handle = static_cast<HostThread*>(t);
      // Destroying a thread that is still joinable terminates the process, so the join comes
      // before the delete.
      handle->thread.join();
      delete handle;
    },
    [](uint32_t ms) {
      if (ms == 0)
        g_zero_delays++;
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    },
    [](void* host,
       int result,
       FFPlayState*,
       int has_audio,
       int channels,
       int rate,
       int has_video,
       int width,
       int height,
       int rotation) {
      Of(host)->OnOpened(result, has_audio, channels, rate, has_video, width,
                         height, rotation);
    },
    [](void* host) { Of(host)->OnEnded(); },
    [](void* host, int code) { Of(host)->OnError(code); },
    [](void* host, int64_t position) { Of(host)->OnPosition(position); },
    [](void* host, const uint8_t* pixels, int row_bytes, int width, int height)
        -> int {
      // Packed pixels are four bytes each with blue first, hence red is p[2]. At 320x240 the
      // centre is row 120, byte offset 640 within the row.
      const uint8_t* p = pixels + (height / 2) * row_bytes + (width / 2) * 4;
      Of(host)->OnPicture({true, false, width, height, {p[2], p[1], p[0]}});
      return 0;
    },
    [](void* host,
       const uint8_t* y,
       int ys,
       const uint8_t* u,
       int us,
       const uint8_t* v,
       int vs,
       int width,
       int height,
       int) -> int {
      int row = height / 2, col = width / 2;
      // The chroma planes have half the width and height: luma row 120, column 160 pairs with
      // chroma row 60, column 80.
      Rgb centre = FromYuv(y[row * ys + col], u[(row / 2) * us + col / 2],
                           v[(row / 2) * vs + col / 2]);
      Of(host)->OnPicture({false, false, width, height, centre});
      return 0;
    },
    [](void* host,
       FFPlayPicture* picture,
       const uint8_t* y,
       int ys,
       const uint8_t* u,
       int us,
       const uint8_t* v,
       int vs,
       int width,
       int height) -> int {
      Of(host)->OnLentPicture(picture, y, ys, u, us, v, vs, width, height);
      return 0;
    },
};

Rgb CentreOf(const uint8_t* y,
             int ys,
             const uint8_t* u,
             int us,
             const uint8_t* v,
             int vs,
             int width,
             int height) {
  const int row = height / 2, col = width / 2;
  return FromYuv(y[row * ys + col], u[(row / 2) * us + col / 2],
                 v[(row / 2) * vs + col / 2]);
}

}  // namespace

void InstallTestHost() {
  FFPlaySetOperations(&kOperations);
}

int64_t ZeroDelayCount() {
  return g_zero_delays.load();
}

int TestPlayback::opened_count() const {
  std::lock_guard<std::mutex> hold(lock_);
  return opened_count_;
}
TestPlayback::Opened TestPlayback::opened() const {
  std::lock_guard<std::mutex> hold(lock_);
  return opened_;
}
int TestPlayback::ended_count() const {
  std::lock_guard<std::mutex> hold(lock_);
  return ended_count_;
}
std::vector<int> TestPlayback::errors() const {
  std::lock_guard<std::mutex> hold(lock_);
  return errors_;
}
std::vector<Picture> TestPlayback::pictures() const {
  std::lock_guard<std::mutex> hold(lock_);
  return pictures_;
}
std::vector<int64_t> TestPlayback::positions() const {
  std::lock_guard<std::mutex> hold(lock_);
  return positions_;
}

// Evaluates the condition at once, then again after each wake-up, until it holds or the timeout
// passes.
bool TestPlayback::WaitFor(const std::function<bool(TestPlayback&)>& done,
                           std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  std::unique_lock<std::mutex> hold(lock_);
  for (;;) {
    // The condition calls accessors that take this same non-recursive mutex, so holding it here
    // would deadlock.
    hold.unlock();
    bool ok = done(*this);
    hold.lock();
    if (ok)
      return true;
    // Each event notifies; the bound keeps a missed one from costing more.
    if (changed_.wait_until(
            hold, std::min(deadline, std::chrono::steady_clock::now() +
                                         std::chrono::milliseconds(50))) ==
            std::cv_status::timeout &&
        std::chrono::steady_clock::now() >= deadline) {
      // Reached only past the deadline, not after an ordinary 50 ms wake-up; one last check
      // catches an event that came in just before.
      hold.unlock();
      return done(*this);
    }
  }
}

void TestPlayback::OnOpened(int result,
                            int has_audio,
                            int channels,
                            int rate,
                            int has_video,
                            int width,
                            int height,
                            int rotation) {
  std::lock_guard<std::mutex> hold(lock_);
  // The count and the details change under one lock, so a waiter that sees the count rise also
  // finds the details filled in.
  opened_count_++;
  opened_ = {result,    has_audio, channels, rate,
             has_video, width,     height,   rotation};
  changed_.notify_all();
}
void TestPlayback::OnEnded() {
  std::lock_guard<std::mutex> hold(lock_);
  ended_count_++;
  changed_.notify_all();
}
void TestPlayback::OnError(int code) {
  std::lock_guard<std::mutex> hold(lock_);
  errors_.push_back(code);
  changed_.notify_all();
}
void TestPlayback::OnPosition(int64_t position) {
  std::lock_guard<std::mutex> hold(lock_);
  positions_.push_back(position);
  changed_.notify_all();
}
TestPlayback::~TestPlayback() {
  ReleaseKeptLent();
}

void TestPlayback::OnLentPicture(FFPlayPicture* picture,
                                 const uint8_t* y,
                                 int y_stride,
                                 const uint8_t* u,
                                 int u_stride,
                                 const uint8_t* v,
                                 int v_stride,
                                 int width,
                                 int height) {
  // This goes before the lock below because OnPicture takes the same mutex, and before any release
  // because the centre is read from the lent planes.
  OnPicture({false, true, width, height,
             CentreOf(y, y_stride, u, u_stride, v, v_stride, width, height)});
  std::lock_guard<std::mutex> hold(lock_);
  // The first kKeptLent pictures are held with their plane pointers; later ones are given back at
  // once.
  if (kept_.size() < kKeptLent) {
    kept_.push_back(
        {picture, y, y_stride, u, u_stride, v, v_stride, width, height});
  } else {
    FFPlayReleasePicture(picture);
  }
}

// Reads the pixels afresh from the lent planes, not from the recorded colours, so it shows whether
// the memory still holds the picture. The lock keeps ReleaseKeptLent from giving them back
// meanwhile.
std::vector<Rgb> TestPlayback::KeptLentCentres() const {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<Rgb> centres;
  for (const Kept& k : kept_) {
    centres.push_back(CentreOf(k.y, k.y_stride, k.u, k.u_stride, k.v,
                               k.v_stride, k.width, k.height));
  }
  return centres;
}

void TestPlayback::ReleaseKeptLent() {
  std::vector<Kept> kept;
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Emptying the list under the lock means each picture is given back once, even when the
    // destructor calls this again after a test did.
    kept.swap(kept_);
  }
  for (const Kept& k : kept)
    FFPlayReleasePicture(k.picture);
}

void TestPlayback::OnPicture(const Picture& picture) {
  std::lock_guard<std::mutex> hold(lock_);
  pictures_.push_back(picture);
  changed_.notify_all();
}

}  // namespace vv::test
