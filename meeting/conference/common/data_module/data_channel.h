// One connection slot of a data module's channel handler: the session
// wrapper of the channel's session to the data server (its state 0 idle, 3
// connecting, 6 connected with the login outstanding, 8 logged in) and the
// time at which the login is to be repeated. One class per medium; they
// differ only in the kind they report (video 0, voice 1, whiteboard 2,
// screen share 3, file share 4 — not the data-server kinds). Lives on the
// handler's service thread.
#ifndef MEETING_CONFERENCE_COMMON_DATA_MODULE_DATA_CHANNEL_H_
#define MEETING_CONFERENCE_COMMON_DATA_MODULE_DATA_CHANNEL_H_

#include <cstdint>
#include <memory>

#include "base/time.h"
#include "meeting/common/aio_session_wrapper.h"

namespace conf {

class DataChannel {
 public:
  explicit DataChannel(std::unique_ptr<common::AioSessionWrapper> wrapper);
  DataChannel(const DataChannel&) = delete;
  DataChannel& operator=(const DataChannel&) = delete;
  // Closes the session first.
  virtual ~DataChannel();

  // Closes and releases the session; the state becomes 0.
  virtual void Close();
  virtual int32_t GetKind() const = 0;

  common::AioSessionWrapper* wrapper() const { return wrapper_.get(); }
  int32_t state() const { return wrapper_ ? wrapper_->state : 0; }
  // The largest time point stands for never.
  base::TimeTicks next_login_time() const { return next_login_time_; }
  void set_next_login_time(base::TimeTicks time) { next_login_time_ = time; }
  static base::TimeTicks Never() { return base::TimeTicks::Max(); }

 private:
  std::unique_ptr<common::AioSessionWrapper> wrapper_;
  base::TimeTicks next_login_time_;
};

class VideoChannel : public DataChannel {
 public:
  using DataChannel::DataChannel;
  int32_t GetKind() const override { return 0; }
};

class VoiceChannel : public DataChannel {
 public:
  using DataChannel::DataChannel;
  int32_t GetKind() const override { return 1; }
};

class WhiteboardChannel : public DataChannel {
 public:
  using DataChannel::DataChannel;
  int32_t GetKind() const override { return 2; }
};

class ScreenShareChannel : public DataChannel {
 public:
  using DataChannel::DataChannel;
  int32_t GetKind() const override { return 3; }
};

class FileShareChannel : public DataChannel {
 public:
  using DataChannel::DataChannel;
  int32_t GetKind() const override { return 4; }
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_DATA_MODULE_DATA_CHANNEL_H_
