// The program folder's pictures and sounds as the build lays them out:
// every theme's skin folder has each picture the videos and the video area
// ask for, each one decodes, and the audio test's sound is 16-bit PCM.
#include <QImage>
#include <QImageReader>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/file_path.h"
#include "base/file_util.h"
#include "gtest/gtest.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_resources.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_theme.h"

namespace conf {
namespace {

base::FilePath ResourcesDir() {
  return base::FilePath(BRV_RESOURCES_DIR);
}

QString PathOf(const base::FilePath& path) {
  return QString::fromStdString(path.value());
}

// The pictures shown in place of a video and the video area's own.
const char* const kSkinPictures[] = {
    "video_wait_bk.jpg",
    "video_timeout_bk.jpg",
    "video_remote_disable_bk.jpg",
    "video_local_disable_bk.jpg",
    "video_desktop_bk.jpg",
    "mix_video_bk.png",
    "video_bk.png",
    "video_bk_icon.png",
};

TEST(ConfProgramResourcesTest, EveryThemeHasItsPicturesAndEachDecodes) {
  for (const char* name : {"light", "dark", "classic"}) {
    SCOPED_TRACE(name);
    const ConfTheme theme(ResourcesDir(), name);
    for (const char* picture : kSkinPictures) {
      SCOPED_TRACE(picture);
      const base::FilePath path = theme.GetThemeSkinDir().AppendASCII(picture);
      ASSERT_TRUE(base::PathExists(path)) << path.value();
      QImageReader reader(PathOf(path));
      const QImage image = reader.read();
      ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
      EXPECT_GE(image.width(), 64);
      EXPECT_GE(image.height(), 64);
      // A picture, not one flat colour: the symbol or the gradient shows.
      EXPECT_NE(image.pixel(0, 0),
                image.pixel(image.width() / 2, image.height() / 2));
    }
    // The backgrounds fill a 16:9 cell.
    const QImage wait(
        PathOf(theme.GetThemeSkinDir().AppendASCII("video_wait_bk.jpg")));
    EXPECT_EQ(wait.width() * 9, wait.height() * 16);
    // The login dialog's spinner is embedded, one per theme, and moves.
    InitConfResources();
    QImageReader spinner(theme.GetThemeImagePath("mainframe/loading.gif"));
    EXPECT_TRUE(spinner.supportsAnimation());
    EXPECT_GT(spinner.imageCount(), 1);
    EXPECT_FALSE(spinner.read().isNull())
        << spinner.errorString().toStdString();
  }
  // The logo is the skin folder's own, shared by the themes.
  const ConfTheme light(ResourcesDir(), "light");
  EXPECT_FALSE(
      QImage(PathOf(light.GetSkinDir().AppendASCII("logo.png"))).isNull());
  // Each theme draws its own pictures.
  const QImage light_wait(
      PathOf(light.GetThemeSkinDir().AppendASCII("video_wait_bk.jpg")));
  const QImage dark_wait(PathOf(ConfTheme(ResourcesDir(), "dark")
                                    .GetThemeSkinDir()
                                    .AppendASCII("video_wait_bk.jpg")));
  EXPECT_NE(light_wait.pixel(0, 0), dark_wait.pixel(0, 0));
}

uint32_t Le32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i)
    value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

uint16_t Le16(const std::string& bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                               static_cast<uint8_t>(bytes[at + 1]) << 8);
}

TEST(ConfProgramResourcesTest, TheTestSoundIsSixteenBitPcm) {
  const ConfTheme theme(ResourcesDir(), "light");
  std::string bytes;
  ASSERT_TRUE(base::ReadFileToString(
      theme.GetSoundDir().AppendASCII("test.wav"), &bytes));
  ASSERT_GE(bytes.size(), 12u);
  ASSERT_EQ(bytes.compare(0, 4, "RIFF"), 0);
  ASSERT_EQ(bytes.compare(8, 4, "WAVE"), 0);
  EXPECT_EQ(Le32(bytes, 4), bytes.size() - 8);
  // The chunks after the header: a format chunk, then the samples.
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  size_t data_at = 0, data_size = 0;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    const uint32_t size = Le32(bytes, at + 4);
    ASSERT_LE(size, bytes.size() - at - 8) << id;
    if (id == "fmt ") {
      ASSERT_GE(size, 16u);
      format = Le16(bytes, at + 8);
      channels = Le16(bytes, at + 10);
      rate = Le32(bytes, at + 12);
      bits = Le16(bytes, at + 22);
      EXPECT_EQ(Le16(bytes, at + 20), channels * bits / 8) << "block align";
    } else if (id == "data") {
      data_at = at + 8;
      data_size = size;
    }
    at += 8 + size + (size & 1);
  }
  EXPECT_EQ(format, 1) << "PCM";
  EXPECT_EQ(bits, 16);
  EXPECT_GE(channels, 1);
  EXPECT_GE(rate, 8000u);
  ASSERT_GT(data_size, 0u);
  ASSERT_EQ(data_size % (channels * 2), 0u);
  // Between a half and five seconds long, and audible.
  const double seconds = static_cast<double>(data_size) / (rate * channels * 2);
  EXPECT_GE(seconds, 0.5);
  EXPECT_LE(seconds, 5.0);
  int peak = 0;
  for (size_t at = data_at; at + 1 < data_at + data_size; at += 2) {
    const int sample = static_cast<int16_t>(Le16(bytes, at));
    peak = std::max(peak, sample < 0 ? -sample : sample);
  }
  EXPECT_GT(peak, 8000);
  EXPECT_LT(peak, 32767) << "clipped";
}

}  // namespace
}  // namespace conf
