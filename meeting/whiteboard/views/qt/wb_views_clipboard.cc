/*
 * Carries text and pictures between the whiteboard and the application's QClipboard. Each method
 * first asks Clipboard() for it and gives up on null; the setters clear before they check their
 * input, so refused input leaves the clipboard empty rather than with its old content.
 */
#include "meeting/whiteboard/views/qt/wb_views_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QString>

namespace wb {

namespace {

// The cast yields null both without an application object and for a plain QCoreApplication, which
// has no clipboard.
QClipboard* Clipboard() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    return nullptr;
  return QGuiApplication::clipboard();
}

}  // namespace

void WBViewsClipboard::SetText(const std::string& text) {
  QClipboard* clipboard = Clipboard();
  if (!clipboard)
    return;
  clipboard->clear(QClipboard::Clipboard);
  if (!text.empty())
    clipboard->setText(QString::fromStdString(text), QClipboard::Clipboard);
}

std::string WBViewsClipboard::GetText() {
  QClipboard* clipboard = Clipboard();
  if (!clipboard)
    return std::string();
  const QString text = clipboard->text(QClipboard::Clipboard);
  return text.isEmpty() ? std::string() : text.toStdString();
}

void WBViewsClipboard::SetImage(int width,
                                int height,
                                int row_bytes,
                                const uint32_t* pixels) {
  QClipboard* clipboard = Clipboard();
  if (!clipboard)
    return;
  clipboard->clear(QClipboard::Clipboard);
  // Dividing avoids the overflow that width * 4 could run into. For a width of 3, 11 bytes a row
  // give 2 and are refused, 12 give 3 and pass.
  if (!pixels || width <= 0 || height <= 0 || row_bytes / 4 < width)
    return;
  const QImage wrapped(reinterpret_cast<const uchar*>(pixels), width, height,
                       row_bytes, QImage::Format_ARGB32);
  // A deep copy: the caller's pixels may go once this returns.
  clipboard->setImage(wrapped.copy(), QClipboard::Clipboard);
}

std::unique_ptr<base::ImageBuffer> WBViewsClipboard::GetImage() {
  QClipboard* clipboard = Clipboard();
  if (!clipboard)
    return std::make_unique<base::ImageBuffer>(0, 0);
  QImage image = clipboard->image(QClipboard::Clipboard);
  if (image.isNull())
    return std::make_unique<base::ImageBuffer>(0, 0);
  // Rows of another depth are shorter or longer than 4 bytes a pixel.
  if (image.format() != QImage::Format_ARGB32)
    image = image.convertToFormat(QImage::Format_ARGB32);
  // The conversion can fail and then gives a null image; the caller gets a 0 by 0 buffer, not a
  // null pointer.
  if (image.isNull())
    return std::make_unique<base::ImageBuffer>(0, 0);
  return base::ImageBuffer::CreateFromRows(
      image.constBits(), image.width(), image.height(), image.bytesPerLine());
}

}  // namespace wb
