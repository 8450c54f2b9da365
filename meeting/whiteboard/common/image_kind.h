// The numbering of image file kinds shared by the document analysers, the
// views' image insertion and the engine's opening of in-memory data, with
// the mapping from a file name to its kind.
#ifndef MEETING_WHITEBOARD_COMMON_IMAGE_KIND_H_
#define MEETING_WHITEBOARD_COMMON_IMAGE_KIND_H_

#include "base/file_path.h"

namespace wb {

enum ImageKind : int {
  kImageKindNone = -1,
  kImageKindJpeg = 1,
  kImageKindPng = 2,
  kImageKindBmp = 3,
  kImageKindGif = 4,
  kImageKindEmf = 5,
  kImageKindWmf = 6,
  kImageKindIco = 7,
  kImageKindTiff = 8,
  kImageKindWebp = 9,
};

// The kind of the file name's extension, ASCII case ignored; -1 when the
// extension is not an image kind or there is none.
int GetImageTypeFromPath(const base::FilePath& path);

// Whether in-memory image data of `kind` may be opened: GIF, ICO, WebP and
// none are refused.
bool IsSupportedImageDataKind(int kind);

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_IMAGE_KIND_H_
