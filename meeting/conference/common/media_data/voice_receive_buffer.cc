/*
 * Keeps plain and redundancy packets in two parallel rings of slots indexed by sequence number,
 * and rebuilds a missing packet once its neighbours allow it. Insert stores the arrival, lets
 * RecoverPass walk back through the predecessors, then has WriteFrames hand out whatever is still
 * undelivered. Slots are reused, so a slot's content counts only when it is valid and its sequence
 * number matches. A separate window of arrival bits, fed by RecordArrival, yields the loss ratio.
 */
#include "meeting/conference/common/media_data/voice_receive_buffer.h"

#include <algorithm>
#include <cstring>

namespace conf {

namespace {

// Unsigned arithmetic wraps where signed would overflow: the predecessor of 0 is -1, and that of
// the lowest int32 is the highest.
int32_t PreviousSequence(int32_t sequence_number) {
  return static_cast<int32_t>(static_cast<uint32_t>(sequence_number) - 1u);
}

// Positive when `to` is ahead, across the wrap too: from 0x7FFFFFFF to 0x80000000 is 1.
int32_t SequenceDistance(int32_t to, int32_t from) {
  return static_cast<int32_t>(static_cast<uint32_t>(to) -
                              static_cast<uint32_t>(from));
}

}  // namespace

VoiceReceiveBuffer::VoiceReceiveBuffer(bool payload_output)
    : payload_output_(payload_output) {
  Reset();
}

// The valid flag marks a slot as empty, not the -1, which is also what sequence number 0xFFFFFFFF
// becomes as an int32.
void VoiceReceiveBuffer::ClearSlot(Slot* slot) {
  slot->sequence_number = -1;
  slot->previous_length = 0;
  slot->length = 0;
  slot->previous_a = -1;
  slot->a = 0;
  slot->valid = false;
  slot->delivered = true;
  slot->b = 1;
}

void VoiceReceiveBuffer::Reset() {
  for (int i = 0; i < kSlotCount; ++i) {
    ClearSlot(&plain_[i]);
    ClearSlot(&redundant_[i]);
  }
  window_started_ = false;
  window_base_ = 0;
  highest_ = 0;
  arrivals_.reset();
}

// Writes the slot's fields and packet header only; the callers have already put the rebuilt audio
// into its payload. Clearing delivered makes WriteFrames hand the packet out. No arrival is
// recorded, so a rebuilt packet still counts as lost.
void VoiceReceiveBuffer::MarkPlain(Slot* slot,
                                   int32_t sequence_number,
                                   uint16_t length,
                                   int32_t a,
                                   int32_t b) {
  slot->sequence_number = sequence_number;
  slot->length = length;
  slot->previous_length = 0;
  slot->previous_a = -1;
  slot->a = a;
  slot->b = b;
  slot->valid = true;
  slot->delivered = false;
  WriteVoiceWord(slot->packet, static_cast<uint32_t>(sequence_number));
  WriteVoiceWord(slot->packet + 4, VoicePlainHeader(a, b));
}

int VoiceReceiveBuffer::Insert(const uint8_t* packet,
                               size_t length,
                               VoiceFrame* frames,
                               int capacity) {
  if (!packet || length < kVoicePacketHeaderSize ||
      length > kVoicePacketMaxSize || !frames || capacity < kMinFrameCapacity) {
    return -1;
  }
  const uint32_t sequence = ReadVoiceWord(packet);
  const uint32_t header = ReadVoiceWord(packet + 4);
  const int32_t sequence_number = static_cast<int32_t>(sequence);
  int k = static_cast<int>(sequence % kSlotCount);
  const bool redundant = (header & kVoiceRedundancyBit) != 0;
  Slot* arrived;
  if (redundant) {
    Slot& slot = redundant_[k];
    // A redundancy packet built by RecoverPass occupies this slot too, so the sender's copy
    // arriving later is refused as a duplicate.
    if (slot.valid && slot.sequence_number == sequence_number)
      return -1;
    const uint16_t len = header & 0x3FF;
    const uint16_t previous_len = (header >> 10) & 0x3FF;
    // Lengths 6 and 10 require exactly 8 + 10 = 18 bytes, so later payload reads stay within the
    // bytes that arrived.
    if (length != kVoicePacketHeaderSize + std::max(len, previous_len))
      return -1;
    slot.valid = true;
    slot.delivered = false;
    slot.b = (header >> 21) & 0x3;
    slot.a = (header >> 24) & 0xF;
    slot.previous_a = (header >> 28) & 0xF;
    slot.sequence_number = sequence_number;
    slot.length = len;
    slot.previous_length = previous_len;
    std::memcpy(slot.packet, packet, length);
    arrived = &slot;
  } else {
    Slot& slot = plain_[k];
    if (slot.valid && slot.sequence_number == sequence_number)
      return -1;
    slot.valid = true;
    slot.delivered = false;
    slot.b = (header >> 21) & 0x3;
    slot.sequence_number = sequence_number;
    slot.length = static_cast<uint16_t>(length - kVoicePacketHeaderSize);
    slot.previous_length = 0;
    slot.previous_a = -1;
    slot.a = (header >> 24) & 0xF;
    std::memcpy(slot.packet, packet, length);
    // Reached only by plain packets that came in and were not duplicates, so the ratio measures
    // loss before recovery.
    if (payload_output_)
      RecordArrival(sequence_number);
    arrived = &slot;
  }

  // Up to three recovery passes, each stepping back one packet; every slot
  // touched is handed out in order, the oldest first.
  int slots = 1;
  bool arrived_redundant = redundant;
  // A rebuilt predecessor can, with its own redundancy packet, yield the one before it. With the
  // redundancy of 2 and 3 stored, plain 3 gives 2, then 2 gives 1, and the frames come out as 1,
  // 2, 3.
  for (int pass = 0; pass < 3; ++pass) {
    if (!RecoverPass(k, arrived, arrived_redundant))
      break;
    k = (k + kSlotCount - 1) % kSlotCount;
    arrived = &plain_[k];
    arrived_redundant = false;
    ++slots;
  }
  // k now names the oldest slot index touched. At most four indexes with two frames each bound the
  // output to 8 frames.
  return WriteFrames(k, slots, frames);
}

// r is the packet at index, s its plain predecessor and p the other packet of r's pair. True only
// when s was rebuilt, which tells Insert to step back once more. Filling in p returns false,
// because s was already there.
bool VoiceReceiveBuffer::RecoverPass(int index,
                                     Slot* arrived,
                                     bool arrived_redundant) {
  Slot& r = *arrived;
  Slot& s = plain_[(index + kSlotCount - 1) % kSlotCount];
  Slot& p = arrived_redundant ? plain_[index] : redundant_[index];
  const int32_t previous = PreviousSequence(r.sequence_number);

  if (s.valid && s.sequence_number == previous) {
    if (p.valid && p.sequence_number == r.sequence_number)
      return false;
    if (arrived_redundant) {
      // The plain packet of r from its predecessor and the pair's
      // redundancy.
      if (r.previous_length != s.length)
        return false;
      // Only r's own length is wanted: the redundancy bytes past the
      // predecessor's end are r's own.
      XorVoicePayloads(r.payload(), r.length, s.payload(),
                       std::min(r.length, s.length), p.payload());
      MarkPlain(&p, r.sequence_number, r.length, r.a, r.b);
      return false;
    }
    // The redundancy packet of r, as the sender would have built it. The
    // length fields hold 10 bits; longer audio has no redundancy packet.
    if (r.length > kVoiceRedundantPayloadMaxSize ||
        s.length > kVoiceRedundantPayloadMaxSize) {
      return false;
    }
    WriteVoiceWord(p.packet, static_cast<uint32_t>(r.sequence_number));
    WriteVoiceWord(p.packet + 4,
                   VoiceRedundancyHeader(r.length, s.length, r.a, r.b, s.a));
    XorVoicePayloads(r.payload(), r.length, s.payload(), s.length, p.payload());
    p.sequence_number = r.sequence_number;
    p.length = r.length;
    p.previous_length = s.length;
    p.a = r.a;
    p.b = r.b;
    p.previous_a = s.a;
    p.valid = true;
    p.delivered = false;
    return false;
  }

  // With the predecessor missing, both packets of r's pair are needed, and they must agree on r's
  // length.
  if (!(p.valid && p.sequence_number == r.sequence_number &&
        p.length == r.length)) {
    return false;
  }
  // The predecessor of r from r and the other packet of r's pair.
  const Slot& red = arrived_redundant ? r : p;
  const Slot& plain = arrived_redundant ? p : r;
  const uint16_t len = red.length;
  const uint16_t previous_len = red.previous_length;
  // Only previous_len bytes are wanted. With len 30 and previous_len 10, 10 bytes are combined;
  // with 10 and 30, 10 are combined and the other 20 copied, being the predecessor's own already.
  XorVoicePayloads(red.payload(), previous_len, plain.payload(),
                   std::min(len, previous_len), s.payload());
  // The pair's header holds r's packet time code; the predecessor's own
  // parity unit, when it came, holds the predecessor's (the two differ
  // after a part-filled unit).
  const Slot& own = redundant_[(index + kSlotCount - 1) % kSlotCount];
  const int32_t code =
      own.valid && own.sequence_number == previous ? own.b : r.b;
  MarkPlain(&s, previous, previous_len, red.previous_a, code);
  return true;
}

int VoiceReceiveBuffer::WriteFrames(int first, int slots, VoiceFrame* frames) {
  int count = 0;
  for (int n = 0; n < slots; ++n) {
    const int index = (first + n) % kSlotCount;
    Slot& plain = plain_[index];
    if (plain.valid && !plain.delivered) {
      VoiceFrame& frame = frames[count++];
      frame.kind = 0;
      frame.b = plain.b;
      frame.a = plain.a;
      if (payload_output_) {
        // Points into the slot without copying, so the bytes last only until a later Insert
        // rewrites that slot.
        frame.data = plain.payload();
        frame.length = plain.length;
      } else {
        frame.data = plain.packet;
        frame.length = plain.length + kVoicePacketHeaderSize;
      }
      plain.delivered = true;
    }
    Slot& red = redundant_[index];
    if (red.valid && !red.delivered) {
      // Marked in payload mode too, where no frame is written, so a redundancy packet that
      // rebuilds nothing makes Insert return 0.
      red.delivered = true;
      if (!payload_output_) {
        VoiceFrame& frame = frames[count++];
        frame.kind = 1;
        frame.b = red.b;
        frame.a = 0;
        frame.data = red.packet;
        frame.length = static_cast<int32_t>(
            kVoicePacketHeaderSize + std::max(red.length, red.previous_length));
      }
    }
  }
  return count;
}

void VoiceReceiveBuffer::RecordArrival(int32_t sequence_number) {
  if (!window_started_) {
    arrivals_.reset();
    window_base_ = sequence_number;
    highest_ = sequence_number;
    window_started_ = true;
  }
  const int32_t d = SequenceDistance(sequence_number, window_base_);
  // Older than the window's first packet, so it has no bit to set.
  if (d < 0)
    return;
  if (SequenceDistance(sequence_number, highest_) > 0)
    highest_ = sequence_number;
  // The packet that ends the window is not counted in it and does not become the next base: with
  // base 500, 628 ends the window and the arrival after it opens a new one.
  if (d >= kLossWindowSize) {
    window_started_ = false;
    return;
  }
  arrivals_.set(static_cast<size_t>(d));
}

bool VoiceReceiveBuffer::LossRatio(double* ratio) const {
  if (!window_started_)
    return false;
  // The span leaves out the highest packet, which did arrive. Base 700 and highest 704 span 4;
  // with 701 to 703 missing the ratio is 3/4.
  const int32_t span = std::min<int32_t>(
      SequenceDistance(highest_, window_base_), kLossWindowSize);
  // A lone arrival spans 0 and gives no ratio, which also keeps the division below from dividing
  // by zero.
  if (span <= 0)
    return false;
  int lost = 0;
  for (int32_t i = 0; i < span; ++i) {
    if (!arrivals_.test(static_cast<size_t>(i)))
      ++lost;
  }
  if (ratio)
    *ratio = static_cast<double>(lost) / span;
  return true;
}

}  // namespace conf
