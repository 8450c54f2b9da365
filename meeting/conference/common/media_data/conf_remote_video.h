// The base of a received video stream: its channel, its shower record and
// the stream's key and cipher. The video module derives its remote video
// from it and fills the other fields. Lives on the video module's thread.
#ifndef MEETING_CONFERENCE_COMMON_MEDIA_DATA_CONF_REMOTE_VIDEO_H_
#define MEETING_CONFERENCE_COMMON_MEDIA_DATA_CONF_REMOTE_VIDEO_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/time.h"
#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/common/media_data/stream_key.h"

namespace conf {

class ConfRemoteVideo {
 public:
  explicit ConfRemoteVideo(int32_t channel_index);
  ConfRemoteVideo(const ConfRemoteVideo&) = delete;
  ConfRemoteVideo& operator=(const ConfRemoteVideo&) = delete;
  virtual ~ConfRemoteVideo();

  virtual void SetFirstText(const std::string& text);
  virtual void SetSecondText(const std::string& text);

  // Shares `shower`; unless its stream id is all ones, derives the stream's
  // key with the conference token `salt` and initialises the cipher. A
  // stream id of all ones keeps the key and cipher as they were.
  void SetVideoShower(const QConfVideoShower& shower, std::string_view salt);

  // False when no key is set or the padding is wrong ("VideoStream decrypt
  // error" is the video module's to log).
  bool Decrypt(const uint8_t* data, size_t length, std::string* output);

  int32_t channel_index() const { return channel_index_; }
  int32_t value() const { return value_; }
  void set_value(int32_t value) { value_ = value; }
  const QConfVideoShower& video_shower() const { return video_shower_; }
  base::TimeTicks time_point() const { return time_point_; }
  void set_time_point(base::TimeTicks time_point) { time_point_ = time_point; }
  const std::string& first_text() const { return first_text_; }
  const std::string& second_text() const { return second_text_; }
  bool has_key() const { return cipher_.initialized(); }

 private:
  const int32_t channel_index_;
  int32_t value_ = 0;
  QConfVideoShower video_shower_;
  base::TimeTicks time_point_;
  std::string first_text_;
  std::string second_text_;
  StreamCipher cipher_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_MEDIA_DATA_CONF_REMOTE_VIDEO_H_
