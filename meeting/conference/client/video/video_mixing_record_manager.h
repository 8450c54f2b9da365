// conf::VideoMixingRecordManager: the other participants' videos in the
// mixed media recording. It keeps the room's remote camera streams whether
// or not a recording runs, and while the mixing recorder is held shows
// every stream the record-user selection takes on a renderer of its own,
// whose decoded pictures it hands to the recorder as one of its video
// sources (in the order the streams came). Stopping takes every source out
// of the recorder before it goes.
//
// Threads: every operation on the video module's creating thread; the
// pictures arrive on the remote videos' render thread and reach the
// recorder from there.
#ifndef MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_MIXING_RECORD_MANAGER_H_
#define MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_MIXING_RECORD_MANAGER_H_

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/lock.h"
#include "base/sequence_checker.h"
#include "core/vv/video/video_sink_interface.h"
#include "core/vv/video/video_source_interface.h"
#include "meeting/conference/client/common/record_user_filter.h"

namespace vv {
class MediaRecordInterface;
}  // namespace vv

namespace conf {

class ConfSharedDataInterface;
class RemoteVideoManager;

class VideoMixingRecordManager {
 public:
  // The size the recorder's pictures are asked for at.
  static constexpr int32_t kPictureWidth = 640;
  static constexpr int32_t kPictureHeight = 360;

  // `remote` and `shared_data` (may be null) outlive the manager; streams
  // of `own_account` are not remote.
  VideoMixingRecordManager(RemoteVideoManager* remote,
                           const ConfSharedDataInterface* shared_data,
                           std::string own_account);
  VideoMixingRecordManager(const VideoMixingRecordManager&) = delete;
  VideoMixingRecordManager& operator=(const VideoMixingRecordManager&) = delete;
  ~VideoMixingRecordManager();

  void Add(const std::string& account, uint32_t device_id);
  void Remove(const std::string& account, uint32_t device_id);
  // `recorder` (not owned) stays alive until Stop.
  void Start(vv::MediaRecordInterface* recorder,
             int32_t mode,
             const std::vector<std::string>& accounts);
  void Stop();

  bool recording() const { return recorder_ != nullptr; }
  // Whether the stream is in the recorder's mix.
  bool InMix(const std::string& account, uint32_t device_id) const;

 private:
  // A stream's pictures as a video source of the recorder.
  class Feed : public vv::VideoSourceInterface, public vv::VideoSinkInterface {
   public:
    Feed();
    ~Feed() override;
    void AddOrUpdateVideoSink(vv::VideoSinkInterface* sink,
                              const vv::VideoSinkWants& wants) override;
    void RemoveVideoSink(vv::VideoSinkInterface* sink) override;
    void OnFrame(const vv::VideoFrame& frame) override;
    void OnDiscardedFrame() override {}

   private:
    base::Lock lock_;
    std::vector<vv::VideoSinkInterface*> sinks_;  // lock_
  };

  struct Entry {
    std::string account;
    uint32_t device_id = 0;
    // Set while the stream is in the mix.
    std::unique_ptr<Feed> feed;
  };

  void Join(Entry* entry);
  void Leave(Entry* entry);

  RemoteVideoManager* const remote_;
  const ConfSharedDataInterface* const shared_data_;
  const std::string own_account_;
  vv::MediaRecordInterface* recorder_ = nullptr;
  RecordUserFilter filter_;
  std::vector<Entry> entries_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_MIXING_RECORD_MANAGER_H_
