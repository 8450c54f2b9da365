/*
 * Creates keys in three ways: from random bytes, from a password, or from bytes the caller already
 * has. Each factory passes its size through CheckKeySize first and returns nullptr on failure.
 * Sizes are given in bits but stored as bytes. The destructor wipes the buffer, which also covers
 * a key dropped halfway through a failed call.
 */
#include "crypto/symmetric_key.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <limits>

namespace crypto {

namespace {

bool CheckKeySize(SymmetricKey::Algorithm algorithm, size_t key_size_in_bits) {
  switch (algorithm) {
    case SymmetricKey::AES:
      // AES-192 is left out on purpose: nothing here uses it, and refusing
      // it keeps accidental key-length mix-ups visible.
      return key_size_in_bits == 128 || key_size_in_bits == 256;
    case SymmetricKey::HMAC_SHA1:
      // HMAC keys may have any non-zero number of whole bytes: 160 bits gives 20 bytes, while 161
      // is refused. The upper bound keeps the casts to int in the factories from overflowing.
      return key_size_in_bits != 0 && key_size_in_bits % 8 == 0 &&
             key_size_in_bits / 8 <=
                 static_cast<size_t>(std::numeric_limits<int>::max());
  }
  // Reached only for a value outside the listed algorithms, such as a cast integer.
  return false;
}

}  // namespace

SymmetricKey::~SymmetricKey() {
  if (!key_.empty())
    OPENSSL_cleanse(key_.data(), key_.size());
}

std::unique_ptr<SymmetricKey> SymmetricKey::GenerateRandomKey(
    Algorithm algorithm,
    size_t key_size_in_bits) {
  if (!CheckKeySize(algorithm, key_size_in_bits))
    return nullptr;
  std::unique_ptr<SymmetricKey> key(new SymmetricKey);
  key->key_.resize(key_size_in_bits / 8);
  // Compared with 1 because RAND_bytes can report failure as 0 or as -1, and -1 would count as
  // true.
  if (RAND_bytes(reinterpret_cast<unsigned char*>(key->key_.data()),
                 static_cast<int>(key->key_.size())) != 1) {
    return nullptr;
  }
  return key;
}

std::unique_ptr<SymmetricKey> SymmetricKey::DeriveKeyFromPasswordUsingPbkdf2(
    Algorithm algorithm,
    std::string_view password,
    std::string_view salt,
    size_t iterations,
    size_t key_size_in_bits) {
  constexpr size_t kIntMax = std::numeric_limits<int>::max();
  // OpenSSL takes these lengths and the iteration count as int, so they are bounded before the
  // casts below.
  if (!CheckKeySize(algorithm, key_size_in_bits) || iterations == 0 ||
      iterations > kIntMax || password.size() > kIntMax ||
      salt.size() > kIntMax) {
    return nullptr;
  }
  std::unique_ptr<SymmetricKey> key(new SymmetricKey);
  key->key_.resize(key_size_in_bits / 8);
  // SHA-1 drives the derivation whichever algorithm the key is for. It yields 20 bytes per block,
  // so a 256-bit key (32 bytes) takes two blocks, each running all the iterations.
  if (PKCS5_PBKDF2_HMAC_SHA1(
          password.data(), static_cast<int>(password.size()),
          reinterpret_cast<const unsigned char*>(salt.data()),
          static_cast<int>(salt.size()), static_cast<int>(iterations),
          static_cast<int>(key->key_.size()),
          reinterpret_cast<unsigned char*>(key->key_.data())) != 1) {
    return nullptr;
  }
  return key;
}

std::unique_ptr<SymmetricKey> SymmetricKey::Import(Algorithm algorithm,
                                                   std::string_view raw_key) {
  // CheckKeySize counts in bits, hence the factor 8: 16 raw bytes are checked as 128, and a
  // 24-byte AES key is refused as 192.
  if (raw_key.empty() || !CheckKeySize(algorithm, raw_key.size() * 8))
    return nullptr;
  std::unique_ptr<SymmetricKey> key(new SymmetricKey);
  key->key_.assign(raw_key.data(), raw_key.size());
  return key;
}

}  // namespace crypto
