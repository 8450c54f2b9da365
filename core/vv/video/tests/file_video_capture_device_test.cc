#include "core/vv/video/file_video_capture_device.h"

#include <pthread.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/file_path.h"
#include "base/file_util.h"
#include "base/message_loop.h"
#include "base/scoped_temp_dir.h"
#include "base/tests/support/fifo_guard.h"
#include "core/jbase/png_codec.h"
#include "core/jrtc/api/codec_values.h"
#include "core/jrtc/api/tests/support/test_media_library.h"
#include "core/jrtc/capture/video_adapter.h"
#include "core/vv/video/pixel_formats.h"
#include "core/vv/video/video_frame.h"
#include "gtest/gtest.h"

namespace vv {
namespace {

struct StillRgb {
  int r, g, b;
};

// What the device gave its client, kept past the client's end.
struct StillPictureDelivery {
  std::mutex mutex;
  std::condition_variable changed;
  bool started = false;
  bool client_gone = false;
  std::vector<std::string> errors;
  std::vector<media::VideoCaptureFormat> formats;
  std::vector<size_t> lengths;
  std::vector<base::TimeDelta> timestamps;
  std::vector<StillRgb> centre;        // the colour at the picture's centre
  std::vector<StillRgb> bottom_right;  // and at its last pixel
  std::vector<std::string> threads;

  // Waits for `count` frames in all; false after a generous bound.
  bool WaitForFrames(size_t count) {
    std::unique_lock<std::mutex> hold(mutex);
    return changed.wait_for(hold, std::chrono::seconds(10),
                            [&] { return lengths.size() >= count; });
  }
  size_t frames() {
    std::lock_guard<std::mutex> hold(mutex);
    return lengths.size();
  }
};

int StillClamp(double v) {
  return v < 0 ? 0 : v > 255 ? 255 : static_cast<int>(v + 0.5);
}

// BT.601 limited range, as the conversion to I420 writes it.
StillRgb StillPixelOf(const uint8_t* i420,
                      int width,
                      int height,
                      int x,
                      int y) {
  const int uv_width = (width + 1) / 2;
  const uint8_t* u = i420 + width * height;
  const uint8_t* v = u + uv_width * ((height + 1) / 2);
  const double yy = 1.164 * (i420[y * width + x] - 16);
  const double uu = u[(y / 2) * uv_width + x / 2] - 128;
  const double vv = v[(y / 2) * uv_width + x / 2] - 128;
  return {StillClamp(yy + 1.596 * vv), StillClamp(yy - 0.391 * uu - 0.813 * vv),
          StillClamp(yy + 2.018 * uu)};
}

class StillPictureClient : public media::VideoCaptureDevice::Client {
 public:
  explicit StillPictureClient(StillPictureDelivery* delivery)
      : delivery_(delivery) {}
  ~StillPictureClient() override {
    std::lock_guard<std::mutex> hold(delivery_->mutex);
    delivery_->client_gone = true;
  }
  void OnIncomingCapturedData(const uint8_t* data,
                              size_t length,
                              const media::VideoCaptureFormat& format,
                              int /*clockwise_rotation*/,
                              base::TimeTicks /*reference_time*/,
                              base::TimeDelta timestamp) override {
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof(name));
    const int w = format.frame_size.width();
    const int h = format.frame_size.height();
    std::lock_guard<std::mutex> hold(delivery_->mutex);
    delivery_->formats.push_back(format);
    delivery_->lengths.push_back(length);
    delivery_->timestamps.push_back(timestamp);
    delivery_->threads.push_back(name);
    if (w > 0 && h > 0 &&
        length >= static_cast<size_t>(w) * h +
                      2 * static_cast<size_t>((w + 1) / 2) * ((h + 1) / 2)) {
      delivery_->centre.push_back(StillPixelOf(data, w, h, w / 2, h / 2));
      delivery_->bottom_right.push_back(StillPixelOf(data, w, h, w - 1, h - 1));
    }
    delivery_->changed.notify_all();
  }
  void OnError(const std::string& reason) override {
    std::lock_guard<std::mutex> hold(delivery_->mutex);
    delivery_->errors.push_back(reason);
  }
  void OnStarted() override {
    std::lock_guard<std::mutex> hold(delivery_->mutex);
    delivery_->started = true;
  }

 private:
  StillPictureDelivery* const delivery_;
};

void ExpectStillColour(const StillRgb& seen, const StillRgb& wanted) {
  EXPECT_NEAR(seen.r, wanted.r, 20);
  EXPECT_NEAR(seen.g, wanted.g, 20);
  EXPECT_NEAR(seen.b, wanted.b, 20);
}

class FileVideoCaptureDeviceTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.CreateUniqueTempDir()); }

  base::FilePath PathOf(const std::string& name) {
    return dir_.GetPath().AppendASCII(name);
  }

  // A picture of one colour made by FFmpeg.
  base::FilePath MakePicture(const std::string& name,
                             const char* colour,
                             int width,
                             int height) {
    const base::FilePath path = PathOf(name);
    const std::string command =
        "ffmpeg -v error -y -f lavfi -i color=c=" + std::string(colour) +
        ":s=" + std::to_string(width) + "x" + std::to_string(height) +
        " -frames:v 1 -q:v 2 '" + path.value() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return path;
  }

  // A PNG of `width` x `height` in `fill`, its last column and last row in
  // `edge`.
  base::FilePath MakeEdgedPng(const std::string& name,
                              int width,
                              int height,
                              StillRgb fill,
                              StillRgb edge) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const StillRgb c = (x == width - 1 || y == height - 1) ? edge : fill;
        uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        p[0] = static_cast<uint8_t>(c.r);
        p[1] = static_cast<uint8_t>(c.g);
        p[2] = static_cast<uint8_t>(c.b);
        p[3] = 255;
      }
    }
    std::vector<uint8_t> png;
    EXPECT_TRUE(base::PngCodec::Encode(
        pixels.data(), base::PngCodec::FORMAT_RGBA, gfx::Size(width, height),
        width * 4, false, {}, &png));
    const base::FilePath path = PathOf(name);
    EXPECT_TRUE(base::WriteFile(path, std::string(png.begin(), png.end())));
    return path;
  }

  base::FilePath MakeFile(const std::string& name, const std::string& bytes) {
    const base::FilePath path = PathOf(name);
    EXPECT_TRUE(base::WriteFile(path, bytes));
    return path;
  }

  // A 64 x 48 PNG whose header stays and whose picture data and checksum
  // no longer match.
  base::FilePath MakeDamagedPng(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(base::ReadFileToString(
        MakePicture("whole-" + name, "red", 64, 48), &bytes));
    for (size_t i = 40; i + 16 < bytes.size(); ++i)
      bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    return MakeFile(name, bytes);
  }

  std::unique_ptr<media::VideoCaptureDevice> DeviceFor(
      const base::FilePath& path) {
    std::unique_ptr<media::VideoCaptureDeviceFactory> factory =
        CreateStillImageCaptureDeviceFactory(path);
    std::vector<media::VideoCaptureDeviceDescriptor> descriptors;
    factory->GetDeviceDescriptors(&descriptors);
    EXPECT_EQ(descriptors.size(), 1u);
    if (descriptors.empty())
      return nullptr;
    return factory->CreateDevice(descriptors[0]);
  }

  static void Start(media::VideoCaptureDevice* device,
                    StillPictureDelivery* delivery) {
    device->AllocateAndStart(media::VideoCaptureParams(),
                             std::make_unique<StillPictureClient>(delivery));
  }

  jrtc::TestMediaLibrary library_;
  base::ScopedTempDir dir_;
};

TEST(FileVideoCaptureTypeTest, TypeByTheLastExtensionInAnyCase) {
  const struct {
    const char* name;
    int type;
  } kCases[] = {
      {"/p/photo.jpg", kFileTypeJpeg},    {"/p/photo.JPG", kFileTypeJpeg},
      {"/p/photo.Jpeg", kFileTypeJpeg},   {"/p/a.png", kFileTypePng},
      {"/p/a.PNG", kFileTypePng},         {"/p/clip.MJPEG", kFileTypeMjpeg},
      {"/p/clip.mjpeg", kFileTypeMjpeg},  {"/p/a.y4m", kFileTypeUnknown},
      {"/p/a.bmp", kFileTypeUnknown},     {"/p/noextension", kFileTypeUnknown},
      {"/p/a.png.txt", kFileTypeUnknown}, {"/p/a.tar.png", kFileTypePng},
      {"/p.jpg/file", kFileTypeUnknown},  {"", kFileTypeUnknown},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(GetFileType(base::FilePath(c.name)), c.type) << c.name;
}

TEST(FileVideoCaptureTypeTest, RoundsDownToTheAlignment) {
  const int kCases[][3] = {{641, 2, 640}, {640, 2, 640}, {1, 2, 0},
                           {0, 2, 0},     {-5, 2, 0},    {641, 1, 641},
                           {641, 0, 641}, {100, 16, 96}, {15, 16, 0}};
  for (const auto& c : kCases)
    EXPECT_EQ(RoundDownToAlignment(c[0], c[1]), c[2]) << c[0] << "/" << c[1];
}

TEST_F(FileVideoCaptureDeviceTest, FormatsOfATableOfFiles) {
  jrtc::SetRequiredResolutionAlignment(2);
  std::string truncated;
  {
    const base::FilePath whole = MakePicture("whole.jpg", "red", 640, 360);
    ASSERT_TRUE(base::ReadFileToString(whole, &truncated));
    truncated.resize(truncated.size() / 2);
  }
  std::string png_header(24, '\0');
  png_header.replace(16, 8, std::string("\x00\x00\x02\x80\x00\x00\x01\xE0", 8));
  const struct {
    base::FilePath path;
    bool readable;
    int width, height;
  } kCases[] = {
      {MakePicture("green.png", "green", 320, 240), true, 320, 240},
      {MakePicture("blue.jpg", "blue", 640, 360), true, 640, 360},
      {MakePicture("Blue.JPEG", "blue", 640, 360), true, 640, 360},
      {MakeEdgedPng("odd.png", 641, 481, {0, 0, 255}, {255, 0, 0}), true, 640,
       480},
      // Wider than the codecs' bound: refused from the header alone.
      {MakePicture("wide.png", "white", 9000, 10), false, 0, 0},
      // The header is read, not the picture: a damaged body is offered and
      // fails when the camera starts; a JPEG without its end, a PNG without
      // its signature are no pictures.
      {MakeDamagedPng("damaged.png"), true, 64, 48},
      {MakeFile("truncated.jpg", truncated), false, 0, 0},
      {MakeFile("short.png", std::string(23, 'x')), false, 0, 0},
      {MakeFile("header.png", png_header), false, 0, 0},
      // Text whose bytes 16 to 23 read as a huge size.
      {MakeFile("text.png", "this is not a picture, only some words"), false, 0,
       0},
      {MakeFile("clip.y4m", "YUV4MPEG2 W2 H2 F5:1\nFRAME\n"), false, 0, 0},
      {PathOf("missing.png"), false, 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path.value());
    media::VideoCaptureFormat format;
    ASSERT_EQ(GetImageFileFormat(c.path, &format), c.readable);
    std::unique_ptr<media::VideoCaptureDeviceFactory> factory =
        CreateStillImageCaptureDeviceFactory(c.path);
    std::vector<media::VideoCaptureDeviceDescriptor> descriptors;
    factory->GetDeviceDescriptors(&descriptors);
    ASSERT_EQ(descriptors.size(), 1u);
    EXPECT_EQ(descriptors[0].display_name, c.path.value());
    EXPECT_EQ(descriptors[0].device_id,
              "/dev/placeholder-for-file-backed-fake-capture-device");
    std::vector<media::VideoCaptureFormat> formats;
    factory->GetSupportedFormats(descriptors[0], &formats);
    if (!c.readable) {
      EXPECT_TRUE(formats.empty());
      continue;
    }
    ASSERT_EQ(formats.size(), 1u);
    EXPECT_EQ(formats[0], format);
    EXPECT_EQ(format.frame_size, gfx::Size(c.width, c.height));
    EXPECT_EQ(format.frame_rate, 5.0f);
    EXPECT_EQ(format.pixel_format, media::PIXEL_FORMAT_I420);
  }
}

TEST_F(FileVideoCaptureDeviceTest, DeliversThePictureFiveTimesASecond) {
  const struct {
    const char* name;
    const char* colour;
    StillRgb rgb;
    int width, height;
  } kCases[] = {
      {"green.png", "0x20C040", {0x20, 0xC0, 0x40}, 320, 240},
      {"blue.jpg", "0x2040D0", {0x20, 0x40, 0xD0}, 640, 360},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<media::VideoCaptureDevice> device =
        DeviceFor(MakePicture(c.name, c.colour, c.width, c.height));
    ASSERT_TRUE(device);
    StillPictureDelivery delivery;
    Start(device.get(), &delivery);
    ASSERT_TRUE(delivery.WaitForFrames(3));
    device->StopAndDeAllocate();
    std::lock_guard<std::mutex> hold(delivery.mutex);
    EXPECT_TRUE(delivery.started);
    EXPECT_TRUE(delivery.client_gone);
    const size_t i420 = static_cast<size_t>(c.width) * c.height * 3 / 2;
    for (size_t i = 0; i < delivery.lengths.size(); ++i) {
      EXPECT_EQ(delivery.lengths[i], i420);
      EXPECT_EQ(delivery.formats[i].frame_size, gfx::Size(c.width, c.height));
      EXPECT_EQ(delivery.formats[i].pixel_format, media::PIXEL_FORMAT_I420);
      // Linux keeps 15 characters of a thread's name.
      EXPECT_EQ(delivery.threads[i], std::string("FileCaptureThread", 15));
      ExpectStillColour(delivery.centre[i], c.rgb);
    }
    EXPECT_EQ(delivery.timestamps[0], base::TimeDelta());
    // A frame is never early; a late one may follow at once.
    EXPECT_GE(delivery.timestamps[1] - delivery.timestamps[0],
              base::TimeDelta::FromMilliseconds(199));
    EXPECT_GE(delivery.timestamps[2], delivery.timestamps[1]);
  }
}

// A photo far larger than the engine offers is decoded by the capture
// thread and kept, converted and sent at the engine's size, not its own.
TEST_F(FileVideoCaptureDeviceTest,
       ALargePictureIsSentAtTheSizeTheEngineOffers) {
  jrtc::SetRequiredResolutionAlignment(2);
  const base::FilePath path = MakePicture("photo.jpg", "0x2040D0", 4000, 3000);
  media::VideoCaptureFormat format;
  ASSERT_TRUE(GetImageFileFormat(path, &format));
  const int w = format.frame_size.width();
  const int h = format.frame_size.height();
  EXPECT_LE(int64_t{w} * h, int64_t{1280} * 720);
  EXPECT_GT(int64_t{w} * h, int64_t{1280} * 720 / 2);
  EXPECT_NEAR(static_cast<double>(w) / h, 4.0 / 3.0, 0.01);
  EXPECT_EQ(0, w % 2);
  EXPECT_EQ(0, h % 2);

  std::unique_ptr<media::VideoCaptureDevice> device = DeviceFor(path);
  StillPictureDelivery delivery;
  Start(device.get(), &delivery);
  ASSERT_TRUE(delivery.WaitForFrames(1));
  device->StopAndDeAllocate();
  std::lock_guard<std::mutex> hold(delivery.mutex);
  EXPECT_TRUE(delivery.errors.empty());
  EXPECT_EQ(delivery.formats[0].frame_size, format.frame_size);
  EXPECT_EQ(delivery.lengths[0], static_cast<size_t>(w) * h * 3 / 2);
  EXPECT_EQ(delivery.threads[0], std::string("FileCaptureThread", 15));
  ExpectStillColour(delivery.centre[0], {0x20, 0x40, 0xD0});
  ExpectStillColour(delivery.bottom_right[0], {0x20, 0x40, 0xD0});
}

TEST_F(FileVideoCaptureDeviceTest, AnOddSizeLosesItsLastColumnAndRow) {
  jrtc::SetRequiredResolutionAlignment(2);
  std::unique_ptr<media::VideoCaptureDevice> device =
      DeviceFor(MakeEdgedPng("odd.png", 641, 481, {0, 0, 255}, {255, 0, 0}));
  StillPictureDelivery delivery;
  Start(device.get(), &delivery);
  ASSERT_TRUE(delivery.WaitForFrames(1));
  device->StopAndDeAllocate();
  std::lock_guard<std::mutex> hold(delivery.mutex);
  EXPECT_EQ(delivery.formats[0].frame_size, gfx::Size(640, 480));
  EXPECT_EQ(delivery.lengths[0], 640u * 480u * 3 / 2);
  // The red edge is cut off: the last pixel kept is blue.
  ExpectStillColour(delivery.bottom_right[0], {0, 0, 255});
}

TEST_F(FileVideoCaptureDeviceTest, RestartGivesAFrameAtOnceAndTimeGoesOn) {
  std::unique_ptr<media::VideoCaptureDevice> device =
      DeviceFor(MakePicture("green.png", "green", 64, 48));
  StillPictureDelivery first;
  Start(device.get(), &first);
  ASSERT_TRUE(first.WaitForFrames(2));
  device->StopAndDeAllocate();
  const size_t stopped_at = first.frames();
  StillPictureDelivery second;
  Start(device.get(), &second);
  ASSERT_TRUE(second.WaitForFrames(1));
  device->StopAndDeAllocate();
  // Nothing reached the first client after its stop.
  EXPECT_EQ(first.frames(), stopped_at);
  std::lock_guard<std::mutex> hold(second.mutex);
  EXPECT_TRUE(second.started);
  EXPECT_GT(second.timestamps[0], first.timestamps.back());
}

TEST_F(FileVideoCaptureDeviceTest, UnreadablePicturesDeliverNothing) {
  std::string truncated;
  {
    const base::FilePath whole = MakePicture("whole.jpg", "red", 64, 48);
    ASSERT_TRUE(base::ReadFileToString(whole, &truncated));
    truncated.resize(truncated.size() / 2);
  }
  const base::FilePath kCases[] = {
      MakeDamagedPng("damaged.png"),
      MakeFile("truncated.jpg", truncated),
      MakeFile("text.png", "this is not a picture, only some words"),
      MakeFile("empty.png", ""),
      MakePicture("wide.png", "white", 9000, 10),
      MakeFile("named.y4m", "YUV4MPEG2 W2 H2 F5:1\nFRAME\n"),
      PathOf("missing.jpg"),
  };
  for (const base::FilePath& path : kCases) {
    SCOPED_TRACE(path.value());
    std::unique_ptr<media::VideoCaptureDevice> device = DeviceFor(path);
    ASSERT_TRUE(device);
    StillPictureDelivery delivery;
    Start(device.get(), &delivery);
    // The stop runs after the start's decoding on the capture thread, so
    // whatever the start would give has been given by then.
    device->StopAndDeAllocate();
    std::lock_guard<std::mutex> hold(delivery.mutex);
    EXPECT_FALSE(delivery.started);
    EXPECT_TRUE(delivery.lengths.empty());
    EXPECT_TRUE(delivery.client_gone);
    // The owner hears why: the camera shows its error, not a black picture.
    EXPECT_EQ(1u, delivery.errors.size());
  }
}

TEST_F(FileVideoCaptureDeviceTest, StopWithoutStartAndDestroyWhileStarted) {
  std::unique_ptr<media::VideoCaptureDevice> device =
      DeviceFor(MakePicture("green.png", "green", 32, 32));
  device->StopAndDeAllocate();
  StillPictureDelivery delivery;
  Start(device.get(), &delivery);
  ASSERT_TRUE(delivery.WaitForFrames(1));
  // A second start while started is refused and its client let go.
  StillPictureDelivery ignored;
  Start(device.get(), &ignored);
  EXPECT_TRUE(ignored.client_gone);
  device.reset();
  std::lock_guard<std::mutex> hold(delivery.mutex);
  EXPECT_TRUE(delivery.client_gone);
}

// Keeps the colour at the centre of the frames it is given.
class StillCentreSink : public VideoSinkInterface {
 public:
  void OnFrame(const VideoFrame& frame) override {
    scoped_refptr<VideoFrameBuffer> buffer = frame.Buffer();
    scoped_refptr<I420Buffer> i420 = buffer ? buffer->ToI420() : nullptr;
    if (!i420)
      return;
    // Packed copy for the colour helper.
    const int w = frame.Width();
    const int h = frame.Height();
    std::vector<uint8_t> packed;
    for (int y = 0; y < h; ++y)
      packed.insert(packed.end(), i420->DataY() + y * i420->StrideY(),
                    i420->DataY() + y * i420->StrideY() + w);
    for (const auto& [plane, stride] :
         {std::pair(i420->DataU(), i420->StrideU()),
          std::pair(i420->DataV(), i420->StrideV())}) {
      for (int y = 0; y < (h + 1) / 2; ++y)
        packed.insert(packed.end(), plane + y * stride,
                      plane + y * stride + (w + 1) / 2);
    }
    std::lock_guard<std::mutex> hold(mutex_);
    ++frames_;
    size_ = gfx::Size(w, h);
    centre_ = StillPixelOf(packed.data(), w, h, w / 2, h / 2);
    changed_.notify_all();
  }
  void OnDiscardedFrame() override {}
  bool WaitFor(int count) {
    std::unique_lock<std::mutex> hold(mutex_);
    return changed_.wait_for(hold, std::chrono::seconds(10),
                             [&] { return frames_ >= count; });
  }
  gfx::Size size() {
    std::lock_guard<std::mutex> hold(mutex_);
    return size_;
  }
  StillRgb centre() {
    std::lock_guard<std::mutex> hold(mutex_);
    return centre_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int frames_ = 0;
  gfx::Size size_;
  StillRgb centre_{-1, -1, -1};
};

class FileCameraTest : public FileVideoCaptureDeviceTest {
 protected:
  base::FilePath MakeMjpeg(const std::string& name,
                           const char* colour,
                           int width,
                           int height) {
    const base::FilePath path = PathOf(name);
    const std::string command =
        "ffmpeg -v error -y -f lavfi -i color=c=" + std::string(colour) +
        ":s=" + std::to_string(width) + "x" + std::to_string(height) +
        ":r=5 -frames:v 2 -f mjpeg '" + path.value() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return path;
  }

  static gfx::Size Shrunk(int width, int height) {
    int w = 0;
    int h = 0;
    EXPECT_TRUE(jrtc::VideoAdapter::GetAdaptedFrameResolution(
        width, height, 1280 * 720, 2, &w, &h));
    return gfx::Size(w, h);
  }

  base::MessageLoop loop_;
};

TEST_F(FileCameraTest, FilesAsCamerasShowTheirColours) {
  const struct {
    base::FilePath path;
    gfx::Size advertised;
    int video_type;
    StillRgb colour;
  } kCases[] = {
      {MakePicture("PHOTO.PNG", "0x20C040", 320, 240),
       {320, 240},
       kVideoTypeI420,
       {0x20, 0xC0, 0x40}},
      {MakePicture("wide.jpg", "0x2040D0", 1920, 1080),
       Shrunk(1920, 1080),
       kVideoTypeI420,
       {0x20, 0x40, 0xD0}},
      {MakeMjpeg("clip.MJPEG", "0xD04020", 1920, 1080),
       Shrunk(1920, 1080),
       kVideoTypeMJPEG,
       {0xD0, 0x40, 0x20}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path.value());
    std::unique_ptr<FileVideoCaptureDeviceInterface> camera =
        CreateFileVideoCaptureDevice(c.path);
    ASSERT_TRUE(camera->IsValid());
    EXPECT_EQ(camera->GetFilePath(), c.path);
    EXPECT_EQ(camera->GetKind(), 9);
    EXPECT_EQ(camera->GetVideoSource(), camera.get());
    EXPECT_EQ(camera->GetMediaStream(), nullptr);
    EXPECT_EQ(camera->GetNativeCaptureHandle(), nullptr);
    const std::vector<VideoFormat> formats = camera->GetFormats();
    ASSERT_EQ(formats.size(), 1u);
    EXPECT_EQ(gfx::Size(formats[0].width, formats[0].height), c.advertised);
    EXPECT_EQ(formats[0].pixel_type, c.video_type);
    // The id is the path whatever the name.
    EXPECT_EQ(camera->GetDeviceName(),
              (DeviceName{c.path.value(), c.path.value()}));
    camera->display_name = "Lobby";
    EXPECT_EQ(camera->GetDeviceName(), (DeviceName{"Lobby", c.path.value()}));

    StillCentreSink sink;
    camera->AddOrUpdateVideoSink(&sink, VideoSinkWants());
    VideoCaptureRunner* runner = camera->GetCaptureRunner();
    ASSERT_NE(runner, nullptr);
    ASSERT_TRUE(runner->StartVideoCapture(camera->GetId(), formats[0]));
    ASSERT_TRUE(sink.WaitFor(2));
    runner->StopVideoCapture(camera->GetId());
    EXPECT_EQ(sink.size(), c.advertised);
    ExpectStillColour(sink.centre(), c.colour);
    camera->RemoveVideoSink(&sink);
  }
}

TEST_F(FileCameraTest, FilesThatShowNothingAreNotValid) {
  const base::FilePath kCases[] = {
      MakeFile("clip.y4m", "YUV4MPEG2 W2 H2 F5:1\nFRAME\n"),
      MakeFile("text.png", "this is not a picture, only some words"),
      MakeFile("text.mjpeg", "this is not a picture, only some words"),
      MakePicture("wide.png", "white", 9000, 10),
      MakeFile("photo.bmp", "BM"),
      PathOf("missing.jpg"),
  };
  for (const base::FilePath& path : kCases) {
    SCOPED_TRACE(path.value());
    std::unique_ptr<FileVideoCaptureDeviceInterface> camera =
        CreateFileVideoCaptureDevice(path);
    EXPECT_FALSE(camera->IsValid());
    EXPECT_TRUE(camera->GetFormats().empty());
    EXPECT_FALSE(camera->GetCaptureRunner()->StartVideoCapture(
        camera->GetId(), VideoFormat{320, 240, 5.0f, kVideoTypeI420}));
  }
}

// A FIFO named as a camera file (added by the user, or remembered and
// opened at start) is refused at once, whatever its name says: the UI
// thread never waits on its open.
TEST_F(FileCameraTest, AFifoIsNeverWaitedOn) {
  for (const char* name : {"fifo.png", "fifo.jpg", "fifo.mjpeg"}) {
    SCOPED_TRACE(name);
    const base::FilePath path = PathOf(name);
    ASSERT_EQ(0, mkfifo(path.value().c_str(), 0600));
    bool valid = true;
    EXPECT_TRUE(base::test::ReturnsWithoutWaitingOn(
        path, [&] { valid = CreateFileVideoCaptureDevice(path)->IsValid(); }));
    EXPECT_FALSE(valid);
  }
}

}  // namespace
}  // namespace vv
