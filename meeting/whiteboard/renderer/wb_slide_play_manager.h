// WBSlidePlayManager: the process's one "DrawAnimated" thread, which steps
// the slide animations of every presentation renderer. Renderers register
// their animation face at construction and leave at destruction; while at
// least one of them plays, a 1 ms repeating timer on the thread asks each
// playing face for its next frame (RunAnimFunc), all under one lock, so a
// UI thread that stops an animation waits for a step in progress.
#ifndef MEETING_WHITEBOARD_RENDERER_WB_SLIDE_PLAY_MANAGER_H_
#define MEETING_WHITEBOARD_RENDERER_WB_SLIDE_PLAY_MANAGER_H_

#include <atomic>
#include <list>
#include <memory>

#include "base/lock.h"
#include "base/thread.h"
#include "base/timer.h"
#include "base/weak_ptr.h"

namespace base {
class TickClock;
}

namespace wb {

class WBAnimRenderer;

class WBSlidePlayManager : public base::Thread {
 public:
  // `clock` (tests; may be null) paces the timer.
  explicit WBSlidePlayManager(const base::TickClock* clock = nullptr);
  ~WBSlidePlayManager() override;

  // Null unless a manager exists.
  static WBSlidePlayManager* GetInstance();

  // Any thread.
  void Register(WBAnimRenderer* renderer);
  void Unregister(WBAnimRenderer* renderer);
  // Nothing for a renderer that is not registered.
  void StartAnim(int play_id, WBAnimRenderer* renderer);
  void StopAnim(WBAnimRenderer* renderer);
  bool IsPlaying(WBAnimRenderer* renderer);

  // Tests: whether the timer runs once the tasks posted so far have run,
  // and how many ticks ran so far.
  bool IsTimerRunningForTesting();
  int tick_count() const { return ticks_.load(); }

 protected:
  void Init() override;
  void CleanUp() override;

 private:
  struct Entry {
    int play_id = 0;
    bool playing = false;
    WBAnimRenderer* renderer = nullptr;
    base::WeakPtr<WBAnimRenderer> weak;
  };

  void StartTimer();
  void StopTimer();
  void Tick();

  const base::TickClock* const clock_;
  base::Lock lock_;
  std::list<Entry> register_;
  // Only on the thread, between Init and CleanUp.
  std::unique_ptr<base::RepeatingTimer> timer_;
  std::atomic<int> ticks_{0};
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_RENDERER_WB_SLIDE_PLAY_MANAGER_H_
