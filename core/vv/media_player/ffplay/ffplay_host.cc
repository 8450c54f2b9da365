#include "core/vv/media_player/ffplay/ffplay_host.h"

#include <string>

#include "base/condition_variable.h"
#include "base/lock.h"
#include "base/platform_thread.h"
#include "base/simple_thread.h"
#include "base/time.h"

namespace vv {

namespace {

class CoreThread : public base::SimpleThread {
 public:
  CoreThread(int (*entry)(FFPlayState*), const char* name, FFPlayState* state)
      : base::SimpleThread(name ? name : "ffplay"),
        entry_(entry),
        state_(state) {}
  void Run() override {
    if (entry_)
      entry_(state_);
  }

 private:
  int (*const entry_)(FFPlayState*);
  FFPlayState* const state_;
};

FFPlayHost* Host(void* context) {
  return static_cast<FFPlayHost*>(context);
}

const FFPlayOperations kHostOperations = {
    []() -> void* { return new base::Lock; },
    [](void* lock) { delete static_cast<base::Lock*>(lock); },
    [](void* lock) { static_cast<base::Lock*>(lock)->Acquire(); },
    [](void* lock) { static_cast<base::Lock*>(lock)->Release(); },
    [](void* lock) -> void* {
      return new base::ConditionVariable(static_cast<base::Lock*>(lock));
    },
    [](void* cond) { delete static_cast<base::ConditionVariable*>(cond); },
    [](void* cond) { static_cast<base::ConditionVariable*>(cond)->Signal(); },
    // The condition waits with the lock it was made with.
    [](void* cond, void*) {
      static_cast<base::ConditionVariable*>(cond)->Wait();
    },
    [](void* cond, void*, uint32_t ms) {
      static_cast<base::ConditionVariable*>(cond)->TimedWait(
          base::TimeDelta::FromMilliseconds(ms));
    },
    [](int (*entry)(FFPlayState*),
       const char* name,
       FFPlayState* state) -> void* {
      auto* thread = new CoreThread(entry, name, state);
      thread->Start();
      return thread;
    },
    [](void* thread, int*) {
      auto* core_thread = static_cast<CoreThread*>(thread);
      core_thread->Join();
      delete core_thread;
    },
    [](uint32_t ms) {
      base::PlatformThread::Sleep(base::TimeDelta::FromMilliseconds(ms));
    },
    [](void* host,
       int result,
       FFPlayState* state,
       int has_audio,
       int channels,
       int rate,
       int has_video,
       int width,
       int height,
       int rotation) {
      Host(host)->FFPlayOpened(result, state, has_audio, channels, rate,
                               has_video, width, height, rotation);
    },
    [](void* host) { Host(host)->FFPlayEnded(); },
    [](void* host, int code) { Host(host)->FFPlayError(code); },
    [](void* host, int64_t position) { Host(host)->FFPlayUpdatePos(position); },
    [](void* host, const uint8_t* pixels, int row_bytes, int width, int height)
        -> int {
      Host(host)->FFPlayPackedFrame(pixels, row_bytes, width, height);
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
       int flip) -> int {
      Host(host)->FFPlayPlanarFrame(y, ys, u, us, v, vs, width, height, flip);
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
      Host(host)->FFPlayLentPlanarFrame(picture, y, ys, u, us, v, vs, width,
                                        height);
      return 0;
    },
};

}  // namespace

void InitFFmpegPlayer() {
  FFPlaySetOperations(&kHostOperations);
}

const FFPlayOperations& FFPlayHostOperations() {
  return kHostOperations;
}

}  // namespace vv
