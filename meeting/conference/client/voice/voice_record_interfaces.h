// What the voice record managers record into: the conference recorder
// (conf_recorder.h) and the mixed media recording, which mixes audio
// sources itself. The record module makes both; the managers only talk to
// them.
#ifndef MEETING_CONFERENCE_CLIENT_VOICE_VOICE_RECORD_INTERFACES_H_
#define MEETING_CONFERENCE_CLIENT_VOICE_VOICE_RECORD_INTERFACES_H_

#include "meeting/conference/client/common/conf_recorder.h"

namespace vv {

class AudioSourceInterface;

// The mixed media recording's audio side: sources join and leave its
// mixer; adding one already there, or removing one that is not, changes
// nothing. Sources are not owned.
class MediaRecordInterface {
 public:
  virtual void AddAudioSource(AudioSourceInterface* source) = 0;
  virtual void RemoveAudioSource(AudioSourceInterface* source) = 0;

 protected:
  virtual ~MediaRecordInterface() = default;
};

}  // namespace vv

#endif  // MEETING_CONFERENCE_CLIENT_VOICE_VOICE_RECORD_INTERFACES_H_
