/*
 * Runs AES over whole blocks through OpenSSL's EVP interface. Init stores a copy of the key, and
 * the block and buffer calls all end in Crypt, which picks the cipher from the key's length. Crypt
 * builds a new context for each call, so the const methods change no member. Until Init has
 * succeeded the key is empty, no cipher matches, and those calls return false.
 */
#include "crypto/aes.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <limits>
#include <memory>

#include "crypto/cipher_context.h"

namespace crypto {

namespace {

const EVP_CIPHER* EcbCipherForKeySize(size_t size) {
  switch (size) {
    case 16:
      return EVP_aes_128_ecb();
    case 24:
      return EVP_aes_192_ecb();
    case 32:
      return EVP_aes_256_ecb();
  }
  return nullptr;
}

}  // namespace

Aes::Aes() = default;

// OPENSSL_cleanse is used because a plain memset just before the memory is released may be
// optimized away.
Aes::~Aes() {
  if (!key_.empty())
    OPENSSL_cleanse(key_.data(), key_.size());
}

bool Aes::Init(std::string_view raw_key) {
  // Checked before the stored key is touched, so a refused key leaves an earlier one in force.
  if (!EcbCipherForKeySize(raw_key.size()))
    return false;
  // Wiped before the assignment, which might move to a new buffer or overwrite only part of the
  // old one: a 16-byte key over a 32-byte one would leave old bytes behind.
  if (!key_.empty())
    OPENSSL_cleanse(key_.data(), key_.size());
  key_.assign(raw_key.data(), raw_key.size());
  return true;
}

bool Aes::EncryptBlock(const uint8_t* in, uint8_t* out) const {
  return Crypt(true, in, kBlockSize, out);
}

bool Aes::DecryptBlock(const uint8_t* in, uint8_t* out) const {
  return Crypt(false, in, kBlockSize, out);
}

bool Aes::Encrypt(std::string_view input, std::string* output) const {
  if (!output || input.empty() || input.size() % kBlockSize != 0)
    return false;
  // Working in a separate string keeps `output` unchanged on failure and lets `input` view the
  // string that `output` points to.
  std::string result(input.size(), '\0');
  if (!Crypt(true, reinterpret_cast<const uint8_t*>(input.data()), input.size(),
             reinterpret_cast<uint8_t*>(result.data()))) {
    return false;
  }
  output->swap(result);
  return true;
}

bool Aes::Decrypt(std::string_view input, std::string* output) const {
  if (!output || input.empty() || input.size() % kBlockSize != 0)
    return false;
  std::string result(input.size(), '\0');
  if (!Crypt(false, reinterpret_cast<const uint8_t*>(input.data()),
             input.size(), reinterpret_cast<uint8_t*>(result.data()))) {
    // A failed call may already have written some plaintext here.
    OPENSSL_cleanse(result.data(), result.size());
    return false;
  }
  output->swap(result);
  return true;
}

bool Aes::Crypt(bool do_encrypt,
                const uint8_t* in,
                size_t length,
                uint8_t* out) const {
  const EVP_CIPHER* cipher = EcbCipherForKeySize(key_.size());
  if (!cipher || !in || !out ||
      length > static_cast<size_t>(std::numeric_limits<int>::max())) {
    return false;
  }
  ScopedCipherContext ctx(EVP_CIPHER_CTX_new());
  // Padding must be off before any data goes in. With it on, decryption holds back the last block,
  // and the length check below would fail.
  if (!ctx ||
      !EVP_CipherInit_ex(ctx.get(), cipher, nullptr,
                         reinterpret_cast<const unsigned char*>(key_.data()),
                         nullptr, do_encrypt ? 1 : 0) ||
      !EVP_CIPHER_CTX_set_padding(ctx.get(), 0)) {
    return false;
  }
  // With whole blocks and no padding, Update delivers everything and no Final call is needed. A
  // 20-byte length would give only 16 bytes and fail the comparison.
  int out_len = 0;
  if (!EVP_CipherUpdate(ctx.get(), out, &out_len, in,
                        static_cast<int>(length)) ||
      static_cast<size_t>(out_len) != length) {
    return false;
  }
  return true;
}

}  // namespace crypto
