/*
 * Turns a stream's incoming frames into encoded pictures, stores them and passes them on to the
 * registered receivers. Assembler, store and receiver list share one lock, so a picture is stored
 * and delivered as one step.
 */
#include "meeting/conference/client/video/video_record_stream_device.h"

#include <algorithm>

namespace conf {

VideoRecordStreamDevice::VideoRecordStreamDevice() = default;

VideoRecordStreamDevice::~VideoRecordStreamDevice() = default;

void VideoRecordStreamDevice::InputPacket(const MediaStream& frame) {
  if (!frame.payload)
    return;
  base::AutoLock lock(lock_);
  for (VideoRecordFrameAssembler::Picture& picture : assembler_.Add(frame)) {
    store_.Add(picture.frame, picture.records);
    // Runs under lock_, so a receiver must not call back into this device from OnVideoFrame.
    for (vv::VideoPacketReceiver* receiver : receivers_)
      receiver->OnVideoFrame(picture.frame, picture.records);
  }
}

void VideoRecordStreamDevice::ClearPackets() {
  base::AutoLock lock(lock_);
  store_.Clear();
  assembler_.Reset();
}

void VideoRecordStreamDevice::AddPacketReceiver(
    vv::VideoPacketReceiver* receiver) {
  base::AutoLock lock(lock_);
  // A second registration is ignored, which also avoids replaying the stored frames twice.
  if (std::find(receivers_.begin(), receivers_.end(), receiver) !=
      receivers_.end()) {
    return;
  }
  receivers_.push_back(receiver);
  // Replayed under the same lock hold as the registration, so no live picture can come in between,
  // get lost or arrive twice.
  for (size_t i = 0; i < store_.frames().size(); ++i)
    receiver->OnVideoFrame(store_.frames()[i], store_.records()[i]);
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
