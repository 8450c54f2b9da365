// conf::VideoSinglePointRecordManager: the video streams in single-point
// recording. It keeps the module's video streams (local and remote, each
// with its record stream device as packet source) whether or not a
// recording runs; while a recording's context is held, every stream the
// record-user selection takes holds its participant's entry of the
// context and attaches its packet source to the participant's recorder.
// A participant's recorder takes one packet source at a time, so of two
// streams of one participant the first attached is recorded, and letting
// go for either detaches whichever is attached.
//
// Observers hear each stream's start and stop later, by tasks posted to
// the deciding thread with a weak pointer, never inside the operation.
// Destroying the manager detaches the sources its streams attached, so a
// recorder never keeps a source that is about to die, and releases its
// holds.
//
// Threads: any (the video module's); one lock guards every operation,
// including its calls into the recorders; it is never held while
// observers run. The context is used on the thread that made it, so Start,
// Stop and the stream changes of a running recording come from that
// thread.
#ifndef MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_SINGLEPOINT_RECORD_MANAGER_H_
#define MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_SINGLEPOINT_RECORD_MANAGER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/location.h"
#include "base/lock.h"
#include "base/observer_list.h"
#include "base/weak_ptr.h"
#include "meeting/conference/client/common/single_point_record_streams.h"

namespace conf {

class ConfSharedDataInterface;

class VideoSinglePointRecordManager {
 public:
  class Observer {
   public:
    virtual void OnDeviceRecordStarted(const std::string& account,
                                       uint32_t device_id) = 0;
    virtual void OnDeviceRecordStopped(const std::string& account,
                                       uint32_t device_id) = 0;

   protected:
    virtual ~Observer() = default;
  };

  // `shared_data` (the speaking flags; may be null) outlives the manager.
  explicit VideoSinglePointRecordManager(
      const ConfSharedDataInterface* shared_data);
  VideoSinglePointRecordManager(const VideoSinglePointRecordManager&) = delete;
  VideoSinglePointRecordManager& operator=(
      const VideoSinglePointRecordManager&) = delete;
  ~VideoSinglePointRecordManager();

  // `source` outlives the entry: its owner removes the stream first.
  void Add(const std::string& account,
           uint32_t device_id,
           vv::VideoPacketSource* source);
  void Remove(const std::string& account, uint32_t device_id);
  // `context` stays alive until Stop; a second Start while one is held
  // does nothing.
  void Start(SinglePointRecordContext* context,
             int32_t mode,
             const std::vector<std::string>& accounts);
  void Stop();
  // The attendee's speaking flag changed (mode 1 follows it); acts on the
  // first stream of the account.
  void OnApplySpeak(const std::string& account);

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

  bool running() const;
  bool IsRecording(const std::string& account, uint32_t device_id) const;

 private:
  using Streams = SinglePointRecordStreams<vv::VideoPacketSource>;

  // Streams::Delegate, lock_ held.
  class StreamsDelegate : public Streams::Delegate {
   public:
    explicit StreamsDelegate(VideoSinglePointRecordManager* manager)
        : manager_(manager) {}
    void Attach(vv::SinglePointMediaRecordInterface* recorder,
                vv::VideoPacketSource* source) override;
    void Detach(vv::SinglePointMediaRecordInterface* recorder,
                vv::VideoPacketSource* source) override;
    void Report(const base::Location& from,
                const Streams::Entry& entry,
                bool started) override;

   private:
    VideoSinglePointRecordManager* const manager_;
  };

  void Deliver(const std::string& account, uint32_t device_id, bool started);

  StreamsDelegate delegate_{this};
  mutable base::Lock lock_;
  Streams streams_;  // lock_
  // Changed only while the module builds and tears down.
  base::ObserverList<Observer> observers_;
  base::WeakPtrFactory<VideoSinglePointRecordManager> weak_factory_{this};
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_SINGLEPOINT_RECORD_MANAGER_H_
