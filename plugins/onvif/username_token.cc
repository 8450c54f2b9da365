/*
 * Builds the WS-Security login header for a SOAP request, in which the password appears only as a
 * digest over nonce, creation time and password. UtcNowText gives a time in the form the header's
 * Created element takes.
 */
#include "plugins/onvif/username_token.h"

#include <ctime>

#include "plugins/onvif/digest_functions.h"
#include "plugins/onvif/xml_walker.h"

namespace onvif {

std::string PasswordDigest(const std::string& nonce,
                           const std::string& created,
                           const std::string& password) {
  // The order of the three parts is fixed by the UsernameToken profile; the camera repeats the
  // same sum to check the login.
  return Base64Encode(Sha1(nonce + created + password));
}

std::string UsernameTokenHeader(const std::string& user,
                                const std::string& password,
                                const std::string& nonce,
                                const std::string& created) {
  // The nonce is hashed as it is but sent in Base64, and `created` must be the same text in both
  // places. Only the user name is escaped, so `created` has to be plain text such as UtcNowText
  // gives.
  return "<wsse:Security s:mustUnderstand=\"1\" "
         "xmlns:wsse=\"http://docs.oasis-open.org/wss/2004/01/"
         "oasis-200401-wss-wssecurity-secext-1.0.xsd\" "
         "xmlns:wsu=\"http://docs.oasis-open.org/wss/2004/01/"
         "oasis-200401-wss-wssecurity-utility-1.0.xsd\">"
         "<wsse:UsernameToken><wsse:Username>" +
         XmlEscape(user) +
         "</wsse:Username><wsse:Password Type=\"http://docs.oasis-open.org/"
         "wss/2004/01/oasis-200401-wss-username-token-profile-1.0#"
         "PasswordDigest\">" +
         PasswordDigest(nonce, created, password) +
         "</wsse:Password><wsse:Nonce EncodingType=\"http://"
         "docs.oasis-open.org/wss/2004/01/"
         "oasis-200401-wss-soap-message-security-1.0#Base64Binary\">" +
         Base64Encode(nonce) + "</wsse:Nonce><wsu:Created>" + created +
         "</wsu:Created></wsse:UsernameToken></wsse:Security>";
}

std::string UtcNowText() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  // Always UTC, as the closing Z says; the 20 characters of a four-digit year fit the buffer.
  std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace onvif
