/*
 * Turns picture bytes or raw pixels into one AnalysedPage. A file is mapped by LoadImageFile and
 * handed to MakeImagePage, which branches on the kind: JPEG and PNG bytes are kept as they came, a
 * kind 5 metafile is kept beside a JPEG rendering, and the rest is encoded anew as JPEG. Except
 * for kind 5, those pages end in DownscaleImagePage, which has ScaleImage decode, shrink and
 * re-encode a picture that is too large. MakePixelImagePage stands apart and encodes its pixels at
 * the size given.
 */
#include "meeting/whiteboard/analyser/image_pages.h"

#include <libyuv/scale_argb.h>

#include <cstring>

#include "base/ref_counted_memory.h"
#include "core/jbase/jpeg_codec.h"
#include "core/jbase/png_codec.h"
#include "core/jbase/qt_supports/screen_dpi.h"
#include "core/jbase/wrapped_memory_mapped_file.h"
#include "core/jbase/wrapped_ref_counted_memory.h"
#include "meeting/whiteboard/common/image_kind.h"
#include "meeting/whiteboard/renderer/gdi_image.h"

namespace wb {

namespace {

// Applies to a JPEG that is decoded and encoded a second time; the high value keeps the added loss
// small.
constexpr int kRescaleQuality = 100;
constexpr int kPixelPageQuality = 80;
constexpr char kJpegMime[] = "image/jpeg";

// Asked by LoadImageFile alone. MakeImagePage does not repeat the test: a refused kind given to it
// directly takes its last branch and is tried as a decodable picture.
bool IsRefusedKind(int kind) {
  return kind == 4 || kind == 7 || kind == 9 || kind < 0;
}

scoped_refptr<base::WrappedMemory> BlockOf(std::vector<uint8_t> bytes) {
  return base::WrapRefCountedMemory(base::RefCountedBytes::TakeVector(&bytes));
}

// The parameters are 64-bit so that the product of two int sizes cannot wrap: 65536 x 65536 would
// come out as 0 in 32 bits and pass as small.
bool PictureWithinBound(int64_t width, int64_t height) {
  return width > 0 && height > 0 &&
         width * height <= base::JpegCodec::kMaxPixels;
}

}  // namespace

std::vector<uint8_t> ScaleImage(const uint8_t* bytes,
                                size_t size,
                                int format,
                                float factor) {
  // Both formats meet again at the bound check with four-byte pixels in `rows`. A format other
  // than 1 or 2 leaves `decoded` false and gives an empty result.
  std::vector<uint8_t> rows;
  int width = 0;
  int height = 0;
  int targetWidth = 0;
  int targetHeight = 0;
  bool decoded = false;
  if (format == 1) {
    const gfx::Size full = base::JpegCodec::GetImageSize(bytes, size);
    // Sizes are cut, not rounded: 3840 x 2160 at 0.5 gives 1920 x 1080, but 4000 x 1 at 0.48 gives
    // a height of 0, which the bound check refuses.
    targetWidth = static_cast<int>(full.width() * factor);
    targetHeight = static_cast<int>(full.height() * factor);
    // Decoded only as large as the scaled picture needs: an 8192 x 8192
    // picture shrunk to a page takes a sixteenth of its full pixels.
    decoded = PictureWithinBound(targetWidth, targetHeight) &&
              base::JpegCodec::DecodeScaled(
                  bytes, size, base::JpegCodec::FORMAT_NATIVE, targetWidth,
                  targetHeight, &rows, &width, &height);
  } else if (format == 2) {
    // Unlike the JPEG, the PNG is decoded at full size, and its target can be computed only
    // afterwards from the size the decoder reports.
    decoded = base::PngCodec::Decode(bytes, size, base::PngCodec::FORMAT_BGRA,
                                     &rows, &width, &height);
    targetWidth = static_cast<int>(width * factor);
    targetHeight = static_cast<int>(height * factor);
  }
  // The PNG's target is checked only here. It must happen before the allocation, where a negative
  // side would turn into a huge size_t.
  if (!decoded || !PictureWithinBound(targetWidth, targetHeight))
    return {};
  // Starting with size_t{4} makes the whole product size_t; in int, 30000 x 20000 x 4 would
  // overflow.
  std::vector<uint8_t> scaled(size_t{4} * targetWidth * targetHeight);
  // Starts from the size actually decoded, which for a JPEG may differ from the full picture, and
  // brings it to the exact target. ARGBScale returns 0 on success.
  if (libyuv::ARGBScale(rows.data(), width * 4, width, height, scaled.data(),
                        targetWidth * 4, targetWidth, targetHeight,
                        libyuv::kFilterBox) != 0) {
    return {};
  }
  std::vector<uint8_t> out;
  const bool encoded =
      format == 1
          ? base::JpegCodec::Encode(scaled.data(), targetWidth, targetHeight,
                                    targetWidth * 4, kRescaleQuality, &out)
          : base::PngCodec::Encode(scaled.data(), base::PngCodec::FORMAT_BGRA,
                                   gfx::Size(targetWidth, targetHeight),
                                   targetWidth * 4, false, {}, &out);
  // An empty vector is the only failure signal callers get, so partial output must not remain.
  if (!encoded)
    out.clear();
  return out;
}

bool DownscaleImagePage(AnalysedPage& page) {
  if (page.width <= kLargestPictureSide && page.height <= kLargestPictureSide)
    return true;
  if (!page.primaryData)
    return false;
  // The larger side sets one factor for both, which keeps the proportions: 3840 x 2160 gives 0.5.
  const float factor = static_cast<float>(kLargestPictureSide) /
                       static_cast<float>(std::max(page.width, page.height));
  std::vector<uint8_t> bytes;
  {
    // The inner block ends this view of the old bytes before primaryData is replaced, which may
    // drop the last reference to them.
    base::ReleasableMemory data = page.primaryData->data();
    if (!data.data())
      return false;
    bytes =
        ScaleImage(data.data(), static_cast<size_t>(page.primaryData->size()),
                   page.primaryFormat, factor);
  }
  if (bytes.empty())
    return false;
  // The page is touched only from here on, when the new bytes exist, so each failure above leaves
  // it as it was.
  page.primaryData = BlockOf(std::move(bytes));
  // The same cutting arithmetic as in ScaleImage, so the recorded size matches the new picture as
  // long as pixelWidth and pixelHeight were that picture's own size.
  page.pixelWidth = static_cast<int>(page.pixelWidth * factor);
  page.pixelHeight = static_cast<int>(page.pixelHeight * factor);
  page.width = page.pixelWidth;
  page.height = page.pixelHeight;
  return true;
}

std::unique_ptr<AnalysedPage> MakeImagePage(
    const scoped_refptr<base::WrappedMemory>& bytes,
    int kind) {
  if (!bytes)
    return nullptr;
  auto page = std::make_unique<AnalysedPage>();
  page->pageIndex = 0;
  page->stepCount = 1;
  base::ReleasableMemory data = bytes->data();
  const int32_t size = bytes->size();
  if (!data.data() || size <= 0)
    return nullptr;
  if (kind == 1 || kind == 2) {
    // The PNG header reader takes any bytes; a page needs a PNG's signature
    // and header chunk.
    static const uint8_t kPngStart[] = {0x89, 'P',  'N', 'G', '\r', '\n',
                                        0x1A, '\n', 0,   0,   0,    13,
                                        'I',  'H',  'D', 'R'};
    if (kind == 2 &&
        (static_cast<size_t>(size) < sizeof(kPngStart) ||
         std::memcmp(data.data(), kPngStart, sizeof(kPngStart)) != 0)) {
      return nullptr;
    }
    const gfx::Size picture =
        kind == 1 ? base::JpegCodec::GetImageSize(data.data(), size)
                  : base::PngCodec::GetImageSize(data.data(), size);
    if (picture.width() <= 0 || picture.height() <= 0)
      return nullptr;
    // The page shares the caller's block instead of copying it. When that block is a file mapping,
    // the file stays mapped while the page refers to it.
    page->primaryData = bytes;
    page->primaryFormat = kind;
    page->pixelWidth = picture.width();
    page->pixelHeight = picture.height();
  } else if (kind == 5) {
    jgdi::GdiImage image(data.data(), size, jgdi::GdiImage::kMetafile);
    // Unreadable metafiles are refused rather than sent with sizes of -1.
    if (!image.IsValid() || image.kind() != jgdi::GdiImage::kMetafile)
      return nullptr;
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    // Each side goes from the image's resolution to the screen's: 600 units at 300 dpi on a 96 dpi
    // screen become 192 pixels. Without a positive dpi the size is taken as it is.
    int width = w;
    int height = h;
    if (image.dpi_x() > 0)
      width = static_cast<int>(static_cast<double>(w) / image.dpi_x() *
                               GetScreenDpiX());
    if (image.dpi_y() > 0)
      height = static_cast<int>(static_cast<double>(h) / image.dpi_y() *
                                GetScreenDpiY());
    // The rendering is refused above the codecs' bound before any pixel
    // memory is taken.
    if (!PictureWithinBound(width, height))
      return nullptr;
    // The division is sound because a `w` of 0 would have given a width of 0 and been refused by
    // the bound check.
    std::vector<uint8_t> rendering = image.EncodeScaled(
        kJpegMime, static_cast<float>(width) / static_cast<float>(w));
    if (rendering.empty())
      return nullptr;
    page->primaryData = bytes;
    page->primaryFormat = 5;
    page->pixelWidth = width;
    page->pixelHeight = height;
    page->secondaryFormat = 1;
    page->secondaryData = BlockOf(std::move(rendering));
    page->width = width;
    page->height = height;
    // Returns before the downscaling, which has no way to re-encode format 5, so this page may
    // exceed 1920 pixels a side.
    return page;
  } else {
    jgdi::GdiImage image(
        data.data(), size,
        kind == 3 ? jgdi::GdiImage::kBitmap : jgdi::GdiImage::kDecoded);
    if (!image.IsValid())
      return nullptr;
    // A Windows metafile's frame is in its own units an inch: its page is
    // the frame at the screen's resolution.
    float scale = 1.0f;
    // Decoding can turn up a metafile here too. At 192 dpi on a 96 dpi screen the scale is 0.5,
    // and a frame 800 wide becomes 400 pixels.
    if (image.kind() == jgdi::GdiImage::kMetafile && image.dpi_x() > 0)
      scale = static_cast<float>(GetScreenDpiX()) / image.dpi_x();
    const int width = static_cast<int>(image.GetWidth() * double{scale});
    const int height = static_cast<int>(image.GetHeight() * double{scale});
    if (!PictureWithinBound(width, height))
      return nullptr;
    std::vector<uint8_t> jpeg = image.EncodeScaled(kJpegMime, scale);
    if (jpeg.empty())
      return nullptr;
    // Only the new JPEG is kept; if it is still too large, the downscaling below decodes and
    // encodes it once more.
    page->primaryData = BlockOf(std::move(jpeg));
    page->primaryFormat = 1;
    page->pixelWidth = width;
    page->pixelHeight = height;
  }
  // Must precede DownscaleImagePage, which decides by width and height whether there is anything
  // to shrink.
  page->width = page->pixelWidth;
  page->height = page->pixelHeight;
  if (!DownscaleImagePage(*page))
    return nullptr;
  return page;
}

std::unique_ptr<AnalysedPage> LoadImageFile(const base::FilePath& file) {
  const int kind = GetImageTypeFromPath(file);
  if (IsRefusedKind(kind))
    return nullptr;
  auto mapping = base::MakeRefCounted<base::WrappedMemoryMappedFile>(file);
  if (!mapping->IsValid())
    return nullptr;
  return MakeImagePage(mapping, kind);
}

std::unique_ptr<AnalysedPage> MakePixelImagePage(
    const scoped_refptr<base::WrappedMemory>& pixels,
    int width,
    int height,
    int stride) {
  // Widening before the multiplication matters: a width of 536870912 times 4 no longer fits an int
  // and could slip past the stride test.
  if (!pixels || width < 1 || height < 1 ||
      int64_t{stride} < int64_t{width} * 4) {
    return nullptr;
  }
  std::vector<uint8_t> jpeg;
  {
    base::ReleasableMemory data = pixels->data();
    // The last row needs no padding: 100 x 10 pixels with a stride of 512 need 9 x 512 + 400 =
    // 5008 bytes, not 5120. This test has to come before Encode, which is not told the block's
    // length.
    if (!data.data() ||
        (int64_t{height} - 1) * stride + int64_t{width} * 4 > pixels->size() ||
        !base::JpegCodec::Encode(data.data(), width, height, stride,
                                 kPixelPageQuality, &jpeg)) {
      return nullptr;
    }
  }
  auto page = std::make_unique<AnalysedPage>();
  page->pageIndex = 0;
  page->stepCount = 1;
  page->pixelWidth = page->width = width;
  page->pixelHeight = page->height = height;
  page->primaryFormat = 1;
  page->primaryData = BlockOf(std::move(jpeg));
  return page;
}

}  // namespace wb
