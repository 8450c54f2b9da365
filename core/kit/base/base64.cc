/*
 * Wraps OpenSSL's EVP block functions to turn bytes into padded Base64 and back. Both directions
 * size one output string up front, feed the input through in chunks whose length fits an int, and
 * append at `written`. Decoding checks length, padding and alphabet before the first OpenSSL call.
 */
#include "base/base64.h"

#include <openssl/evp.h>

namespace base {

namespace {

bool IsBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

void Base64Encode(StringPiece input, std::string* output) {
  *output = Base64Encode(input);
}

std::string Base64Encode(StringPiece input) {
  // The extra byte is for the NUL that EVP_EncodeBlock appends: 4 input bytes give 2 * 4 + 1 = 9,
  // which the final resize cuts to 8.
  std::string out(((input.size() + 2) / 3) * 4 + 1, '\0');
  // EVP_EncodeBlock takes an int length; encode in chunks of whole triples.
  constexpr size_t kChunk = 3 * 1024 * 1024;
  size_t written = 0;
  for (size_t offset = 0; offset < input.size(); offset += kChunk) {
    size_t n = input.size() - offset < kChunk ? input.size() - offset : kChunk;
    written += static_cast<size_t>(EVP_EncodeBlock(
        reinterpret_cast<unsigned char*>(&out[written]),
        reinterpret_cast<const unsigned char*>(input.data() + offset),
        static_cast<int>(n)));
  }
  out.resize(written);
  return out;
}

bool Base64Decode(StringPiece input, std::string* output) {
  if (input.size() % 4 != 0)
    return false;
  size_t padding = 0;
  if (!input.empty() && input.back() == '=') {
    padding = 1;
    if (input[input.size() - 2] == '=')
      padding = 2;
  }
  // Stopping short of the padding makes an '=' anywhere earlier fail the alphabet check.
  for (size_t i = 0; i < input.size() - padding; ++i) {
    if (!IsBase64Char(input[i]))
      return false;
  }
  std::string out(input.size() / 4 * 3, '\0');
  constexpr size_t kChunk = 4 * 1024 * 1024;
  size_t written = 0;
  for (size_t offset = 0; offset < input.size(); offset += kChunk) {
    size_t n = input.size() - offset < kChunk ? input.size() - offset : kChunk;
    int r = EVP_DecodeBlock(
        reinterpret_cast<unsigned char*>(&out[written]),
        reinterpret_cast<const unsigned char*>(input.data() + offset),
        static_cast<int>(n));
    if (r < 0)
      return false;
    // For "TQ==" this adds 3; taking off the padding of 2 leaves 1 byte.
    written += static_cast<size_t>(r);
  }
  // EVP_DecodeBlock counts the bytes that the padding stands for.
  out.resize(written - padding);
  *output = std::move(out);
  return true;
}

}  // namespace base
