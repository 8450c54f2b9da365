// Arbitrary bytes as a ".png" and as a ".jpg" picture file for the virtual
// file camera dialog's preview (offscreen): no crash, and memory stays
// bounded (pictures whose header claims more than the preview's size
// limit are refused before they are decoded). The label shows either a
// picture scaled into it or nothing.
#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QLabel>
#include <QPixmap>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/scoped_temp_dir.h"
#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_modify_virtual_file_camera_dialog.h"
#include "widgets/message_prompt_widget.h"

// Qt's offscreen platform and fontconfig keep objects for the life of the
// process; that is not this code's memory.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libqoffscreen.so\nleak:libfontconfig.so\nleak:QScreen::QScreen\n"
         "leak:QPlatformScreen::QPlatformScreen\n";
}

namespace {

struct Fixture {
  Fixture() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "preview_picture_fuzzer";
    static char* argv[] = {name, nullptr};
    app = new QApplication(argc, argv);
    if (!dir.CreateUniqueTempDir())
      abort();
    label = new QLabel();
    label->setFixedSize(320, 240);
  }
  QApplication* app = nullptr;
  base::ScopedTempDir dir;
  QLabel* label = nullptr;
};

Fixture& Get() {
  static Fixture* fixture = new Fixture();
  return *fixture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fixture& fixture = Get();
  const QByteArray bytes(reinterpret_cast<const char*>(data),
                         static_cast<int>(size));
  for (const char* name : {"picture.png", "picture.jpg"}) {
    const QString path =
        QString::fromStdString(fixture.dir.GetPath().AppendASCII(name).value());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
      abort();
    file.write(bytes);
    file.close();
    fixture.label->clear();
    const bool shown =
        conf::ConfModifyVirtualFileCameraDialog::PreviewPictureFile(
            path, fixture.label);
    const QPixmap pixmap = fixture.label->pixmap(Qt::ReturnByValue);
    if (shown == pixmap.isNull())
      abort();
    if (shown && (pixmap.width() > 320 || pixmap.height() > 240))
      abort();
    MessagePromptWidget::CloseAll();
  }
  return 0;
}
