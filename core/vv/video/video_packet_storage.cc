#include "core/vv/video/video_packet_storage.h"

#include <algorithm>
#include <utility>

#include "base/logging.h"

namespace vv {

VideoPacketStorage::Frame::Frame() = default;
VideoPacketStorage::Frame::Frame(Frame&&) = default;
VideoPacketStorage::Frame& VideoPacketStorage::Frame::operator=(Frame&&) =
    default;
VideoPacketStorage::Frame::~Frame() = default;

VideoPacketStorage::VideoPacketStorage() = default;
VideoPacketStorage::~VideoPacketStorage() = default;

bool VideoPacketStorage::RegConsumer(Consumer* consumer) {
  if (std::find(consumers_.begin(), consumers_.end(), consumer) !=
      consumers_.end())
    return false;
  consumers_.push_back(consumer);
  return true;
}

void VideoPacketStorage::UnregConsumer(Consumer* consumer) {
  std::erase(consumers_, consumer);
  consumer->waiting = false;
}

void VideoPacketStorage::AddPacket(MediaPacket packet) {
  if (frames_.empty() || frames_.back().complete) {
    // Consumers waiting for a new frame start at the one about to begin.
    for (Consumer* consumer : consumers_) {
      if (consumer->waiting) {
        consumer->waiting = false;
        consumer->frame = frames_.size();
        consumer->packet = 0;
      }
    }
    frames_.emplace_back();
  }
  const bool key_frame = packet.options.key_frame;
  const bool last_packet = packet.options.last_packet;
  frames_.back().packets.push_back(std::move(packet));
  frames_.back().complete = last_packet;
  if (key_frame) {
    // Keep the key frame being stored and what follows it.
    const size_t dropped = frames_.size() - 1;
    frames_.erase(frames_.begin(), frames_.end() - 1);
    for (Consumer* consumer : consumers_) {
      if (consumer->frame == dropped) {
        consumer->frame = 0;  // reading this frame: keeps its packet
      } else {
        consumer->frame = 0;
        consumer->packet = 0;
      }
    }
  } else if (last_packet && frames_.size() == 1) {
    LOG(WARNING) << "Lost video key frame.";
    frames_.clear();
    for (Consumer* consumer : consumers_)
      consumer->Reset();
  }
}

const MediaPacket* VideoPacketStorage::GetNextPacket(Consumer* consumer) {
  if (consumer->frame >= frames_.size())
    return nullptr;
  const Frame& frame = frames_[consumer->frame];
  if (consumer->packet < frame.packets.size())
    return &frame.packets[consumer->packet++];
  if (consumer->frame + 1 == frames_.size()) {
    consumer->waiting = true;
    return nullptr;
  }
  ++consumer->frame;
  consumer->packet = 1;
  return &frames_[consumer->frame].packets[0];
}

void VideoPacketStorage::Reset() {
  frames_.clear();
  for (Consumer* consumer : consumers_)
    consumer->Reset();
}

}  // namespace vv
