// The voice bundle: consecutive voice packets of one stream collected into
// one data-channel message body, and the split of such a body. A bundler
// belongs to the voice module's sending thread; not thread-safe.
//
// Body: the packet count (one byte), then per packet its size (u16
// big-endian) and its bytes.
#ifndef MEETING_CONFERENCE_COMMON_MEDIA_DATA_VOICE_BUNDLER_H_
#define MEETING_CONFERENCE_COMMON_MEDIA_DATA_VOICE_BUNDLER_H_

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/circular_deque.h"
#include "base/ref_counted.h"
#include "base/ref_counted_memory.h"
#include "base/tick_clock.h"
#include "base/time.h"
#include "meeting/conference/common/media_data/media_packet.h"

namespace conf {

class VoiceBundler {
 public:
  // Queued packets older than this are stale: the next Add drops them.
  static constexpr base::TimeDelta kStaleAfter =
      base::TimeDelta::FromMilliseconds(500);
  // The count byte holds at most this many packets.
  static constexpr size_t kMaxPackets = 255;

  // Null for a frame length of 0 or less (the bundle size counts in frames)
  // or a negative bundle length. `clock` (not owned, default the system's
  // monotonic clock) must outlive the bundler.
  static std::unique_ptr<VoiceBundler> Create(
      int32_t frame_length,
      int32_t bundle_length,
      const base::TickClock* clock = nullptr);

  VoiceBundler(const VoiceBundler&) = delete;
  VoiceBundler& operator=(const VoiceBundler&) = delete;
  ~VoiceBundler();

  // Queues the packet; true when the bundle is full (the queue holds at
  // least bundle_length / frame_length packets, or as many as the count
  // byte holds). A packet larger than its 16-bit size field holds is
  // released unqueued, and a full queue drops its oldest packet first.
  bool Add(MediaPacket packet);

  // The bundle body of every queued packet, or null when none is queued.
  scoped_refptr<base::RefCountedMemory> Take();
  // The bundle body of the `count` oldest queued packets (all of them when
  // fewer are queued), which leave the queue; the newer ones stay. Null
  // for a count of 0 or an empty queue.
  scoped_refptr<base::RefCountedMemory> TakeOldest(size_t count);

  int32_t frame_length() const { return frame_length_; }
  int32_t bundle_length() const { return bundle_length_; }
  size_t queued() const { return queue_.size(); }
  int64_t total() const { return total_; }

 private:
  struct Queued {
    MediaPacket packet;
    base::TimeTicks added;
  };

  VoiceBundler(int32_t frame_length,
               int32_t bundle_length,
               const base::TickClock* clock);
  bool Full() const;

  const int32_t frame_length_;
  const int32_t bundle_length_;
  const base::TickClock* const clock_;
  int64_t total_ = 0;
  base::circular_deque<Queued> queue_;
};

// The packets of a voice-bundle body; each gets the tag duration / count,
// frame_end true, kind 0 and number all ones. A malformed body or a count of
// 0 gives an empty list.
base::circular_deque<MediaPacket> SplitVoiceBundle(const uint8_t* body,
                                                   size_t size,
                                                   int32_t duration);

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_MEDIA_DATA_VOICE_BUNDLER_H_
