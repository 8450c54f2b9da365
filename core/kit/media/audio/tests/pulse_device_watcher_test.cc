#include "media/audio/pulse_device_watcher.h"

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "base/bind.h"
#include "base/location.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/system_monitor.h"
#include "base/thread_task_runner_handle.h"
#include "gtest/gtest.h"
#include "media/audio/tests/support/private_pulse_server.h"
#include "media/audio/tests/support/pulse_test_server.h"

namespace media {
namespace {

// Counts what reaches the system monitor; quits a waiting loop at each.
class DeviceChangeCounter : public base::SystemMonitor::DevicesChangedObserver {
 public:
  void OnDevicesChanged(base::SystemMonitor::DeviceType type) override {
    if (type == base::SystemMonitor::DEVTYPE_AUDIO)
      ++audio;
    else
      ++other;
    if (quit)
      quit.Run();
  }
  // Runs the loop until one more audio change than `seen` has come.
  void WaitForAudioChangeAfter(int seen) {
    while (audio <= seen) {
      base::RunLoop run_loop;
      quit = run_loop.QuitClosure();
      run_loop.Run();
      quit.Reset();
    }
  }
  // The same, or false once `timeout` passed first.
  bool WaitForAudioChangeAfter(int seen, base::TimeDelta timeout) {
    bool timed_out = false;
    base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(
        FROM_HERE,
        base::BindOnce(
            [](bool* timed_out, DeviceChangeCounter* counter) {
              *timed_out = true;
              if (counter->quit)
                counter->quit.Run();
            },
            &timed_out, this),
        timeout);
    while (audio <= seen && !timed_out) {
      base::RunLoop run_loop;
      quit = run_loop.QuitClosure();
      run_loop.Run();
      quit.Reset();
    }
    return audio > seen;
  }
  int audio = 0;
  int other = 0;
  base::RepeatingClosure quit;
};

class PulseDeviceWatcherTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!test::HavePulseTestServer())
      GTEST_SKIP() << test::kNoPulseServerMessage;
    system_monitor_.AddDevicesChangedObserver(&counter_);
  }
  void TearDown() override {
    system_monitor_.RemoveDevicesChangedObserver(&counter_);
  }

  base::MessageLoop loop_;
  base::SystemMonitor system_monitor_;
  DeviceChangeCounter counter_;
};

// Sinks and sources plugged in and out, and a new default, each reach the
// system monitor as audio device changes.
TEST_F(PulseDeviceWatcherTest, PluggingAndDefaultsReachTheSystemMonitor) {
  test::PulseModuleLoader loader;
  const std::string stem = "brv_watch_" + std::to_string(getpid());
  const std::string sink = stem;
  std::optional<int64_t> sink_module;
  std::optional<int64_t> source_module;
  struct Step {
    const char* name;
    std::function<bool()> act;
  } kSteps[] = {
      {"sink plugged in",
       [&] {
         sink_module = loader.Load("module-null-sink", "sink_name=" + sink);
         return *sink_module >= 0;
       }},
      {"source plugged in",
       [&] {
         source_module =
             loader.Load("module-null-source", "source_name=" + stem + "_in");
         return *source_module >= 0;
       }},
      {"default sink changed", [&] { return test::SetDefaultPulseSink(sink); }},
      {"default sink back",
       [&] { return test::SetDefaultPulseSink(test::kTestSpeakerSink); }},
      {"source unplugged", [&] { return loader.Unload(*source_module); }},
      {"sink unplugged", [&] { return loader.Unload(*sink_module); }},
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.name);
    // A watcher of its own for each step: what an earlier step set off
    // went out before it subscribed and cannot count for this one.
    std::unique_ptr<PulseDeviceWatcher> watcher = PulseDeviceWatcher::Start();
    ASSERT_NE(watcher, nullptr);
    const int seen = counter_.audio;
    ASSERT_TRUE(step.act());
    counter_.WaitForAudioChangeAfter(seen);
    watcher.reset();
    // Whatever the watcher still told the monitor is run here.
    base::RunLoop().RunUntilIdle();
  }
  EXPECT_EQ(counter_.other, 0);
}

TEST(PulseDeviceEventsTest, OnlyDeviceListAndDefaultChangesCount) {
  struct Case {
    int type;
    bool counts;
  } kCases[] = {
      {PA_SUBSCRIPTION_EVENT_SINK | PA_SUBSCRIPTION_EVENT_NEW, true},
      {PA_SUBSCRIPTION_EVENT_SINK | PA_SUBSCRIPTION_EVENT_REMOVE, true},
      {PA_SUBSCRIPTION_EVENT_SINK | PA_SUBSCRIPTION_EVENT_CHANGE, false},
      {PA_SUBSCRIPTION_EVENT_SOURCE | PA_SUBSCRIPTION_EVENT_NEW, true},
      {PA_SUBSCRIPTION_EVENT_SOURCE | PA_SUBSCRIPTION_EVENT_REMOVE, true},
      {PA_SUBSCRIPTION_EVENT_SOURCE | PA_SUBSCRIPTION_EVENT_CHANGE, false},
      {PA_SUBSCRIPTION_EVENT_SERVER | PA_SUBSCRIPTION_EVENT_CHANGE, true},
      {PA_SUBSCRIPTION_EVENT_SINK_INPUT | PA_SUBSCRIPTION_EVENT_NEW, false},
      {PA_SUBSCRIPTION_EVENT_CARD | PA_SUBSCRIPTION_EVENT_NEW, false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(
        IsDeviceChangeEvent(static_cast<pa_subscription_event_type_t>(c.type)),
        c.counts)
        << c.type;
  }
}

TEST_F(PulseDeviceWatcherTest, NoServerNoWatcher) {
  const std::string server = std::getenv("PULSE_SERVER");
  const std::string nowhere =
      "unix:/nonexistent/brv_no_server_" + std::to_string(getpid());
  setenv("PULSE_SERVER", nowhere.c_str(), 1);
  std::unique_ptr<PulseDeviceWatcher> watcher = PulseDeviceWatcher::Start();
  setenv("PULSE_SERVER", server.c_str(), 1);
  EXPECT_EQ(watcher, nullptr);
  // With the server back, a watcher starts and stops again.
  EXPECT_NE(PulseDeviceWatcher::Start(), nullptr);
}

// The watcher's server goes away and comes back, twice: each loss and each
// return reaches the system monitor, and a sink plugged in after the return
// is heard. The server is the test's own, on a socket of its own.
TEST(PulseDeviceWatcherRestartTest, DevicesAreHeardAgainAfterARestart) {
  base::MessageLoop loop;
  base::SystemMonitor system_monitor;
  DeviceChangeCounter counter;
  system_monitor.AddDevicesChangedObserver(&counter);
  {
    test::PrivatePulseServer server;
    ASSERT_TRUE(server.Start())
        << "pulseaudio did not start in " << server.folder();
    std::unique_ptr<PulseDeviceWatcher> watcher = PulseDeviceWatcher::Start();
    ASSERT_NE(watcher, nullptr);
    constexpr base::TimeDelta kWait = base::TimeDelta::FromSeconds(20);
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      int seen = counter.audio;
      server.Stop();
      EXPECT_TRUE(counter.WaitForAudioChangeAfter(seen, kWait))
          << "the server's loss was not told";
      seen = counter.audio;
      ASSERT_TRUE(server.Start());
      EXPECT_TRUE(counter.WaitForAudioChangeAfter(seen, kWait))
          << "the watcher did not connect again";
      seen = counter.audio;
      test::PulseModuleLoader loader;
      const int64_t sink =
          loader.Load("module-null-sink",
                      "sink_name=brv_after_restart_" + std::to_string(round));
      ASSERT_GE(sink, 0);
      ASSERT_TRUE(counter.WaitForAudioChangeAfter(seen, kWait))
          << "a sink plugged in after the restart was not heard";
      // Unplugged and heard before the next round counts its changes.
      seen = counter.audio;
      ASSERT_TRUE(loader.Unload(sink));
      ASSERT_TRUE(counter.WaitForAudioChangeAfter(seen, kWait));
    }
    watcher.reset();
    base::RunLoop().RunUntilIdle();
  }
  system_monitor.RemoveDevicesChangedObserver(&counter);
}

}  // namespace
}  // namespace media
