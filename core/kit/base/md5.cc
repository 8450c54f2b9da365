#include "base/md5.h"

#include <openssl/evp.h>

#include "base/logging.h"

namespace base {

struct MD5Context::State {
  State() : ctx(EVP_MD_CTX_new()) { CHECK(ctx); }
  ~State() { EVP_MD_CTX_free(ctx); }
  EVP_MD_CTX* ctx;
  bool started = false;
};

MD5Context::MD5Context() = default;
MD5Context::~MD5Context() = default;

void MD5Init(MD5Context* context) {
  if (!context->state_)
    context->state_ = std::make_unique<MD5Context::State>();
  CHECK(EVP_DigestInit_ex(context->state_->ctx, EVP_md5(), nullptr) == 1);
  context->state_->started = true;
}

void MD5Update(MD5Context* context, StringPiece data) {
  CHECK(context->state_ && context->state_->started)
      << "MD5Update before MD5Init";
  CHECK(EVP_DigestUpdate(context->state_->ctx, data.data(), data.size()) == 1);
}

void MD5Final(MD5Digest* digest, MD5Context* context) {
  CHECK(context->state_ && context->state_->started)
      << "MD5Final before MD5Init";
  unsigned int length = 0;
  CHECK(EVP_DigestFinal_ex(context->state_->ctx, digest->a, &length) == 1);
  DCHECK_EQ(length, sizeof(digest->a));
  context->state_->started = false;
}

std::string MD5DigestToBase16(const MD5Digest& digest) {
  static const char kHexChars[] = "0123456789abcdef";
  std::string ret(32, '\0');
  for (size_t i = 0; i < 16; ++i) {
    ret[i * 2] = kHexChars[(digest.a[i] >> 4) & 0xf];
    ret[i * 2 + 1] = kHexChars[digest.a[i] & 0xf];
  }
  return ret;
}

void MD5Sum(const void* data, size_t length, MD5Digest* digest) {
  MD5Context ctx;
  MD5Init(&ctx);
  MD5Update(&ctx, StringPiece(static_cast<const char*>(data), length));
  MD5Final(digest, &ctx);
}

std::string MD5String(StringPiece str) {
  MD5Digest digest;
  MD5Sum(str.data(), str.size(), &digest);
  return MD5DigestToBase16(digest);
}

}  // namespace base
