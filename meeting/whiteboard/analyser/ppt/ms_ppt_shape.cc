#include "meeting/whiteboard/analyser/ppt/ms_ppt_shape.h"

#include "core/jbase/byte_stream.h"
#include "core/jbase/byte_stream_exception.h"

namespace wb {

namespace {

struct Range {
  int first;
  int last;
};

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

}  // namespace

MsPptShape::MsPptShape() : storage(std::make_unique<WBPptShapeStorage>()) {}
MsPptShape::~MsPptShape() = default;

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
    delete error;
    return false;
  }
}

}  // namespace wb
