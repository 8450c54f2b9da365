/*
 * Decides whether a shape found on a slide becomes an animated one, and packs it into bytes.
 * Analyse fills the storage step by step and may stop midway with -1, so the fields mean something
 * only after a 0. Serialize then checks the room with SerializedSize, has Record join the storage
 * and the box lists into one flat record, and lets that record write itself to a stream over the
 * caller's buffer.
 */
#include "meeting/whiteboard/analyser/ppt/ms_ppt_shape.h"

#include <algorithm>

#include "core/jbase/byte_stream.h"
#include "core/jbase/byte_stream_exception.h"
#include "core/jbase/png_codec.h"
#include "meeting/whiteboard/analyser/ppt/slide_reader_output.h"

namespace wb {

namespace {

struct Range {
  int first;
  int last;
};

// Both ends are inclusive and a single code is given twice: 28 is accepted, 27 and 29 are not. The
// table is searched from front to back, so a new range may go anywhere.
constexpr Range kSupported[] = {
    {-2, -2},     {1, 26},      {28, 28},     {30, 30},     {32, 33},
    {35, 36},     {38, 38},     {43, 43},     {46, 47},     {49, 51},
    {53, 53},     {257, 258},   {513, 513},   {769, 770},   {1025, 1026},
    {1281, 1288}, {1537, 1537}, {1793, 1793}, {2049, 2056}, {2305, 2306},
    {2561, 2568}, {2817, 2820}, {3073, 3074}, {3329, 3357}, {3585, 3588},
    {3841, 3861},
};

std::vector<WBPptShapeStorage::PointEntry> Entries(const ShapeRectList& list) {
  std::vector<WBPptShapeStorage::PointEntry> entries;
  entries.reserve(list.rects.size());
  for (const ShapeRectList::Box& box : list.rects)
    entries.push_back({box.left, box.top, box.right, box.bottom});
  return entries;
}

// Whether |png| decodes and paints at least one pixel: a shape that paints
// nothing (no fill, no line, no text) has no picture to enter with.
bool PaintsSomething(const std::vector<uint8_t>& png) {
  std::vector<uint8_t> rgba;
  int width = 0;
  int height = 0;
  if (!base::PngCodec::Decode(png.data(), png.size(),
                              base::PngCodec::FORMAT_RGBA, &rgba, &width,
                              &height)) {
    return false;
  }
  // Alpha is the fourth byte of each RGBA pixel, so a two-pixel picture is tested at bytes 3 and
  // 7. The first pixel that is not fully transparent settles it.
  for (size_t at = 3; at < rgba.size(); at += 4) {
    if (rgba[at] != 0)
      return true;
  }
  return false;
}

}  // namespace

constexpr size_t MsPptShape::kMaxPictureBytes;

MsPptShape::MsPptShape() : storage(std::make_unique<WBPptShapeStorage>()) {}
MsPptShape::~MsPptShape() = default;

int MsPptShape::Analyse(const ReadShape& shape,
                        float slide_width,
                        float slide_height) {
  if (shape.effect == 0)
    return -1;
  if (!IsSupportedEffect(shape.effect)) {
    storage->effect = 0;
    return -1;
  }
  WBPptShapeStorage& s = *storage;
  s.effect = shape.effect;
  s.order = shape.order;
  // No after-effect of its own: the slide's analysis makes a leaving shape
  // hide on the next step.
  s.mode = 0;
  s.attribute = shape.advanceMode;
  s.value = shape.advanceTime;
  // Clamping can turn the rectangle inside out: on a slide 720 wide, a shape from 730 to 800 ends
  // with left 730 and right 720. The test below drops such shapes before any picture is read.
  s.left = std::max(0.0f, shape.left);
  s.top = std::max(0.0f, shape.top);
  s.right = std::min(slide_width, shape.right);
  s.bottom = std::min(slide_height, shape.bottom);
  if (s.right <= s.left || s.bottom <= s.top)
    return -1;
  s.imageBytes = ReadPictureFile(shape.picture, kMaxPictureBytes);
  if (s.imageBytes.empty() || !PaintsSomething(s.imageBytes))
    return -1;
  s.imageFormat = 2;
  // At most one list is made, and paragraphs win over characters. MsPptSlide later looks at
  // whether `paragraphs` exists to choose how a leaving shape hides.
  if (shape.byParagraph && !shape.paragraphs.empty()) {
    paragraphs = std::make_unique<ShapeRectList>();
    paragraphs->rects = shape.paragraphs;
  } else if (shape.byCharacter && !shape.characters.empty()) {
    characters = std::make_unique<ShapeRectList>();
    characters->rects = shape.characters;
  }
  return 0;
}

int MsPptShape::Analyse(const ExportedPdf&, int, float, float, float, float) {
  return -1;
}

// static
bool MsPptShape::IsSupportedEffect(int code) {
  for (const Range& range : kSupported) {
    if (code >= range.first && code <= range.last)
      return true;
  }
  return false;
}

// Built anew on each call, so changes made to the storage after Analyse, such as the mode set by
// MsPptSlide, are included. The flags come from the lists present, not from the storage.
WBPptShapeStorage MsPptShape::Record() const {
  WBPptShapeStorage record;
  record.imageFormat = storage->imageFormat;
  record.effect = storage->effect;
  record.order = storage->order;
  record.mode = storage->mode;
  record.attribute = storage->attribute;
  record.value = storage->value;
  record.left = storage->left;
  record.top = storage->top;
  record.right = storage->right;
  record.bottom = storage->bottom;
  record.imageBytes = storage->imageBytes;
  record.flags = 0;
  if (paragraphs) {
    record.flags |= WBPptShapeStorage::kFirstPoints;
    record.firstPoints = Entries(*paragraphs);
  }
  if (characters) {
    record.flags |= WBPptShapeStorage::kSecondPoints;
    record.secondPoints = Entries(*characters);
  }
  return record;
}

size_t MsPptShape::SerializedSize() const {
  // A list adds 4 bytes and 16 per box: a 1000-byte picture with three paragraphs gives 48 + 1000
  // + 4 + 48 = 1100. This must keep step with what the record writes, because Serialize refuses
  // buffers by it.
  size_t size = 48 + storage->imageBytes.size();
  if (paragraphs)
    size += 4 + 16 * paragraphs->rects.size();
  if (characters)
    size += 4 + 16 * characters->rects.size();
  return size;
}

bool MsPptShape::Serialize(uint8_t* buffer, size_t* length) const {
  if (!buffer || !length || *length < SerializedSize())
    return false;
  try {
    base::ByteStream stream(buffer, *length, false);
    Record().Write(stream);
    *length = stream.position();
    return true;
  } catch (base::ByteStream::Exception* error) {
    // The exception is thrown as a pointer, so the catcher frees it. `length` keeps its old value,
    // though the buffer may already be partly written.
    delete error;
    return false;
  }
}

}  // namespace wb
