// The hashes, the random bytes and the Base64 that the logins need, from
// OpenSSL.
#ifndef PLUGINS_ONVIF_DIGEST_FUNCTIONS_H_
#define PLUGINS_ONVIF_DIGEST_FUNCTIONS_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace onvif {

// The 20 bytes of SHA-1 over `data`.
std::string Sha1(std::string_view data);
// MD5 over `data` as 32 lower-case hex digits.
std::string Md5Hex(std::string_view data);
std::string Base64Encode(std::string_view data);
// `count` bytes from OpenSSL's generator; empty when it fails.
std::string RandomBytes(size_t count);
// Lower-case hex digits of `data`.
std::string HexEncode(std::string_view data);

}  // namespace onvif

#endif  // PLUGINS_ONVIF_DIGEST_FUNCTIONS_H_
