// conf::VideoDataCallback and conf::VideoDataCallbackDispatcher: encoded
// video handed to other modules as it is sent or received. A module that
// forwards a video (the external device module, one entry per net-render
// forwarding) owns a VideoDataCallback and registers its address with the
// local or remote video; each whole frame (layer 0 of a local video, the
// decrypted frame of a remote one) then reaches the entry's local or
// remote form. A video with a data callback keeps its capture or its
// subscription even when nothing else wants it.
//
// No lock of its own: the video managers call the dispatcher with their
// lock held, on their media threads, so the callbacks run there and must
// not call back into the video module.
#ifndef MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_DATA_CALLBACKS_H_
#define MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_DATA_CALLBACKS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/callback.h"
#include "meeting/conference/client/video/media_stream.h"

namespace conf {

struct VideoDataCallback {
  // A frame of the own video of `device_id`.
  base::RepeatingCallback<void(uint32_t device_id, const MediaStream& frame)>
      local;
  // A frame of another attendee's video.
  base::RepeatingCallback<void(const std::string& account,
                               uint32_t device_id,
                               const MediaStream& frame)>
      remote;
};

class VideoDataCallbackDispatcher {
 public:
  VideoDataCallbackDispatcher();
  VideoDataCallbackDispatcher(const VideoDataCallbackDispatcher&) = delete;
  VideoDataCallbackDispatcher& operator=(const VideoDataCallbackDispatcher&) =
      delete;
  virtual ~VideoDataCallbackDispatcher();

  virtual bool IsLocal() const = 0;
  virtual uint32_t GetDeviceId() const = 0;
  // Asked only of videos that are not local.
  virtual std::string GetAccount() const = 0;

  // False when the entry is null or already registered.
  bool AddDataCallback(VideoDataCallback* callback);
  // False when it was not registered.
  bool RemoveDataCallback(VideoDataCallback* callback);
  bool HasDataCallback() const { return !data_callbacks_.empty(); }
  // Every entry's form for this kind of video, when it has one.
  void DeliverToDataCallbacks(const MediaStream& frame) const;

 private:
  std::vector<VideoDataCallback*> data_callbacks_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_DATA_CALLBACKS_H_
