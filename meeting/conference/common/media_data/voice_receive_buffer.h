// The receiver's half of voice redundancy, one per remote voice stream:
// stores arriving plain and redundancy packets in ten slots each (by
// sequence number modulo 10), rebuilds a lost packet from its neighbour and
// the redundancy packet of the pair, hands out frames in order and counts
// the plain packets that arrived over a window of 128 sequence numbers.
// Lives on the thread that receives the stream; not thread-safe.
#ifndef MEETING_CONFERENCE_COMMON_MEDIA_DATA_VOICE_RECEIVE_BUFFER_H_
#define MEETING_CONFERENCE_COMMON_MEDIA_DATA_VOICE_RECEIVE_BUFFER_H_

#include <bitset>
#include <cstddef>
#include <cstdint>

#include "meeting/conference/common/media_data/voice_packet.h"

namespace conf {

// One frame handed out by the buffer. `data` points into the buffer's slot
// and stays valid until the next Insert or Reset.
struct VoiceFrame {
  uint8_t kind = 0;  // 0 plain, 1 redundancy
  int32_t b = 0;
  int32_t a = 0;  // plain frames only
  int32_t length = 0;
  const uint8_t* data = nullptr;
};

class VoiceReceiveBuffer {
 public:
  static constexpr int kSlotCount = 10;
  static constexpr int kMinFrameCapacity = 10;
  static constexpr int kLossWindowSize = 128;

  // `payload_output`: frames carry only the audio of plain packets; else
  // whole packets, plain and redundancy, headers included.
  explicit VoiceReceiveBuffer(bool payload_output = true);
  VoiceReceiveBuffer(const VoiceReceiveBuffer&) = delete;
  VoiceReceiveBuffer& operator=(const VoiceReceiveBuffer&) = delete;

  // Empties every slot and the loss window.
  void Reset();

  // Takes one packet; returns the number of frames written to `frames`
  // (room for `capacity`, at least kMinFrameCapacity), or -1 for a packet
  // that is rejected: a length outside 8..1280, a duplicate of a stored
  // packet, or a redundancy packet whose size does not match its header.
  int Insert(const uint8_t* packet,
             size_t length,
             VoiceFrame* frames,
             int capacity);

  // The loss-window step of Insert for a plain packet's arrival.
  void RecordArrival(int32_t sequence_number);

  // False before the window has a span; else the fraction of the span's
  // sequence numbers whose plain packet did not arrive.
  bool LossRatio(double* ratio) const;

  bool payload_output() const { return payload_output_; }
  bool window_started() const { return window_started_; }
  int32_t window_base() const { return window_base_; }
  int32_t highest() const { return highest_; }

 private:
  struct Slot {
    int32_t sequence_number = -1;
    uint16_t previous_length = 0;
    uint16_t length = 0;
    int32_t previous_a = -1;
    int32_t a = 0;
    bool valid = false;
    bool delivered = true;
    int32_t b = 1;
    uint8_t packet[kVoicePacketMaxSize];

    const uint8_t* payload() const { return packet + kVoicePacketHeaderSize; }
    uint8_t* payload() { return packet + kVoicePacketHeaderSize; }
  };

  static void ClearSlot(Slot* slot);
  // Makes `slot` the plain packet `sequence_number` with the given values;
  // its payload bytes are written by the caller.
  static void MarkPlain(Slot* slot,
                        int32_t sequence_number,
                        uint16_t length,
                        int32_t a,
                        int32_t b);
  // One recovery pass; returns whether a previous packet was rebuilt into
  // plain slot `index` - 1 (so that another pass may follow).
  bool RecoverPass(int index, Slot* arrived, bool arrived_redundant);
  // Hands out the undelivered packets of `slots` slots from `first` on.
  int WriteFrames(int first, int slots, VoiceFrame* frames);

  bool payload_output_;
  bool window_started_ = false;
  int32_t window_base_ = 0;
  int32_t highest_ = 0;
  Slot plain_[kSlotCount];
  Slot redundant_[kSlotCount];
  std::bitset<kLossWindowSize> arrivals_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_MEDIA_DATA_VOICE_RECEIVE_BUFFER_H_
