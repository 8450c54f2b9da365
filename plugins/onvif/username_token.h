// The WS-Security UsernameToken of a SOAP request: the user name and a
// PasswordDigest, Base64(SHA-1(nonce + created + password)), never the
// password itself.
#ifndef PLUGINS_ONVIF_USERNAME_TOKEN_H_
#define PLUGINS_ONVIF_USERNAME_TOKEN_H_

#include <string>

namespace onvif {

// The password digest of the token.
std::string PasswordDigest(const std::string& nonce,
                           const std::string& created,
                           const std::string& password);

// The wsse:Security element (for the SOAP Header) with `nonce` (raw bytes)
// and `created` (an xs:dateTime in UTC).
std::string UsernameTokenHeader(const std::string& user,
                                const std::string& password,
                                const std::string& nonce,
                                const std::string& created);

// Now in UTC as "YYYY-MM-DDThh:mm:ssZ".
std::string UtcNowText();

}  // namespace onvif

#endif  // PLUGINS_ONVIF_USERNAME_TOKEN_H_
