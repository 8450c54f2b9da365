// HTTP Digest access authentication (MD5 and MD5-sess, with or without
// qop "auth"): reading a camera's challenge and answering it. The password
// only ever enters the hash.
#ifndef PLUGINS_ONVIF_HTTP_DIGEST_H_
#define PLUGINS_ONVIF_HTTP_DIGEST_H_

#include <string>
#include <vector>

namespace onvif {

struct DigestChallenge {
  std::string realm;
  std::string nonce;
  std::string opaque;
  bool session = false;  // MD5-sess
  bool qop_auth = false;
};

// The first Digest challenge of the WWW-Authenticate values that can be
// answered. False when there is none: only other schemes (Basic would send
// the password in the clear), an algorithm other than MD5 or MD5-sess, a qop
// list without "auth", no nonce, or control characters in a value.
bool ParseDigestChallenge(const std::vector<std::string>& header_values,
                          DigestChallenge* challenge);

// The Authorization header's value for a request of `method` on `uri`.
std::string DigestAuthorization(const DigestChallenge& challenge,
                                const std::string& user,
                                const std::string& password,
                                const std::string& method,
                                const std::string& uri,
                                const std::string& cnonce,
                                int nonce_count);

}  // namespace onvif

#endif  // PLUGINS_ONVIF_HTTP_DIGEST_H_
