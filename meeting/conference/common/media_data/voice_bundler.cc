/*
 * Queues voice packets in arrival order, tells the caller on each Add whether a bundle's worth is
 * waiting, and serializes the oldest ones into one length-prefixed body that SplitVoiceBundle
 * parses back. The queue and its running byte total change together in Add and TakeOldest. Add's
 * limits on packet size and count are what let TakeOldest write a one-byte count and two-byte
 * sizes without checking them again.
 */
#include "meeting/conference/common/media_data/voice_bundler.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "base/default_tick_clock.h"

namespace conf {

std::unique_ptr<VoiceBundler> VoiceBundler::Create(
    int32_t frame_length,
    int32_t bundle_length,
    const base::TickClock* clock) {
  if (frame_length <= 0 || bundle_length < 0)
    return nullptr;
  return std::unique_ptr<VoiceBundler>(
      new VoiceBundler(frame_length, bundle_length,
                       clock ? clock : base::DefaultTickClock::GetInstance()));
}

VoiceBundler::VoiceBundler(int32_t frame_length,
                           int32_t bundle_length,
                           const base::TickClock* clock)
    : frame_length_(frame_length),
      bundle_length_(bundle_length),
      clock_(clock) {}

VoiceBundler::~VoiceBundler() = default;

// Integer division: a bundle of 60 with frames of 20 fills at 3 packets. A bundle shorter than a
// frame gives 0, which counts as full at any queue size.
bool VoiceBundler::Full() const {
  return queue_.size() >= static_cast<size_t>(bundle_length_ / frame_length_) ||
         queue_.size() >= kMaxPackets;
}

bool VoiceBundler::Add(MediaPacket packet) {
  const base::TimeTicks now = clock_->NowTicks();
  // Age is taken from the newest queued packet, so a pause of that length empties the whole queue,
  // while steady traffic does not, however old the front is.
  if (!queue_.empty() && now - queue_.back().added >= kStaleAfter) {
    queue_.clear();
    total_ = 0;
  }
  if (packet.data.size() > std::numeric_limits<uint16_t>::max())
    return Full();
  if (queue_.size() >= kMaxPackets) {
    total_ -= queue_.front().packet.data.size();
    queue_.pop_front();
  }
  // Counted before the move below, which may leave packet.data empty.
  total_ += packet.data.size();
  queue_.push_back(Queued{std::move(packet), now});
  return Full();
}

scoped_refptr<base::RefCountedMemory> VoiceBundler::Take() {
  return TakeOldest(queue_.size());
}

scoped_refptr<base::RefCountedMemory> VoiceBundler::TakeOldest(size_t count) {
  count = std::min(count, queue_.size());
  if (count == 0)
    return nullptr;
  int64_t bytes = 0;
  for (size_t i = 0; i < count; ++i)
    bytes += static_cast<int64_t>(queue_[i].packet.data.size());
  // Two packets of 3 and 5 bytes need 8 + 2 * 2 + 1 = 13 bytes.
  auto body = base::MakeRefCounted<base::RefCountedBytes>(
      static_cast<size_t>(bytes) + 2 * count + 1);
  uint8_t* out = body->front();
  *out++ = static_cast<uint8_t>(count);
  for (size_t i = 0; i < count; ++i) {
    const Queued& queued = queue_.front();
    const uint32_t size = queued.packet.data.size();
    out[0] = static_cast<uint8_t>(size >> 8);
    out[1] = static_cast<uint8_t>(size);
    out += 2;
    if (size) {
      std::memcpy(out, queued.packet.data.cdata(), size);
      out += size;
    }
    total_ -= size;
    queue_.pop_front();
  }
  return body;
}

base::circular_deque<MediaPacket> SplitVoiceBundle(const uint8_t* body,
                                                   size_t size,
                                                   int32_t duration) {
  base::circular_deque<MediaPacket> packets;
  if (!body || size == 0 || body[0] == 0)
    return packets;
  const uint8_t count = body[0];
  // A zero count has already returned, so the division is defined; a duration of 60 over 3 packets
  // tags each with 20.
  const uint8_t tag = static_cast<uint8_t>(duration / count);
  size_t offset = 1;
  for (uint8_t i = 0; i < count; ++i) {
    // offset never passes size, so this unsigned subtraction cannot wrap; the size field needs two
    // bytes.
    if (size - offset <= 1) {
      packets.clear();
      return packets;
    }
    const uint16_t length =
        static_cast<uint16_t>((body[offset] << 8) | body[offset + 1]);
    offset += 2;
    if (size - offset < length) {
      packets.clear();
      return packets;
    }
    packets.push_back(
        CopyMediaPacket(body + offset, length, tag, true, 0, 0xFFFF));
    offset += length;
  }
  return packets;
}

}  // namespace conf
