#include "media/video/file_video_capture_device.h"

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/file_path.h"
#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "gtest/gtest.h"
#include "media/video/mjpeg_file_reader.h"

namespace media {
namespace {

struct Colour {
  int r, g, b;
};

int ClampByte(double v) {
  return v < 0 ? 0 : v > 255 ? 255 : static_cast<int>(v + 0.5);
}

// The colour at the centre of a packed I420 picture (BT.601, limited).
Colour CentreOf(const uint8_t* i420, int width, int height) {
  const int cw = (width + 1) / 2;
  const uint8_t* u = i420 + width * height;
  const uint8_t* v = u + cw * ((height + 1) / 2);
  const int x = width / 2;
  const int y = height / 2;
  const double yy = 1.164 * (i420[y * width + x] - 16);
  const double uu = u[(y / 2) * cw + x / 2] - 128;
  const double vv = v[(y / 2) * cw + x / 2] - 128;
  return {ClampByte(yy + 1.596 * vv), ClampByte(yy - 0.391 * uu - 0.813 * vv),
          ClampByte(yy + 2.018 * uu)};
}

bool Near(const Colour& a, const Colour& b) {
  return std::abs(a.r - b.r) <= 20 && std::abs(a.g - b.g) <= 20 &&
         std::abs(a.b - b.b) <= 20;
}

constexpr Colour kRed{255, 0, 0};
constexpr Colour kGreen{0, 255, 0};
constexpr Colour kBlue{0, 0, 255};

// What the device gave its client, kept past the client's end.
struct Seen {
  std::mutex mutex;
  std::condition_variable changed;
  bool started = false;
  int errors = 0;
  std::vector<gfx::Size> sizes;
  std::vector<size_t> lengths;
  std::vector<Colour> colours;
  std::vector<std::string> threads;

  bool WaitForFrames(size_t count) {
    std::unique_lock<std::mutex> hold(mutex);
    return changed.wait_for(hold, std::chrono::seconds(10),
                            [&] { return colours.size() >= count; });
  }
};

class SeenClient : public VideoCaptureDevice::Client {
 public:
  explicit SeenClient(Seen* seen) : seen_(seen) {}
  void OnIncomingCapturedData(const uint8_t* data,
                              size_t length,
                              const VideoCaptureFormat& format,
                              int /*rotation*/,
                              base::TimeTicks /*reference_time*/,
                              base::TimeDelta /*timestamp*/) override {
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof(name));
    const int w = format.frame_size.width();
    const int h = format.frame_size.height();
    std::lock_guard<std::mutex> hold(seen_->mutex);
    EXPECT_EQ(format.pixel_format, PIXEL_FORMAT_I420);
    seen_->sizes.push_back(format.frame_size);
    seen_->lengths.push_back(length);
    seen_->threads.push_back(name);
    seen_->colours.push_back(CentreOf(data, w, h));
    seen_->changed.notify_all();
  }
  void OnError(const std::string& /*reason*/) override {
    std::lock_guard<std::mutex> hold(seen_->mutex);
    ++seen_->errors;
  }
  void OnStarted() override {
    std::lock_guard<std::mutex> hold(seen_->mutex);
    seen_->started = true;
  }

 private:
  Seen* const seen_;
};

class MjpegFileTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.CreateUniqueTempDir()); }

  // The bytes of `count` JPEG pictures of one colour, as FFmpeg's
  // Motion-JPEG muxer writes them.
  std::string Pictures(const char* colour,
                       int width,
                       int height,
                       int count = 1) {
    const base::FilePath path =
        dir_.GetPath().AppendASCII("part" + std::to_string(++parts_));
    const std::string command =
        "ffmpeg -v error -y -f lavfi -i color=c=" + std::string(colour) +
        ":s=" + std::to_string(width) + "x" + std::to_string(height) +
        ":r=5 -frames:v " + std::to_string(count) + " -f mjpeg '" +
        path.value() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::string bytes;
    EXPECT_TRUE(base::ReadFileToString(path, &bytes));
    return bytes;
  }

  // A picture whose scan is damaged: its header reads, its data does not.
  std::string Broken(int width, int height) {
    std::string bytes = Pictures("white", width, height);
    const size_t scan = bytes.find("\xFF\xDA");
    EXPECT_NE(scan, std::string::npos);
    // Marker bytes in place of the coded data end the scan early.
    for (size_t i = scan + 20; i + 2 < bytes.size() && i < scan + 40; i += 2)
      bytes.replace(i, 2, "\xFF\xC4");
    return bytes;
  }

  // A picture whose markers read from its start to its end, and whose scan
  // stops after a few bytes: a decode of it ends early and fails.
  std::string Cut(int width, int height) {
    const std::string bytes = Pictures("white", width, height);
    const size_t scan = bytes.find("\xFF\xDA");
    EXPECT_NE(scan, std::string::npos);
    const size_t header = (static_cast<uint8_t>(bytes[scan + 2]) << 8) |
                          static_cast<uint8_t>(bytes[scan + 3]);
    const size_t data = scan + 2 + header;
    std::string cut = bytes.substr(0, data);
    for (size_t i = data; i < data + 8 && i < bytes.size(); ++i) {
      if (bytes[i] != '\xFF')
        cut += bytes[i];
    }
    return cut + "\xFF\xD9";
  }

  base::FilePath Write(const std::string& name, const std::string& bytes) {
    const base::FilePath path = dir_.GetPath().AppendASCII(name);
    EXPECT_TRUE(base::WriteFile(path, bytes));
    return path;
  }

  base::ScopedTempDir dir_;
  int parts_ = 0;
};

TEST_F(MjpegFileTest, TheFactoryReportsTheFirstDecodablePicture) {
  const std::string red = Pictures("red", 320, 240);
  const struct {
    const char* name;
    std::string bytes;
    bool has_format;
    gfx::Size size;
  } kCases[] = {
      {"three.mjpeg", Pictures("red", 320, 240, 3), true, {320, 240}},
      {"broken-first.mjpeg",
       Broken(64, 48) + Pictures("blue", 160, 120),
       true,
       {160, 120}},
      {"garbage-first.mjpeg",
       std::string("not a picture\xFF\xD8\xFF") + red,
       true,
       {320, 240}},
      {"cut.mjpeg", red + red.substr(0, red.size() / 2), true, {320, 240}},
      {"only-broken.mjpeg", Broken(64, 48), false, {}},
      {"half.mjpeg", red.substr(0, red.size() / 2), false, {}},
      {"text.mjpeg", "just some words, no picture", false, {}},
      {"empty.mjpeg", "", false, {}},
      {"markers.mjpeg",
       std::string(64, '\xFF') + "\xFF\xD8\xFF\xD9",
       false,
       {}},
      // Wider than any picture shown.
      {"wide.mjpeg", Pictures("white", 9000, 16), false, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const base::FilePath path = Write(c.name, c.bytes);
    FileVideoCaptureDeviceFactory factory(path);
    std::vector<VideoCaptureDeviceDescriptor> descriptors;
    factory.GetDeviceDescriptors(&descriptors);
    ASSERT_EQ(descriptors.size(), 1u);
    EXPECT_EQ(descriptors[0].display_name, path.value());
    EXPECT_EQ(descriptors[0].device_id,
              "/dev/placeholder-for-file-backed-fake-capture-device");
    std::vector<VideoCaptureFormat> formats;
    factory.GetSupportedFormats(descriptors[0], &formats);
    if (!c.has_format) {
      EXPECT_TRUE(formats.empty());
      continue;
    }
    ASSERT_EQ(formats.size(), 1u);
    EXPECT_EQ(formats[0].frame_size, c.size);
    EXPECT_EQ(formats[0].frame_rate, 30.0f);
    EXPECT_EQ(formats[0].pixel_format, PIXEL_FORMAT_MJPEG);
  }
  FileVideoCaptureDeviceFactory missing(dir_.GetPath().AppendASCII("none"));
  std::vector<VideoCaptureFormat> formats;
  missing.GetSupportedFormats(VideoCaptureDeviceDescriptor(), &formats);
  EXPECT_TRUE(formats.empty());
}

TEST_F(MjpegFileTest, ReaderSkipsWhatDoesNotDecodeAndLoops) {
  // red, a damaged picture, green, a picture of another size, blue.
  const base::FilePath path = Write(
      "mixed.mjpeg", Pictures("red", 64, 48) + Broken(64, 48) +
                         Pictures("0x00FF00", 64, 48) +
                         Pictures("white", 32, 32) + Pictures("blue", 64, 48));
  MjpegFileReader reader;
  ASSERT_TRUE(reader.Open(path));
  EXPECT_EQ(reader.size(), gfx::Size(64, 48));
  const Colour kOrder[] = {kRed, kGreen, kBlue, kRed, kGreen, kBlue, kRed};
  std::vector<uint8_t> frame;
  for (const Colour& wanted : kOrder) {
    ASSERT_TRUE(reader.ReadNext(&frame));
    ASSERT_EQ(frame.size(), 64u * 48u * 3 / 2);
    const Colour seen = CentreOf(frame.data(), 64, 48);
    EXPECT_TRUE(Near(seen, wanted)) << seen.r << "," << seen.g << "," << seen.b;
  }
}

// A picture whose header has no scan after it fails to read; whatever the
// decoder kept of that failure must not change how the next file reads:
// the factory and a reader answer for it as on a thread that never failed.
TEST_F(MjpegFileTest, AFailedHeaderLeavesNothingForTheNextFile) {
  const std::string two = Pictures("red", 32, 24, 2);
  const size_t second = two.find("\xFF\xD8", 2);
  ASSERT_NE(second, std::string::npos);
  const size_t scan = two.find("\xFF\xDA", second);
  ASSERT_NE(scan, std::string::npos);
  // The second picture loses its scan: its header, a lone marker, the end.
  const std::string damaged =
      two.substr(0, scan) + std::string("\xFF\x01\xFF\xD9", 4);
  // The next file's first picture carries an application segment where
  // FFmpeg writes its comment.
  std::string next = two;
  const size_t comment = next.find("\xFF\xFE");
  ASSERT_NE(comment, std::string::npos);
  next[comment + 1] = '\xFA';
  // One file rewritten, as a camera's file is replaced while it is used.
  const base::FilePath path = dir_.GetPath().AppendASCII("camera.mjpeg");

  struct Answer {
    bool opened = false;
    gfx::Size size;
    size_t formats = 0;
  };
  auto read = [](const base::FilePath& file) {
    Answer answer;
    FileVideoCaptureDeviceFactory factory(file);
    std::vector<VideoCaptureFormat> formats;
    factory.GetSupportedFormats(VideoCaptureDeviceDescriptor(), &formats);
    answer.formats = formats.size();
    MjpegFileReader reader;
    answer.opened = reader.Open(file);
    answer.size = reader.size();
    // Its pictures read, as a device shows them.
    std::vector<uint8_t> frame;
    for (int i = 0; i < 4 && reader.ReadNext(&frame); ++i) {
    }
    if (!formats.empty()) {
      EXPECT_EQ(formats[0].frame_size, answer.size);
    }
    return answer;
  };
  // On a thread of its own, the next file read first.
  ASSERT_TRUE(base::WriteFile(path, next));
  Answer fresh;
  std::thread([&] { fresh = read(path); }).join();
  // Here, after the damaged file.
  ASSERT_TRUE(base::WriteFile(path, damaged));
  read(path);
  ASSERT_TRUE(base::WriteFile(path, next));
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Answer after = read(path);
    EXPECT_EQ(after.opened, fresh.opened);
    EXPECT_EQ(after.formats, fresh.formats);
    EXPECT_EQ(after.size, fresh.size);
  }
}

// A picture that lacks its quantization tables does not read, whatever
// pictures were decoded before it on the same thread: a file of one such
// picture and a whole one opens at the whole one's size, as on a thread
// that decoded nothing before.
TEST_F(MjpegFileTest, APictureWithoutItsTablesNeverBorrowsAnEarlierOnes) {
  std::string tableless = Pictures("red", 64, 48);
  const size_t tables = tableless.find("\xFF\xDB");
  ASSERT_NE(tables, std::string::npos);
  const size_t segment =
      2 + ((static_cast<uint8_t>(tableless[tables + 2]) << 8) |
           static_cast<uint8_t>(tableless[tables + 3]));
  tableless.erase(tables, segment);
  const base::FilePath mixed =
      Write("mixed.mjpeg", tableless + Pictures("blue", 32, 24));
  const base::FilePath whole = Write("whole.mjpeg", Pictures("red", 64, 48));

  auto size_of = [](const base::FilePath& file) {
    FileVideoCaptureDeviceFactory factory(file);
    std::vector<VideoCaptureFormat> formats;
    factory.GetSupportedFormats(VideoCaptureDeviceDescriptor(), &formats);
    MjpegFileReader reader;
    EXPECT_TRUE(reader.Open(file));
    EXPECT_EQ(formats.size(), 1u);
    if (!formats.empty()) {
      EXPECT_EQ(formats[0].frame_size, reader.size());
    }
    std::vector<uint8_t> frame;
    EXPECT_TRUE(reader.ReadNext(&frame));
    return reader.size();
  };
  gfx::Size fresh;
  std::thread([&] { fresh = size_of(mixed); }).join();
  EXPECT_EQ(fresh, gfx::Size(32, 24));
  EXPECT_EQ(size_of(whole), gfx::Size(64, 48));
  EXPECT_EQ(size_of(mixed), gfx::Size(32, 24));
}

TEST_F(MjpegFileTest, TheDeviceShowsThePicturesInALoopOnItsThread) {
  const base::FilePath path =
      Write("clip.mjpeg", Pictures("red", 160, 120) + Broken(160, 120) +
                              Pictures("0x00FF00", 160, 120));
  FileVideoCaptureDeviceFactory factory(path);
  std::vector<VideoCaptureDeviceDescriptor> descriptors;
  factory.GetDeviceDescriptors(&descriptors);
  std::unique_ptr<VideoCaptureDevice> device =
      factory.CreateDevice(descriptors[0]);
  ASSERT_TRUE(device);
  Seen seen;
  device->AllocateAndStart(VideoCaptureParams(),
                           std::make_unique<SeenClient>(&seen));
  ASSERT_TRUE(seen.WaitForFrames(4));
  device->StopAndDeAllocate();
  std::lock_guard<std::mutex> hold(seen.mutex);
  EXPECT_TRUE(seen.started);
  EXPECT_EQ(seen.errors, 0);
  for (size_t i = 0; i < seen.colours.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen.sizes[i], gfx::Size(160, 120));
    EXPECT_EQ(seen.lengths[i], 160u * 120u * 3 / 2);
    // Linux keeps 15 characters of a thread's name.
    EXPECT_EQ(seen.threads[i], std::string("FileCaptureThread", 15));
    EXPECT_TRUE(Near(seen.colours[i], i % 2 == 0 ? kRed : kGreen));
  }
}

TEST_F(MjpegFileTest, HostileFilesGiveNoPictureWithoutEndlessWork) {
  std::string hidden;  // starts hidden in segments that never end a picture
  while (hidden.size() < (2u << 20))
    hidden += std::string("\xFF\xD8\xFF\xE0\x00\x06\xFF\xD8", 8);
  std::string scans;  // starts each opening a scan that runs on
  while (scans.size() < (2u << 20))
    scans +=
        std::string("\xFF\xD8\xFF\xDA\x00\x02", 6) + std::string(58, '\x11');
  const std::string kFiles[] = {hidden, scans, std::string(2u << 20, '\xFF'),
                                std::string(1u << 20, '\xD8')};
  int i = 0;
  for (const std::string& bytes : kFiles) {
    SCOPED_TRACE(i);
    MjpegFileReader reader;
    EXPECT_FALSE(reader.Open(Write("hostile" + std::to_string(i++), bytes)));
    std::vector<uint8_t> frame;
    EXPECT_FALSE(reader.ReadNext(&frame));
  }
  // A real picture after hostile bytes is still found.
  MjpegFileReader reader;
  ASSERT_TRUE(reader.Open(
      Write("after", hidden.substr(0, 4096) + Pictures("blue", 32, 32))));
  std::vector<uint8_t> frame;
  ASSERT_TRUE(reader.ReadNext(&frame));
  EXPECT_TRUE(Near(CentreOf(frame.data(), 32, 32), kBlue));
}

// Pictures whose header reads and whose data does not cost a decode each:
// a start and a frame give up after a few of them in a row.
TEST_F(MjpegFileTest, PicturesThatDoNotDecodeCostABoundedNumberOfDecodes) {
  const int kBudget = MjpegFileReader::kMaxFailedDecodes;
  const std::string broken = Cut(64, 48);
  auto broken_run = [&](int count) {
    std::string run;
    for (int i = 0; i < count; ++i)
      run += broken;
    return run;
  };
  const std::string red = Pictures("red", 64, 48);
  const std::string blue = Pictures("blue", 64, 48);
  const struct {
    const char* name;
    std::string bytes;
    bool opens;
    // The colours of the frames read after the start, and whether the read
    // after them fails.
    std::vector<Colour> frames;
    bool then_fails;
  } kCases[] = {
      {"few-first",
       broken_run(kBudget - 1) + blue,
       true,
       {kBlue, kBlue},
       false},
      {"many-first", broken_run(kBudget) + blue, false, {}, true},
      {"few-between",
       red + broken_run(kBudget - 1) + blue,
       true,
       {kRed, kBlue, kRed},
       false},
      {"many-between", red + broken_run(kBudget) + blue, true, {kRed}, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    MjpegFileReader reader;
    ASSERT_EQ(reader.Open(Write(c.name, c.bytes)), c.opens);
    std::vector<uint8_t> frame;
    for (const Colour& wanted : c.frames) {
      ASSERT_TRUE(reader.ReadNext(&frame));
      EXPECT_TRUE(Near(CentreOf(frame.data(), 64, 48), wanted));
    }
    EXPECT_EQ(c.then_fails, !reader.ReadNext(&frame));
  }
}

// A file with a hole after its first picture: the search for the next
// gives up at the gap bound and goes round to the start, never walking the
// hole nor showing what lies behind it.
TEST_F(MjpegFileTest, AHoleInTheFileEndsItsPictures) {
  const std::string red = Pictures("red", 64, 48);
  const std::string blue = Pictures("blue", 64, 48);
  const struct {
    const char* name;
    size_t gap;
    Colour second;
  } kCases[] = {
      {"small-gap", size_t{1} << 20, kBlue},
      {"hole", MjpegFileReader::kMaxGap + 1, kRed},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    MjpegFileReader reader;
    ASSERT_TRUE(
        reader.Open(Write(c.name, red + std::string(c.gap, '\0') + blue)));
    std::vector<uint8_t> frame;
    ASSERT_TRUE(reader.ReadNext(&frame));
    EXPECT_TRUE(Near(CentreOf(frame.data(), 64, 48), kRed));
    ASSERT_TRUE(reader.ReadNext(&frame));
    EXPECT_TRUE(Near(CentreOf(frame.data(), 64, 48), c.second));
  }
}

TEST_F(MjpegFileTest, AFileWithoutPicturesStartsNothing) {
  FileVideoCaptureDevice device(Write("text.mjpeg", "no pictures here"));
  Seen seen;
  device.AllocateAndStart(VideoCaptureParams(),
                          std::make_unique<SeenClient>(&seen));
  // The stop runs after the start's reading on the capture thread.
  device.StopAndDeAllocate();
  std::lock_guard<std::mutex> hold(seen.mutex);
  EXPECT_FALSE(seen.started);
  EXPECT_EQ(seen.errors, 1);
  EXPECT_TRUE(seen.colours.empty());
}

TEST_F(MjpegFileTest, RestartsAndGoesWhileStarted) {
  const base::FilePath path = Write("red.mjpeg", Pictures("red", 32, 32, 2));
  auto device = std::make_unique<FileVideoCaptureDevice>(path);
  device->StopAndDeAllocate();  // not started: nothing happens
  for (int round = 0; round < 2; ++round) {
    Seen seen;
    device->AllocateAndStart(VideoCaptureParams(),
                             std::make_unique<SeenClient>(&seen));
    ASSERT_TRUE(seen.WaitForFrames(2));
    device->StopAndDeAllocate();
    std::lock_guard<std::mutex> hold(seen.mutex);
    EXPECT_TRUE(Near(seen.colours[0], kRed));
  }
  Seen last;
  device->AllocateAndStart(VideoCaptureParams(),
                           std::make_unique<SeenClient>(&last));
  ASSERT_TRUE(last.WaitForFrames(1));
  device.reset();  // stops first
  std::lock_guard<std::mutex> hold(last.mutex);
  EXPECT_TRUE(last.started);
}

}  // namespace
}  // namespace media
