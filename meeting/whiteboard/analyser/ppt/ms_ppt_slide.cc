/*
 * Gathers one slide's size, transition, picture and animated shapes, and writes them as one page
 * record. Either Analyse fills the same members, from the slide reader's output or from a PDF
 * page; afterwards BufferCapacity tells the caller how much room to provide and Serialize writes
 * into it. Analyse appends to `shapes` without clearing it, so a second call on the same object
 * would add to the first slide's shapes.
 */
#include "meeting/whiteboard/analyser/ppt/ms_ppt_slide.h"

#include "core/jbase/byte_stream.h"
#include "core/jbase/byte_stream_exception.h"
#include "meeting/whiteboard/analyser/com/exported_pdf.h"
#include "meeting/whiteboard/analyser/com/ole_dispatch_driver.h"
#include "meeting/whiteboard/analyser/ppt/slide_reader_output.h"

namespace wb {

namespace {

constexpr char kWhere[] = "MsPptSlide::Analyse";

}  // namespace

constexpr int32_t MsPptSlide::kPngPicture;

MsPptSlide::MsPptSlide() {
  // -1 stands for "no picture" until an Analyse finds one.
  info.imageKind = -1;
}

MsPptSlide::~MsPptSlide() = default;

int MsPptSlide::Analyse(const ReadSlide& slide,
                        float slide_width,
                        float slide_height) {
  // The stored size drops fractions, 719.9 becoming 719, while the shapes are clamped to the exact
  // float size.
  width = static_cast<int32_t>(slide_width);
  height = static_cast<int32_t>(slide_height);
  for (const ReadShape& read : slide.shapes) {
    auto shape = std::make_unique<MsPptShape>();
    // A shape that is not recorded is left out without failing the slide; the result depends on
    // the slide's picture alone.
    if (shape->Analyse(read, slide_width, slide_height) != 0)
      continue;
    // A shape that leaves again hides on the next step, unless it is built
    // paragraph by paragraph, whose parts the player takes away one by one.
    if (shape->storage->mode == 0 && read.leaves && !shape->paragraphs)
      shape->storage->mode = 3;
    shapes.push_back(std::move(shape));
  }
  info.transition = slide.transition;
  info.bytes = ReadPictureFile(slide.picture, MsPptShape::kMaxPictureBytes);
  info.imageKind = info.bytes.empty() ? -1 : kPngPicture;
  return info.bytes.empty() ? -1 : 0;
}

int MsPptSlide::Analyse(const ExportedPdf& presentation,
                        int slide,
                        float slide_width,
                        float slide_height,
                        float reference_width,
                        float reference_height) {
  width = static_cast<int32_t>(slide_width);
  height = static_cast<int32_t>(slide_height);
  // Slides count from 0, so ten pages allow 0 to 9. The error is thrown as a pointer, which the
  // catcher has to delete.
  if (slide < 0 || slide >= presentation.page_count())
    throw new OleError(Zt_OleDispatchDriver::kFailed, kWhere);
  // Every shape stays part of the slide's picture: none is animated.
  auto shape = std::make_unique<MsPptShape>();
  if (shape->Analyse(presentation, slide, slide_width, slide_height,
                     reference_width, reference_height) == 0) {
    shapes.push_back(std::move(shape));
  }
  info.transition = 0;
  // Relies on `width` and `height` being set above, and sets the picture kind along with returning
  // the bytes.
  info.bytes = SlidePicture(presentation, slide);
  return info.bytes.empty() ? -1 : 0;
}

std::vector<uint8_t> MsPptSlide::SlidePicture(const ExportedPdf& presentation,
                                              int slide) {
  // No clipboard: the export's picture at the slide's size in points.
  std::vector<uint8_t> png;
  if (!presentation.RenderPng(slide, gfx::Size(width, height), &png))
    png.clear();
  info.imageKind = png.empty() ? -1 : kPngPicture;
  return png;
}

size_t MsPptSlide::BufferCapacity() const {
  // Deliberately roomier than the shapes need: one with a 1000-byte picture and three paragraphs
  // counts 60 + 1000 + 48 + 8 = 1116 here against 1100 in its SerializedSize.
  size_t capacity = 24 + info.bytes.size();
  for (const auto& shape : shapes) {
    capacity += 60 + shape->storage->imageBytes.size();
    if (shape->paragraphs)
      capacity += (16 * shape->paragraphs->rects.size()) / 16 * 16 + 8;
    if (shape->characters)
      capacity += (16 * shape->characters->rects.size()) / 16 * 16 + 8;
  }
  return capacity;
}

bool MsPptSlide::Serialize(uint8_t* buffer, size_t* length) const {
  if (!buffer || !length)
    return false;
  try {
    base::ByteStream stream(buffer, *length, false);
    stream.WriteUInt32(static_cast<uint32_t>(shapes.size()));
    for (const auto& shape : shapes) {
      // `rest` goes in as the room left and comes back as the bytes the shape wrote.
      size_t rest = *length - stream.position();
      if (!shape->Serialize(buffer + stream.position(), &rest))
        return false;
      // The shape wrote through a stream of its own, so this one has to be moved past it: after
      // the 4-byte count, a shape of 1100 bytes takes the position from 4 to 1104. Otherwise the
      // next write would overwrite the shape.
      stream.Seek(stream.position() + rest);
    }
    info.Write(stream);
    *length = stream.position();
    return true;
  } catch (base::ByteStream::Exception* error) {
    delete error;
    return false;
  }
}

}  // namespace wb
