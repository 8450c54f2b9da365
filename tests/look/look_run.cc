#include "tests/look/look_run.h"

#include <QImage>
#include <QScreen>

#include <stdlib.h>

#include <iostream>
#include <memory>
#include <vector>

#include "tests/look/look_gallery.h"
#include "tests/xvfb/xvfb_session.h"

namespace look {
namespace {

// The X server of the process, its screen as large as the filter's cases
// ask for: GoogleTest has read its flags when the environments set up.
class LookDisplay : public testing::Environment {
 public:
  void SetUp() override {
    const bool large =
        testing::GTEST_FLAG(filter).find("1920x1080") != std::string::npos;
    size_ = large ? "1920x1080" : "1280x800";
    session_ = std::make_unique<conf::XvfbSession>(
        conf::XvfbOptions{.width = large ? 1920 : 1280,
                          .height = large ? 1080 : 800,
                          .window_manager = true});
    std::string error;
    ASSERT_TRUE(session_->StartServer(&error)) << error;
    // The Qt application made after this runs on the new display.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    ready_ = session_->StartWindowManager(&error);
    if (!ready_)
      std::cerr << error << "\n";
  }
  void TearDown() override {
    if (session_)
      session_->Stop();
  }
  bool ready() const { return ready_; }
  const std::string& size() const { return size_; }

 private:
  std::string size_;
  std::unique_ptr<conf::XvfbSession> session_;
  bool ready_ = false;
};

LookDisplay* const kDisplay = static_cast<LookDisplay*>(
    testing::AddGlobalTestEnvironment(new LookDisplay));

// Names and signs that read the same in every language.
const QSet<QString>& Allowed() {
  static const QSet<QString> kAllowed = {
      "OK", "Opus", "G.711", "G.722", "AAC", "H.264", "H.265", "VP8", "Pelco-D",
      "Pelco-P", "RTSP", "RTMP", "ONVIF", "USB", "HDMI", "PTZ", "IP", "ID",
      "CIF", "QCIF", "VGA", "HD", "FHD", "4K", "PDF", "bob", "carl", "chair",
      // Inside Chinese texts: key names, protocols, and the test room's
      // own names (its name, the own nickname).
      "Ctrl", "Enter", "Esc", "Ctrl+Enter", "rtmp", "rtp", "rtsp", "http",
      "https", "mms", "Video area", "Chair"};
  return kAllowed;
}

}  // namespace

testing::internal::ParamGenerator<Look> EveryLook() {
  static const std::vector<Look> kLooks = [] {
    std::vector<Look> looks;
    for (const char* size : {"1280x800", "1920x1080"}) {
      for (const char* theme : {"light", "dark", "classic"}) {
        for (const char* language : {"en", "zh-CN", "zh-TW"})
          looks.push_back({theme, language, size});
      }
    }
    return looks;
  }();
  return testing::ValuesIn(kLooks);
}

std::string LookName(const testing::TestParamInfo<Look>& info) {
  std::string name = std::string(info.param.theme) + "_" + info.param.language +
                     "_" + info.param.size;
  for (char& c : name) {
    if (c == '-')
      c = '_';
  }
  return name;
}

bool DisplayReady() {
  return kDisplay->ready();
}

bool ScreenFits(const Look& look) {
  return kDisplay->size() == look.size;
}

Options OptionsFor(const Look& look) {
  static const QSet<QString> kEnglish = LoadEnglishTexts(
      QStringLiteral(BRV_SOURCE_DIR
                     "/meeting/conference/ui/brivantel_wrapper/resources/lang/"
                     "brivantel_en.ts"));
  // The texts are there to be missed: a Chinese case checks against them.
  EXPECT_GT(kEnglish.size(), 500);
  Options options;
  if (std::string(look.language) != "en") {
    options.english = &kEnglish;
    options.allowed = &Allowed();
  }
  return options;
}

QString SizeName(const QScreen* screen) {
  return QString::number(screen->geometry().width()) + 'x' +
         QString::number(screen->geometry().height());
}

void SaveForGallery(const Look& look,
                    const QScreen* screen,
                    const std::string& window,
                    const QImage& picture) {
  const QString dir = QStringLiteral(BRV_LOOK_GALLERY_DIR);
  EXPECT_TRUE(SavePicture(dir, look.theme, look.language, SizeName(screen),
                          QString::fromStdString(window), picture))
      << window;
}

void RenewGallery() {
  EXPECT_TRUE(WriteGalleryPage(QStringLiteral(BRV_LOOK_GALLERY_DIR)));
}

}  // namespace look
