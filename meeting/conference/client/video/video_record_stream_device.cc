#include "meeting/conference/client/video/video_record_stream_device.h"

#include <algorithm>

namespace conf {

namespace {

// The stream's frames come with no 8-byte records of their own.
const std::vector<uint64_t> kNoRecords;

}  // namespace

VideoRecordStreamDevice::VideoRecordStreamDevice() = default;

VideoRecordStreamDevice::~VideoRecordStreamDevice() = default;

void VideoRecordStreamDevice::InputPacket(const MediaStream& frame) {
  if (!frame.payload)
    return;
  vv::EncodedVideoFrame encoded;
  encoded.frame_tag = frame.frame_tag;
  encoded.sequence = frame.sequence;
  encoded.key_frame = frame.key_frame;
  encoded.payload = frame.payload;
  base::AutoLock lock(lock_);
  store_.Add(encoded);
  for (vv::VideoPacketReceiver* receiver : receivers_)
    receiver->OnVideoFrame(encoded, kNoRecords);
}

void VideoRecordStreamDevice::ClearPackets() {
  base::AutoLock lock(lock_);
  store_.Clear();
}

void VideoRecordStreamDevice::AddPacketReceiver(
    vv::VideoPacketReceiver* receiver) {
  base::AutoLock lock(lock_);
  if (std::find(receivers_.begin(), receivers_.end(), receiver) !=
      receivers_.end()) {
    return;
  }
  receivers_.push_back(receiver);
  for (const vv::EncodedVideoFrame& frame : store_.frames())
    receiver->OnVideoFrame(frame, kNoRecords);
}

void VideoRecordStreamDevice::RemovePacketReceiver(
    vv::VideoPacketReceiver* receiver) {
  base::AutoLock lock(lock_);
  std::erase(receivers_, receiver);
}

size_t VideoRecordStreamDevice::receiver_count() const {
  base::AutoLock lock(lock_);
  return receivers_.size();
}

size_t VideoRecordStreamDevice::stored_frames() const {
  base::AutoLock lock(lock_);
  return store_.frames().size();
}

size_t VideoRecordStreamDevice::stored_bytes() const {
  base::AutoLock lock(lock_);
  return store_.bytes();
}

}  // namespace conf
