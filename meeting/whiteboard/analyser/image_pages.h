// The page-making steps of image import, shared by the image analysers, the
// client engine and the views' "insert picture": a picture file or block
// becomes one page record. Pictures from files leave as JPEG or PNG of at
// most 1920 pixels a side, or as an enhanced metafile with a JPEG rendering
// beside it at the screen's resolution. Free functions on the calling
// thread.
#ifndef MEETING_WHITEBOARD_ANALYSER_IMAGE_PAGES_H_
#define MEETING_WHITEBOARD_ANALYSER_IMAGE_PAGES_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "base/file_path.h"
#include "base/ref_counted.h"
#include "core/jbase/wrapped_memory.h"
#include "meeting/whiteboard/common/analysed_page.h"

namespace wb {

constexpr int kLargestPictureSide = 1920;

// One page (index 0, task id -1) for the picture file, or null for refused
// kinds (GIF, ICO, WebP, unknown), files that cannot be mapped and pictures
// that cannot be read. A TIFF gives its first frame.
std::unique_ptr<AnalysedPage> LoadImageFile(const base::FilePath& file);

// A page for picture bytes of the image kind; null when unreadable.
std::unique_ptr<AnalysedPage> MakeImagePage(
    const scoped_refptr<base::WrappedMemory>& bytes,
    int kind);

// Scales a page beyond 1920 pixels down to fit; false only when a needed
// re-encoding failed (the page is then unchanged).
bool DownscaleImagePage(AnalysedPage& page);

// A JPEG (format 1) or PNG (format 2) scaled by `factor` and encoded again
// in its own format; empty on failure.
std::vector<uint8_t> ScaleImage(const uint8_t* bytes,
                                size_t size,
                                int format,
                                float factor);

// 32-bit pixels as a JPEG page (quality 80); null for sizes below 1, a
// stride below 4 x width or a block too short for the pixels.
std::unique_ptr<AnalysedPage> MakePixelImagePage(
    const scoped_refptr<base::WrappedMemory>& pixels,
    int width,
    int height,
    int stride);

}  // namespace wb

#endif  // MEETING_WHITEBOARD_ANALYSER_IMAGE_PAGES_H_
