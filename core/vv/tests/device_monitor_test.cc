#include "core/vv/device_monitor.h"

#include <atomic>
#include <memory>

#include "base/bind.h"
#include "base/callback_helpers.h"
#include "base/location.h"
#include "base/message_loop.h"
#include "base/platform_thread.h"
#include "base/run_loop.h"
#include "base/system_monitor.h"
#include "base/thread.h"
#include "base/waitable_event.h"
#include "gtest/gtest.h"

namespace vv {
namespace {

// Counts its calls and the thread they came on; signals each call.
class RecordingDeviceListener : public DeviceMonitor::AudioListener,
                                public DeviceMonitor::VideoListener {
 public:
  void OnAudioDevicesChanged() override {
    thread = base::PlatformThread::CurrentId();
    ++audio_calls;
    called.Signal();
  }
  void OnVideoDevicesChanged() override {
    thread = base::PlatformThread::CurrentId();
    ++video_calls;
    called.Signal();
  }

  std::atomic<int> audio_calls{0};
  std::atomic<int> video_calls{0};
  std::atomic<base::PlatformThreadId> thread{base::kInvalidThreadId};
  base::WaitableEvent called{base::WaitableEvent::ResetPolicy::AUTOMATIC,
                             base::WaitableEvent::InitialState::NOT_SIGNALED};
};

void RunOnThread(base::Thread* thread, base::OnceClosure task) {
  base::WaitableEvent done;
  thread->task_runner()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](base::OnceClosure task, base::WaitableEvent* done) {
                       std::move(task).Run();
                       done->Signal();
                     },
                     std::move(task), &done));
  done.Wait();
}

class DeviceMonitorTest : public testing::Test {
 protected:
  base::MessageLoop loop_;
  base::SystemMonitor system_monitor_;
};

TEST_F(DeviceMonitorTest, EachKindReachesOnlyItsListenersOnTheirThreads) {
  std::unique_ptr<DeviceMonitor> monitor = CreateDeviceMonitor();
  EXPECT_EQ(GetDeviceMonitor(), monitor.get());
  base::Thread audio_thread("audio listener");
  base::Thread video_thread("video listener");
  ASSERT_TRUE(audio_thread.Start());
  ASSERT_TRUE(video_thread.Start());
  RecordingDeviceListener audio;
  RecordingDeviceListener video;
  RunOnThread(&audio_thread,
              base::BindOnce(&DeviceMonitor::AddAudioListener,
                             base::Unretained(monitor.get()), &audio));
  RunOnThread(&video_thread,
              base::BindOnce(&DeviceMonitor::AddVideoListener,
                             base::Unretained(monitor.get()), &video));

  const struct Case {
    base::SystemMonitor::DeviceType type;
    int audio_calls;
    int video_calls;
  } kCases[] = {
      {base::SystemMonitor::DEVTYPE_VIDEO_CAPTURE, 0, 1},
      {base::SystemMonitor::DEVTYPE_AUDIO, 1, 1},
      {base::SystemMonitor::DEVTYPE_UNKNOWN, 1, 1},
      {base::SystemMonitor::DEVTYPE_AUDIO, 2, 1},
  };
  for (const Case& c : kCases) {
    system_monitor_.ProcessDevicesChanged(c.type);
    // The system monitor calls the device monitor on this thread.
    base::RunLoop().RunUntilIdle();
    if (c.type == base::SystemMonitor::DEVTYPE_AUDIO)
      audio.called.Wait();
    if (c.type == base::SystemMonitor::DEVTYPE_VIDEO_CAPTURE)
      video.called.Wait();
    // Flush both listener threads so a wrong call would have arrived.
    RunOnThread(&audio_thread, base::DoNothing());
    RunOnThread(&video_thread, base::DoNothing());
    EXPECT_EQ(audio.audio_calls + video.audio_calls, c.audio_calls);
    EXPECT_EQ(audio.video_calls + video.video_calls, c.video_calls);
  }
  EXPECT_EQ(audio.thread, audio_thread.GetThreadId());
  EXPECT_EQ(video.thread, video_thread.GetThreadId());

  RunOnThread(&audio_thread,
              base::BindOnce(&DeviceMonitor::RemoveAudioListener,
                             base::Unretained(monitor.get()), &audio));
  RunOnThread(&video_thread,
              base::BindOnce(&DeviceMonitor::RemoveVideoListener,
                             base::Unretained(monitor.get()), &video));
  audio_thread.Stop();
  video_thread.Stop();
  monitor.reset();
  EXPECT_EQ(GetDeviceMonitor(), nullptr);
}

TEST_F(DeviceMonitorTest, ListenerRemovedBeforeItsTaskRunsIsNotCalled) {
  std::unique_ptr<DeviceMonitor> monitor = CreateDeviceMonitor();
  RecordingDeviceListener listener;
  monitor->AddVideoListener(&listener);  // on this thread
  // The event as the system monitor delivers it: the listener's call is
  // posted, not made.
  monitor->OnDevicesChanged(base::SystemMonitor::DEVTYPE_VIDEO_CAPTURE);
  monitor->RemoveVideoListener(&listener);
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(listener.video_calls, 0);

  // Added twice, called once.
  monitor->AddVideoListener(&listener);
  monitor->AddVideoListener(&listener);
  system_monitor_.ProcessDevicesChanged(
      base::SystemMonitor::DEVTYPE_VIDEO_CAPTURE);
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(listener.video_calls, 1);
  monitor->RemoveVideoListener(&listener);
}

TEST_F(DeviceMonitorTest, NoListenerHearsAfterTheMonitorIsGone) {
  std::unique_ptr<DeviceMonitor> monitor = CreateDeviceMonitor();
  RecordingDeviceListener listener;
  monitor->AddAudioListener(&listener);
  monitor.reset();
  EXPECT_EQ(GetDeviceMonitor(), nullptr);
  system_monitor_.ProcessDevicesChanged(base::SystemMonitor::DEVTYPE_AUDIO);
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(listener.audio_calls, 0);
}

}  // namespace
}  // namespace vv
