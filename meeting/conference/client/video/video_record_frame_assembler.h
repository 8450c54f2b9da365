// conf::VideoRecordFrameAssembler: turns a video stream's frames as the
// room carries them (a frame bundle of the engine's RTP packets) back into
// whole encoded pictures for recording files: H.264 access units in Annex B
// form or VP8 frames, each with one 8-byte record holding its 90 kHz RTP
// timestamp. Pictures of other codecs are not recorded and give nothing.
//
// One stream's frames in order, on one thread at a time (its owner's lock
// keeps it so); packets that cannot be used are dropped, and after a loss
// nothing comes until the next complete key frame.
#ifndef MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_RECORD_FRAME_ASSEMBLER_H_
#define MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_RECORD_FRAME_ASSEMBLER_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "core/vv/include/media_record.h"
#include "meeting/conference/client/video/media_stream.h"

namespace jrtc {
class VideoFrameAssembler;
}  // namespace jrtc

namespace conf {

class VideoRecordFrameAssembler {
 public:
  struct Picture {
    vv::EncodedVideoFrame frame;
    std::vector<uint64_t> records;
  };

  VideoRecordFrameAssembler();
  VideoRecordFrameAssembler(const VideoRecordFrameAssembler&) = delete;
  VideoRecordFrameAssembler& operator=(const VideoRecordFrameAssembler&) =
      delete;
  ~VideoRecordFrameAssembler();

  // The pictures `frame` completes (usually one, none while a picture's
  // packets are missing or for another codec), in stream order.
  std::vector<Picture> Add(const MediaStream& frame);
  // Forgets the packets held (at the next Add, on the feeding thread); the
  // next picture must be a key frame. Any thread, under the owner's lock.
  void Reset();

 private:
  std::unique_ptr<jrtc::VideoFrameAssembler> assembler_;
  // Filled by the assembler's callback during Add.
  std::vector<Picture> completed_;
  bool reset_ = false;
  int32_t frame_tag_ = 0;
  uint16_t sequence_ = 0;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_RECORD_FRAME_ASSEMBLER_H_
