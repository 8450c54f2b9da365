#include "plugins/onvif/soap_client.h"

#include <memory>
#include <utility>

#include "plugins/onvif/digest_functions.h"
#include "plugins/onvif/http_digest.h"
#include "plugins/onvif/http_message.h"
#include "plugins/onvif/text_util.h"
#include "plugins/onvif/username_token.h"

namespace onvif {
namespace {

constexpr char kEnvelopeStart[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\" "
    "xmlns:tds=\"http://www.onvif.org/ver10/device/wsdl\" "
    "xmlns:trt=\"http://www.onvif.org/ver10/media/wsdl\" "
    "xmlns:tptz=\"http://www.onvif.org/ver20/ptz/wsdl\" "
    "xmlns:tt=\"http://www.onvif.org/ver10/schema\">";

}  // namespace

SoapClient::SoapClient(Transport* transport, Login login)
    : transport_(transport), login_(std::move(login)) {}

bool SoapClient::Call(const ServiceAddress& service,
                      const std::string& action,
                      const std::string& body,
                      std::string* reply) {
  // A user name goes into headers as it is.
  if (service.https || HasControlCharacters(login_.user))
    return false;
  HttpResponse response;
  if (!Exchange(service, action, body, std::string(), &response))
    return false;
  if (response.status == 401 && !login_.user.empty()) {
    DigestChallenge challenge;
    if (!ParseDigestChallenge(response.HeaderValues("www-authenticate"),
                              &challenge)) {
      return false;
    }
    const std::string cnonce = HexEncode(RandomBytes(8));
    if (cnonce.empty())
      return false;
    const std::string authorization =
        DigestAuthorization(challenge, login_.user, login_.password, "POST",
                            service.path, cnonce, 1);
    if (!Exchange(service, action, body, authorization, &response))
      return false;
  }
  if (response.status != 200)
    return false;
  *reply = std::move(response.body);
  return true;
}

bool SoapClient::Exchange(const ServiceAddress& service,
                          const std::string& action,
                          const std::string& body,
                          const std::string& authorization,
                          HttpResponse* response) {
  std::string envelope = kEnvelopeStart;
  if (!login_.user.empty()) {
    const std::string nonce = RandomBytes(16);
    if (nonce.empty())
      return false;
    envelope +=
        "<s:Header>" +
        UsernameTokenHeader(login_.user, login_.password, nonce, UtcNowText()) +
        "</s:Header>";
  }
  envelope += "<s:Body>" + body + "</s:Body></s:Envelope>";
  std::string headers;
  if (!authorization.empty())
    headers = "Authorization: " + authorization + "\r\n";
  const std::string request = BuildHttpPost(
      service.HostPort(), service.path,
      "application/soap+xml; charset=utf-8; action=\"" + action + "\"", headers,
      envelope);
  std::unique_ptr<StreamConnection> connection =
      transport_->Connect(service.host, service.port, Clock::now() + kTimeout);
  if (!connection)
    return false;
  const Deadline deadline = Clock::now() + kTimeout;
  if (!connection->Send(request, deadline))
    return false;
  return ReadHttpResponse(*connection, deadline, kMaxReplyBytes, response);
}

}  // namespace onvif
