// The play controller's cost per object: a room's mix of objects (many
// small voice objects, fewer video objects of a few kilobytes, some
// whiteboard and chat objects) handed to the controller, whose managers ask
// for the next object as soon as they took one, against the same objects
// posted as bare tasks that copy their bytes on the same task runner. The
// controller's arm should stay within 3 times the bare one.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/thread_task_runner_handle.h"
#include "meeting/conference/play/conf_play_shared.h"
#include "meeting/conference/play/player/conf_play_control.h"

namespace {

// A manager that takes each object and asks for the next at once.
template <typename Face>
class EagerManager : public Face {
 public:
  // The request made here starts the chain: the controller hears that the manager wants data
  // before any object comes, and each object taken then brings the next request.
  int OnSessionBegin(uint32_t id,
                     int32_t kind,
                     int32_t,
                     const std::string&,
                     const std::string&) override {
    // The `this->` is needed because the base class depends on the template parameter, so the
    // compiler would not find a plain `NeedMoreData` there.
    this->NeedMoreData(id, kind);
    return 0;
  }
  void OnSessionEnd(uint32_t, int32_t, int32_t) override {}
  void ResetSession(int32_t) override {}
  void Reset() override {}
  void OnSessionData(uint32_t id,
                     int32_t kind,
                     int32_t,
                     const uint8_t* data,
                     uint32_t length,
                     uint8_t) override {
    // Keeps only the pointer from being optimized away. The bytes are neither read nor copied
    // here, so this arm times the handing over and not work on the content.
    benchmark::DoNotOptimize(data);
    bytes += length;
    this->NeedMoreData(id, kind);
  }
  uint64_t bytes = 0;
};

// The managers below add just what their interfaces demand, with fixed answers that cost next to
// nothing; all the work measured in them is EagerManager's.
class Video : public EagerManager<play::IVideoTrackManager> {
  // Nothing is rendered, so the caller gets a null subscription.
  void Subscribe(uint32_t, conf::VideoRenderSubscription** out) override {
    *out = nullptr;
  }
  void SetPlayFilter(const std::vector<std::string>&) override {}
};
class Voice : public EagerManager<play::IVoiceTrackManager> {
  int StartAudioMonitor(vv::AudioMonitorInterface::Client*,
                        const base::TimeDelta&) override {
    return 0;
  }
  int StopAudioMonitor() override { return 0; }
  int SetVolume(double) override { return 0; }
  int GetVolume(double*) override { return 0; }
  int SetSessionFlag(uint32_t, bool) override { return 0; }
  int SetNamedSessionFlag(const std::string&, bool) override { return 0; }
  int SetAllSessionsFlag(bool) override { return 0; }
  int GetSessionFlag(uint32_t, bool*) override { return 0; }
  int GetNamedSessionFlag(const std::string&, bool*) override { return 0; }
  int GetAllSessionsFlag(bool*) override { return 0; }
  void SetPlayFilter(const std::vector<std::string>&) override {}
};
class Board : public EagerManager<play::IWhiteboardTrackManager> {
  wb::IWBClientEngine* GetWhiteboard() override { return nullptr; }
};
class Desktop : public EagerManager<play::IDesktopSharedTrackManager> {
  bool Attach(int32_t, ss::DecoderObserver*) override { return false; }
  void Detach(int32_t) override {}
};
class Business : public EagerManager<play::IBusinessTrackManager> {
  int AddBusinessObserver(play::IBusinessObserver*) override { return 0; }
  int RemoveBusinessObserver(play::IBusinessObserver*) override { return 0; }
};

// Each call makes a new manager and passes its ownership out through the pointer.
class EagerFactory : public play::ITrackManagerFactory {
  void CreateBusinessTrackManager(
      std::unique_ptr<play::IBusinessTrackManager>* m) override {
    *m = std::make_unique<Business>();
  }
  void CreateDesktopSharedTrackManager(
      std::unique_ptr<play::IDesktopSharedTrackManager>* m) override {
    *m = std::make_unique<Desktop>();
  }
  void CreateWhiteboardTrackManager(
      std::unique_ptr<play::IWhiteboardTrackManager>* m) override {
    *m = std::make_unique<Board>();
  }
  void CreateVideoTrackManager(
      std::unique_ptr<play::IVideoTrackManager>* m) override {
    *m = std::make_unique<Video>();
  }
  void CreateVoiceTrackManager(
      std::unique_ptr<play::IVoiceTrackManager>* m) override {
    *m = std::make_unique<Voice>();
  }
};

// An object to hand over: `session_id` has to be one of the sessions BM_Controller begins, and
// `type` goes to the controller unchanged.
struct Object {
  int32_t session_id;
  int32_t type;
  std::string bytes;
};

// Three senders' voice and video, one whiteboard and the chat.
std::vector<Object> RoomObjects() {
  // One pass makes 1140 objects: 750 voice (250 ticks of 3 senders), 375 video (125 even ticks of
  // 3), 10 whiteboard and 5 chat.
  std::vector<Object> objects;
  for (int tick = 0; tick < 250; ++tick) {
    for (int32_t sender = 0; sender < 3; ++sender) {
      // Voice sizes run from 60 to 66 bytes: tick 0 gives 60, tick 6 gives 66, tick 7 gives 60
      // again.
      objects.push_back({10 + sender, 4, std::string(60 + tick % 7, 'v')});
      if (tick % 2 == 0) {
        // Every multiple of 30 is even, so the large size is never skipped by the test above:
        // ticks 0, 30 up to 240 give 9 large objects per sender, the other 116 even ticks small
        // ones.
        objects.push_back(
            {20 + sender, 7, std::string(tick % 30 == 0 ? 12000 : 1400, 'p')});
      }
    }
    if (tick % 25 == 0)
      objects.push_back({30, 10, std::string(300, 'w')});
    if (tick % 50 == 0)
      objects.push_back({40, 16, std::string(120, 't')});
  }
  return objects;
}

void BM_Controller(benchmark::State& state) {
  // Has to exist before the controller is set up, since the thread's task runner handle comes from
  // it.
  base::MessageLoop loop;
  play::PlayShared shared;
  auto controller = base::MakeRefCounted<play::PlayController>();
  controller->Init(base::ThreadTaskRunnerHandle::Get());
  EagerFactory factory;
  shared.CreateTrackManagers(factory, controller.get());
  // The ids begun here and below are those RoomObjects uses. They are begun once, so every
  // iteration feeds the same open sessions.
  for (int32_t id : {10, 11, 12})
    controller->ProcessSessionLiftObj(id, 1, 0, 3, "a", "");
  for (int32_t id : {20, 21, 22})
    controller->ProcessSessionLiftObj(id, 2, 0, 6, "a", "");
  controller->ProcessSessionLiftObj(30, 3, 0, 9, "a", "");
  controller->ProcessSessionLiftObj(40, 5, 1, 15, "a", "");
  // Runs what the begins posted, so that it stays out of the timed loop.
  base::RunLoop().RunUntilIdle();
  const std::vector<Object> objects = RoomObjects();
  for (auto _ : state) {
    for (const Object& object : objects) {
      controller->ProcessSessionDataObj(
          object.session_id, object.type,
          reinterpret_cast<const uint8_t*>(object.bytes.data()),
          static_cast<uint32_t>(object.bytes.size()), 0);
    }
    // Inside the timing on purpose: the tasks posted for this round run here, and the next round
    // starts with an idle loop.
    base::RunLoop().RunUntilIdle();
  }
  state.SetItemsProcessed(state.iterations() * objects.size());
  // The loop runs once more after this, while the managers still exist; they are destroyed last,
  // with the controller still held by the local reference.
  controller->PlayComplete();
  base::RunLoop().RunUntilIdle();
  controller->Uninit();
  shared.DestroyTrackManagers();
}
BENCHMARK(BM_Controller);

void BM_BareTasks(benchmark::State& state) {
  base::MessageLoop loop;
  scoped_refptr<base::SingleThreadTaskRunner> runner =
      base::ThreadTaskRunnerHandle::Get();
  const std::vector<Object> objects = RoomObjects();
  uint64_t bytes = 0;
  for (auto _ : state) {
    for (const Object& object : objects) {
      // Binding copies the object's bytes into the task, and running it moves them into `copy`.
      // The pointer to `bytes` stays valid because the loop is drained before the function
      // returns.
      runner->PostTask(FROM_HERE, base::BindOnce(
                                      [](uint64_t* total, std::string copy) {
                                        benchmark::DoNotOptimize(copy.data());
                                        *total += copy.size();
                                      },
                                      &bytes, object.bytes));
    }
    base::RunLoop().RunUntilIdle();
  }
  benchmark::DoNotOptimize(bytes);
  // Counts the same 1140 objects per iteration as the controller's arm, so the two item rates
  // compare directly.
  state.SetItemsProcessed(state.iterations() * objects.size());
}
BENCHMARK(BM_BareTasks);

}  // namespace
