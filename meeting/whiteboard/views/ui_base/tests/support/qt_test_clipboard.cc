/*
 * Carries text and 32-bit images between the views' clipboard interface and QClipboard. The
 * constructor needs the Qt application before it registers the object, and the destructor sets the
 * registration to null instead of restoring an earlier one, so two lifetimes should not overlap.
 */
#include "meeting/whiteboard/views/ui_base/tests/support/qt_test_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <cstring>

#include "core/jbase/image_buffer.h"
#include "meeting/whiteboard/views/ui_base/tests/support/qt_test_environment.h"

namespace wb {
namespace uibase {
namespace testing {

QtTestClipboard::QtTestClipboard() {
  EnsureGuiApplication();
  SetClipboard(this);
}

QtTestClipboard::~QtTestClipboard() {
  SetClipboard(nullptr);
}

void QtTestClipboard::SetText(const std::string& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setText(QString::fromStdString(text));
}

std::string QtTestClipboard::GetText() {
  return QGuiApplication::clipboard()->text().toStdString();
}

void QtTestClipboard::SetImage(int width,
                               int height,
                               int bytes_per_line,
                               const uint32_t* pixels) {
  const QImage view(reinterpret_cast<const uchar*>(pixels), width, height,
                    bytes_per_line, QImage::Format_ARGB32);
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  // The QImage above only borrows the caller's pixels; the deep copy lets the clipboard keep the
  // image after they are gone.
  clipboard->setImage(view.copy());
}

std::unique_ptr<base::ImageBuffer> QtTestClipboard::GetImage() {
  const QImage image = QGuiApplication::clipboard()->image().convertToFormat(
      QImage::Format_ARGB32);
  // A clipboard without an image gives a null QImage, which stays null through the conversion; the
  // caller then gets a 0 by 0 buffer, not a null pointer.
  if (image.isNull())
    return std::make_unique<base::ImageBuffer>(0, 0);
  auto buffer =
      std::make_unique<base::ImageBuffer>(image.width(), image.height());
  // Goes row by row because the strides may differ: a row 3 pixels wide copies 12 bytes, whatever
  // padding follows.
  for (int y = 0; y < image.height() && buffer->pixels(); ++y) {
    std::memcpy(reinterpret_cast<uint8_t*>(buffer->pixels()) +
                    static_cast<size_t>(y) * buffer->stride(),
                image.constScanLine(y), static_cast<size_t>(image.width()) * 4);
  }
  return buffer;
}

}  // namespace testing
}  // namespace uibase
}  // namespace wb
