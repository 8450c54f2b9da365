#include "meeting/conference/client/video/video_record_frame_assembler.h"

#include "base/default_tick_clock.h"
#include "base/ref_counted_memory.h"
#include "core/jrtc/api/video_codec_type.h"
#include "core/jrtc/rtp_video/video_frame_assembler.h"
#include "meeting/conference/common/media_data/frame_bundler.h"

namespace conf {

VideoRecordFrameAssembler::VideoRecordFrameAssembler() = default;

VideoRecordFrameAssembler::~VideoRecordFrameAssembler() = default;

std::vector<VideoRecordFrameAssembler::Picture> VideoRecordFrameAssembler::Add(
    const MediaStream& frame) {
  completed_.clear();
  if (!frame.payload)
    return {};
  if (!assembler_) {
    // Made on the thread that feeds it. A recording cannot ask the sender
    // for a key frame: it waits for the next one.
    assembler_ = std::make_unique<jrtc::VideoFrameAssembler>(
        base::DefaultTickClock::GetInstance(),
        [this](const jrtc::EncodedImage& image, bool /*after_loss*/) {
          if ((image.codec_type() != jrtc::kVideoCodecH264 &&
               image.codec_type() != jrtc::kVideoCodecVP8) ||
              image.size() == 0) {
            return;
          }
          Picture picture;
          picture.frame.frame_tag = frame_tag_;
          picture.frame.sequence = sequence_;
          picture.frame.key_frame = image.is_key_frame();
          picture.frame.payload = base::MakeRefCounted<base::RefCountedBytes>(
              image.data(), image.size());
          picture.records.push_back(image.rtp_timestamp());
          completed_.push_back(std::move(picture));
        },
        [] {});
  }
  if (reset_) {
    assembler_->Reset();
    reset_ = false;
  }
  frame_tag_ = frame.frame_tag;
  sequence_ = frame.sequence;
  base::circular_deque<MediaPacket> packets =
      SplitFrameBundle(frame.payload->size(), frame.frame_tag, frame.sequence,
                       frame.key_frame ? 1 : 0, frame.payload->front());
  for (const MediaPacket& packet : packets) {
    assembler_->InsertPacket(packet.data.cdata(), packet.data.size(),
                             packet.kind);
  }
  return std::move(completed_);
}

void VideoRecordFrameAssembler::Reset() {
  // On the next Add: the assembler belongs to the feeding thread.
  reset_ = true;
}

}  // namespace conf
