// MD5 digests (RFC 1321) over OpenSSL. For fingerprints and checksums the
// protocols name, never for security.
#ifndef BASE_MD5_H_
#define BASE_MD5_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>

#include "base/string_piece.h"

namespace base {

struct MD5Digest {
  uint8_t a[16];
};

// The state of a digest in progress. MD5Init starts (or restarts) it.
class MD5Context {
 public:
  MD5Context();
  MD5Context(const MD5Context&) = delete;
  MD5Context& operator=(const MD5Context&) = delete;
  ~MD5Context();

 private:
  friend void MD5Init(MD5Context* context);
  friend void MD5Update(MD5Context* context, StringPiece data);
  friend void MD5Final(MD5Digest* digest, MD5Context* context);

  struct State;
  std::unique_ptr<State> state_;
};

void MD5Init(MD5Context* context);
void MD5Update(MD5Context* context, StringPiece data);
// Writes the digest; the context must be initialised again before reuse.
void MD5Final(MD5Digest* digest, MD5Context* context);

// 32 lower-case hex digits.
std::string MD5DigestToBase16(const MD5Digest& digest);
void MD5Sum(const void* data, size_t length, MD5Digest* digest);
// The lower-case hex digest of `str`.
std::string MD5String(StringPiece str);

}  // namespace base

#endif  // BASE_MD5_H_
