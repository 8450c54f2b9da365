// conf::VoiceMixingRecordManager: the voice streams in the mixed media
// recording. It keeps the room's voice streams with their audio sources
// (the own sender's, each remote voice's receive source) whether or not a
// recording runs, and while the recording is held puts the source of every
// stream the record-user selection takes into the recording's audio mix.
// Observers hear the accounts taken in and let go, by posted tasks.
// Destroying the manager while a recording runs takes its sources out of
// the recording first, so the recording never holds a source that died.
//
// One thread (the voice module's creating thread); no lock.
#ifndef MEETING_CONFERENCE_CLIENT_VOICE_VOICE_MIXING_RECORD_MANAGER_H_
#define MEETING_CONFERENCE_CLIENT_VOICE_VOICE_MIXING_RECORD_MANAGER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/sequence_checker.h"
#include "meeting/conference/client/common/record_user_filter.h"
#include "meeting/conference/client/voice/voice_record_interfaces.h"
#include "meeting/conference/client/voice/voice_record_notifier.h"

namespace conf {

class ConfSharedDataInterface;

class VoiceMixingRecordManager {
 public:
  using Observer = VoiceRecordAccountObserver;

  explicit VoiceMixingRecordManager(const ConfSharedDataInterface* shared_data);
  VoiceMixingRecordManager(const VoiceMixingRecordManager&) = delete;
  VoiceMixingRecordManager& operator=(const VoiceMixingRecordManager&) = delete;
  ~VoiceMixingRecordManager();

  // The same account with another source is a second entry.
  void Add(const std::string& account, vv::AudioSourceInterface* source);
  void Remove(const std::string& account, vv::AudioSourceInterface* source);
  // `recording` (not owned) stays alive until Stop.
  void Start(vv::MediaRecordInterface* recording,
             int32_t mode,
             const std::vector<std::string>& accounts);
  void Stop();
  void OnApplySpeak(const std::string& account);

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

  bool recording() const { return recording_ != nullptr; }
  bool InMix(const std::string& account, vv::AudioSourceInterface* source);

 private:
  struct Entry {
    bool in_mix = false;
    std::string account;
    vv::AudioSourceInterface* source = nullptr;
  };

  void Join(Entry* entry, const base::Location& from);
  void Leave(Entry* entry, const base::Location& from);

  const ConfSharedDataInterface* const shared_data_;
  vv::MediaRecordInterface* recording_ = nullptr;
  RecordUserFilter filter_;
  std::vector<Entry> entries_;
  VoiceRecordNotifier<Observer> notifier_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VOICE_VOICE_MIXING_RECORD_MANAGER_H_
