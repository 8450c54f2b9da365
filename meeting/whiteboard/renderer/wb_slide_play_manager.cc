#include "meeting/whiteboard/renderer/wb_slide_play_manager.h"

#include "base/bind.h"
#include "base/location.h"
#include "base/waitable_event.h"
#include "meeting/whiteboard/renderer/wb_anim_renderer.h"

namespace wb {

namespace {

constexpr char kFile[] = "meeting/whiteboard/renderer/wb_slide_play_manager";

std::atomic<WBSlidePlayManager*> g_instance{nullptr};

}  // namespace

WBSlidePlayManager::WBSlidePlayManager(const base::TickClock* clock)
    : base::Thread("DrawAnimated"), clock_(clock) {
  g_instance.store(this);
}

WBSlidePlayManager::~WBSlidePlayManager() {
  Stop();
  g_instance.store(nullptr);
}

// static
WBSlidePlayManager* WBSlidePlayManager::GetInstance() {
  return g_instance.load();
}

void WBSlidePlayManager::Register(WBAnimRenderer* renderer) {
  base::AutoLock hold(lock_);
  Entry entry;
  entry.renderer = renderer;
  entry.weak = renderer->GetAnimWeakPtr();
  register_.push_back(std::move(entry));
}

void WBSlidePlayManager::Unregister(WBAnimRenderer* renderer) {
  base::AutoLock hold(lock_);
  for (auto it = register_.begin(); it != register_.end(); ++it) {
    if (it->renderer == renderer) {
      register_.erase(it);
      return;
    }
  }
}

void WBSlidePlayManager::StartAnim(int play_id, WBAnimRenderer* renderer) {
  {
    base::AutoLock hold(lock_);
    auto it = register_.begin();
    while (it != register_.end() && it->renderer != renderer)
      ++it;
    if (it == register_.end())
      return;
    it->play_id = play_id;
    it->playing = true;
  }
  if (task_runner()) {
    task_runner()->PostTask(base::Location("StartAnim", kFile, 0),
                            base::BindOnce(&WBSlidePlayManager::StartTimer,
                                           base::Unretained(this)));
  }
}

void WBSlidePlayManager::StopAnim(WBAnimRenderer* renderer) {
  bool any = false;
  {
    base::AutoLock hold(lock_);
    for (Entry& entry : register_) {
      if (entry.renderer == renderer)
        entry.playing = false;
      else if (entry.playing)
        any = true;
    }
  }
  if (!any && task_runner()) {
    task_runner()->PostTask(
        base::Location("StopAnim", kFile, 0),
        base::BindOnce(&WBSlidePlayManager::StopTimer, base::Unretained(this)));
  }
}

bool WBSlidePlayManager::IsPlaying(WBAnimRenderer* renderer) {
  base::AutoLock hold(lock_);
  for (const Entry& entry : register_) {
    if (entry.renderer == renderer)
      return entry.playing;
  }
  return false;
}

bool WBSlidePlayManager::IsTimerRunningForTesting() {
  if (!task_runner() || !IsRunning())
    return false;
  base::WaitableEvent answered;
  bool running = false;
  if (!task_runner()->PostTask(
          FROM_HERE, base::BindOnce(
                         [](WBSlidePlayManager* self, bool* out,
                            base::WaitableEvent* event) {
                           *out = self->timer_ && self->timer_->IsRunning();
                           event->Signal();
                         },
                         base::Unretained(this), base::Unretained(&running),
                         base::Unretained(&answered)))) {
    return false;
  }
  answered.Wait();
  return running;
}

void WBSlidePlayManager::Init() {
  timer_ = clock_ ? std::make_unique<base::RepeatingTimer>(clock_)
                  : std::make_unique<base::RepeatingTimer>();
}

void WBSlidePlayManager::CleanUp() {
  timer_.reset();
}

void WBSlidePlayManager::StartTimer() {
  if (!timer_)
    return;
  timer_->Start(
      base::Location("StartTimer", kFile, 0),
      base::TimeDelta::FromMilliseconds(1),
      base::BindRepeating(&WBSlidePlayManager::Tick, base::Unretained(this)));
}

void WBSlidePlayManager::StopTimer() {
  if (timer_)
    timer_->Stop();
}

void WBSlidePlayManager::Tick() {
  ticks_.fetch_add(1);
  base::AutoLock hold(lock_);
  for (Entry& entry : register_) {
    if (!entry.playing)
      continue;
    bool done = false;
    entry.renderer->RunAnimFunc(entry.play_id, &done, entry.weak);
    if (done)
      entry.playing = false;
  }
}

}  // namespace wb
