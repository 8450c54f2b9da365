/*
 * Sets up the thread pools and then the cipher vector, and on destruction releases in reverse
 * order only what was obtained.
 */
#include "bench/support/media_scope.h"

#include "core/vv/vv_thread_pool.h"
#include "meeting/conference/common/media_data/stream_cipher_config.h"

namespace bench {

MediaScope::MediaScope()
    : pools_(vv::CreateThreadPools()),
      iv_(conf::SetStreamCipherIv("0123456789abcdef")) {}

MediaScope::~MediaScope() {
  if (iv_)
    conf::ClearStreamCipherIv();
  if (pools_)
    vv::DestroyThreadPools();
}

}  // namespace bench
