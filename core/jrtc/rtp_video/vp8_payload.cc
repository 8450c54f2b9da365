/*
 * Writes and reads the VP8 payload descriptor. PacketizeVp8 emits one fixed 4-byte form, while
 * DepacketizeVp8 also accepts shorter and longer ones and skips the optional fields it has no use
 * for.
 */
#include "core/jrtc/rtp_video/vp8_payload.h"

#include <algorithm>

namespace jrtc {

namespace {

constexpr uint8_t kExtended = 0x80;          // X
constexpr uint8_t kStartOfPartition = 0x10;  // S
constexpr uint8_t kPartitionIdMask = 0x07;
constexpr uint8_t kHasPictureId = 0x80;   // I
constexpr uint8_t kHasTl0PicIdx = 0x40;   // L
constexpr uint8_t kHasTid = 0x20;         // T
// T and K announce one shared byte, so either or both add a single byte.
constexpr uint8_t kHasKeyIdx = 0x10;      // K
constexpr uint8_t kLongPictureId = 0x80;  // M
// The descriptor byte, the flags byte and a two-byte picture id.
constexpr size_t kDescriptorSize = 4;

}  // namespace

std::vector<std::vector<uint8_t>> PacketizeVp8(const uint8_t* frame,
                                               size_t size,
                                               uint16_t picture_id,
                                               size_t max_payload_size) {
  std::vector<std::vector<uint8_t>> payloads;
  if (max_payload_size <= kDescriptorSize || size == 0)
    return payloads;
  const size_t chunk = max_payload_size - kDescriptorSize;
  // Evens out the pieces instead of leaving a small last one. For 2500 bytes and a payload limit
  // of 1200, chunk is 1196, count is 3 and piece is 834, giving 834, 834 and 832 bytes.
  const size_t count = (size + chunk - 1) / chunk;
  const size_t piece = (size + count - 1) / count;
  const uint16_t id = picture_id & 0x7fff;
  for (size_t offset = 0; offset < size; offset += piece) {
    const size_t length = std::min(piece, size - offset);
    std::vector<uint8_t> payload;
    payload.reserve(kDescriptorSize + length);
    payload.push_back(static_cast<uint8_t>(
        kExtended | (offset == 0 ? kStartOfPartition : 0)));
    payload.push_back(kHasPictureId);
    // The top bit marks the long form: id 0x1234 becomes 0x92, 0x34.
    payload.push_back(static_cast<uint8_t>(kLongPictureId | (id >> 8)));
    payload.push_back(static_cast<uint8_t>(id & 0xff));
    payload.insert(payload.end(), frame + offset, frame + offset + length);
    payloads.push_back(std::move(payload));
  }
  return payloads;
}

std::optional<DepacketizedPayload> DepacketizeVp8(const uint8_t* payload,
                                                  size_t size) {
  if (size == 0)
    return std::nullopt;
  size_t offset = 1;
  const uint8_t first = payload[0];
  if (first & kExtended) {
    if (offset >= size)
      return std::nullopt;
    const uint8_t flags = payload[offset++];
    if (flags & kHasPictureId) {
      if (offset >= size)
        return std::nullopt;
      offset += (payload[offset] & kLongPictureId) ? 2 : 1;
    }
    // These bytes are skipped unread, so the single check after them is enough to catch a
    // descriptor that runs past the end.
    if (flags & kHasTl0PicIdx)
      ++offset;
    if (flags & (kHasTid | kHasKeyIdx))
      ++offset;
  }
  if (offset >= size)
    return std::nullopt;
  DepacketizedPayload out;
  // Only the packet with the start of partition 0 holds the frame tag, so later packets of a key
  // frame report key_frame as false.
  out.frame_start =
      (first & kStartOfPartition) && (first & kPartitionIdMask) == 0;
  // The frame tag's lowest bit is 0 for key frames.
  out.key_frame = out.frame_start && (payload[offset] & 0x01) == 0;
  out.bitstream.assign(payload + offset, payload + size);
  return out;
}

}  // namespace jrtc
