// conf::VoiceModuleRecordManager: the voice streams in the conference
// record file. It keeps the room's voice streams (the own one and one per
// remote speaker) whether or not a recording runs; while the conference
// recorder is held it opens one voice session per stream the record-user
// selection takes, writes every encoded aggregate of such a stream as one
// data object of its session (a big-endian word of packet time code << 16
// | sub-stream id, then the aggregate), and can be paused and continued.
// Observers hear the accounts taken in and let go, by posted tasks.
//
// Threads: Add, Remove, Start, Stop, Pause and Continue on the voice
// module's creating thread; RecordData on the voice service thread. One
// lock guards everything and is held for whole operations; the recorder's
// calls only post work to its own thread.
#ifndef MEETING_CONFERENCE_CLIENT_VOICE_VOICE_MODULE_RECORD_MANAGER_H_
#define MEETING_CONFERENCE_CLIENT_VOICE_VOICE_MODULE_RECORD_MANAGER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/lock.h"
#include "base/ref_counted_memory.h"
#include "meeting/conference/client/common/record_user_filter.h"
#include "meeting/conference/client/voice/voice_record_interfaces.h"
#include "meeting/conference/client/voice/voice_record_notifier.h"

namespace conf {

class ConfSharedDataInterface;

// The 4-byte head of a voice data object: (code << 16) | sub-stream id,
// big-endian.
scoped_refptr<base::RefCountedMemory> VoiceRecordHead(int32_t sub_stream_id,
                                                      int32_t packet_time_code);

class VoiceModuleRecordManager {
 public:
  using Observer = VoiceRecordAccountObserver;

  // `shared_data` (attendees' names and speaking flags) outlives it.
  explicit VoiceModuleRecordManager(const ConfSharedDataInterface* shared_data);
  VoiceModuleRecordManager(const VoiceModuleRecordManager&) = delete;
  VoiceModuleRecordManager& operator=(const VoiceModuleRecordManager&) = delete;
  ~VoiceModuleRecordManager();

  void Add(const std::string& account);
  void Remove(const std::string& account);
  // Nothing while a recorder is held or when bit 0 (voice) of the media
  // flags is clear.
  void Start(scoped_refptr<rec::IRecorder> recorder,
             int32_t mode,
             const std::vector<std::string>& accounts,
             uint32_t media_flags);
  void Stop();
  void Pause();
  void Continue();
  // A speaking state changed: the stream joins or leaves as the selection
  // now says.
  void OnApplySpeak(const std::string& account);
  void RecordData(const std::string& account,
                  scoped_refptr<base::RefCountedMemory> aggregate,
                  int32_t sub_stream_id,
                  int32_t packet_time_code);

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

  bool recording();
  bool paused();
  // The account's session id, -1 without one or without entry.
  int32_t SessionOf(const std::string& account);

 private:
  struct Entry {
    std::string account;
    int32_t session_id = -1;
  };

  Entry* FindLocked(const std::string& account);
  void OpenSessionLocked(Entry* entry, const base::Location& from);
  void CloseSessionLocked(Entry* entry, const base::Location& from);

  const ConfSharedDataInterface* const shared_data_;
  base::Lock lock_;
  scoped_refptr<rec::IRecorder> recorder_;
  RecordUserFilter filter_;
  bool paused_ = true;
  std::vector<Entry> entries_;
  VoiceRecordNotifier<Observer> notifier_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VOICE_VOICE_MODULE_RECORD_MANAGER_H_
