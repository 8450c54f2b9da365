/*
 * Gathers the packets of one frame until the last arrives, then writes them as a single message
 * body, and reads such bodies back. Add must return 1 before Take yields anything, and Take
 * empties the queue. ReadFrameBundle does the parsing, and SplitFrameBundle copies its views into
 * packets of their own.
 */
#include "meeting/conference/common/media_data/frame_bundler.h"

#include <cstring>
#include <limits>
#include <utility>

namespace conf {

namespace {

// Writes the low 16 bits only. Add's limits keep grouped sizes and the packet count within them.
void PutU16(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value >> 8);
  at[1] = static_cast<uint8_t>(value);
}

uint16_t GetU16(const uint8_t* at) {
  return static_cast<uint16_t>((at[0] << 8) | at[1]);
}

}  // namespace

FrameBundler::FrameBundler() = default;
FrameBundler::~FrameBundler() = default;

void FrameBundler::Drop() {
  queue_.clear();
  total_ = 0;
}

int32_t FrameBundler::Add(MediaPacket packet) {
  if (!frame_kind_)
    frame_kind_ = packet.kind;
  if (packet.kind != *frame_kind_) {
    frame_kind_ = packet.kind;
    Drop();
  }
  if (!queue_.empty() && queue_.back().frame_end)
    return -1;
  // Single kinds are exempt because their body has no size field.
  if (!IsSingleFrameKind(packet.kind) &&
      packet.data.size() > std::numeric_limits<uint16_t>::max()) {
    return -1;
  }
  if (queue_.size() >= kMaxFramePackets ||
      total_ + packet.data.size() > kMaxFrameBytes) {
    Drop();
  }
  total_ += packet.data.size();
  // Read before the packet is moved into the queue.
  const bool end = packet.frame_end;
  const uint8_t tag = packet.tag;
  const uint16_t number = packet.number;
  queue_.push_back(std::move(packet));
  if (!end)
    return 0;
  last_tag_ = tag;
  last_number_ = number;
  return 1;
}

scoped_refptr<base::RefCountedMemory> FrameBundler::Take() {
  if (queue_.empty() || !queue_.back().frame_end)
    return nullptr;
  const int32_t kind = frame_kind_.value_or(-1);
  if (IsSingleFrameKind(kind)) {
    total_ = 0;
    auto memory =
        base::MakeRefCounted<CopyOnWriteBufferMemory>(queue_.back().data);
    queue_.clear();
    return memory;
  }
  const size_t count = queue_.size();
  // Two packets of 100 and 50 bytes need 150 + 8 + 2 = 160 bytes.
  auto body = base::MakeRefCounted<base::RefCountedBytes>(
      static_cast<size_t>(total_) + 4 * count + 2);
  uint8_t* out = body->front();
  PutU16(out, static_cast<uint32_t>(count));
  out += 2;
  for (const MediaPacket& packet : queue_) {
    PutU16(out, packet.data.size());
    PutU16(out + 2, packet.number);
    out += 4;
    if (packet.data.size()) {
      std::memcpy(out, packet.data.cdata(), packet.data.size());
      out += packet.data.size();
    }
  }
  Drop();
  return body;
}

void ReadFrameBundle(size_t size,
                     int32_t kind,
                     uint16_t number,
                     const uint8_t* body,
                     std::vector<FramePacketView>* packets) {
  packets->clear();
  if (size && !body)
    return;
  if (IsSingleFrameKind(kind)) {
    if (size > std::numeric_limits<uint32_t>::max())
      return;
    packets->push_back({body, size, true, number});
    return;
  }
  if (!IsGroupedFrameKind(kind) || size < 2)
    return;
  const uint16_t count = GetU16(body);
  size_t offset = 2;
  for (uint16_t i = 0; i < count; ++i) {
    // The offset never passes the size, so the subtraction cannot wrap: each advance is checked
    // first.
    if (size - offset < 4) {
      // One truncated packet voids the whole list, so callers never see part of a frame.
      packets->clear();
      return;
    }
    const uint16_t length = GetU16(body + offset);
    const uint16_t packet_number = GetU16(body + offset + 2);
    offset += 4;
    if (size - offset < length) {
      packets->clear();
      return;
    }
    // Only the last packet ends the frame: with a count of 3, that is i = 2.
    packets->push_back({body + offset, length, i + 1 == count, packet_number});
    offset += length;
  }
}

base::circular_deque<MediaPacket> SplitFrameBundle(size_t size,
                                                   int32_t kind,
                                                   uint16_t number,
                                                   uint8_t tag,
                                                   const uint8_t* body) {
  std::vector<FramePacketView> views;
  ReadFrameBundle(size, kind, number, body, &views);
  base::circular_deque<MediaPacket> packets;
  for (const FramePacketView& view : views) {
    // The body carries no tag or kind, so every packet gets the header's.
    packets.push_back(CopyMediaPacket(view.bytes, view.size, tag,
                                      view.frame_end, kind, view.number));
  }
  return packets;
}

}  // namespace conf
