// AES in CBC mode with PKCS#7 padding, keyed once and used for any number of
// independent messages (each Encrypt/Decrypt starts again from the IV).
#ifndef CRYPTO_ENCRYPTOR_H_
#define CRYPTO_ENCRYPTOR_H_

#include <string>
#include <string_view>

namespace crypto {

class SymmetricKey;

class Encryptor {
 public:
  enum Mode {
    CBC,
  };

  Encryptor();
  Encryptor(const Encryptor&) = delete;
  Encryptor& operator=(const Encryptor&) = delete;
  ~Encryptor();

  // `key` (not owned) must outlive this object and be a 128- or 256-bit AES
  // key; `iv` must be 16 bytes. False otherwise.
  bool Init(const SymmetricKey* key, Mode mode, std::string_view iv);

  // Pads and encrypts; an empty plaintext gives one block of padding.
  // `ciphertext` is replaced on success and left alone on failure.
  bool Encrypt(std::string_view plaintext, std::string* ciphertext);

  // Decrypts and checks the padding. Fails for empty input, a length that
  // is not a multiple of 16 or bad padding (a wrong key usually shows as
  // bad padding); `plaintext` is then left alone.
  bool Decrypt(std::string_view ciphertext, std::string* plaintext);

 private:
  bool Crypt(bool do_encrypt, std::string_view input, std::string* output);

  const SymmetricKey* key_;
  Mode mode_;
  std::string iv_;
};

}  // namespace crypto

#endif  // CRYPTO_ENCRYPTOR_H_
