#include "meeting/whiteboard/renderer/gdi_image.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

#include "core/jbase/jpeg_codec.h"
#include "core/jbase/png_codec.h"
#include "meeting/whiteboard/renderer/emf_picture.h"
#include "meeting/whiteboard/renderer/gdi_encoders.h"
#include "meeting/whiteboard/renderer/tiff_frames.h"
#include "meeting/whiteboard/renderer/wmf_picture.h"

namespace jgdi {

namespace {

// Files larger than this are not pictures we open.
constexpr std::streamoff kMaxFileSize = std::streamoff{1} << 30;

bool WithinBound(int64_t width, int64_t height) {
  return width > 0 && height > 0 &&
         width * height <= base::JpegCodec::kMaxPixels;
}

bool StartsWith(const uint8_t* data,
                size_t size,
                const char* magic,
                size_t length) {
  return size >= length && std::memcmp(data, magic, length) == 0;
}

// Rows of 4 x width bytes in B, G, R, A order as a picture of its own.
// The picture over the decoder's rows, which it takes over: no second copy
// of a large picture.
QImage FromRows(std::vector<uint8_t>&& rows, int width, int height) {
  const size_t rowBytes = size_t{4} * static_cast<size_t>(std::max(width, 0));
  if (width <= 0 || height <= 0 ||
      rows.size() < rowBytes * static_cast<size_t>(height) ||
      rowBytes > static_cast<size_t>(INT_MAX)) {
    return QImage();
  }
  auto* owned = new std::vector<uint8_t>(std::move(rows));
  return QImage(
      owned->data(), width, height, static_cast<int>(rowBytes),
      QImage::Format_ARGB32,
      [](void* bytes) { delete static_cast<std::vector<uint8_t>*>(bytes); },
      owned);
}

QImage DecodeBmp(const uint8_t* data, size_t size) {
  QByteArray bytes = QByteArray::fromRawData(
      reinterpret_cast<const char*>(data), static_cast<int>(size));
  QBuffer device(&bytes);
  device.open(QIODevice::ReadOnly);
  QImageReader reader(&device, "bmp");
  const QSize picture = reader.size();
  // Refused before the reader takes any pixel memory.
  if (!WithinBound(picture.width(), picture.height()))
    return QImage();
  QImage image = reader.read();
  if (image.isNull())
    return image;
  return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

GdiImage::GdiImage(const uint8_t* data, int size, int kind) : kind_(kind) {
  if (!data || size <= 0)
    return;
  source_.assign(data, data + size);
  DecodeBytes(source_.data(), source_.size(), kind);
}

GdiImage::GdiImage(const std::string& path) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file)
    return;
  const std::streamoff size = file.tellg();
  if (size <= 0 || size > kMaxFileSize)
    return;
  source_.resize(static_cast<size_t>(size));
  file.seekg(0);
  if (!file.read(reinterpret_cast<char*>(source_.data()), size)) {
    source_.clear();
    return;
  }
  DecodeBytes(source_.data(), source_.size(), kDecoded);
}

GdiImage::GdiImage(const QImage& bitmap) : kind_(kBitmap) {
  if (bitmap.isNull())
    return;
  picture_ = bitmap.convertToFormat(QImage::Format_ARGB32);
  // A deep copy: the caller's pixels may change or go.
  picture_.detach();
  valid_ = !picture_.isNull();
}

GdiImage::~GdiImage() = default;

void GdiImage::DecodeBytes(const uint8_t* data, size_t size, int kind) {
  if (kind == kMetafile) {
    OpenMetafile();
    if (valid_)
      return;
    // Not an enhanced metafile: read the stream way.
    kind_ = kDecoded;
  }
  if (EmfPicture::LooksLikeEmf(data, size)) {
    // A metafile found the stream way is drawn as a metafile.
    if (kind != kBitmap) {
      OpenMetafile();
      if (valid_)
        kind_ = kMetafile;
    }
    return;
  }
  if (WmfPicture::LooksLikeWmf(data, size)) {
    if (kind != kBitmap)
      UseMetafile(WmfPicture::Open(data, size));
    if (!valid_)
      source_.clear();
    return;
  }
  std::vector<uint8_t> rows;
  int width = 0;
  int height = 0;
  if (StartsWith(data, size, "\xFF\xD8\xFF", 3)) {
    if (base::JpegCodec::Decode(data, size, base::JpegCodec::FORMAT_NATIVE,
                                &rows, &width, &height)) {
      picture_ = FromRows(std::move(rows), width, height);
    }
  } else if (StartsWith(data, size, "\x89PNG\r\n\x1A\n", 8)) {
    if (base::PngCodec::Decode(data, size, base::PngCodec::FORMAT_BGRA, &rows,
                               &width, &height)) {
      picture_ = FromRows(std::move(rows), width, height);
    }
  } else if (StartsWith(data, size, "BM", 2)) {
    picture_ = DecodeBmp(data, size);
  } else if (TiffFrames::LooksLikeTiff(data, size)) {
    tiff_ = TiffFrames::Open(data, size);
    if (tiff_)
      picture_ = tiff_->Decode(0);
    if (picture_.isNull())
      tiff_.reset();
  }
  // Anything else (GIF, unknown data) has no reader.
  valid_ = !picture_.isNull();
  if (!valid_)
    source_.clear();
}

void GdiImage::OpenMetafile() {
  UseMetafile(EmfPicture::Open(source_.data(), source_.size()));
}

void GdiImage::UseMetafile(std::unique_ptr<MetafilePicture> metafile) {
  if (!metafile)
    return;
  metafile_ = std::move(metafile);
  kind_ = kMetafile;
  dpiX_ = metafile_->dpi_x();
  dpiY_ = metafile_->dpi_y();
  valid_ = true;
}

int GdiImage::GetWidth() const {
  if (!valid_)
    return -1;
  return metafile_ ? metafile_->width() : picture_.width();
}

int GdiImage::GetHeight() const {
  if (!valid_)
    return -1;
  return metafile_ ? metafile_->height() : picture_.height();
}

int GdiImage::GetFrameCount() const {
  if (!valid_)
    return -1;
  return tiff_ ? tiff_->count() : 1;
}

bool GdiImage::SelectFrame(int index) {
  if (!valid_ || index < 0 || index >= GetFrameCount())
    return false;
  if (!tiff_ || index == frame_)
    return true;
  // Two frames never live at once (an 8192 x 8192 frame is 256 MiB): the
  // current one goes first, and is read again only when the asked one
  // cannot be.
  picture_ = QImage();
  QImage frame = tiff_->Decode(index);
  if (frame.isNull()) {
    picture_ = tiff_->Decode(frame_);
    return false;
  }
  picture_ = std::move(frame);
  frame_ = index;
  return true;
}

void GdiImage::DrawInto(QPainter* painter, const QRectF& rect, bool smooth) {
  painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
  if (metafile_)
    metafile_->Render(painter, rect);
  else
    painter->drawImage(rect, picture_);
}

QImage GdiImage::Rendered(int width, int height, bool smooth) {
  if (!WithinBound(width, height))
    return QImage();
  QImage canvas(width, height, QImage::Format_ARGB32);
  if (canvas.isNull())
    return canvas;
  canvas.fill(0xFFFFFFFFu);
  QPainter painter(&canvas);
  DrawInto(&painter, QRectF(0, 0, width, height), smooth);
  painter.end();
  return canvas;
}

int GdiImage::CopyPixels(int x,
                         int y,
                         int width,
                         int height,
                         int stride,
                         uint32_t* pixels) {
  if (!valid_ || !pixels || width <= 0 || height <= 0 || x < 0 || y < 0 ||
      stride < 4 * (int64_t{x} + width)) {
    return -1;
  }
  uint8_t* first = reinterpret_cast<uint8_t*>(pixels) +
                   static_cast<ptrdiff_t>(y) * stride + ptrdiff_t{4} * x;
  if (kind_ == kMetafile) {
    QImage canvas = Rendered(width, height, true);
    if (canvas.isNull())
      return -1;
    for (int row = 0; row < height; ++row) {
      std::memcpy(first + static_cast<ptrdiff_t>(row) * stride,
                  canvas.constScanLine(row), size_t{4} * width);
    }
    return 0;
  }
  if (kind_ == kBitmap && width == picture_.width() &&
      height == picture_.height()) {
    for (int row = 0; row < height; ++row) {
      std::memcpy(first + static_cast<ptrdiff_t>(row) * stride,
                  picture_.constScanLine(row), size_t{4} * width);
    }
    return 0;
  }
  QImage target(first, width, height, stride, QImage::Format_ARGB32);
  QPainter painter(&target);
  DrawInto(&painter, QRectF(0, 0, width, height), true);
  return 0;
}

int GdiImage::Draw(QPainter* painter, const GdiRect& rect, int frame) {
  return Draw(painter, rect, frame, true);
}

int GdiImage::Draw(QPainter* painter,
                   const GdiRect& rect,
                   int frame,
                   bool smooth) {
  if (!valid_ || !painter || !painter->isActive())
    return -1;
  if (frame != -1 && !SelectFrame(frame))
    return -1;
  DrawInto(painter,
           QRectF(rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top),
           smooth);
  return 0;
}

GdiLockRecord* GdiImage::LockRect(int x, int y, int width, int height) {
  if (!valid_ || kind_ != kBitmap || x < 0 || y < 0 || width <= 0 ||
      height <= 0 || int64_t{x} + width > picture_.width() ||
      int64_t{y} + height > picture_.height()) {
    return nullptr;
  }
  auto* record = new GdiLockRecord;
  record->pixels = picture_.constScanLine(y) + ptrdiff_t{4} * x;
  record->stride = static_cast<int>(picture_.bytesPerLine());
  record->width = width;
  record->height = height;
  return record;
}

void GdiImage::UnlockRect(GdiLockRecord* record) {
  delete record;
}

std::vector<uint8_t> GdiImage::Encode(const std::string& mimeType,
                                      int quality) {
  if (!valid_ || GetEncoderClsid(mimeType) < 0)
    return {};
  if (metafile_) {
    QImage canvas = Rendered(GetWidth(), GetHeight(), true);
    if (canvas.isNull())
      return {};
    return EncodePixels(mimeType, canvas.constBits(), canvas.width(),
                        canvas.height(),
                        static_cast<int>(canvas.bytesPerLine()), quality);
  }
  return EncodePixels(mimeType, picture_.constBits(), picture_.width(),
                      picture_.height(),
                      static_cast<int>(picture_.bytesPerLine()), quality);
}

std::vector<uint8_t> GdiImage::EncodeScaled(const std::string& mimeType,
                                            float scale) {
  if (!valid_ || GetEncoderClsid(mimeType) < 0)
    return {};
  if (scale == 1.0f)
    return Encode(mimeType, kDefaultJpegQuality);
  const double width = GetWidth() * static_cast<double>(scale);
  const double height = GetHeight() * static_cast<double>(scale);
  if (!(width >= 1 && height >= 1) ||
      !WithinBound(static_cast<int64_t>(width), static_cast<int64_t>(height))) {
    return {};
  }
  const int w = static_cast<int>(width);
  const int h = static_cast<int>(height);
  QImage canvas(w, h, QImage::Format_ARGB32);
  if (canvas.isNull())
    return {};
  canvas.fill(0u);
  QPainter painter(&canvas);
  DrawInto(&painter, QRectF(0, 0, w, h), true);
  painter.end();
  return EncodePixels(mimeType, canvas.constBits(), w, h,
                      static_cast<int>(canvas.bytesPerLine()),
                      kDefaultJpegQuality);
}

GdiImageHolder::GdiImageHolder() = default;
GdiImageHolder::~GdiImageHolder() = default;

void GdiImageHolder::Reset(std::unique_ptr<GdiImage> image) {
  image_ = std::move(image);
}

void GdiImageHolder::LoadFile(const std::string& path) {
  image_ = std::make_unique<GdiImage>(path);
}

bool GdiImageHolder::IsValid() const {
  return image_ && image_->IsValid();
}

int GdiImageHolder::GetFrameCount() const {
  return image_ ? image_->GetFrameCount() : -1;
}

void GdiImageHolder::Encode(const std::string& mimeType,
                            TiffDecoder::Callback* callback,
                            int user1,
                            int user2) {
  if (!IsValid() || !callback || GetEncoderClsid(mimeType) < 0)
    return;
  const int count = image_->GetFrameCount();
  for (int i = 0; i < count; ++i) {
    std::vector<uint8_t> bytes;
    if (image_->SelectFrame(i))
      bytes = image_->Encode(mimeType, 100);
    const int width = bytes.empty() ? 0 : image_->GetWidth();
    const int height = bytes.empty() ? 0 : image_->GetHeight();
    const int answer =
        callback->OnFrame(count, i, width, height, bytes.data(),
                          static_cast<int>(bytes.size()), user1, user2);
    if (answer == -1)
      break;
  }
}

// static
void GdiImageHolder::Create(GdiImageHolder* holder,
                            const uint8_t* data,
                            int size,
                            int kind) {
  holder->Reset(std::make_unique<GdiImage>(data, size, kind));
}

}  // namespace jgdi
