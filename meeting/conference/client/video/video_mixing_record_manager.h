// conf::VideoMixingRecordManager: the room's videos in the mixed media
// recording. It keeps the room's camera streams, the client's own and the
// remote ones, whether or not a recording runs, and while the mixing
// recorder is held hands the pictures of every stream the record-user
// selection takes to the recorder as one of its video sources (in the
// order the streams came): an own camera's pictures straight from its
// capturer, a remote camera's decoded on a renderer of its own. In the
// speakers' mode a stream joins and leaves as its attendee starts and
// stops speaking. Stopping
// takes every source out of the recorder before it goes.
//
// Threads: every operation on the video module's creating thread; the
// pictures arrive on the capturers' and the remote videos' render threads
// and reach the recorder from there.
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
class LocalVideoManager;
class RemoteVideoManager;

class VideoMixingRecordManager {
 public:
  // The size the recorder's pictures are asked for at.
  static constexpr int32_t kPictureWidth = 640;
  static constexpr int32_t kPictureHeight = 360;

  // `local`, `remote` and `shared_data` (may be null) outlive the manager;
  // streams of the own account are the local cameras.
  VideoMixingRecordManager(LocalVideoManager* local,
                           RemoteVideoManager* remote,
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
  // The attendee's speaking flag changed: in the speakers' mode the first
  // stream of the account joins the mix or leaves it as the filter now
  // says.
  void OnApplySpeak(const std::string& account);

  // The own account as the room knows it once the module starts work.
  void set_own_account(const std::string& account);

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

  LocalVideoManager* const local_;
  RemoteVideoManager* const remote_;
  const ConfSharedDataInterface* const shared_data_;
  std::string own_account_;
  vv::MediaRecordInterface* recorder_ = nullptr;
  RecordUserFilter filter_;
  std::vector<Entry> entries_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_MIXING_RECORD_MANAGER_H_
