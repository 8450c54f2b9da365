/*
 * Converts H.264 between an Annex B byte stream and RTP payloads, in both directions. The sending
 * side finds the NAL units between start codes, then walks them once, sending each unit alone,
 * grouping neighbours into a STAP-A or cutting one into FU-A fragments. The receiving side handles
 * one payload at a time and writes a start code before each unit it begins. It keeps nothing
 * between calls, so a caller rebuilds the stream by appending the bitstreams in sending order.
 */
#include "core/jrtc/rtp_video/h264_payload.h"

#include <algorithm>

namespace jrtc {

namespace {

constexpr uint8_t kNalTypeMask = 0x1f;
constexpr uint8_t kNalForbiddenAndNri = 0xe0;
constexpr uint8_t kNalNriMask = 0x60;
constexpr uint8_t kNalIdr = 5;
constexpr uint8_t kNalSei = 6;
constexpr uint8_t kNalSps = 7;
constexpr uint8_t kNalPps = 8;
constexpr uint8_t kNalAud = 9;
constexpr uint8_t kStapA = 24;
constexpr uint8_t kFuA = 28;
constexpr uint8_t kFuStart = 0x80;
constexpr uint8_t kFuEnd = 0x40;
constexpr size_t kStapHeaderSize = 1;
constexpr size_t kStapLengthSize = 2;
constexpr size_t kFuHeaderSize = 2;
constexpr uint8_t kStartCode[] = {0, 0, 0, 1};

struct NalSpan {
  const uint8_t* data;
  size_t size;
};

// The spans point into `data`, so the buffer must outlive them. For 00 00 00 01 67 42 00 00 00 01
// 68 the search stops at 1 and then at 7; trimming the zero at 6 leaves the units 67 42 and 68.
std::vector<NalSpan> SplitAnnexB(const uint8_t* data, size_t size) {
  std::vector<NalSpan> nals;
  size_t i = 0;
  // Skip leading garbage up to the first start code.
  while (i + 3 <= size &&
         !(data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1))
    ++i;
  while (i + 3 <= size) {
    const size_t start = i + 3;
    size_t next = start;
    while (next + 3 <= size &&
           !(data[next] == 0 && data[next + 1] == 0 && data[next + 2] == 1))
      ++next;
    // With no further start code the last unit runs to the end of the input and keeps its trailing
    // zeros.
    size_t end = next + 3 <= size ? next : size;
    // Trailing zeros belong to the next start code (00 00 00 01).
    while (end > start && data[end - 1] == 0 && end != size)
      --end;
    // Two start codes in a row give no span, so each span has at least the header byte that
    // PacketizeH264 reads without a check.
    if (end > start)
      nals.push_back({data + start, end - start});
    i = next;
  }
  return nals;
}

// A slice whose first_mb_in_slice is 0 opens a picture; that ue(v) value 0
// is the single bit 1 at the top of the first byte after the NAL header.
bool OpensPicture(uint8_t nal_type, uint8_t first_slice_byte) {
  return (nal_type == 1 || nal_type == kNalIdr) && (first_slice_byte & 0x80);
}

// Flags are only set here, not cleared, so one IDR or SPS inside an aggregate marks the whole
// payload as key.
void NoteNal(uint8_t header,
             const uint8_t* rest,
             size_t rest_size,
             bool first,
             DepacketizedPayload* out) {
  const uint8_t type = header & kNalTypeMask;
  if (type == kNalIdr || type == kNalSps)
    out->key_frame = true;
  // Only the first unit of a payload can open a frame. Parameter sets, delimiters and SEI come
  // ahead of the slices; a slice has to show that it begins the picture.
  if (first &&
      (type == kNalSps || type == kNalPps || type == kNalAud ||
       type == kNalSei || (rest_size > 0 && OpensPicture(type, rest[0]))))
    out->frame_start = true;
}

// The start code written is four bytes long even if the sender's input used three, so a round trip
// may lengthen the stream.
void AppendNal(const uint8_t* nal, size_t size, std::vector<uint8_t>* out) {
  out->insert(out->end(), kStartCode, kStartCode + sizeof(kStartCode));
  out->insert(out->end(), nal, nal + size);
}

}  // namespace

std::vector<std::vector<uint8_t>> PacketizeH264(const uint8_t* annex_b,
                                                size_t size,
                                                size_t max_payload_size) {
  std::vector<std::vector<uint8_t>> payloads;
  // A fragment needs two header bytes and one body byte. With a limit of 2, `chunk` below would be
  // zero and the division would fail.
  if (max_payload_size < kFuHeaderSize + 1)
    return payloads;
  const std::vector<NalSpan> nals = SplitAnnexB(annex_b, size);
  size_t i = 0;
  while (i < nals.size()) {
    const NalSpan& nal = nals[i];
    if (nal.size <= max_payload_size) {
      // Aggregate as many following units as fit.
      size_t used = kStapHeaderSize + kStapLengthSize + nal.size;
      size_t last = i;
      // The aggregate header carries the highest NRI of its units, so it ranks as high as its most
      // important one.
      uint8_t nri = nal.data[0] & kNalNriMask;
      // With a limit of 1200, units of 12, 5 and 300 bytes bring `used` to 15, 22 and 324 and
      // share one packet. The 0xffff checks are there because each unit's length is written in 16
      // bits.
      while (last + 1 < nals.size() &&
             used + kStapLengthSize + nals[last + 1].size <= max_payload_size &&
             nals[last + 1].size <= 0xffff && nal.size <= 0xffff) {
        ++last;
        used += kStapLengthSize + nals[last].size;
        nri = std::max<uint8_t>(nri, nals[last].data[0] & kNalNriMask);
      }
      // A lone unit needs no wrapping: its own NAL header serves as the payload header.
      if (last == i) {
        payloads.emplace_back(nal.data, nal.data + nal.size);
      } else {
        std::vector<uint8_t> stap;
        stap.reserve(used);
        stap.push_back(static_cast<uint8_t>(nri | kStapA));
        for (size_t k = i; k <= last; ++k) {
          stap.push_back(static_cast<uint8_t>(nals[k].size >> 8));
          stap.push_back(static_cast<uint8_t>(nals[k].size & 0xff));
          stap.insert(stap.end(), nals[k].data, nals[k].data + nals[k].size);
        }
        payloads.push_back(std::move(stap));
      }
      i = last + 1;
      continue;
    }
    // Fragment: the NAL header travels in the FU indicator and header.
    const uint8_t indicator =
        static_cast<uint8_t>((nal.data[0] & kNalForbiddenAndNri) | kFuA);
    const uint8_t type = nal.data[0] & kNalTypeMask;
    const size_t chunk = max_payload_size - kFuHeaderSize;
    // The body leaves out the NAL header. It is always longer than `chunk` here, so there are at
    // least two fragments and none carries both the start and end bits.
    const size_t body = nal.size - 1;
    // A 5000-byte unit with a limit of 1200 has chunk 1198 and body 4999, so count is 5 and piece
    // 1000; the last fragment carries 999 bytes.
    const size_t count = (body + chunk - 1) / chunk;
    // Even pieces, so the last packet is not a runt.
    const size_t piece = (body + count - 1) / count;
    for (size_t offset = 0; offset < body; offset += piece) {
      const size_t length = std::min(piece, body - offset);
      std::vector<uint8_t> fu;
      fu.reserve(kFuHeaderSize + length);
      fu.push_back(indicator);
      uint8_t header = type;
      if (offset == 0)
        header |= kFuStart;
      if (offset + length == body)
        header |= kFuEnd;
      fu.push_back(header);
      fu.insert(fu.end(), nal.data + 1 + offset,
                nal.data + 1 + offset + length);
      payloads.push_back(std::move(fu));
    }
    ++i;
  }
  return payloads;
}

std::optional<DepacketizedPayload> DepacketizeH264(const uint8_t* payload,
                                                   size_t size) {
  if (size == 0 || (payload[0] & 0x80))
    return std::nullopt;
  DepacketizedPayload out;
  const uint8_t type = payload[0] & kNalTypeMask;
  if (type >= 1 && type <= 23) {
    NoteNal(payload[0], payload + 1, size - 1, true, &out);
    AppendNal(payload, size, &out.bitstream);
    return out;
  }
  if (type == kStapA) {
    size_t offset = kStapHeaderSize;
    bool first = true;
    while (offset < size) {
      // `offset` never exceeds `size`, so the subtraction can't wrap; comparing what is left also
      // keeps the length bytes within the payload.
      if (size - offset < kStapLengthSize)
        return std::nullopt;
      const size_t length =
          (static_cast<size_t>(payload[offset]) << 8) | payload[offset + 1];
      offset += kStapLengthSize;
      // A zero length must be refused before nal[0] is read. Any bad unit discards the whole
      // aggregate, including the units already copied to `out`.
      if (length == 0 || length > size - offset)
        return std::nullopt;
      const uint8_t* nal = payload + offset;
      NoteNal(nal[0], nal + 1, length - 1, first, &out);
      AppendNal(nal, length, &out.bitstream);
      offset += length;
      first = false;
    }
    if (first)
      return std::nullopt;  // an aggregate without units
    return out;
  }
  if (type == kFuA) {
    if (size < kFuHeaderSize + 1)
      return std::nullopt;
    const uint8_t header = payload[1];
    const uint8_t nal_type = header & kNalTypeMask;
    if (nal_type == 0 || nal_type >= kStapA ||
        (header & kFuStart && header & kFuEnd))
      return std::nullopt;
    out.fragment_start = (header & kFuStart) != 0;
    out.fragment_end = (header & kFuEnd) != 0;
    out.fragment_continues = !out.fragment_start;
    // Undoes the split made when fragmenting: indicator 0x7c and header 0x85 give back the NAL
    // header 0x65.
    const uint8_t nal_header =
        static_cast<uint8_t>((payload[0] & kNalForbiddenAndNri) | nal_type);
    // Set on every IDR fragment, since NoteNal runs only for the first one.
    if (nal_type == kNalIdr)
      out.key_frame = true;
    if (out.fragment_start) {
      NoteNal(nal_header, payload + 2, size - 2, true, &out);
      out.bitstream.insert(out.bitstream.end(), kStartCode,
                           kStartCode + sizeof(kStartCode));
      out.bitstream.push_back(nal_header);
    }
    out.bitstream.insert(out.bitstream.end(), payload + 2, payload + size);
    return out;
  }
  return std::nullopt;  // STAP-B, MTAP, FU-B: interleaved mode only
}

}  // namespace jrtc
