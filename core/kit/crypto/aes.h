// Raw AES (electronic codebook): each 16-byte block encrypted on its own
// under the key, without chaining or padding. For protocols that define
// their own block use, such as one-block proofs.
#ifndef CRYPTO_AES_H_
#define CRYPTO_AES_H_

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <string_view>

namespace crypto {

class Aes {
 public:
  static constexpr size_t kBlockSize = 16;

  Aes();
  Aes(const Aes&) = delete;
  Aes& operator=(const Aes&) = delete;
  // Wipes the key.
  ~Aes();

  // A 16-, 24- or 32-byte key (AES-128/192/256). False otherwise.
  bool Init(std::string_view raw_key);

  // One block, `in` and `out` 16 bytes each (they may be the same buffer).
  bool EncryptBlock(const uint8_t* in, uint8_t* out) const;
  bool DecryptBlock(const uint8_t* in, uint8_t* out) const;

  // Every block of `input`, whose length must be a non-zero multiple of 16.
  // `output` is replaced on success and left alone on failure.
  bool Encrypt(std::string_view input, std::string* output) const;
  bool Decrypt(std::string_view input, std::string* output) const;

 private:
  bool Crypt(bool do_encrypt,
             const uint8_t* in,
             size_t length,
             uint8_t* out) const;

  std::string key_;
};

}  // namespace crypto

#endif  // CRYPTO_AES_H_
