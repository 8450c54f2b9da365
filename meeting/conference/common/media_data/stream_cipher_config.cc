/*
 * Keeps one process-wide vector behind a lock and hands out copies made under it, so a later set
 * or clear never changes a string a caller already holds.
 */
#include "meeting/conference/common/media_data/stream_cipher_config.h"

#include <openssl/crypto.h>

#include "base/lock.h"

namespace conf {

namespace {

struct StreamCipherIvHolder {
  base::Lock lock;
  std::string iv;
};

StreamCipherIvHolder& IvHolder() {
  // Never deleted, so threads still running at process exit can take the lock.
  static StreamCipherIvHolder* holder = new StreamCipherIvHolder;
  return *holder;
}

}  // namespace

bool SetStreamCipherIv(std::string_view iv) {
  if (iv.size() != kStreamCipherIvSize)
    return false;
  StreamCipherIvHolder& holder = IvHolder();
  base::AutoLock lock(holder.lock);
  holder.iv.assign(iv.data(), iv.size());
  return true;
}

std::string StreamCipherIv() {
  StreamCipherIvHolder& holder = IvHolder();
  base::AutoLock lock(holder.lock);
  return holder.iv;
}

std::string StreamCipherSetupError() {
  StreamCipherIvHolder& holder = IvHolder();
  base::AutoLock lock(holder.lock);
  if (!holder.iv.empty())
    return std::string();
  return std::string("the stream cipher's initialisation vector (setting \"") +
         kStreamCipherIvSetting + "\", 16 bytes) is not set";
}

void ClearStreamCipherIv() {
  StreamCipherIvHolder& holder = IvHolder();
  base::AutoLock lock(holder.lock);
  // Wiped before clear(), which only resets the length and would leave the bytes in memory.
  if (!holder.iv.empty())
    OPENSSL_cleanse(holder.iv.data(), holder.iv.size());
  holder.iv.clear();
}

}  // namespace conf
