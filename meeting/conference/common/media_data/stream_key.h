// The per-stream keys of voice and video payloads. Sender and receivers
// derive a stream's key independently from the stream's account and id and
// the conference token; the key itself never travels.
#ifndef MEETING_CONFERENCE_COMMON_MEDIA_DATA_STREAM_KEY_H_
#define MEETING_CONFERENCE_COMMON_MEDIA_DATA_STREAM_KEY_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "crypto/encryptor.h"
#include "crypto/symmetric_key.h"

namespace conf {

inline constexpr size_t kStreamKeyIterations = 1000;
inline constexpr size_t kStreamKeyBits = 256;

// "%s.%u": the account bytes as they are, a full stop, the stream id in
// unsigned decimal.
std::string StreamKeyText(std::string_view account, uint32_t stream_id);

// PBKDF2-HMAC-SHA1 over the key text with the conference token as salt,
// 1000 rounds, 32 bytes. Null when the derivation fails.
std::unique_ptr<crypto::SymmetricKey> DeriveStreamKey(std::string_view account,
                                                      uint32_t stream_id,
                                                      std::string_view salt);

// One stream's key with its AES-256-CBC cipher (PKCS#7 padding) under the
// process-wide initialisation vector. Not thread-safe: one owner uses it.
class StreamCipher {
 public:
  StreamCipher();
  StreamCipher(const StreamCipher&) = delete;
  StreamCipher& operator=(const StreamCipher&) = delete;
  ~StreamCipher();

  // Derives the key and initialises the cipher with `iv`, or with the
  // configured vector when `iv` is empty. On failure the cipher holds no key
  // and every Encrypt/Decrypt fails; the previous key is dropped either way.
  bool Init(std::string_view account,
            uint32_t stream_id,
            std::string_view salt,
            std::string_view iv = {});

  bool initialized() const { return initialized_; }

  // False when not initialised, or (Decrypt) on a length that is not a
  // multiple of 16 or wrong padding; the output is then left alone.
  bool Encrypt(std::string_view plaintext, std::string* ciphertext);
  bool Decrypt(std::string_view ciphertext, std::string* plaintext);
  bool Decrypt(const uint8_t* data, size_t length, std::string* plaintext);

 private:
  std::unique_ptr<crypto::SymmetricKey> key_;
  std::unique_ptr<crypto::Encryptor> encryptor_;
  bool initialized_ = false;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_MEDIA_DATA_STREAM_KEY_H_
