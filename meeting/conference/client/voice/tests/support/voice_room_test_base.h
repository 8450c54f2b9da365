// The base of the voice module tests in a room of the loopback servers: the
// data-module room fixture with the media engine's thread pools and the
// stream cipher's vector, and voice modules joined to the room over a voice
// engine without devices, with the processing that would bend a tone off.
#ifndef MEETING_CONFERENCE_CLIENT_VOICE_TESTS_SUPPORT_VOICE_ROOM_TEST_BASE_H_
#define MEETING_CONFERENCE_CLIENT_VOICE_TESTS_SUPPORT_VOICE_ROOM_TEST_BASE_H_

#include <string>

#include "core/vv/voice/tests/support/voice_test_engine.h"
#include "meeting/conference/client/voice/tests/support/voice_module_probe.h"
#include "meeting/conference/common/data_module/tests/support/data_module_room_test.h"

namespace conf {

class VoiceRoomTestBase : public DataModuleRoomTest {
 protected:
  void SetUp() override;
  // Ends the room, then releases the derived test's engines without
  // devices, then the thread pools.
  void TearDown() override;
  // Destroys the engines without devices the test made; the modules over
  // them are gone when this runs.
  virtual void ReleaseLibraries() {}

  // Registers a voice module of `account` (who knows `other` from the
  // room) over `library` and waits until its voice channel is logged in.
  VoiceModuleProbe* JoinVoice(const std::string& account,
                              const std::string& other,
                              vv::test::VoiceTestEngine* library);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VOICE_TESTS_SUPPORT_VOICE_ROOM_TEST_BASE_H_
