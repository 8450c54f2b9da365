// WS-Discovery as the search uses it: one Probe for network video
// transmitters sent to the target, and the ProbeMatches answers read for the
// cameras' device service addresses (XAddrs).
#ifndef PLUGINS_ONVIF_DISCOVERY_H_
#define PLUGINS_ONVIF_DISCOVERY_H_

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/vv/onvif_plugin_api.h"
#include "plugins/onvif/service_address.h"
#include "plugins/onvif/transport.h"

namespace onvif {

// How long a search listens for answers; a search of one camera (a target
// that is no multicast group) ends at its first answer.
constexpr std::chrono::seconds kProbeListenTime{2};

std::string BuildProbe(const std::string& message_id);

// A new "urn:uuid:..." (random, version 4); empty when no random bytes
// could be had.
std::string NewMessageId();

// The device service of each ProbeMatch of one datagram with a usable
// address, in order, at most `max`. False when the datagram is no
// ProbeMatches answer or answers another probe than `message_id`.
bool ParseProbeMatches(std::string_view datagram,
                       const std::string& message_id,
                       size_t max,
                       std::vector<ServiceAddress>* services);

// The search operation: probes `target` ("a.b.c.d:port") and writes up to
// *count (at most kOnvifMaxSearchEntries) entries, remembering each
// camera's device service. 0 when any camera answered.
int32_t SearchDevices(Transport* transport,
                      const char* target,
                      vv::OnvifSearchEntry* entries,
                      int32_t* count);

}  // namespace onvif

#endif  // PLUGINS_ONVIF_DISCOVERY_H_
