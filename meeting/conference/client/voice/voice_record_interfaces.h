// What the voice record managers record into: the conference recorder
// (conf_recorder.h) and the conference media recorder
// (vv::MediaRecordInterface), whose audio mixer the managers feed. The record
// module makes both; the managers only talk to them.
#ifndef MEETING_CONFERENCE_CLIENT_VOICE_VOICE_RECORD_INTERFACES_H_
#define MEETING_CONFERENCE_CLIENT_VOICE_VOICE_RECORD_INTERFACES_H_

#include "core/vv/include/media_record_interface.h"
#include "meeting/conference/client/common/conf_recorder.h"

#endif  // MEETING_CONFERENCE_CLIENT_VOICE_VOICE_RECORD_INTERFACES_H_
