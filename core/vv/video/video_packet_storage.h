// vv::VideoPacketStorage: encoded video packets kept in memory, grouped
// into frames, read by registered consumers each at its own position. The
// store keeps the last key frame and what follows it; a consumer that has
// read everything waits for the next frame.
//
// A stream that sends no key frame for long (or a frame that never ends)
// would make the store grow without end: once a packet would take it past
// kMaxStoredPackets or kMaxStoredBytes, everything stored is dropped and,
// until the next key frame, only the frame being received is kept. A
// consumer that reads as the packets come loses none of them; a newcomer
// gets no key frame until the stream sends one.
//
// Not locked: its owner serialises the calls.
#ifndef CORE_VV_VIDEO_VIDEO_PACKET_STORAGE_H_
#define CORE_VV_VIDEO_VIDEO_PACKET_STORAGE_H_

#include <cstddef>
#include <deque>
#include <vector>

#include "core/vv/video/media_packet.h"

namespace vv {

class VideoPacketStorage {
 public:
  static constexpr size_t kMaxStoredPackets = 8192;
  static constexpr size_t kMaxStoredBytes = 32 * 1024 * 1024;

  // A reading position: frame index, then packet index within it.
  struct Consumer {
    void Reset() {
      frame = 0;
      packet = 0;
    }
    size_t frame = 0;
    size_t packet = 0;
    bool waiting = false;
  };

  VideoPacketStorage();
  ~VideoPacketStorage();
  VideoPacketStorage(const VideoPacketStorage&) = delete;
  VideoPacketStorage& operator=(const VideoPacketStorage&) = delete;

  // False when `consumer` is already registered.
  bool RegConsumer(Consumer* consumer);
  void UnregConsumer(Consumer* consumer);
  void AddPacket(MediaPacket packet);
  // The next packet for `consumer`, or null; stays the store's.
  const MediaPacket* GetNextPacket(Consumer* consumer);
  // Forgets every stored packet; the consumers start again at the next.
  void Reset();

  size_t frame_count() const { return frames_.size(); }
  size_t packet_count() const { return packets_; }
  size_t byte_count() const { return bytes_; }

 private:
  // Forgets every frame; every consumer starts again at (0, 0).
  void DropAll();

  struct Frame {
    Frame();
    Frame(Frame&&);
    Frame& operator=(Frame&&);
    ~Frame();
    std::vector<MediaPacket> packets;
    size_t bytes = 0;
    bool complete = false;
  };

  std::deque<Frame> frames_;
  std::vector<Consumer*> consumers_;
  size_t packets_ = 0;
  size_t bytes_ = 0;
  // Past the bound: the frames since the last key frame are not all kept.
  bool overflowed_ = false;
};

}  // namespace vv

#endif  // CORE_VV_VIDEO_VIDEO_PACKET_STORAGE_H_
