// The camera-control, IP camera and IP stream wrappers against stand-ins
// of their modules (which this build does not run yet): every module event
// reaches each registered observer once with its values unchanged, under
// the observer-list rules, on the UI thread, and nothing reaches a wrapper
// that is gone. The record and media player wrappers only hold their
// interfaces.
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/bind.h"
#include "base/thread_task_runner_handle.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_media_player_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_network_streaming_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_ptz_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_record_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_web_camera_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/fake_device_modules.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace conf {
namespace {

// Logs every call as one line, with its values, into a shared log, and
// runs `hook` (when set) after logging.
class DeviceObserver : public ConfPtzWrapper::Observer,
                       public ConfWebCameraWrapper::Observer,
                       public ConfNetworkStreamingWrapper::Observer {
 public:
  DeviceObserver(std::string name, std::vector<std::string>* log)
      : name_(std::move(name)), log_(log) {}

  void OnPtzNotification1(vv::DeviceIdentity device, int32_t value) override {
    Log("ptz1 " + std::to_string(device.value) + " " + std::to_string(value));
  }
  void OnPtzNotification2(vv::DeviceIdentity device, int32_t value) override {
    Log("ptz2 " + std::to_string(device.value) + " " + std::to_string(value));
  }
  void OnPtzNotification3(vv::DeviceIdentity device) override {
    Log("ptz3 " + std::to_string(device.value));
  }
  void OnConnected(int32_t device_id, int32_t error) override {
    Log("connected " + std::to_string(device_id) + " " + std::to_string(error));
  }
  void OnOpened(int32_t device_id, int32_t error) override {
    Log("opened " + std::to_string(device_id) + " " + std::to_string(error));
  }
  void OnStopped(int32_t device_id) override {
    Log("stopped " + std::to_string(device_id));
  }

  std::function<void()> hook;
  std::thread::id last_thread;

 private:
  void Log(const std::string& line) {
    last_thread = std::this_thread::get_id();
    log_->push_back(name_ + ": " + line);
    if (hook)
      hook();
  }

  std::string name_;
  std::vector<std::string>* log_;
};

// One wrapper as the scripted cases see it.
struct Target {
  const char* name;
  std::function<void(DeviceObserver*)> add;
  std::function<void(DeviceObserver*)> remove;
  // Raises one module event; `line` is what an observer logs for it.
  std::function<void()> raise;
  std::string line;
};

class DeviceWrappersTest : public testing::Test {
 protected:
  void SetUp() override {
    EnsureUiThread();
    ptz_wrapper_ = std::make_unique<ConfPtzWrapper>(&ptz_);
    camera_wrapper_ = std::make_unique<ConfWebCameraWrapper>(&camera_);
    stream_wrapper_ = std::make_unique<ConfNetworkStreamingWrapper>(&stream_);
  }

  std::vector<Target> Targets() {
    auto* ptz = ptz_wrapper_.get();
    auto* camera = camera_wrapper_.get();
    auto* stream = stream_wrapper_.get();
    return {
        {"ptz 1", [ptz](DeviceObserver* o) { ptz->AddObserver(o); },
         [ptz](DeviceObserver* o) { ptz->RemoveObserver(o); },
         [this] { ptz_.callbacks.notification1.Run(0x10003u, -7); },
         "ptz1 65539 -7"},
        {"ptz 2", [ptz](DeviceObserver* o) { ptz->AddObserver(o); },
         [ptz](DeviceObserver* o) { ptz->RemoveObserver(o); },
         [this] { ptz_.callbacks.notification2.Run(4u, 9); }, "ptz2 4 9"},
        {"ptz 3", [ptz](DeviceObserver* o) { ptz->AddObserver(o); },
         [ptz](DeviceObserver* o) { ptz->RemoveObserver(o); },
         [this] { ptz_.callbacks.notification3.Run(0xFFFFFFFFu); },
         "ptz3 4294967295"},
        {"camera connected",
         [camera](DeviceObserver* o) { camera->AddObserver(o); },
         [camera](DeviceObserver* o) { camera->RemoveObserver(o); },
         [this] { camera_.RaiseConnected(3, 0); }, "connected 3 0"},
        {"camera open failed",
         [camera](DeviceObserver* o) { camera->AddObserver(o); },
         [camera](DeviceObserver* o) { camera->RemoveObserver(o); },
         [this] { camera_.RaiseOpened(0x1234, -2000); }, "opened 4660 -2000"},
        {"stream connect failed",
         [stream](DeviceObserver* o) { stream->AddObserver(o); },
         [stream](DeviceObserver* o) { stream->RemoveObserver(o); },
         [this] { stream_.RaiseConnected(5, -2001); }, "connected 5 -2001"},
        {"stream opened",
         [stream](DeviceObserver* o) { stream->AddObserver(o); },
         [stream](DeviceObserver* o) { stream->RemoveObserver(o); },
         [this] { stream_.RaiseOpened(6, -3); }, "opened 6 -3"},
        {"stream stopped",
         [stream](DeviceObserver* o) { stream->AddObserver(o); },
         [stream](DeviceObserver* o) { stream->RemoveObserver(o); },
         [this] { stream_.RaiseStopped(7); }, "stopped 7"},
    };
  }

  FakePtz ptz_;
  FakeIPCamera camera_;
  FakeIPStream stream_;
  std::unique_ptr<ConfPtzWrapper> ptz_wrapper_;
  std::unique_ptr<ConfWebCameraWrapper> camera_wrapper_;
  std::unique_ptr<ConfNetworkStreamingWrapper> stream_wrapper_;
};

TEST_F(DeviceWrappersTest, EveryEventFollowsTheObserverListRules) {
  // Each case registers a, b (and c) and scripts what a does inside the
  // first of two events; `expected` is the log of both events.
  struct Case {
    const char* name;
    std::function<void(const Target&,
                       DeviceObserver* a,
                       DeviceObserver* b,
                       DeviceObserver* c)>
        script;
    std::vector<std::string> expected;
  };
  const Case kCases[] = {
      {"added twice, called once",
       [](const Target& t, DeviceObserver* a, DeviceObserver*,
          DeviceObserver*) { t.add(a); },
       {"a", "b", "a", "b"}},
      {"removes itself inside the event",
       [](const Target& t, DeviceObserver* a, DeviceObserver*,
          DeviceObserver*) { a->hook = [&t, a] { t.remove(a); }; },
       {"a", "b", "b"}},
      {"removes a later observer",
       [](const Target& t, DeviceObserver* a, DeviceObserver* b,
          DeviceObserver*) {
         a->hook = [&t, a, b] {
           t.remove(b);
           a->hook = nullptr;
         };
       },
       {"a", "a"}},
      {"adds an observer inside the event",
       [](const Target& t, DeviceObserver* a, DeviceObserver*,
          DeviceObserver* c) {
         a->hook = [&t, a, c] {
           t.add(c);
           a->hook = nullptr;
         };
       },
       {"a", "b", "c", "a", "b", "c"}},
      {"removes an observer that is not listed",
       [](const Target& t, DeviceObserver*, DeviceObserver*,
          DeviceObserver* c) { t.remove(c); },
       {"a", "b", "a", "b"}},
  };
  for (const Target& target : Targets()) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(target.name) + ": " + c.name);
      std::vector<std::string> log;
      DeviceObserver a("a", &log), b("b", &log), third("c", &log);
      target.add(&a);
      target.add(&b);
      c.script(target, &a, &b, &third);
      target.raise();
      target.raise();
      std::vector<std::string> expected;
      for (const std::string& who : c.expected)
        expected.push_back(who + ": " + target.line);
      EXPECT_EQ(expected, log);
      for (DeviceObserver* o : {&a, &b, &third})
        target.remove(o);
      // With no observers the event is a no-op.
      target.raise();
      EXPECT_EQ(expected, log);
    }
  }
}

TEST_F(DeviceWrappersTest, FailedSourcesReleaseTheirMediaBeforeTheWindowsHear) {
  std::vector<std::string> log;
  DeviceObserver window("w", &log);
  camera_wrapper_->AddObserver(&window);
  stream_wrapper_->AddObserver(&window);
  window.hook = [&] {
    log.push_back(camera_.media_log.size() + stream_.media_log.size() == 1
                      ? "media released"
                      : "media kept");
  };
  camera_.RaiseConnected(2, 0);  // a success releases nothing
  camera_.RaiseConnected(2, -1);
  stream_.RaiseStopped(9);
  EXPECT_EQ((std::vector<std::string>{"w: connected 2 0", "media kept",
                                      "w: connected 2 -1", "media released",
                                      "w: stopped 9", "media kept"}),
            log);
  camera_wrapper_->RemoveObserver(&window);
  stream_wrapper_->RemoveObserver(&window);
}

TEST_F(DeviceWrappersTest, ASourceWrapperLeavesItsModuleWhenItGoes) {
  // The module's notification goes on with the next observer when the
  // wrapper is destroyed inside it.
  struct ModuleListener : IPCameraObserver {
    void OnConnected(int32_t, int32_t) override { ++calls; }
    void OnOpened(int32_t, int32_t) override { ++calls; }
    int calls = 0;
  } after;
  camera_.AddObserver(&after);
  std::vector<std::string> log;
  DeviceObserver window("w", &log);
  camera_wrapper_->AddObserver(&window);
  const IPCameraObserver* wrapper_entry = camera_wrapper_.get();
  ASSERT_TRUE(camera_.observers.Has(wrapper_entry));
  window.hook = [&] { camera_wrapper_.reset(); };
  camera_.RaiseOpened(1, -5);
  EXPECT_EQ(std::vector<std::string>{"w: opened 1 -5"}, log);
  EXPECT_EQ(1, after.calls);
  EXPECT_FALSE(camera_.observers.Has(wrapper_entry));
  camera_.RaiseOpened(1, -5);
  EXPECT_EQ(1u, log.size());
  EXPECT_EQ(2, after.calls);
  camera_.RemoveObserver(&after);

  stream_wrapper_.reset();
  stream_.RaiseStopped(3);  // reaches nothing, touches nothing
  EXPECT_EQ(1u, log.size());
}

TEST_F(DeviceWrappersTest,
       PtzNotificationsFromAnotherThreadArriveOnTheUiThread) {
  std::vector<std::string> log;
  DeviceObserver window("w", &log);
  ptz_wrapper_->AddObserver(&window);
  std::thread module_thread([this] {
    ptz_.callbacks.notification1.Run(1u, 2);
    ptz_.callbacks.notification3.Run(8u);
  });
  module_thread.join();
  // Nothing ran on the module's thread.
  EXPECT_TRUE(log.empty());
  ASSERT_TRUE(PumpUntil([&] { return log.size() == 2; }));
  EXPECT_EQ((std::vector<std::string>{"w: ptz1 1 2", "w: ptz3 8"}), log);
  EXPECT_EQ(std::this_thread::get_id(), window.last_thread);
  ptz_wrapper_->RemoveObserver(&window);
}

TEST_F(DeviceWrappersTest, NoPtzNotificationReachesAWrapperThatIsGone) {
  std::vector<std::string> log;
  DeviceObserver window("w", &log);
  ptz_wrapper_->AddObserver(&window);
  // The module still holds the old table while the wrapper goes.
  const PtzCallbacks kept = ptz_.callbacks;
  std::thread module_thread([&kept] { kept.notification2.Run(1u, 1); });
  module_thread.join();
  ptz_wrapper_.reset();
  // The wrapper withdrew its table.
  EXPECT_EQ(2, ptz_.set_calls);
  EXPECT_TRUE(ptz_.callbacks.notification1.is_null());
  EXPECT_TRUE(ptz_.callbacks.notification2.is_null());
  EXPECT_TRUE(ptz_.callbacks.notification3.is_null());
  // A late call on the UI thread itself is dropped as well.
  kept.notification3.Run(2u);
  bool marker = false;
  base::ThreadTaskRunnerHandle::Get()->PostTask(
      FROM_HERE, base::BindOnce([](bool* seen) { *seen = true; }, &marker));
  ASSERT_TRUE(PumpUntil([&] { return marker; }));
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace conf
