// Stand-ins for what the record module makes, for the record managers'
// tests: the conference recorder and the mixed media recording of the
// common test support. Calls from any thread.
#ifndef MEETING_CONFERENCE_CLIENT_VOICE_TESTS_SUPPORT_TEST_RECORD_SINK_H_
#define MEETING_CONFERENCE_CLIENT_VOICE_TESTS_SUPPORT_TEST_RECORD_SINK_H_

#include "meeting/conference/client/common/tests/support/test_media_recording.h"
#include "meeting/conference/client/common/tests/support/test_recorder.h"
#include "meeting/conference/client/voice/voice_record_interfaces.h"

#endif  // MEETING_CONFERENCE_CLIENT_VOICE_TESTS_SUPPORT_TEST_RECORD_SINK_H_
