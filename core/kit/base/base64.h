// Standard Base64 (RFC 4648, with padding).
#ifndef BASE_BASE64_H_
#define BASE_BASE64_H_

#include <string>

#include "base/string_piece.h"

namespace base {

void Base64Encode(StringPiece input, std::string* output);
std::string Base64Encode(StringPiece input);

// Strict: the length must be a multiple of 4, padding only at the end, no
// white space or characters outside the alphabet. `output` is left alone
// on failure.
bool Base64Decode(StringPiece input, std::string* output);

}  // namespace base

#endif  // BASE_BASE64_H_
