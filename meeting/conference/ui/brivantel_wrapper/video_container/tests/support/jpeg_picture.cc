/*
 * Reads the whole file, sizes an RGB image from the JPEG header and lets libturbojpeg decode
 * straight into it; a failure at any step gives a null image.
 */
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/jpeg_picture.h"

#include <turbojpeg.h>

#include <QFile>

namespace conf {

QImage DecodeJpegFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return QImage();
  QByteArray bytes = file.readAll();
  tjhandle decoder = tjInitDecompress();
  if (!decoder)
    return QImage();
  int width = 0;
  int height = 0;
  int subsampling = 0;
  int colorspace = 0;
  auto* data = reinterpret_cast<unsigned char*>(bytes.data());
  const auto size = static_cast<unsigned long>(bytes.size());
  QImage image;
  if (tjDecompressHeader3(decoder, data, size, &width, &height, &subsampling,
                          &colorspace) == 0 &&
      width > 0 && height > 0) {
    image = QImage(width, height, QImage::Format_RGB888);
    // QImage pads RGB888 rows to four bytes, so the stride is passed: a width of 10 takes 32 bytes
    // a row, not 30.
    if (tjDecompress2(decoder, data, size, image.bits(), width,
                      static_cast<int>(image.bytesPerLine()), height, TJPF_RGB,
                      0) != 0) {
      image = QImage();
    }
  }
  tjDestroy(decoder);
  return image;
}

}  // namespace conf
