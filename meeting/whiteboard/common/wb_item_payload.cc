/*
 * Turns payload-carrying items into record chains and back. Serialize appends a block of fixed
 * fields to the base class's blocks and then attaches the payload buffers by reference; ReadBlocks
 * consumes the same fields in the same order, so the two must change together. SetPayload is the
 * other way in, filling an item from an analysed page instead of a record. Formats are normalised
 * and sizes clamped on reading, so the getters work on bounded values.
 */
#include "meeting/whiteboard/common/wb_item_payload.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "core/jbase/memory_stream.h"
#include "core/jbase/wrapped_memory_adapter.h"
#include "meeting/whiteboard/common/record_io.h"
#include "meeting/whiteboard/common/wire_reading.h"

namespace wb {

namespace {

// An absent format of -1 is written as 0xFFFFFFFF, which is above 9 and so comes back as -1, as
// does an unknown value such as 12.
int32_t NormalisePrimaryFormat(uint32_t value) {
  return value <= 9 ? static_cast<int32_t>(value) : -1;
}

// The bits are viewed as signed first: 0xFFFFFFFF passes the range check as -1, while 10 and
// 0xFFFFFFFE (-2) fall back to -1.
int32_t NormaliseSecondaryFormat(uint32_t value) {
  const int32_t format = static_cast<int32_t>(value);
  return format >= -1 && format <= 9 ? format : -1;
}

// Reads one payload header and makes a window over the bytes that follow
// it, checked against the bytes that remain before the window is made. A
// zero length gives a null reference unless `keep_empty` is set.
scoped_refptr<base::WrappedMemory> ReadPayload(
    RecordReader& reader,
    const scoped_refptr<base::WrappedMemory>& memory,
    bool keep_empty) {
  base::ByteStream& in = reader.stream();
  const uint32_t length = in.ReadUInt32();
  // The second header word is consumed only to reach the payload; its value is not used.
  in.ReadUInt32();
  // The window's size is an int32_t, so a length above 2147483647 has to be refused before the
  // narrowing cast below.
  if (length > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
    ThrowReadFailure();
  CheckRemaining(in, length);
  scoped_refptr<base::WrappedMemory> window;
  if (length > 0 || keep_empty) {
    // The window must be made before the seek, while the reader still stands on the first payload
    // byte.
    window = base::MakeRefCounted<base::WrappedMemoryAdapter>(
        memory, reader.absolute_position(), static_cast<int32_t>(length));
  }
  // Steps over the payload without reading it, so that the next read starts at whatever follows.
  in.Seek(in.position() + length);
  return window;
}

// Both headers are written even for a null payload, with length 0, because the reader expects two
// of them. A 500-byte primary without a secondary gives a header for 500, the data, and a header
// for 0.
void AddPayloads(WBItemRecordChain& chain,
                 const scoped_refptr<base::WrappedMemory>& primary,
                 const scoped_refptr<base::WrappedMemory>& secondary) {
  chain.primaryHeader =
      MakePayloadHeader(primary ? static_cast<uint32_t>(primary->size()) : 0);
  chain.primaryData = primary;
  chain.secondaryHeader = MakePayloadHeader(
      secondary ? static_cast<uint32_t>(secondary->size()) : 0);
  chain.secondaryData = secondary;
}

// The far corner is summed in 64 bits and then clamped: x 2147483600 with width 100 gives
// 2147483647 instead of overflowing.
void SetPlacement(WBItemImpl& item, const AnalysedPage& page) {
  item.SetCorners({page.x, page.y},
                  {SaturateToInt32(int64_t{page.x} + page.width),
                   SaturateToInt32(int64_t{page.y} + page.height)});
}

}  // namespace

WBItemImage::WBItemImage(bool is_content)
    : WBItemImpl(kItemImage, is_content) {}

WBItemImage::~WBItemImage() = default;

WBItemPayloadInfo WBItemImage::GetPayloadInfo() const {
  WBItemPayloadInfo info;
  info.type = static_cast<int32_t>(GetType());
  info.primaryFormat = primaryFormat_;
  info.secondaryFormat = secondaryFormat_;
  info.width = width_;
  info.height = height_;
  // Widened before the multiplication: a width of 600000000 would need 2400000000, which does not
  // fit in 32 bits.
  info.stride = SaturateToInt32(int64_t{width_} * 4);
  info.primaryData = primaryData_;
  info.secondaryData = secondaryData_;
  return info;
}

int32_t WBItemImage::GetFormat() const {
  return primaryFormat_;
}

WBImageSize WBItemImage::GetImageSize() const {
  return {width_, height_};
}

// The primary payload is replaced even when the page has none, and negative pixel sizes become 0.
int WBItemImage::SetPayload(const AnalysedPage& page, bool with_secondary) {
  primaryFormat_ = page.primaryFormat;
  secondaryFormat_ = -1;
  width_ = std::max(page.pixelWidth, 0);
  height_ = std::max(page.pixelHeight, 0);
  SetPlacement(*this, page);
  primaryData_ = page.primaryData;
  // The secondary format is taken only together with its data, so it stays -1 when the page offers
  // none or the caller declines it.
  if (with_secondary && page.secondaryData) {
    secondaryFormat_ = page.secondaryFormat;
    secondaryData_ = page.secondaryData;
  }
  return 0;
}

WBItemRecordChain WBItemImage::Serialize() const {
  WBItemRecordChain chain = WBItemImpl::Serialize();
  // Five 32-bit fields make the 20 bytes.
  auto stream = std::make_unique<base::MemoryStream>(20);
  stream->WriteUInt32(static_cast<uint32_t>(primaryFormat_));
  stream->WriteUInt32(static_cast<uint32_t>(secondaryFormat_));
  stream->WriteUInt32(static_cast<uint32_t>(width_));
  stream->WriteUInt32(static_cast<uint32_t>(height_));
  stream->WriteUInt32(imageReserved_);
  chain.blocks.push_back(TakeStreamBytes(std::move(stream)));
  AddPayloads(chain, primaryData_, secondaryData_);
  return chain;
}

void WBItemImage::ReadBlocks(RecordReader& reader,
                             const scoped_refptr<base::WrappedMemory>& memory) {
  WBItemImpl::ReadBlocks(reader, memory);
  base::ByteStream& in = reader.stream();
  primaryFormat_ = NormalisePrimaryFormat(in.ReadUInt32());
  secondaryFormat_ = NormaliseSecondaryFormat(in.ReadUInt32());
  width_ = std::max(in.ReadInt32(), 0);
  height_ = std::max(in.ReadInt32(), 0);
  // Kept as read, so that serialising the item again gives back the same value.
  imageReserved_ = in.ReadUInt32();
  // An empty primary payload stays a non-null, zero-length window, whereas an empty secondary
  // becomes null.
  primaryData_ = ReadPayload(reader, memory, true);
  secondaryData_ = ReadPayload(reader, memory, false);
}

WBItemData::WBItemData(uint32_t type, bool is_content)
    : WBItemImpl(type, is_content) {}

WBItemData::~WBItemData() = default;

// The primary format is fixed at -1, and the image dimensions and stride keep the defaults of the
// info structure.
WBItemPayloadInfo WBItemData::GetPayloadInfo() const {
  WBItemPayloadInfo info;
  info.type = static_cast<int32_t>(GetType());
  info.primaryFormat = -1;
  info.secondaryFormat = secondaryFormat_;
  info.primaryData = primaryData_;
  info.secondaryData = secondaryData_;
  return info;
}

// Reports the secondary format, unlike WBItemImage, which reports the primary one.
int32_t WBItemData::GetFormat() const {
  return secondaryFormat_;
}

int WBItemData::SetPayload(const AnalysedPage& page, bool with_secondary) {
  secondaryFormat_ = -1;
  SetPlacement(*this, page);
  // A page without primary data leaves the current primary payload in place, whereas WBItemImage
  // would drop it.
  if (page.primaryData)
    primaryData_ = page.primaryData;
  if (with_secondary && page.secondaryData) {
    secondaryFormat_ = page.secondaryFormat;
    secondaryData_ = page.secondaryData;
  }
  return 0;
}

WBItemRecordChain WBItemData::Serialize() const {
  WBItemRecordChain chain = WBItemImpl::Serialize();
  auto stream = std::make_unique<base::MemoryStream>(8);
  stream->WriteUInt32(static_cast<uint32_t>(secondaryFormat_));
  stream->WriteUInt32(dataReserved_);
  chain.blocks.push_back(TakeStreamBytes(std::move(stream)));
  AddPayloads(chain, primaryData_, secondaryData_);
  return chain;
}

void WBItemData::ReadBlocks(RecordReader& reader,
                            const scoped_refptr<base::WrappedMemory>& memory) {
  WBItemImpl::ReadBlocks(reader, memory);
  base::ByteStream& in = reader.stream();
  secondaryFormat_ = NormaliseSecondaryFormat(in.ReadUInt32());
  dataReserved_ = in.ReadUInt32();
  // Zero lengths give null for both payloads here.
  primaryData_ = ReadPayload(reader, memory, false);
  secondaryData_ = ReadPayload(reader, memory, false);
}

}  // namespace wb
