#include "core/vv/desktop_capturer/desktop_capture_preprocessor.h"

#include <unistd.h>

#include <map>
#include <memory>
#include <vector>

#include "base/message_loop.h"
#include "base/run_loop.h"
#include "core/vv/desktop_capturer/tests/support/desktop_test_windows.h"
#include "gtest/gtest.h"

namespace vv {
namespace {

using SourceInfo = DesktopCapturePreprocessorInterface::SourceInfo;

// Records everything; quits the running loop when |until| says so.
class PreprocessorTestCallback
    : public DesktopCapturePreprocessorInterface::Callback {
 public:
  void OnSourcesCreated(const std::vector<SourceInfo>* sources) override {
    ++created_calls;
    this->sources = *sources;
    Check();
  }
  void OnSourceLost(int id, int kind) override {
    lost.emplace_back(id, kind);
    Check();
  }
  void OnSourceFrame(int id,
                     int kind,
                     std::shared_ptr<base::ImageBuffer> image) override {
    EXPECT_EQ(kind, expected_kind);
    ++frames[id];
    last[id] = std::move(image);
    Check();
  }
  void RunUntil(std::function<bool()> until) {
    until_ = std::move(until);
    base::RunLoop run_loop;
    quit_ = run_loop.QuitClosure();
    if (!until_())
      run_loop.Run();
    until_ = nullptr;
  }

  int expected_kind = 0;
  int created_calls = 0;
  std::vector<SourceInfo> sources;
  std::vector<std::pair<int, int>> lost;
  std::map<int, int> frames;
  std::map<int, std::shared_ptr<base::ImageBuffer>> last;

 private:
  void Check() {
    if (until_ && until_())
      quit_.Run();
  }
  std::function<bool()> until_;
  base::RepeatingClosure quit_;
};

uint32_t PreprocessorTestRgb(const base::ImageBuffer& image, int x, int y) {
  const uint32_t pixel =
      image.pixels()[static_cast<size_t>(y) * (image.stride() / 4) + x];
  return pixel & 0xffffff;
}

class DesktopCapturePreprocessorTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(windows_.ok()) << "Xvfb did not start"; }
  testing::DesktopTestWindows windows_{320, 240};
  base::MessageLoop loop_;
};

TEST_F(DesktopCapturePreprocessorTest, ScreensAreListedAndPictured) {
  windows_.AddWindow(40, 30, 100, 80, 0xff0000, "brv red", 0);
  PreprocessorTestCallback callback;
  std::unique_ptr<DesktopCapturePreprocessorInterface> preprocessor =
      CreateDesktopCapturePreprocessor(0, &callback, 20.0f);
  EXPECT_EQ(callback.created_calls, 0) << "told after creation returned";
  callback.RunUntil([&] { return callback.frames[0] >= 3; });
  EXPECT_EQ(callback.created_calls, 1);
  ASSERT_EQ(callback.sources.size(), 1u);
  EXPECT_EQ(callback.sources[0].kind, 0);
  EXPECT_EQ(callback.sources[0].id, 0);
  const base::ImageBuffer& image = *callback.last[0];
  EXPECT_EQ(image.width(), 320);
  EXPECT_EQ(image.height(), 240);
  EXPECT_EQ(image.stride(), 320 * 4);
  EXPECT_EQ(PreprocessorTestRgb(image, 90, 70), 0xff0000u);
  EXPECT_EQ(PreprocessorTestRgb(image, 10, 10), 0u);
  EXPECT_TRUE(callback.lost.empty());
}

TEST_F(DesktopCapturePreprocessorTest, OtherProgramsWindowsUntilOneCloses) {
  const uint32_t own =
      windows_.AddWindow(10, 10, 40, 30, 0x00ff00, "brv own", getpid());
  const uint32_t other =
      windows_.AddWindow(100, 100, 60, 50, 0x0000ff, "brv other", getpid() + 1);
  const uint32_t plain =
      windows_.AddWindow(200, 20, 50, 50, 0xffffff, "brv plain", 0);
  PreprocessorTestCallback callback;
  callback.expected_kind = 1;
  auto preprocessor = CreateDesktopCapturePreprocessor(1, &callback, 20.0f);
  const int other_id = static_cast<int>(other);
  const int plain_id = static_cast<int>(plain);
  callback.RunUntil([&] {
    return callback.frames[other_id] >= 1 && callback.frames[plain_id] >= 1;
  });
  std::map<int, std::string> listed;
  for (const SourceInfo& s : callback.sources)
    listed[s.id] = s.title;
  EXPECT_EQ(listed.count(static_cast<int>(own)), 0u);
  EXPECT_EQ(listed[other_id], "brv other");
  EXPECT_EQ(listed[plain_id], "brv plain");
  EXPECT_EQ(callback.last[other_id]->width(), 60);
  EXPECT_EQ(PreprocessorTestRgb(*callback.last[other_id], 30, 25), 0x0000ffu);

  // A closed window: lost once, and no picture of it after.
  windows_.DestroyWindow(other);
  callback.RunUntil([&] { return !callback.lost.empty(); });
  const int frames_at_loss = callback.frames[other_id];
  const int plain_at_loss = callback.frames[plain_id];
  callback.RunUntil(
      [&] { return callback.frames[plain_id] >= plain_at_loss + 3; });
  EXPECT_EQ(callback.lost, (std::vector<std::pair<int, int>>{{other_id, 1}}));
  EXPECT_EQ(callback.frames[other_id], frames_at_loss);
}

TEST_F(DesktopCapturePreprocessorTest, DestroyedAtOnceTellsNothing) {
  PreprocessorTestCallback callback;
  CreateDesktopCapturePreprocessor(0, &callback, 0.25f).reset();
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(callback.created_calls, 0);
  EXPECT_TRUE(callback.frames.empty());
}

TEST(DesktopCapturePreprocessorIntervalTest, RateGivesTheInterval) {
  struct Case {
    float rate;
    int64_t us;
  } kCases[] = {{0.25f, 4000000},
                {1.0f, 1000000},
                {20.0f, 50000},
                {0.0f, 1000000},
                {-1.0f, 1000000}};
  for (const Case& c : kCases) {
    EXPECT_EQ(DesktopCapturePreprocessor::IntervalOf(c.rate).InMicroseconds(),
              c.us)
        << c.rate;
  }
}

}  // namespace
}  // namespace vv
