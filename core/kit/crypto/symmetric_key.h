// A secret key for AES or HMAC-SHA1: imported raw, generated at random, or
// derived from a password with PBKDF2.
#ifndef CRYPTO_SYMMETRIC_KEY_H_
#define CRYPTO_SYMMETRIC_KEY_H_

#include <stddef.h>

#include <memory>
#include <string>
#include <string_view>

namespace crypto {

class SymmetricKey {
 public:
  enum Algorithm {
    AES,
    HMAC_SHA1,
  };

  SymmetricKey(const SymmetricKey&) = delete;
  SymmetricKey& operator=(const SymmetricKey&) = delete;
  // Wipes the key bytes.
  ~SymmetricKey();

  // A random key. AES keys are 128 or 256 bits; HMAC keys a non-zero
  // multiple of 8 bits. Null for other sizes.
  static std::unique_ptr<SymmetricKey> GenerateRandomKey(
      Algorithm algorithm,
      size_t key_size_in_bits);

  // PBKDF2 with HMAC-SHA1 (RFC 2898) over `password` and `salt`. The key
  // sizes are those of GenerateRandomKey; `iterations` must be at least 1.
  // Null on bad parameters.
  static std::unique_ptr<SymmetricKey> DeriveKeyFromPasswordUsingPbkdf2(
      Algorithm algorithm,
      std::string_view password,
      std::string_view salt,
      size_t iterations,
      size_t key_size_in_bits);

  // Takes the raw bytes as the key: 16 or 32 bytes for AES, any non-empty
  // length for HMAC. Null otherwise.
  static std::unique_ptr<SymmetricKey> Import(Algorithm algorithm,
                                              std::string_view raw_key);

  // The raw key bytes. Never log them.
  const std::string& key() const { return key_; }

 private:
  SymmetricKey() = default;

  std::string key_;
};

}  // namespace crypto

#endif  // CRYPTO_SYMMETRIC_KEY_H_
