// The wave-file recorder: blocks of the recording's format are written, the
// others left out, the header's sizes match the file when it stops, and a
// file that cannot be made or a second start fails.
#include "core/vv/voice/audio_recorder.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/scoped_temp_dir.h"
#include "core/vv/voice/audio_sink_source.h"
#include "gtest/gtest.h"

namespace vv {
namespace {

uint32_t LeAt(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i)
    value =
        (value << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
  return value;
}

TEST(AudioRecorderTest, WritesItsFormatAndSizesTheFile) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const std::string path = dir.GetPath().Append("heard.wav").value();
  AudioSinkSource source;
  AudioRecorder recorder;
  recorder.AddSource(&source);
  recorder.AddSource(&source);  // once only
  struct Start {
    std::string path;
    int rate;
    int channels;
    bool started;
  } kStarts[] = {
      {dir.GetPath().Append("no/such/dir.wav").value(), 16000, 1, false},
      {path, 0, 1, false},
      {path, 16000, 3, false},
      {path, 16000, 1, true},
      {path, 16000, 1, false},  // running already
  };
  for (const Start& s : kStarts)
    EXPECT_EQ(s.started, recorder.Start(s.path, s.rate, s.channels)) << s.rate;
  std::vector<int16_t> block(160 * 2, 7);
  struct Block {
    int rate;
    int channels;
  } kBlocks[] = {{16000, 1}, {48000, 1}, {16000, 2}, {16000, 1}};
  for (const Block& b : kBlocks)
    source.OnData(block.data(), 160, b.rate, b.channels, 0);
  EXPECT_EQ(320, recorder.frames_written());
  EXPECT_EQ(2, recorder.blocks_dropped());
  recorder.Stop();
  // After the stop nothing more is written.
  source.OnData(block.data(), 160, 16000, 1, 0);
  recorder.RemoveSource(&source);

  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)),
                          std::istreambuf_iterator<char>());
  ASSERT_EQ(44u + 640u, bytes.size());
  EXPECT_EQ("RIFF", bytes.substr(0, 4));
  EXPECT_EQ("WAVE", bytes.substr(8, 4));
  EXPECT_EQ(bytes.size() - 8, LeAt(bytes, 4));
  EXPECT_EQ(16000u, LeAt(bytes, 24));
  EXPECT_EQ(640u, LeAt(bytes, 40));
}

}  // namespace
}  // namespace vv
