// The wire form against an independent reader and writer in Python, written
// from the format's tables alone.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/scoped_temp_dir.h"
#include "core/jbase/byte_stream_exception.h"
#include "gtest/gtest.h"
#include "meeting/screenshare/core/desktop_frame.h"
#include "meeting/screenshare/core/desktop_frame_encoder.h"
#include "meeting/screenshare/core/tests/support/desktop_images.h"
#include "meeting/screenshare/core/tests/support/encoded_frames.h"

namespace ss {
namespace {

std::string Script() {
  const char* data = std::getenv("BRV_TEST_DATA");
  return std::string(data ? data : "tests/data") + "/desktop_frame_wire.py";
}

// Runs the script; its standard output, and its exit status in `status`.
std::string RunScript(const std::string& arguments, int* status) {
  const std::string command = "python3 '" + Script() + "' " + arguments;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe)
    return "";
  std::string out;
  char chunk[4096];
  size_t n = 0;
  while ((n = fread(chunk, 1, sizeof(chunk), pipe)) > 0)
    out.append(chunk, n);
  *status = pclose(pipe);
  return out;
}

std::string Hex(const uint8_t* bytes, size_t size) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (size_t i = 0; i < size; ++i) {
    hex += kDigits[bytes[i] >> 4];
    hex += kDigits[bytes[i] & 15];
  }
  return hex;
}

// The frame in the script's text form.
std::string Describe(const DesktopFrame& frame) {
  std::string text = "frame " + std::to_string(frame.size().width()) + " " +
                     std::to_string(frame.size().height()) + " tile " +
                     std::to_string(frame.tile_size().width()) + " " +
                     std::to_string(frame.tile_size().height()) + " type " +
                     std::to_string(frame.type()) + " flag " +
                     std::to_string(frame.flag()) + "\n";
  for (const DesktopFrameTile* tile : frame.GetTiles()) {
    const DesktopRect& r = tile->rect;
    const DesktopFrameBuffer& b = *tile->buffer;
    text += "piece " + std::to_string(r.left()) + " " +
            std::to_string(r.top()) + " " + std::to_string(r.right()) + " " +
            std::to_string(r.bottom()) + " buffer " + std::to_string(b.id()) +
            " " + std::to_string(b.rect().left()) + " " +
            std::to_string(b.rect().top()) + " " +
            std::to_string(b.rect().right()) + " " +
            std::to_string(b.rect().bottom()) + " bytes " +
            Hex(b.bytes(), b.size()) + "\n";
  }
  return text;
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class DesktopFrameWireTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.CreateUniqueTempDir()); }
  std::string PathOf(const std::string& name) {
    return dir_.GetPath().Append(name).value();
  }
  base::ScopedTempDir dir_;
};

TEST_F(DesktopFrameWireTest, TheIndependentReaderReadsWhatWeWrite) {
  test::EncodedFrames frames;
  DesktopFrameEncoder encoder(true, 60, 10, &frames);
  encoder.Encode(*test::MakeDesktopImage(70, 40, 3), false);
  const std::unique_ptr<DesktopFrame> frame = std::move(frames.Next().frame);
  const scoped_refptr<base::RefCountedMemory> bytes = SerializeToMemory(*frame);
  const std::string path = PathOf("encoded.frame");
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes->front()),
             static_cast<std::streamsize>(bytes->size()));
  int status = -1;
  EXPECT_EQ(RunScript("read '" + path + "'", &status), Describe(*frame));
  EXPECT_EQ(status, 0);
}

TEST_F(DesktopFrameWireTest, WeReadWhatTheIndependentWriterWrites) {
  struct Case {
    const char* name;
    bool valid;
  } const kCases[] = {
      {"valid", true},    {"zero_tile", false},       {"too_large", false},
      {"outside", false}, {"negative_length", false}, {"long_length", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string path = PathOf(std::string(c.name) + ".frame");
    int status = -1;
    RunScript(std::string("write ") + c.name + " '" + path + "'", &status);
    ASSERT_EQ(status, 0);
    const std::vector<uint8_t> bytes = ReadFile(path);
    const std::string python = RunScript("read '" + path + "'", &status);
    std::unique_ptr<DesktopFrame> frame;
    std::string error;
    try {
      frame = ParseDesktopFrame(bytes.data(), bytes.size());
    } catch (base::ByteStream::Exception* e) {
      error = e->ToString();
      delete e;
    }
    EXPECT_EQ(status == 0, c.valid) << python;
    if (c.valid) {
      ASSERT_TRUE(frame) << error;
      EXPECT_EQ(Describe(*frame), python);
      EXPECT_EQ(frame->tile_count(), 2u);
    } else {
      EXPECT_FALSE(frame);
      EXPECT_EQ(error.rfind("ByteStreamExcept: ", 0), 0u) << error;
    }
  }
}

}  // namespace
}  // namespace ss
