/*
 * Implements what all items share: key, content flag, corners and the head of the record. Getters
 * for attributes that the base does not hold answer neutral defaults, and the setters for them
 * answer -1 or do nothing, so a class overrides just what it supports. Serialize writes the head
 * as the first block of a chain, and ReadBlocks takes the same fields back in the same order, so
 * the two must change together. Parse drives ReadBlocks with a single reader, whose position
 * carries over from one class level to the next.
 */
#include "meeting/whiteboard/common/wb_item_impl.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>

#include "core/jbase/memory_stream.h"
#include "meeting/whiteboard/common/record_io.h"

namespace wb {

namespace {

// Fixed fields of the head: type, flag, id number, versions, corners and
// the reserved word.
constexpr size_t kHeadFixedSize = 4 + 1 + 4 + 4 + 4 + 16 + 4;

// One axis of FitInto, in 64 bits so that corners at the 32-bit extremes
// give a defined result.
void FitAxis(int32_t& start, int32_t& end, int32_t size) {
  // The extent has no sign, so corners stored in descending order come out ascending whenever
  // either branch below runs. An extent equal to size, or a size of zero or less, leaves the axis
  // untouched.
  const int64_t extent = std::llabs(int64_t{end} - int64_t{start});
  // Too long for the page: on a size of 100, corners -20 and 150 become 0 and 100.
  if (extent > size && size > 0) {
    start = 0;
    end = size;
  } else if (extent < size) {
    // Shorter than the page: on a size of 100, corners 10 and 30 have extent 20, so they move to
    // 40 and 60 with the extent kept.
    const int64_t from = std::max<int64_t>(0, (int64_t{size} - extent) / 2);
    start = static_cast<int32_t>(from);
    end = static_cast<int32_t>(from + extent);
  }
}

}  // namespace

int32_t SaturateToInt32(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                          std::numeric_limits<int32_t>::max()));
}

WBItemImpl::WBItemImpl(uint32_t type, bool is_content)
    : type_(type), isContent_(is_content) {}

WBItemImpl::~WBItemImpl() = default;

WBItemPayloadInfo WBItemImpl::GetPayloadInfo() const {
  return WBItemPayloadInfo();
}

uint32_t WBItemImpl::GetType() const {
  return type_;
}

int32_t WBItemImpl::GetFormat() const {
  return -1;
}

WBImageSize WBItemImpl::GetImageSize() const {
  return WBImageSize();
}

bool WBItemImpl::IsContent() const {
  return isContent_;
}

const WBItemKey& WBItemImpl::GetKey() const {
  return key_;
}

WBPoint WBItemImpl::GetStartPoint() const {
  return {left_, top_};
}

WBPoint WBItemImpl::GetEndPoint() const {
  return {right_, bottom_};
}

WBRect WBItemImpl::GetBounds() const {
  // The stored corners (a curve's are its points' bounding box).
  const WBPoint start{left_, top_};
  const WBPoint end{right_, bottom_};
  WBRect bounds;
  bounds.x = std::min(start.x, end.x);
  bounds.y = std::min(start.y, end.y);
  // The subtraction runs in 64 bits because corners at opposite 32-bit extremes differ by
  // 4294967295, which is then clamped to 2147483647.
  bounds.width = SaturateToInt32(std::llabs(int64_t{end.x} - start.x));
  bounds.height = SaturateToInt32(std::llabs(int64_t{end.y} - start.y));
  return bounds;
}

WBTextEdit WBItemImpl::GetTextEdit() const {
  return WBTextEdit();
}

WBItemDrawConfig WBItemImpl::GetDrawConfig() const {
  return WBItemDrawConfig();
}

const base::string16& WBItemImpl::GetText() const {
  // Created once, on first use, and kept until the process ends.
  static const auto* const empty = new base::string16();
  return *empty;
}

const WBFontDesc& WBItemImpl::GetFont() const {
  // Created once, on first use, and kept until the process ends.
  static const auto* const font = new WBFontDesc();
  return *font;
}

int32_t WBItemImpl::GetPenColor() const {
  return 0;
}

float WBItemImpl::GetPenWidth() const {
  return 0.0f;
}

int32_t WBItemImpl::GetBrushColor() const {
  return 0;
}

int32_t WBItemImpl::GetPenStyle() const {
  return 0;
}

int32_t WBItemImpl::GetBrushStyle() const {
  return 0;
}

int32_t WBItemImpl::GetArrowType() const {
  return 0;
}

// Replaces the whole key, including both modifier and version pairs, so stamps set earlier are
// lost.
int WBItemImpl::SetKey(const WBItemKey& key) {
  key_ = key;
  return 0;
}

int WBItemImpl::SetContent(bool content) {
  isContent_ = content;
  return 0;
}

int WBItemImpl::SetCorners(const WBPoint& start, const WBPoint& end) {
  left_ = start.x;
  top_ = start.y;
  right_ = end.x;
  bottom_ = end.y;
  return 0;
}

// Each axis is fitted by itself, so an item can be clipped in width and centred in height, and its
// proportions may change.
int WBItemImpl::FitInto(int32_t width, int32_t height) {
  FitAxis(left_, right_, width);
  FitAxis(top_, bottom_, height);
  return 0;
}

// Answers -1 because the base has no drawing attributes to apply.
int WBItemImpl::SetDrawConfig(uint32_t, const WBItemDrawConfig&) {
  return -1;
}

int WBItemImpl::SetStamp(const std::string& user_id,
                         int32_t version,
                         bool previous) {
  // Writes one pair and leaves the other alone. The current pair is not moved to the previous one,
  // so a caller that wants to keep it stamps it separately.
  if (previous) {
    key_.previousModifier = user_id;
    key_.previousVersion = version;
  } else {
    key_.modifier = user_id;
    key_.version = version;
  }
  return 0;
}

int WBItemImpl::ApplyTextEdit(const WBTextEdit&) {
  return -1;
}

void WBItemImpl::SetPoints(std::vector<WBPoint>) {}

const std::vector<WBPoint>& WBItemImpl::GetPoints() const {
  // Created once, on first use, and kept until the process ends.
  static const auto* const empty = new std::vector<WBPoint>();
  return *empty;
}

int WBItemImpl::SetPayload(const AnalysedPage&, bool) {
  return -1;
}

WBItemRecordChain WBItemImpl::Serialize() const {
  // The content flag picks the kind of the chain and is also written into the head below.
  WBItemRecordChain chain(isContent_ ? kRecordKindContent
                                     : kRecordKindAnnotation);
  auto stream = std::make_unique<base::MemoryStream>(
      kHeadFixedSize + key_.id.owner.size() + key_.modifier.size() +
      key_.previousModifier.size() + 12);
  // This reference ends its use at the last write, since the stream is then moved into
  // TakeStreamBytes.
  base::ByteStream& out = *stream;
  out.WriteUInt32(type_);
  out.WriteBool(isContent_);
  out.WriteInt32(key_.id.number);
  out.WriteString(key_.id.owner);
  out.WriteString(key_.modifier);
  out.WriteString(key_.previousModifier);
  out.WriteInt32(key_.version);
  out.WriteInt32(key_.previousVersion);
  // Corners go out as unsigned words and are cast back on reading, so negative positions survive.
  out.WriteUInt32(static_cast<uint32_t>(left_));
  out.WriteUInt32(static_cast<uint32_t>(top_));
  out.WriteUInt32(static_cast<uint32_t>(right_));
  out.WriteUInt32(static_cast<uint32_t>(bottom_));
  out.WriteUInt32(reserved_);
  chain.blocks.push_back(TakeStreamBytes(std::move(stream)));
  return chain;
}

uint32_t WBItemImpl::Parse(scoped_refptr<base::WrappedMemory> memory,
                           int64_t offset) {
  // The reader gets a raw pointer; the by-value `memory` parameter holds a reference for the whole
  // call.
  RecordReader reader(memory.get(), offset);
  ReadBlocks(reader, memory);
  return reader.consumed();
}

void WBItemImpl::ReadBlocks(RecordReader& reader,
                            const scoped_refptr<base::WrappedMemory>&) {
  base::ByteStream& in = reader.stream();
  const uint32_t type = in.ReadUInt32();
  // The record's type replaces the one given at construction. Type 13 is kept and 14 becomes
  // 0xFFFFFFFF, but the rest of the head is still read so that the position stays right for the
  // next block.
  type_ = type > kItemTypeLast ? static_cast<uint32_t>(-1) : type;
  isContent_ = in.ReadBool();
  key_.id.number = in.ReadInt32();
  in.ReadString(key_.id.owner);
  in.ReadString(key_.modifier);
  in.ReadString(key_.previousModifier);
  key_.version = in.ReadInt32();
  key_.previousVersion = in.ReadInt32();
  left_ = static_cast<int32_t>(in.ReadUInt32());
  top_ = static_cast<int32_t>(in.ReadUInt32());
  right_ = static_cast<int32_t>(in.ReadUInt32());
  bottom_ = static_cast<int32_t>(in.ReadUInt32());
  reserved_ = in.ReadUInt32();
}

}  // namespace wb
