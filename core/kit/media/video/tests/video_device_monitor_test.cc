#include "media/video/video_device_monitor.h"

#include <vector>

#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/system_monitor.h"
#include "gtest/gtest.h"
#include "media/video/tests/support/pipe_device_event_source.h"

namespace media {
namespace {

class EventRecorder : public VideoDeviceMonitor::Observer {
 public:
  void OnVideoDeviceChanged(const DeviceEvent& event) override {
    events.push_back(event);
  }
  std::vector<DeviceEvent> events;
};

class SystemMonitorRecorder
    : public base::SystemMonitor::DevicesChangedObserver {
 public:
  void OnDevicesChanged(base::SystemMonitor::DeviceType type) override {
    types.push_back(type);
    if (types.size() == wanted && quit)
      quit.Run();
  }
  std::vector<base::SystemMonitor::DeviceType> types;
  size_t wanted = 2;
  base::RepeatingClosure quit;
};

// Every notice reaches the monitor's observers on their thread; cameras
// coming and going also reach the process's system monitor as video capture
// changes, a camera that only changes does not, and an event of no interest
// reaches nobody.
TEST(VideoDeviceMonitorTest, NoticesReachObserversAndTheSystemMonitor) {
  base::MessageLoop loop;
  base::SystemMonitor system_monitor;
  SystemMonitorRecorder system_events;
  system_monitor.AddDevicesChangedObserver(&system_events);
  auto source = std::make_unique<PipeDeviceEventSource>();
  const int write_fd = source->write_fd();
  VideoDeviceMonitor monitor(std::move(source));
  ASSERT_TRUE(monitor.is_watching());
  EventRecorder recorder;
  ASSERT_TRUE(monitor.AddObserver(&recorder));
  EXPECT_FALSE(monitor.AddObserver(&recorder));
  base::RunLoop run_loop;
  system_events.quit = run_loop.QuitClosure();
  ASSERT_TRUE(WriteDeviceEvents(write_fd, "axcr"));
  run_loop.Run();
  // The monitor's own observer heard all three before the removal reached
  // the system monitor.
  ASSERT_EQ(recorder.events.size(), 3u);
  EXPECT_EQ(recorder.events[0].action, DeviceEvent::Action::kAdded);
  EXPECT_EQ(recorder.events[1].action, DeviceEvent::Action::kChanged);
  EXPECT_EQ(recorder.events[2].action, DeviceEvent::Action::kRemoved);
  EXPECT_EQ(recorder.events[2].device_node, "/dev/video3");
  EXPECT_EQ(system_events.types,
            (std::vector<base::SystemMonitor::DeviceType>{
                base::SystemMonitor::DEVTYPE_VIDEO_CAPTURE,
                base::SystemMonitor::DEVTYPE_VIDEO_CAPTURE}));
  monitor.RemoveObserver(&recorder);
  system_monitor.RemoveDevicesChangedObserver(&system_events);
}

TEST(VideoDeviceMonitorTest, WithoutASourceNothingIsWatched) {
  VideoDeviceMonitor monitor(nullptr);
  EXPECT_FALSE(monitor.is_watching());
  // The machine's own udev monitor, where there is one, starts and stops.
  VideoDeviceMonitor system;
}

}  // namespace
}  // namespace media
