#ifndef CRYPTO_CIPHER_CONTEXT_H_
#define CRYPTO_CIPHER_CONTEXT_H_

#include <openssl/evp.h>

#include <memory>

namespace crypto {

struct CipherContextDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// An OpenSSL cipher context freed when it goes out of scope.
using ScopedCipherContext =
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

}  // namespace crypto

#endif  // CRYPTO_CIPHER_CONTEXT_H_
