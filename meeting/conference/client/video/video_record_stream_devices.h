// conf::VideoRecordStreamDevices: the record stream devices of the video
// module's streams, one per (account, device id), fed from the local and
// remote video managers' frames of the full-size layer. The module makes a
// stream's device when the room names the stream and destroys it when the
// stream goes, after the single-point record manager has let go of it.
// As that manager's observer it keeps the remote streams it records
// subscribed (at the full-size layer), and no longer once they stop, and
// asks the own ones for their frames while they are recorded.
//
// Threads: Add, Remove, Find and DeviceIdsOf on the module's thread; frames on
// the managers' threads, with their locks held. Its lock is held while a frame
// goes into its device; Remove therefore returns only once no frame is
// going into the device it destroys.
#ifndef MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_RECORD_STREAM_DEVICES_H_
#define MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_RECORD_STREAM_DEVICES_H_

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/lock.h"
#include "meeting/conference/client/video/local_video_manager.h"
#include "meeting/conference/client/video/remote_video_manager.h"
#include "meeting/conference/client/video/video_record_stream_device.h"
#include "meeting/conference/client/video/video_singlepoint_record_manager.h"

namespace conf {

class VideoRecordStreamDevices
    : public LocalFrameSink,
      public RemoteFrameSink,
      public VideoSinglePointRecordManager::Observer {
 public:
  // Registers with both managers, which outlive it.
  VideoRecordStreamDevices(LocalVideoManager* local,
                           RemoteVideoManager* remote,
                           std::string own_account);
  VideoRecordStreamDevices(const VideoRecordStreamDevices&) = delete;
  VideoRecordStreamDevices& operator=(const VideoRecordStreamDevices&) = delete;
  ~VideoRecordStreamDevices() override;

  // The stream's device, made when missing.
  VideoRecordStreamDevice* Add(const std::string& account, uint32_t device_id);
  void Remove(const std::string& account, uint32_t device_id);
  VideoRecordStreamDevice* Find(const std::string& account, uint32_t device_id);
  // The device ids of the account's streams.
  std::vector<uint32_t> DeviceIdsOf(const std::string& account);
  void set_own_account(const std::string& account);

  // Frames of the managers.
  void OnLocalFrame(uint32_t device_id, const MediaStream& frame) override;
  void OnRemoteFrame(const std::string& account,
                     uint32_t device_id,
                     const MediaStream& frame) override;
  // An own stream in single-point recording wants its frames, sent or not.
  bool WantsLocalFrames(uint32_t device_id) override;

  // VideoSinglePointRecordManager::Observer, on the module's thread.
  void OnDeviceRecordStarted(const std::string& account,
                             uint32_t device_id) override;
  void OnDeviceRecordStopped(const std::string& account,
                             uint32_t device_id) override;

 private:
  using StreamKey = std::pair<std::string, uint32_t>;

  void FeedLocked(const StreamKey& key, const MediaStream& frame);

  LocalVideoManager* const local_;
  RemoteVideoManager* const remote_;
  base::Lock lock_;
  std::string own_account_;  // lock_
  std::map<StreamKey, std::unique_ptr<VideoRecordStreamDevice>>
      devices_;  // lock_
  // The own streams single-point recording records now.
  std::set<uint32_t> recorded_own_;  // lock_
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_RECORD_STREAM_DEVICES_H_
