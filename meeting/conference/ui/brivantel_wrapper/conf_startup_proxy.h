// The proxy the launcher named in the start-up parameters, as the network
// engine and the upgrader take it.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_STARTUP_PROXY_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_STARTUP_PROXY_H_

#include "core/aio/engine_options.h"
#include "meeting/conference/ui/include/startup_parameters.h"

namespace conf {

// Kind 0 (no proxy) when the parameters' proxy type is 0.
inline common::ProxyOptions StartupProxyOptions(
    const StartupParameters& parameters) {
  common::ProxyOptions proxy;
  if (parameters.proxy_type == 0)
    return proxy;
  proxy.kind = parameters.proxy_type;
  proxy.port = parameters.proxy_port;
  proxy.host = parameters.proxy_address;
  proxy.user = parameters.proxy_user;
  proxy.password = parameters.proxy_password;
  return proxy;
}

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_STARTUP_PROXY_H_
