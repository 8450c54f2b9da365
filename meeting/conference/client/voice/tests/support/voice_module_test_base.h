// The base of the voice module tests without the servers: a message loop on
// the test thread (the modules' creating thread), the media engine's thread
// pools and the stream cipher's vector for the test's length.
#ifndef MEETING_CONFERENCE_CLIENT_VOICE_TESTS_SUPPORT_VOICE_MODULE_TEST_BASE_H_
#define MEETING_CONFERENCE_CLIENT_VOICE_TESTS_SUPPORT_VOICE_MODULE_TEST_BASE_H_

#include <gtest/gtest.h>

#include "base/message_loop.h"

namespace conf {

class VoiceModuleTestBase : public testing::Test {
 protected:
  // Derived tests destroy their modules before calling TearDown.
  void SetUp() override;
  void TearDown() override;

  base::MessageLoop loop_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VOICE_TESTS_SUPPORT_VOICE_MODULE_TEST_BASE_H_
