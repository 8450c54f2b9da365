// conf::VideoRecordStreamDevice: one video stream's source of encoded
// frames for single-point recording. The stream's owner feeds it every
// frame of the stream's full-size layer as the room carries it; the
// device rebuilds the encoded pictures (H.264 access units or VP8
// frames with their 90 kHz timestamps, see conf::VideoRecordFrameAssembler),
// keeps the frames since the last key frame in a bounded conf::VideoPacketStore
// and hands each frame to its receivers (the participants' single-point
// recorders). A receiver added mid-stream first gets the stored frames, so it
// starts at a key frame.
//
// Threads: frames arrive on the stream's feeding thread (the local video
// manager's, or the video service thread for a remote stream); receivers
// are added and removed on the recording's thread. One lock guards the
// store and the receivers, and receivers are called under it.
#ifndef MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_RECORD_STREAM_DEVICE_H_
#define MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_RECORD_STREAM_DEVICE_H_

#include <cstddef>
#include <vector>

#include "base/lock.h"
#include "meeting/conference/client/common/single_point_record_interfaces.h"
#include "meeting/conference/client/video/media_stream.h"
#include "meeting/conference/client/video/video_packet_store.h"
#include "meeting/conference/client/video/video_record_frame_assembler.h"

namespace conf {

class VideoRecordStreamDevice : public vv::VideoPacketSource {
 public:
  VideoRecordStreamDevice();
  VideoRecordStreamDevice(const VideoRecordStreamDevice&) = delete;
  VideoRecordStreamDevice& operator=(const VideoRecordStreamDevice&) = delete;
  ~VideoRecordStreamDevice() override;

  // One whole frame of the stream (a frame bundle).
  void InputPacket(const MediaStream& frame);
  // Forgets the stored frames and packets (the stream restarts).
  void ClearPackets();

  // vv::VideoPacketSource.
  void AddPacketReceiver(vv::VideoPacketReceiver* receiver) override;
  void RemovePacketReceiver(vv::VideoPacketReceiver* receiver) override;

  size_t receiver_count() const;
  size_t stored_frames() const;
  size_t stored_bytes() const;

 private:
  mutable base::Lock lock_;
  VideoRecordFrameAssembler assembler_;              // lock_
  VideoPacketStore store_;                           // lock_
  std::vector<vv::VideoPacketReceiver*> receivers_;  // lock_
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_RECORD_STREAM_DEVICE_H_
