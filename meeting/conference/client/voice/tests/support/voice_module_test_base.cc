/*
 * Creates the thread pools before setting the cipher vector, and takes both down in reverse, so
 * the pools outlive the vector.
 */
#include "meeting/conference/client/voice/tests/support/voice_module_test_base.h"

#include "core/vv/vv_thread_pool.h"
#include "meeting/conference/common/media_data/stream_cipher_config.h"

namespace conf {

void VoiceModuleTestBase::SetUp() {
  ASSERT_TRUE(vv::CreateThreadPools());
  ASSERT_TRUE(SetStreamCipherIv("0123456789abcdef"));
}

void VoiceModuleTestBase::TearDown() {
  ClearStreamCipherIv();
  vv::DestroyThreadPools();
}

}  // namespace conf
