// What the plug-in reads from the camera's SOAP replies. Each parser first
// checks that the reply's Body holds the answer it expects (a fault or any
// other answer fails it); elements are found by local name.
#ifndef PLUGINS_ONVIF_REPLY_PARSERS_H_
#define PLUGINS_ONVIF_REPLY_PARSERS_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace onvif {

struct DeviceInformation {
  std::string manufacturer;
  std::string model;
};
bool ParseDeviceInformation(std::string_view xml, DeviceInformation* info);

// The services' XAddr texts as given, or "".
struct Capabilities {
  std::string media;
  std::string ptz;
};
bool ParseCapabilities(std::string_view xml, Capabilities* capabilities);

struct MediaProfile {
  std::string token;
  int width = 0;
  int height = 0;
  int frame_rate = 0;
  bool ptz = false;
};
// Keeps the first `max` profiles.
bool ParseProfiles(std::string_view xml,
                   size_t max,
                   std::vector<MediaProfile>* profiles);

bool ParseStreamUri(std::string_view xml, std::string* uri);

// Of the camera's presets: the token of the one whose token is `token`,
// else of the first whose name is `name`; "" when neither is there.
bool FindPreset(std::string_view xml,
                const std::string& token,
                const std::string& name,
                std::string* found);

// Replies with nothing to read: true when the Body holds `response`.
bool ParseEmptyReply(std::string_view xml, std::string_view response);

}  // namespace onvif

#endif  // PLUGINS_ONVIF_REPLY_PARSERS_H_
