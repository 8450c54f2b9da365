#include "meeting/whiteboard/common/wb_ppt_shape_storage.h"

#include "meeting/whiteboard/common/wire_reading.h"

namespace wb {

namespace {

constexpr size_t kPointEntrySize = 16;

void WritePoints(base::ByteStream& stream,
                 const std::vector<WBPptShapeStorage::PointEntry>& points) {
  stream.WriteUInt32(static_cast<uint32_t>(points.size()));
  for (const WBPptShapeStorage::PointEntry& p : points) {
    stream.WriteFloat(p[0]);
    stream.WriteFloat(p[2]);
    stream.WriteFloat(p[1]);
    stream.WriteFloat(p[3]);
  }
}

void ReadPoints(base::ByteStream& stream,
                std::vector<WBPptShapeStorage::PointEntry>& points) {
  const uint32_t count = stream.ReadUInt32();
  CheckRemaining(stream, uint64_t{count} * kPointEntrySize);
  points.resize(count);
  for (WBPptShapeStorage::PointEntry& p : points) {
    p[0] = stream.ReadFloat();
    p[2] = stream.ReadFloat();
    p[1] = stream.ReadFloat();
    p[3] = stream.ReadFloat();
  }
}

// Skips `length` bytes after checking that they are there; answers where
// they started in the storage.
int64_t SkipBytes(base::ByteStream& stream,
                  uint32_t length,
                  int64_t base_offset) {
  CheckRemaining(stream, length);
  const int64_t position = base_offset + stream.position();
  stream.Seek(stream.position() + length);
  return position;
}

}  // namespace

WBPptShapeStorage::WBPptShapeStorage() = default;

WBPptShapeStorage::~WBPptShapeStorage() = default;

void WBPptShapeStorage::Write(base::ByteStream& stream) const {
  stream.WriteUInt32(static_cast<uint32_t>(effect));
  stream.WriteUInt32(static_cast<uint32_t>(order));
  stream.WriteUInt32(static_cast<uint32_t>(mode));
  stream.WriteUInt32(static_cast<uint32_t>(attribute));
  stream.WriteFloat(value);
  stream.WriteFloat(left);
  stream.WriteFloat(top);
  stream.WriteFloat(right);
  stream.WriteFloat(bottom);
  stream.WriteUInt32(static_cast<uint32_t>(imageFormat));
  stream.WriteUInt32(flags);
  stream.WriteUInt32(static_cast<uint32_t>(imageBytes.size()));
  stream.WriteBytes(imageBytes.data(), imageBytes.size());
  if (flags & kFirstPoints)
    WritePoints(stream, firstPoints);
  if (flags & kSecondPoints)
    WritePoints(stream, secondPoints);
}

void WBPptShapeStorage::Read(base::ByteStream& stream, int64_t base_offset) {
  effect = static_cast<int32_t>(stream.ReadUInt32());
  order = static_cast<int32_t>(stream.ReadUInt32());
  mode = static_cast<int32_t>(stream.ReadUInt32());
  attribute = static_cast<int32_t>(stream.ReadUInt32());
  value = stream.ReadFloat();
  left = stream.ReadFloat();
  top = stream.ReadFloat();
  right = stream.ReadFloat();
  bottom = stream.ReadFloat();
  imageFormat = static_cast<int32_t>(stream.ReadUInt32());
  flags = stream.ReadUInt32();
  imageLength = stream.ReadUInt32();
  imagePosition = SkipBytes(stream, imageLength, base_offset);
  firstPoints.clear();
  secondPoints.clear();
  if (flags & kFirstPoints)
    ReadPoints(stream, firstPoints);
  if (flags & kSecondPoints)
    ReadPoints(stream, secondPoints);
}

void WBPptSlideRecord::Write(base::ByteStream& stream) const {
  stream.WriteUInt32(effect);
  stream.WriteUInt32(value);
  stream.WriteUInt32(static_cast<uint32_t>(bytes.size()));
  stream.WriteBytes(bytes.data(), bytes.size());
}

void WBPptSlideRecord::Read(base::ByteStream& stream, int64_t base_offset) {
  effect = stream.ReadUInt32();
  value = stream.ReadUInt32();
  length = stream.ReadUInt32();
  position = SkipBytes(stream, length, base_offset);
}

}  // namespace wb
