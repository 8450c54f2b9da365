#include "meeting/conference/client/video/video_packet_store.h"

#include "base/logging.h"

namespace conf {

VideoPacketStore::VideoPacketStore() = default;
VideoPacketStore::~VideoPacketStore() = default;

bool VideoPacketStore::Add(const vv::EncodedVideoFrame& frame,
                           const std::vector<uint64_t>& records) {
  if (!frame.payload)
    return false;
  const size_t size = frame.payload->size();
  if (frame.key_frame)
    Clear();
  else if (frames_.empty())
    return false;  // waiting for a key frame
  if (size > kMaxBytes || frames_.size() >= kMaxFrames ||
      bytes_ + size > kMaxBytes) {
    if (!frames_.empty())
      LOG(WARNING) << "video_record: stored group too long; waiting for a "
                      "key frame";
    Clear();
    return false;
  }
  frames_.push_back(frame);
  records_.push_back(records);
  bytes_ += size;
  return true;
}

void VideoPacketStore::Clear() {
  frames_.clear();
  records_.clear();
  bytes_ = 0;
}

}  // namespace conf
