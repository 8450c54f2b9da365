// EmfPicture: an enhanced metafile held as bytes, read through its header
// and drawn by turning it into SVG (libemf2svg) that Qt SVG paints. One
// thread at a time.
#ifndef MEETING_WHITEBOARD_RENDERER_EMF_PICTURE_H_
#define MEETING_WHITEBOARD_RENDERER_EMF_PICTURE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "meeting/whiteboard/renderer/metafile_picture.h"

namespace jgdi {

class EmfPicture : public MetafilePicture {
 public:
  // Whether the bytes start with an enhanced metafile header.
  static bool LooksLikeEmf(const uint8_t* data, size_t size);

  // Null when the header is damaged, a record is not whole (its size, its
  // place in the bytes or its fields) or the metafile cannot be converted.
  static std::unique_ptr<EmfPicture> Open(const uint8_t* data, size_t size);
  // Its resolution is the reference device's: its size in pixels over its
  // size in millimetres.
  ~EmfPicture() override;

 private:
  EmfPicture();
};

}  // namespace jgdi

#endif  // MEETING_WHITEBOARD_RENDERER_EMF_PICTURE_H_
