// SOAP 1.2 over HTTP/1.1 on plain TCP: one request per connection, with the
// user's login as a WS-Security UsernameToken and, when the camera
// challenges, as HTTP Digest. Never the password in the clear: a camera
// that offers only Basic is not answered, and https services are not
// followed (camera certificates cannot be trusted here). Connecting and the
// whole reply each have kTimeout; replies above kMaxReplyBytes are refused.
#ifndef PLUGINS_ONVIF_SOAP_CLIENT_H_
#define PLUGINS_ONVIF_SOAP_CLIENT_H_

#include <chrono>
#include <string>

#include "plugins/onvif/service_address.h"
#include "plugins/onvif/transport.h"

namespace onvif {

constexpr std::chrono::seconds kTimeout{5};

struct HttpResponse;

struct Login {
  std::string user;
  std::string password;
};

class SoapClient {
 public:
  // `transport` is not owned. An empty user sends no login.
  SoapClient(Transport* transport, Login login);

  // Posts an envelope with `body` as the content of its Body to `service`,
  // naming `action`. True with the reply's XML when the camera answered
  // 200; false for https, no connection, a refused login, a fault or any
  // other status, and a reply that is malformed, too long or too late.
  bool Call(const ServiceAddress& service,
            const std::string& action,
            const std::string& body,
            std::string* reply);

 private:
  // One exchange; `authorization` is the Authorization header's value or
  // empty.
  bool Exchange(const ServiceAddress& service,
                const std::string& action,
                const std::string& body,
                const std::string& authorization,
                HttpResponse* response);

  Transport* const transport_;
  const Login login_;
};

}  // namespace onvif

#endif  // PLUGINS_ONVIF_SOAP_CLIENT_H_
