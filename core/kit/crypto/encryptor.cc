/*
 * Encrypts and decrypts separate messages with AES-CBC through OpenSSL's EVP interface. Init must
 * succeed first: it keeps a pointer to the caller's key and a copy of the IV. Encrypt and Decrypt
 * then share Crypt, which sets up a new context from both, so no chaining state passes from one
 * message to the next.
 */
#include "crypto/encryptor.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <limits>
#include <memory>

#include "crypto/cipher_context.h"

#include "crypto/symmetric_key.h"

namespace crypto {

namespace {

constexpr size_t kBlockSize = 16;

// Chooses by key length in bytes; any other length, 24 included, gives nullptr, which the callers
// turn into failure.
const EVP_CIPHER* CbcCipherForKey(const SymmetricKey& key) {
  switch (key.key().size()) {
    case 16:
      return EVP_aes_128_cbc();
    case 32:
      return EVP_aes_256_cbc();
  }
  return nullptr;
}

}  // namespace

// A null key_ marks an object without a successful Init, and Crypt refuses to work with it.
Encryptor::Encryptor() : key_(nullptr), mode_(CBC) {}

Encryptor::~Encryptor() {
  if (!iv_.empty())
    OPENSSL_cleanse(iv_.data(), iv_.size());
}

bool Encryptor::Init(const SymmetricKey* key, Mode mode, std::string_view iv) {
  // Everything is checked before the first member is set, so a failed Init leaves an earlier setup
  // usable.
  if (!key || mode != CBC || iv.size() != kBlockSize ||
      !CbcCipherForKey(*key)) {
    return false;
  }
  key_ = key;
  mode_ = mode;
  iv_.assign(iv.data(), iv.size());
  return true;
}

bool Encryptor::Encrypt(std::string_view plaintext, std::string* ciphertext) {
  return Crypt(true, plaintext, ciphertext);
}

bool Encryptor::Decrypt(std::string_view ciphertext, std::string* plaintext) {
  // Padding adds 1 to 16 bytes, so real ciphertext is at least one block long and a multiple of
  // 16.
  if (ciphertext.empty() || ciphertext.size() % kBlockSize != 0)
    return false;
  return Crypt(false, ciphertext, plaintext);
}

bool Encryptor::Crypt(bool do_encrypt,
                      std::string_view input,
                      std::string* output) {
  if (!key_ || !output)
    return false;
  const EVP_CIPHER* cipher = CbcCipherForKey(*key_);
  if (!cipher)
    return false;
  // EVP counts in int; one block of room for the padding.
  if (input.size() >
      static_cast<size_t>(std::numeric_limits<int>::max()) - kBlockSize) {
    return false;
  }
  ScopedCipherContext ctx(EVP_CIPHER_CTX_new());
  if (!ctx || !EVP_CipherInit_ex(
                  ctx.get(), cipher, nullptr,
                  reinterpret_cast<const unsigned char*>(key_->key().data()),
                  reinterpret_cast<const unsigned char*>(iv_.data()),
                  do_encrypt ? 1 : 0)) {
    return false;
  }

  // Encryption adds at most one block: 16 bytes of input become 32, and 5 become 16.
  std::string result(input.size() + kBlockSize, '\0');
  auto* out = reinterpret_cast<unsigned char*>(result.data());
  int out_len = 0;
  if (!EVP_CipherUpdate(ctx.get(), out, &out_len,
                        reinterpret_cast<const unsigned char*>(input.data()),
                        static_cast<int>(input.size()))) {
    OPENSSL_cleanse(result.data(), result.size());
    return false;
  }
  int tail_len = 0;
  // Final writes right after Update's output. For 20 bytes of plaintext Update gives 16 and Final
  // the padded last 16, in all 32. When decrypting, Update holds back the last block so that Final
  // can check and strip its padding.
  if (!EVP_CipherFinal_ex(ctx.get(), out + out_len, &tail_len)) {
    // Bad padding: don't leave decrypted bytes lying around.
    OPENSSL_cleanse(result.data(), result.size());
    return false;
  }
  result.resize(static_cast<size_t>(out_len + tail_len));
  // Swapped in only after Final succeeded, so the caller never sees output whose padding check
  // failed.
  output->swap(result);
  return true;
}

}  // namespace crypto
