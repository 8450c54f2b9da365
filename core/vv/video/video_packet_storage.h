// vv::VideoPacketStorage: encoded video packets kept in memory, grouped
// into frames, read by registered consumers each at its own position. The
// store keeps the last key frame and what follows it; a consumer that has
// read everything waits for the next frame.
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

 private:
  struct Frame {
    Frame();
    Frame(Frame&&);
    Frame& operator=(Frame&&);
    ~Frame();
    std::vector<MediaPacket> packets;
    bool complete = false;
  };

  std::deque<Frame> frames_;
  std::vector<Consumer*> consumers_;
};

}  // namespace vv

#endif  // CORE_VV_VIDEO_VIDEO_PACKET_STORAGE_H_
