/*
 * Wraps OpenSSL's digest, random and Base64 calls so that callers handle only strings. Sha1 and
 * RandomBytes return raw bytes, which may include zeros; a failed digest or random call shows as
 * an empty string.
 */
#include "plugins/onvif/digest_functions.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <vector>

namespace onvif {
namespace {

std::string Digest(const EVP_MD* type, std::string_view data) {
  unsigned char value[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), value, &length, type, nullptr) != 1)
    return std::string();
  return std::string(reinterpret_cast<const char*>(value), length);
}

}  // namespace

std::string Sha1(std::string_view data) {
  return Digest(EVP_sha1(), data);
}

std::string Md5Hex(std::string_view data) {
  // A failed digest stays visible here: its empty string encodes to an empty one, not to 32
  // digits.
  return HexEncode(Digest(EVP_md5(), data));
}

std::string Base64Encode(std::string_view data) {
  // Four characters for every three bytes begun, and the terminator.
  std::vector<unsigned char> text((data.size() + 2) / 3 * 4 + 1);
  // The returned length leaves out the terminator: 4 bytes of data need a buffer of 9 and give
  // length 8.
  const int length = EVP_EncodeBlock(
      text.data(), reinterpret_cast<const unsigned char*>(data.data()),
      static_cast<int>(data.size()));
  return std::string(reinterpret_cast<const char*>(text.data()),
                     static_cast<size_t>(length));
}

std::string RandomBytes(size_t count) {
  std::string bytes(count, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()),
                 static_cast<int>(count)) != 1) {
    return std::string();
  }
  return bytes;
}

std::string HexEncode(std::string_view data) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(data.size() * 2);
  // Unsigned, so that the shift yields an index from 0 to 15 for bytes above 127 too: 0xA5 becomes
  // "a5".
  for (unsigned char byte : data) {
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 15]);
  }
  return hex;
}

}  // namespace onvif
