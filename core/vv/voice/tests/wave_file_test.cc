// The wave file format shared by the recorder and the wave-file
// microphone: what the reader accepts, refuses and how far it reads.
#include "core/vv/voice/wave_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "base/scoped_temp_dir.h"

namespace vv {
namespace {

void WaveTestPutLe(std::string* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string WaveChunk(const std::string& id, const std::string& body) {
  std::string out = id;
  WaveTestPutLe(&out, static_cast<uint32_t>(body.size()), 4);
  out += body;
  if (body.size() & 1)
    out.push_back('\0');
  return out;
}

std::string WaveFormatChunk(uint32_t tag, int channels, int rate, int bits) {
  std::string body;
  WaveTestPutLe(&body, tag, 2);
  WaveTestPutLe(&body, static_cast<uint32_t>(channels), 2);
  WaveTestPutLe(&body, static_cast<uint32_t>(rate), 4);
  WaveTestPutLe(&body, static_cast<uint32_t>(rate * channels * bits / 8), 4);
  WaveTestPutLe(&body, static_cast<uint32_t>(channels * bits / 8), 2);
  WaveTestPutLe(&body, static_cast<uint32_t>(bits), 2);
  return body;
}

std::string WaveSamples(const std::vector<int16_t>& samples) {
  std::string out;
  for (int16_t s : samples)
    WaveTestPutLe(&out, static_cast<uint16_t>(s), 2);
  return out;
}

std::string WaveRiff(const std::string& chunks) {
  std::string out = "RIFF";
  WaveTestPutLe(&out, static_cast<uint32_t>(4 + chunks.size()), 4);
  return out + "WAVE" + chunks;
}

class WaveFileReaderTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_.CreateUniqueTempDir()); }
  std::string Write(const std::string& bytes) {
    const std::string path =
        temp_.GetPath().Append("f" + std::to_string(++files_) + ".wav").value();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  base::ScopedTempDir temp_;
  int files_ = 0;
};

TEST_F(WaveFileReaderTest, ReadsWhatTheFormatAllows) {
  const std::vector<int16_t> kFour = {1, -2, 3, -4};
  std::string extensible = WaveFormatChunk(0xFFFE, 2, 16000, 16);
  WaveTestPutLe(&extensible, 22, 2);  // extra bytes
  WaveTestPutLe(&extensible, 16, 2);  // valid bits
  WaveTestPutLe(&extensible, 3, 4);   // channel mask
  WaveTestPutLe(&extensible, 1, 2);   // sub-format: PCM
  extensible += std::string(14, '\x01');
  std::string data_size_beyond = WaveChunk("data", WaveSamples(kFour));
  data_size_beyond[4] = '\x7F';  // size far past the end of the file
  struct Case {
    const char* name;
    std::string bytes;
    bool opens;
    int rate;
    int channels;
    int64_t frames;
  } kCases[] = {
      {"plain mono",
       WaveRiff(WaveChunk("fmt ", WaveFormatChunk(1, 1, 8000, 16)) +
                WaveChunk("data", WaveSamples(kFour))),
       true, 8000, 1, 4},
      {"stereo after an odd chunk",
       WaveRiff(WaveChunk("LIST", "abc") +
                WaveChunk("fmt ", WaveFormatChunk(1, 2, 48000, 16)) +
                WaveChunk("data", WaveSamples(kFour))),
       true, 48000, 2, 2},
      {"data before format",
       WaveRiff(WaveChunk("data", WaveSamples(kFour)) +
                WaveChunk("fmt ", WaveFormatChunk(1, 1, 8000, 16))),
       true, 8000, 1, 4},
      {"extensible PCM",
       WaveRiff(WaveChunk("fmt ", extensible) +
                WaveChunk("data", WaveSamples(kFour))),
       true, 16000, 2, 2},
      {"data size past the end",
       WaveRiff(WaveChunk("fmt ", WaveFormatChunk(1, 1, 8000, 16)) +
                data_size_beyond),
       true, 8000, 1, 4},
      {"not RIFF", "RIFX" + WaveRiff("").substr(4), false, 0, 0, 0},
      {"too short", "RIFF", false, 0, 0, 0},
      {"no data", WaveRiff(WaveChunk("fmt ", WaveFormatChunk(1, 1, 8000, 16))),
       false, 0, 0, 0},
      {"no format", WaveRiff(WaveChunk("data", WaveSamples(kFour))), false, 0,
       0, 0},
      {"8 bits",
       WaveRiff(WaveChunk("fmt ", WaveFormatChunk(1, 1, 8000, 8)) +
                WaveChunk("data", "abcd")),
       false, 0, 0, 0},
      {"float",
       WaveRiff(WaveChunk("fmt ", WaveFormatChunk(3, 1, 8000, 16)) +
                WaveChunk("data", "abcd")),
       false, 0, 0, 0},
      {"three channels",
       WaveRiff(WaveChunk("fmt ", WaveFormatChunk(1, 3, 8000, 16)) +
                WaveChunk("data", "abcdef")),
       false, 0, 0, 0},
      {"rate too low",
       WaveRiff(WaveChunk("fmt ", WaveFormatChunk(1, 1, 4000, 16)) +
                WaveChunk("data", "ab")),
       false, 0, 0, 0},
      {"format chunk past the end",
       WaveRiff("fmt " + std::string("\x10\0\0\0", 4) + "abc"), false, 0, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    WaveFileReader reader;
    ASSERT_EQ(c.opens, reader.Open(Write(c.bytes)));
    EXPECT_EQ(c.opens, reader.is_open());
    if (!c.opens)
      continue;
    EXPECT_EQ(c.rate, reader.sample_rate());
    EXPECT_EQ(c.channels, reader.channels());
    EXPECT_EQ(c.frames, reader.frames());
    std::vector<int16_t> samples(16, 99);
    EXPECT_EQ(static_cast<size_t>(c.frames), reader.Read(samples.data(), 16));
    samples.resize(4);
    EXPECT_EQ(kFour, samples);
    EXPECT_EQ(0u, reader.Read(samples.data(), 16));
    // Again from the start.
    ASSERT_TRUE(reader.Rewind());
    EXPECT_EQ(1u, reader.Read(samples.data(), 1));
    EXPECT_EQ(1, samples[0]);
  }
  WaveFileReader missing;
  EXPECT_FALSE(missing.Open(temp_.GetPath().Append("none.wav").value()));
  int16_t sample = 0;
  EXPECT_EQ(0u, missing.Read(&sample, 1));
  EXPECT_FALSE(missing.Rewind());
}

TEST_F(WaveFileReaderTest, ReadsWhatTheWriterWrote) {
  const std::string path = temp_.GetPath().Append("recorded.wav").value();
  std::vector<int16_t> block(160 * 2);
  for (size_t i = 0; i < block.size(); ++i)
    block[i] = static_cast<int16_t>(i * 37 - 3000);
  {
    WaveFileWriter writer;
    EXPECT_FALSE(writer.Open(path, 16000, 3));
    EXPECT_FALSE(writer.Open(path, 7999, 1));
    EXPECT_FALSE(
        writer.Open(temp_.GetPath().Append("no/dir.wav").value(), 16000, 2));
    ASSERT_TRUE(writer.Open(path, 16000, 2));
    ASSERT_TRUE(writer.Write(block.data(), 160));
    ASSERT_TRUE(writer.Write(block.data(), 160));
    EXPECT_EQ(320, writer.frames());
  }
  WaveFileReader reader;
  ASSERT_TRUE(reader.Open(path));
  EXPECT_EQ(16000, reader.sample_rate());
  EXPECT_EQ(2, reader.channels());
  ASSERT_EQ(320, reader.frames());
  std::vector<int16_t> read(320 * 2);
  // Blocks of any length.
  EXPECT_EQ(100u, reader.Read(read.data(), 100));
  EXPECT_EQ(220u, reader.Read(read.data() + 200, 500));
  for (size_t i = 0; i < read.size(); ++i)
    ASSERT_EQ(block[i % block.size()], read[i]) << i;

  uint8_t header[kWaveHeaderSize];
  WriteWaveHeader(header, 16000, 2, 1280);
  std::ifstream file(path, std::ios::binary);
  std::string written(kWaveHeaderSize, '\0');
  file.read(written.data(), static_cast<std::streamsize>(written.size()));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(header), kWaveHeaderSize),
            written);
}

}  // namespace
}  // namespace vv
