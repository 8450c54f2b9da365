/*
 * Adds the media engine's needs to a running room and brings voice modules into it. SetUp must
 * have run before JoinVoice, which gives the module its room data, its engine and its start order
 * in turn.
 */
#include "meeting/conference/client/voice/tests/support/voice_room_test_base.h"

#include <memory>

#include "core/vv/voice/audio_processing.h"
#include "core/vv/voice/voice_engine.h"
#include "core/vv/vv_thread_pool.h"
#include "meeting/conference/common/media_data/stream_cipher_config.h"

namespace conf {

void VoiceRoomTestBase::SetUp() {
  DataModuleRoomTest::SetUp();
  ASSERT_TRUE(vv::CreateThreadPools());
  ASSERT_TRUE(SetStreamCipherIv("0123456789abcdef"));
}

void VoiceRoomTestBase::TearDown() {
  // The room ends first, while the libraries and thread pools its voice modules were built on
  // still exist.
  DataModuleRoomTest::TearDown();
  ReleaseLibraries();
  ClearStreamCipherIv();
  vv::DestroyThreadPools();
}

VoiceModuleProbe* VoiceRoomTestBase::JoinVoice(
    const std::string& account,
    const std::string& other,
    vv::test::VoiceTestEngine* library) {
  RoomSharedData* data = SharedDataFor(account);
  QConfAttendee attendee;
  *attendee.Mutable() = answers_[other].own;
  data->AddAttendee(attendee);
  VoiceModuleProbe* module = Register(
      std::make_unique<VoiceModuleProbe>(data, vv::CreateVoiceEngine(library)));
  // The tone must reach the encoder as it was spoken.
  vv::AudioProcessingInterface* processing =
      module->voice_engine()->GetAudioProcessing();
  processing->EnableAutomaticGainControl(false);
  processing->EnableNoiseSuppression(false);
  processing->EnableEchoControl(false);
  processing->EnableHighPassFilter(false);
  module->OnStartwork(Info(account));
  // An EXPECT, because gtest's ASSERT needs a void function. After a timeout the module is still
  // returned; Register has taken its ownership, so the caller must not delete it.
  EXPECT_TRUE(module->WaitFor([module] { return module->channel_online(); }))
      << account << "'s voice channel never logged in";
  return module;
}

}  // namespace conf
