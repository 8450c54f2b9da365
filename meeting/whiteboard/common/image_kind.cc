/*
 * Turns a file name's extension into an image kind by a linear search of a fixed table, and
 * separately tells which kinds may be opened from memory.
 */
#include "meeting/whiteboard/common/image_kind.h"

#include <string>

#include "base/string_util.h"

namespace wb {

namespace {

struct ExtensionKind {
  const char* extension;
  int kind;
};

constexpr ExtensionKind kExtensionKinds[] = {
    {".jpg", kImageKindJpeg},  {".jpe", kImageKindJpeg},
    {".jpeg", kImageKindJpeg}, {".jfif", kImageKindJpeg},
    {".png", kImageKindPng},   {".bmp", kImageKindBmp},
    {".gif", kImageKindGif},   {".emf", kImageKindEmf},
    {".wmf", kImageKindWmf},   {".ico", kImageKindIco},
    {".tif", kImageKindTiff},  {".tiff", kImageKindTiff},
    {".webp", kImageKindWebp},
};

}  // namespace

int GetImageTypeFromPath(const base::FilePath& path) {
  const std::string extension = base::ToLowerASCII(path.Extension());
  for (const ExtensionKind& entry : kExtensionKinds) {
    // The whole extension must match, dot included: "A.JPG" is lowered to ".jpg" and gives
    // kImageKindJpeg.
    if (extension == entry.extension)
      return entry.kind;
  }
  return kImageKindNone;
}

bool IsSupportedImageDataKind(int kind) {
  // Only refused kinds are listed, so a new enumerator counts as supported until it is added here.
  return kind != kImageKindGif && kind != kImageKindIco &&
         kind != kImageKindWebp && kind != kImageKindNone;
}

}  // namespace wb
