// conf::VoiceSinglePointRecordManager: the voice streams in single-point
// recording. It keeps the room's voice streams with their audio sources
// (the own sender's, each remote voice's receive source) whether or not a
// recording runs; while a recording's context is held, every stream the
// record-user selection takes holds its participant's entry of the
// context (one file and recorder per account, shared with the video side)
// and puts its source into that recorder's audio mix. Observers hear the
// accounts taken in and let go, by posted tasks.
//
// Stop takes every source out and releases every hold before the record
// module tears the context down. Destroying the manager while a recording
// runs does the same, so a recorder never keeps a source that dies.
//
// One thread (the voice module's creating thread, the context's too); no
// lock.
#ifndef MEETING_CONFERENCE_CLIENT_VOICE_VOICE_SINGLEPOINT_RECORD_MANAGER_H_
#define MEETING_CONFERENCE_CLIENT_VOICE_VOICE_SINGLEPOINT_RECORD_MANAGER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/sequence_checker.h"
#include "meeting/conference/client/common/single_point_record_streams.h"
#include "meeting/conference/client/voice/voice_record_notifier.h"

namespace conf {

class ConfSharedDataInterface;

class VoiceSinglePointRecordManager {
 public:
  using Observer = VoiceRecordAccountObserver;

  explicit VoiceSinglePointRecordManager(
      const ConfSharedDataInterface* shared_data);
  VoiceSinglePointRecordManager(const VoiceSinglePointRecordManager&) = delete;
  VoiceSinglePointRecordManager& operator=(
      const VoiceSinglePointRecordManager&) = delete;
  ~VoiceSinglePointRecordManager();

  // The same account with another source is a second entry.
  void Add(const std::string& account, vv::AudioSourceInterface* source);
  void Remove(const std::string& account, vv::AudioSourceInterface* source);
  // `context` (not owned) stays alive until Stop; a second Start while one
  // is held does nothing.
  void Start(SinglePointRecordContext* context,
             int32_t mode,
             const std::vector<std::string>& accounts);
  void Stop();
  // Acts on the first entry of the account.
  void OnApplySpeak(const std::string& account);

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

  bool running() const { return streams_.running(); }
  bool IsRecording(const std::string& account,
                   vv::AudioSourceInterface* source) const;

 private:
  using Streams = SinglePointRecordStreams<vv::AudioSourceInterface>;

  class StreamsDelegate : public Streams::Delegate {
   public:
    explicit StreamsDelegate(VoiceRecordNotifier<Observer>* notifier)
        : notifier_(notifier) {}
    void Attach(vv::SinglePointMediaRecordInterface* recorder,
                vv::AudioSourceInterface* source) override;
    void Detach(vv::SinglePointMediaRecordInterface* recorder,
                vv::AudioSourceInterface* source) override;
    void Report(const base::Location& from,
                const Streams::Entry& entry,
                bool started) override;

   private:
    VoiceRecordNotifier<Observer>* const notifier_;
  };

  // The stream's tag: its source.
  static uint64_t TagOf(vv::AudioSourceInterface* source);

  VoiceRecordNotifier<Observer> notifier_;
  StreamsDelegate delegate_{&notifier_};
  Streams streams_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VOICE_VOICE_SINGLEPOINT_RECORD_MANAGER_H_
