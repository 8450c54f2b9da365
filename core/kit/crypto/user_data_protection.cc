#include "crypto/user_data_protection.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "base/eintr_wrapper.h"
#include "base/file_util.h"
#include "base/logging.h"
#include "crypto/cipher_context.h"

namespace crypto {

namespace {

constexpr size_t kKeySize = 32;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;
constexpr char kUnusableKeySuffix[] = ".unusable";

enum class KeyFileState { kRead, kMissing, kUnusable };

// Reads exactly the key from a regular file of this user, never through a
// link. The open does not wait: a FIFO or a device in the key's place would
// otherwise hold the caller until someone wrote to it.
KeyFileState ReadKeyFile(const base::FilePath& path, std::string* key) {
  const int fd = base::HandleEintr([&] {
    return open(path.value().c_str(),
                O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  });
  if (fd < 0) {
    return errno == ENOENT || errno == ENOTDIR ? KeyFileState::kMissing
                                               : KeyFileState::kUnusable;
  }
  struct stat info;
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
            info.st_uid == geteuid() &&
            info.st_size == static_cast<off_t>(kKeySize);
  std::string bytes(kKeySize, '\0');
  if (ok) {
    ok = base::HandleEintr([&] { return read(fd, bytes.data(), kKeySize); }) ==
         static_cast<ssize_t>(kKeySize);
  }
  close(fd);
  if (ok)
    key->swap(bytes);
  OPENSSL_cleanse(bytes.data(), bytes.size());
  return ok ? KeyFileState::kRead : KeyFileState::kUnusable;
}

// Keeps whatever stands in the key's place (a file of the wrong size, a
// folder, a link, a FIFO, another user's file) under another name, so a new
// key can be made without destroying it. Values sealed under a key that
// could not be read do not open under the new one; their owners enter them
// again.
bool MoveKeyFileAside(const base::FilePath& path) {
  const std::string aside = path.value() + kUnusableKeySuffix;
  if (rename(path.value().c_str(), aside.c_str()) != 0) {
    PLOG(ERROR) << "The key file " << path.value()
                << " cannot be read and cannot be moved aside";
    return false;
  }
  LOG(WARNING) << "The key file " << path.value()
               << " cannot be read; it is kept as " << aside
               << " and a new key is made";
  return true;
}

// Writes a new random key under a temporary name (owner-only from the
// start) and links it into place, so that a reader never sees half a key and
// two processes making the key at once end with one of them.
bool MakeKeyFile(const base::FilePath& path) {
  if (!base::CreateDirectory(path.DirName()))
    return false;
  std::string temp = path.value() + ".XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0)
    return false;
  unsigned char key[kKeySize];
  bool ok = RAND_bytes(key, sizeof(key)) == 1 &&
            base::HandleEintr([&] { return write(fd, key, sizeof(key)); }) ==
                static_cast<ssize_t>(sizeof(key)) &&
            fsync(fd) == 0;
  OPENSSL_cleanse(key, sizeof(key));
  ok = close(fd) == 0 && ok;
  // A key that another process linked first is as good as ours.
  if (ok && link(temp.c_str(), path.value().c_str()) != 0 && errno != EEXIST)
    ok = false;
  unlink(temp.c_str());
  return ok;
}

}  // namespace

UserDataProtection::UserDataProtection(const base::FilePath& key_file)
    : key_file_(key_file) {}

UserDataProtection::~UserDataProtection() {
  if (!key_.empty())
    OPENSSL_cleanse(key_.data(), key_.size());
}

// static
base::FilePath UserDataProtection::DefaultKeyFile(const std::string& folder) {
  const char* data_home = getenv("XDG_DATA_HOME");
  const base::FilePath root =
      data_home && *data_home == '/'
          ? base::FilePath(data_home)
          : base::GetHomeDir().Append(".local").Append("share");
  return root.Append(folder).Append("user_data.key");
}

bool UserDataProtection::LoadKey(bool create) {
  if (!key_.empty())
    return true;
  const KeyFileState state = ReadKeyFile(key_file_, &key_);
  if (state == KeyFileState::kRead)
    return true;
  if (!create)
    return false;
  if (state == KeyFileState::kUnusable && !MoveKeyFileAside(key_file_))
    return false;
  return MakeKeyFile(key_file_) &&
         ReadKeyFile(key_file_, &key_) == KeyFileState::kRead;
}

bool UserDataProtection::Seal(std::string_view plaintext, std::string* sealed) {
  if (plaintext.size() > INT_MAX - kNonceSize - kTagSize || !LoadKey(true))
    return false;
  std::string out(kNonceSize + plaintext.size() + kTagSize, '\0');
  auto* nonce = reinterpret_cast<unsigned char*>(out.data());
  unsigned char* body = nonce + kNonceSize;
  if (RAND_bytes(nonce, kNonceSize) != 1)
    return false;
  ScopedCipherContext ctx(EVP_CIPHER_CTX_new());
  int length = 0;
  int final_length = 0;
  if (!ctx ||
      EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                         reinterpret_cast<const unsigned char*>(key_.data()),
                         nonce) != 1 ||
      EVP_EncryptUpdate(
          ctx.get(), body, &length,
          reinterpret_cast<const unsigned char*>(plaintext.data()),
          static_cast<int>(plaintext.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), body + length, &final_length) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize,
                          body + plaintext.size()) != 1) {
    return false;
  }
  sealed->swap(out);
  return true;
}

bool UserDataProtection::Open(std::string_view sealed, std::string* plaintext) {
  if (sealed.size() < kNonceSize + kTagSize ||
      sealed.size() > static_cast<size_t>(INT_MAX) || !LoadKey(false)) {
    return false;
  }
  const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.data());
  const unsigned char* body = nonce + kNonceSize;
  const size_t body_size = sealed.size() - kNonceSize - kTagSize;
  std::string out(body_size, '\0');
  auto* out_bytes = reinterpret_cast<unsigned char*>(out.data());
  ScopedCipherContext ctx(EVP_CIPHER_CTX_new());
  int length = 0;
  int final_length = 0;
  const bool ok =
      ctx &&
      EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                         reinterpret_cast<const unsigned char*>(key_.data()),
                         nonce) == 1 &&
      EVP_DecryptUpdate(ctx.get(), out_bytes, &length, body,
                        static_cast<int>(body_size)) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize,
                          const_cast<unsigned char*>(body + body_size)) == 1 &&
      EVP_DecryptFinal_ex(ctx.get(), out_bytes + length, &final_length) == 1;
  if (!ok) {
    OPENSSL_cleanse(out.data(), out.size());
    return false;
  }
  plaintext->swap(out);
  OPENSSL_cleanse(out.data(), out.size());
  return true;
}

}  // namespace crypto
