/*
 * Keeps a received video stream's shower record, texts and cipher together; storing a record with
 * a real stream id also rekeys the cipher that Decrypt uses.
 */
#include "meeting/conference/common/media_data/conf_remote_video.h"

namespace conf {

ConfRemoteVideo::ConfRemoteVideo(int32_t channel_index)
    : channel_index_(channel_index) {}

ConfRemoteVideo::~ConfRemoteVideo() = default;

void ConfRemoteVideo::SetFirstText(const std::string& text) {
  if (&text != &first_text_)
    first_text_ = text;
}

void ConfRemoteVideo::SetSecondText(const std::string& text) {
  if (&text != &second_text_)
    second_text_ = text;
}

void ConfRemoteVideo::SetVideoShower(const QConfVideoShower& shower,
                                     std::string_view salt) {
  // Stored before the stream id is tested, so video_shower() returns the new record even when the
  // key stays that of an earlier one.
  video_shower_ = shower;
  const ConfVideoShower& record = video_shower_.Get();
  if (record.stream_id() == kNoStream)
    return;
  cipher_.Init(record.account(), record.stream_id(), salt);
}

bool ConfRemoteVideo::Decrypt(const uint8_t* data,
                              size_t length,
                              std::string* output) {
  return cipher_.Decrypt(data, length, output);
}

}  // namespace conf
