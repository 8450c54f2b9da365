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

void VideoPacketStorage::DropAll() {
  frames_.clear();
  packets_ = 0;
  bytes_ = 0;
  for (Consumer* consumer : consumers_) {
    consumer->Reset();
    consumer->waiting = false;
  }
}

void VideoPacketStorage::AddPacket(MediaPacket packet) {
  const size_t size = packet.buffer ? packet.buffer->Get().size() : 0;
  if (packets_ + 1 > kMaxStoredPackets || bytes_ + size > kMaxStoredBytes) {
    if (!overflowed_) {
      LOG(WARNING) << "The stored video frames reach their bound; only the "
                      "newest is kept until the next key frame.";
    }
    DropAll();
    overflowed_ = true;
  }
  if (overflowed_ && !frames_.empty() && frames_.back().complete) {
    // Read by everyone who reads as the packets come; nobody can start at
    // it, so it is not kept.
    DropAll();
  }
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
  frames_.back().bytes += size;
  frames_.back().complete = last_packet;
  ++packets_;
  bytes_ += size;
  if (key_frame) {
    overflowed_ = false;
    // Keep the key frame being stored and what follows it.
    const size_t dropped = frames_.size() - 1;
    frames_.erase(frames_.begin(), frames_.end() - 1);
    packets_ = frames_.back().packets.size();
    bytes_ = frames_.back().bytes;
    for (Consumer* consumer : consumers_) {
      if (consumer->frame == dropped) {
        consumer->frame = 0;  // reading this frame: keeps its packet
      } else {
        consumer->frame = 0;
        consumer->packet = 0;
      }
    }
  } else if (last_packet && frames_.size() == 1 && !overflowed_) {
    LOG(WARNING) << "Lost video key frame.";
    DropAll();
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
  // Every consumer starts again at the next stored frame, so that none
  // skips the first packets of the key frame that starts the next stream.
  DropAll();
  overflowed_ = false;
}

}  // namespace vv
