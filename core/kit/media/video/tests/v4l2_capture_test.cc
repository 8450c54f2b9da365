/*
 * Runs the capture code against the fake device, and the system device layer against pipes, an
 * eventfd and /dev/null. In the capture tests a RecordingClient copies what it is told into a
 * Record, and the test waits on one of the Record's events or on the fake's silent-wait signal. It
 * then stops the camera and checks both the Record and the fake's counters, which must be back to
 * nothing mapped and nothing open. The last test uses a real camera and is skipped where there is
 * none.
 */
#include <linux/videodev2.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <vector>

#include "base/waitable_event.h"
#include "gtest/gtest.h"
#include "media/video/tests/support/fake_v4l2_device.h"
#include "media/video/v4l2_device.h"
#include "media/video/video_capture_device_factory.h"

namespace media {
namespace {

struct Record {
  std::mutex mutex;
  // Grows in step with differing and lengths: entry i of each belongs to picture i.
  std::vector<uint8_t> first_luma;
  // Samples of the picture off its grey (the fake camera's pictures are
  // the first luma throughout, with neutral chroma).
  std::vector<size_t> differing;
  std::vector<size_t> lengths;
  VideoCaptureFormat format;
  std::string error;
  bool started = false;
  // The count of pictures at which enough is signalled; change it before capture starts.
  size_t wanted = 5;
  base::WaitableEvent enough;
  base::WaitableEvent failed;
};

class RecordingClient : public VideoCaptureDevice::Client {
 public:
  // The record is borrowed, so it must outlive the client. The tests keep it on the stack and stop
  // the camera before it goes out of scope.
  explicit RecordingClient(Record* record) : record_(record) {}
  void OnIncomingCapturedData(const uint8_t* data,
                              size_t length,
                              const VideoCaptureFormat& format,
                              int,
                              base::TimeTicks,
                              base::TimeDelta) override {
    std::lock_guard<std::mutex> lock(record_->mutex);
    record_->first_luma.push_back(data[0]);
    size_t differing = 0;
    // YUYV bytes alternate luma and chroma: odd positions must be 128, even ones must equal the
    // first byte. A clean fake picture therefore counts 0.
    for (size_t i = 1; i < length; ++i)
      differing += data[i] != (i % 2 ? 128 : data[0]);
    record_->differing.push_back(differing);
    record_->lengths.push_back(length);
    record_->format = format;
    // Equality, not "at least", so the event is signalled once although pictures may keep coming
    // until the stop.
    if (record_->lengths.size() == record_->wanted)
      record_->enough.Signal();
  }
  void OnError(const std::string& reason) override {
    std::lock_guard<std::mutex> lock(record_->mutex);
    record_->error = reason;
    record_->failed.Signal();
  }
  void OnStarted() override { record_->started = true; }

 private:
  Record* const record_;
};

TEST(V4L2CaptureTest, ListsOnlyCaptureDevicesWithTheirFormats) {
  auto device = std::make_shared<FakeV4L2Device>();
  auto factory = VideoCaptureDeviceFactory::CreateWithDevice(device);
  std::vector<VideoCaptureDeviceDescriptor> descriptors;
  factory->GetDeviceDescriptors(&descriptors);
  // Of the fake's three nodes, /dev/video1 reports only metadata capture and /dev/video2 fails to
  // open.
  ASSERT_EQ(descriptors.size(), 1u);
  EXPECT_EQ(descriptors[0].display_name, "Fake Camera");
  EXPECT_EQ(descriptors[0].device_id, "/dev/video0");
  EXPECT_EQ(device->open_count(), 0);  // every node closed again

  std::vector<VideoCaptureFormat> formats;
  factory->GetSupportedFormats(descriptors[0], &formats);
  // The order follows the fake's format table, with each rate as its own entry. The Bayer format
  // is missing because the kit does not take it.
  const VideoCaptureFormat kExpected[] = {
      {gfx::Size(640, 480), 30.0f, PIXEL_FORMAT_YUY2},
      {gfx::Size(640, 480), 15.0f, PIXEL_FORMAT_YUY2},
      {gfx::Size(1280, 720), 30.0f, PIXEL_FORMAT_MJPEG},
  };
  ASSERT_EQ(formats.size(), std::size(kExpected));
  for (size_t i = 0; i < formats.size(); ++i)
    EXPECT_TRUE(formats[i] == kExpected[i]) << i;

  // The first path opens but cannot capture; the second does not open at all. Both must give no
  // device.
  EXPECT_EQ(factory->CreateDevice({"x", "/dev/video1"}), nullptr);
  EXPECT_EQ(factory->CreateDevice({"x", "/dev/video9"}), nullptr);
  formats.clear();
  factory->GetSupportedFormats({"x", "/dev/video2"}, &formats);
  EXPECT_TRUE(formats.empty());
}

TEST(V4L2CaptureTest, CapturesPicturesAndStopsCleanly) {
  auto device = std::make_shared<FakeV4L2Device>();
  auto factory = VideoCaptureDeviceFactory::CreateWithDevice(device);
  auto camera = factory->CreateDevice({"Fake Camera", "/dev/video0"});
  ASSERT_TRUE(camera);
  Record record;
  VideoCaptureParams params;
  // Asks for MJPEG on purpose: the fake answers any format request with YUYV, so the checks below
  // show whether the request or the answer is reported.
  params.requested_format = {gfx::Size(1280, 720), 30.0f, PIXEL_FORMAT_MJPEG};
  camera->AllocateAndStart(params, std::make_unique<RecordingClient>(&record));
  // The limit turns a capture that never delivers into a failed test rather than a hang.
  ASSERT_TRUE(record.enough.TimedWait(base::TimeDelta::FromSeconds(10)));
  camera->StopAndDeAllocate();
  EXPECT_TRUE(record.started);
  EXPECT_FALSE(device->streaming());
  EXPECT_EQ(device->mapped_count(), 0);
  EXPECT_EQ(device->open_count(), 0);
  // Taken only after the stop, so that the test does not hold up a client call while it waits for
  // the camera to finish.
  std::lock_guard<std::mutex> lock(record.mutex);
  // The driver chose YUYV at 640x480; capture reports what it really got.
  EXPECT_EQ(record.format.pixel_format, PIXEL_FORMAT_YUY2);
  EXPECT_EQ(record.format.frame_size, gfx::Size(640, 480));
  for (size_t i = 0; i < record.wanted; ++i) {
    // A new fake starts its sequence at 0, so luma 16, 17, 18, 19, 20 shows that no picture was
    // lost, repeated or swapped.
    EXPECT_EQ(record.first_luma[i], 16 + i);
    EXPECT_EQ(record.differing[i], 0u);
    EXPECT_EQ(record.lengths[i], 640u * 480u * 2u);
  }
  EXPECT_TRUE(record.error.empty());
}

// A camera that sends nothing is waited on without a time limit, and a stop
// wakes the wait; a start after the stop waits afresh.
TEST(V4L2CaptureTest, StopWakesTheWaitOnASilentCamera) {
  auto device = std::make_shared<FakeV4L2Device>();
  device->silent = true;
  auto camera =
      VideoCaptureDeviceFactory::CreateWithDevice(device)->CreateDevice(
          {"Fake Camera", "/dev/video0"});
  ASSERT_TRUE(camera);
  // Both rounds use the same camera and fake. The fake's wait counters add up over them, which is
  // why they are compared with the round number.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    Record record;
    camera->AllocateAndStart(VideoCaptureParams(),
                             std::make_unique<RecordingClient>(&record));
    // Makes sure that the stop meets a wait that has begun, not a capture still starting up.
    device->silent_wait_started.Wait();
    camera->StopAndDeAllocate();
    EXPECT_EQ(device->silent_waits(), round);
    EXPECT_EQ(device->silent_wakes(), round);
    // To poll, -1 means no time limit, so only the wake descriptor could have ended this wait.
    EXPECT_EQ(device->last_silent_timeout_ms(), -1);
    EXPECT_EQ(device->open_count(), 0);
    EXPECT_EQ(device->mapped_count(), 0);
    std::lock_guard<std::mutex> lock(record.mutex);
    EXPECT_TRUE(record.lengths.empty());
    EXPECT_TRUE(record.error.empty());
  }
}

// The system layer's wait, over a pipe standing in for a device node.
// The machine's layer makes the plain calls unless the conversion layer
// is chosen: a node that is no V4L2 device (/dev/null) then opens, and its
// first question is refused by the device; libv4l2 refuses to open it.
TEST(V4L2CaptureTest, TheSystemLayerIsPlainUnlessConversionIsChosen) {
  ASSERT_FALSE(V4L2Device::ConversionLayerChosen());
  std::unique_ptr<V4L2Device> plain = V4L2Device::CreateSystem();
  EXPECT_FALSE(plain->Converts());
  const int fd = plain->Open("/dev/null");
  ASSERT_GE(fd, 0);
  v4l2_capability capability{};
  // Cleared first, so that ENOTTY below can only come from this call.
  errno = 0;
  EXPECT_EQ(-1, plain->Ioctl(fd, VIDIOC_QUERYCAP, &capability));
  EXPECT_EQ(ENOTTY, errno);
  EXPECT_EQ(0, plain->Close(fd));

  V4L2Device::UseConversionLayer(true);
  std::unique_ptr<V4L2Device> converting = V4L2Device::CreateSystem();
  // The choice outlasts the object made under it, so it is put back at once for the layers made
  // later.
  V4L2Device::UseConversionLayer(false);
  EXPECT_TRUE(converting->Converts());
  EXPECT_EQ(-1, converting->Open("/dev/null"));
  // Made before the choice went back: it keeps converting.
  EXPECT_TRUE(converting->Converts());
  EXPECT_FALSE(V4L2Device::CreateSystem()->Converts());
}

// Each row sets up its descriptors afresh and makes one Poll call: 1 means the device is ready, 0
// a timeout or a wake, -1 an error. The rows with a limit of -1 rely on something being ready
// already; otherwise they would hang.
TEST(V4L2CaptureTest, SystemWaitOnTheDeviceAndTheWakeEvent) {
  struct Case {
    const char* name;
    bool data;     // bytes in the pipe
    bool wake;     // the wake event set
    bool hang_up;  // the writing end closed
    bool bad_fd;   // the device descriptor is not open
    int timeout_ms;
    int expected;
  } kCases[] = {
      {"nothing: times out", false, false, false, false, 0, 0},
      {"a buffer is ready", true, false, false, false, -1, 1},
      {"woken", false, true, false, false, -1, 0},
      {"ready and woken: the buffer first", true, true, false, false, -1, 1},
      {"hang-up counts as ready", false, false, true, false, -1, 1},
      {"a closed descriptor is an error", false, false, false, true, -1, -1},
  };
  std::unique_ptr<V4L2Device> system = V4L2Device::CreateSystem();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    const int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    ASSERT_GE(wake, 0);
    if (c.data) {
      ASSERT_EQ(write(pipe_fds[1], "x", 1), 1);
    }
    if (c.wake) {
      const uint64_t one = 1;
      // An eventfd takes its value as exactly 8 bytes, and a value above zero makes it readable.
      ASSERT_EQ(write(wake, &one, sizeof(one)), 8);
    }
    // With the only writing end closed, poll reports a hang-up on the reading end although no byte
    // was sent.
    if (c.hang_up)
      close(pipe_fds[1]);
    int device_fd = pipe_fds[0];
    if (c.bad_fd) {
      close(pipe_fds[0]);
      // The number is kept after the close, so Poll gets a descriptor that is no longer open.
      device_fd = pipe_fds[0];
    }
    EXPECT_EQ(system->Poll(device_fd, wake, c.timeout_ms), c.expected);
    // An end closed above is not closed again, as its number may by then belong to another
    // descriptor.
    if (!c.bad_fd)
      close(pipe_fds[0]);
    if (!c.hang_up)
      close(pipe_fds[1]);
    close(wake);
  }
}

TEST(V4L2CaptureTest, DriverErrorsReachTheClient) {
  struct Case {
    const char* name;
    int fail_poll_after;
    bool overstate;
    size_t pictures;  // delivered before the error, at least
  } kCases[] = {
      {"poll fails at once", 0, false, 0},
      {"poll fails after three", 3, false, 3},
      {"byte count beyond the buffer", 2, true, 2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    auto device = std::make_shared<FakeV4L2Device>();
    device->fail_poll_after = c.fail_poll_after;
    device->overstate_bytes_used = c.overstate;
    auto camera =
        VideoCaptureDeviceFactory::CreateWithDevice(device)->CreateDevice(
            {"Fake Camera", "/dev/video0"});
    Record record;
    camera->AllocateAndStart(VideoCaptureParams(),
                             std::make_unique<RecordingClient>(&record));
    ASSERT_TRUE(record.failed.TimedWait(base::TimeDelta::FromSeconds(10)));
    camera->StopAndDeAllocate();
    EXPECT_EQ(device->mapped_count(), 0);
    EXPECT_EQ(device->open_count(), 0);
    std::lock_guard<std::mutex> lock(record.mutex);
    EXPECT_EQ(record.lengths.size(), c.pictures);
    // Never more bytes than the mapping holds.
    for (size_t length : record.lengths)
      EXPECT_EQ(length, 640u * 480u * 2u);
    EXPECT_FALSE(record.error.empty());
  }
}

TEST(V4L2CaptureTest, RealCamerasWhereThereAreAny) {
  auto factory = VideoCaptureDeviceFactory::Create();
  std::vector<VideoCaptureDeviceDescriptor> descriptors;
  factory->GetDeviceDescriptors(&descriptors);
  if (descriptors.empty())
    GTEST_SKIP() << "no camera on this machine";
  std::vector<VideoCaptureFormat> formats;
  factory->GetSupportedFormats(descriptors[0], &formats);
  EXPECT_FALSE(formats.empty());
  auto camera = factory->CreateDevice(descriptors[0]);
  ASSERT_TRUE(camera);
  Record record;
  record.wanted = 2;
  VideoCaptureParams params;
  params.requested_format = formats[0];
  camera->AllocateAndStart(params, std::make_unique<RecordingClient>(&record));
  EXPECT_TRUE(record.enough.TimedWait(base::TimeDelta::FromSeconds(10)));
  camera->StopAndDeAllocate();
}

}  // namespace
}  // namespace media
