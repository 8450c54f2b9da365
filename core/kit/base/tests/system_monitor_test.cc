/*
 * Checks that device-change notices reach observers on the threads where they registered, not on
 * the reporting thread. The main test uses three threads: this one, whose notices wait until its
 * message loop is run, a second observing thread and a reporter. WaitableEvents order the steps
 * across threads.
 */
#include "base/system_monitor.h"

#include <atomic>

#include "base/bind.h"
#include "base/location.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/thread.h"
#include "base/waitable_event.h"
#include "gtest/gtest.h"

namespace base {
namespace {

class CountingDevicesObserver : public SystemMonitor::DevicesChangedObserver {
 public:
  void OnDevicesChanged(SystemMonitor::DeviceType device_type) override {
    // The type and count are stored before the signal, so a thread woken by the event sees both.
    last_type = device_type;
    ++calls;
    called.Signal();
  }
  std::atomic<int> calls{0};
  std::atomic<SystemMonitor::DeviceType> last_type{
      SystemMonitor::DEVTYPE_UNKNOWN};
  // Automatic reset lets one Signal release one Wait, so the same event serves both notices.
  WaitableEvent called{WaitableEvent::ResetPolicy::AUTOMATIC,
                       WaitableEvent::InitialState::NOT_SIGNALED};
};

TEST(SystemMonitorTest, OneMonitorAtATime) {
  EXPECT_EQ(SystemMonitor::Get(), nullptr);
  {
    SystemMonitor monitor;
    EXPECT_EQ(SystemMonitor::Get(), &monitor);
  }
  EXPECT_EQ(SystemMonitor::Get(), nullptr);
}

TEST(SystemMonitorTest, ObserversHearOnTheirOwnThreads) {
  MessageLoop loop;
  SystemMonitor monitor;
  CountingDevicesObserver here;
  CountingDevicesObserver there;
  monitor.AddDevicesChangedObserver(&here);
  Thread other("observer");
  ASSERT_TRUE(other.Start());
  WaitableEvent added;
  other.task_runner()->PostTask(
      FROM_HERE,
      BindOnce(
          [](SystemMonitor* monitor, CountingDevicesObserver* observer,
             WaitableEvent* done) {
            monitor->AddDevicesChangedObserver(observer);
            done->Signal();
          },
          &monitor, &there, &added));
  // Without this wait, the report could go out before the second observer is registered.
  added.Wait();

  // From a third thread: nothing is called on the reporting thread.
  Thread reporter("reporter");
  ASSERT_TRUE(reporter.Start());
  reporter.task_runner()->PostTask(
      FROM_HERE,
      BindOnce(&SystemMonitor::ProcessDevicesChanged, Unretained(&monitor),
               SystemMonitor::DEVTYPE_VIDEO_CAPTURE));
  there.called.Wait();
  EXPECT_EQ(there.last_type, SystemMonitor::DEVTYPE_VIDEO_CAPTURE);
  reporter.Stop();
  EXPECT_EQ(here.calls, 0);  // waits for this thread's loop
  RunLoop().RunUntilIdle();
  EXPECT_EQ(here.calls, 1);

  monitor.RemoveDevicesChangedObserver(&here);
  monitor.ProcessDevicesChanged(SystemMonitor::DEVTYPE_AUDIO);
  // The second notice on the other thread shows that the report went out, so the unchanged count
  // here comes from the removal.
  there.called.Wait();
  RunLoop().RunUntilIdle();
  EXPECT_EQ(here.calls, 1);
  EXPECT_EQ(there.calls, 2);
  monitor.RemoveDevicesChangedObserver(&there);
  other.Stop();
}

}  // namespace
}  // namespace base
