#include "core/jrtc/rtp/rtp_header.h"

namespace jrtc {
namespace {

uint16_t ReadBe16(const uint8_t* p) {
  return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

uint32_t ReadBe32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) |
         (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

void WriteBe16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}

void WriteBe32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

}  // namespace

const char* RtpParseResultName(RtpParseResult result) {
  switch (result) {
    case RtpParseResult::kOk:
      return "ok";
    case RtpParseResult::kTooShort:
      return "too short";
    case RtpParseResult::kBadVersion:
      return "bad version";
    case RtpParseResult::kTruncatedCsrcs:
      return "truncated CSRC list";
    case RtpParseResult::kTruncatedExtension:
      return "truncated header extension";
    case RtpParseResult::kBadPadding:
      return "bad padding";
  }
  return "unknown";
}

RtpParseResult ParseRtpHeader(const uint8_t* data,
                              size_t size,
                              RtpHeader* header) {
  if (size < kRtpFixedHeaderSize)
    return RtpParseResult::kTooShort;
  if ((data[0] >> 6) != kRtpVersion)
    return RtpParseResult::kBadVersion;
  const bool padding = (data[0] & 0x20) != 0;
  const bool extension = (data[0] & 0x10) != 0;
  const size_t num_csrcs = data[0] & 0x0f;

  RtpHeader h;
  h.marker = (data[1] & 0x80) != 0;
  h.payload_type = data[1] & 0x7f;
  h.sequence_number = ReadBe16(data + 2);
  h.timestamp = ReadBe32(data + 4);
  h.ssrc = ReadBe32(data + 8);

  size_t offset = kRtpFixedHeaderSize;
  if (size - offset < num_csrcs * 4)
    return RtpParseResult::kTruncatedCsrcs;
  h.num_csrcs = num_csrcs;
  for (size_t i = 0; i < num_csrcs; ++i, offset += 4)
    h.csrcs[i] = ReadBe32(data + offset);

  if (extension) {
    if (size - offset < 4)
      return RtpParseResult::kTruncatedExtension;
    h.has_extension = true;
    h.extension_profile = ReadBe16(data + offset);
    h.extension_size = static_cast<size_t>(ReadBe16(data + offset + 2)) * 4;
    offset += 4;
    if (size - offset < h.extension_size)
      return RtpParseResult::kTruncatedExtension;
    offset += h.extension_size;
  }
  h.header_size = offset;

  if (padding) {
    // The last byte counts the padding, itself included.
    const size_t count = data[size - 1];
    if (count == 0 || count > size - offset)
      return RtpParseResult::kBadPadding;
    h.padding_size = count;
  }
  *header = h;
  return RtpParseResult::kOk;
}

size_t RtpHeaderSize(const RtpHeader& header) {
  return kRtpFixedHeaderSize + 4 * header.num_csrcs;
}

size_t WriteRtpHeader(const RtpHeader& header,
                      uint8_t* buffer,
                      size_t capacity) {
  if (header.num_csrcs > kRtpMaxCsrcs || header.payload_type > 0x7f)
    return 0;
  const size_t size = RtpHeaderSize(header);
  if (capacity < size)
    return 0;
  buffer[0] = static_cast<uint8_t>((kRtpVersion << 6) | header.num_csrcs);
  buffer[1] =
      static_cast<uint8_t>((header.marker ? 0x80 : 0) | header.payload_type);
  WriteBe16(buffer + 2, header.sequence_number);
  WriteBe32(buffer + 4, header.timestamp);
  WriteBe32(buffer + 8, header.ssrc);
  for (size_t i = 0; i < header.num_csrcs; ++i)
    WriteBe32(buffer + kRtpFixedHeaderSize + 4 * i, header.csrcs[i]);
  return size;
}

}  // namespace jrtc
