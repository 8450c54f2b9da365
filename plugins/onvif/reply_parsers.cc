#include "plugins/onvif/reply_parsers.h"

#include <charconv>
#include <cstdint>

#include "plugins/onvif/xml_walker.h"

namespace onvif {
namespace {

// Envelope, Body and the answer.
constexpr size_t kAnswerDepth = 3;
// Sizes and rates above this are not believed.
constexpr int64_t kMaxNumber = 100000;

bool IsAnswer(const XmlElement& element) {
  return element.path.size() == kAnswerDepth && element.path[0] == "Envelope" &&
         element.path[1] == "Body";
}

// Within the answer: the path below it ends with `names`, which must start
// right below the answer.
bool Below(const XmlElement& element,
           std::initializer_list<std::string_view> names) {
  return element.path.size() == kAnswerDepth + names.size() &&
         element.EndsWith(names);
}

// A whole number from the start of `text` (a fraction is dropped), between
// 0 and kMaxNumber; 0 when there is none.
int ParseNumber(const std::string& text) {
  int64_t value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() ||
      (end != text.data() + text.size() && *end != '.') || value < 0 ||
      value > kMaxNumber) {
    return 0;
  }
  return static_cast<int>(value);
}

// Walks `xml`, checking that the Body's answer is `response`; `on_start`
// and `on_end` see the elements within it.
bool WalkAnswer(std::string_view xml,
                std::string_view response,
                const XmlVisitor& on_start,
                const XmlVisitor& on_end) {
  bool answered = false;
  const bool read = WalkXml(
      xml,
      [&](const XmlElement& element) {
        if (IsAnswer(element)) {
          // One answer, the one asked for.
          if (answered || element.name() != response)
            return false;
          answered = true;
          return true;
        }
        if (element.path.size() > kAnswerDepth && answered &&
            element.path[2] == response && on_start) {
          return on_start(element);
        }
        return true;
      },
      [&](const XmlElement& element) {
        if (element.path.size() > kAnswerDepth && answered &&
            element.path[2] == response && on_end) {
          return on_end(element);
        }
        return true;
      });
  return read && answered;
}

}  // namespace

bool ParseDeviceInformation(std::string_view xml, DeviceInformation* info) {
  DeviceInformation result;
  if (!WalkAnswer(xml, "GetDeviceInformationResponse", nullptr,
                  [&](const XmlElement& element) {
                    if (Below(element, {"Manufacturer"}))
                      result.manufacturer = element.text;
                    else if (Below(element, {"Model"}))
                      result.model = element.text;
                    return true;
                  })) {
    return false;
  }
  *info = std::move(result);
  return true;
}

bool ParseCapabilities(std::string_view xml, Capabilities* capabilities) {
  Capabilities result;
  if (!WalkAnswer(xml, "GetCapabilitiesResponse", nullptr,
                  [&](const XmlElement& element) {
                    if (Below(element, {"Capabilities", "Media", "XAddr"}))
                      result.media = element.text;
                    else if (Below(element, {"Capabilities", "PTZ", "XAddr"}))
                      result.ptz = element.text;
                    return true;
                  })) {
    return false;
  }
  *capabilities = std::move(result);
  return true;
}

bool ParseProfiles(std::string_view xml,
                   size_t max,
                   std::vector<MediaProfile>* profiles) {
  std::vector<MediaProfile> result;
  // Whether the profile being read is kept.
  bool keeping = false;
  if (!WalkAnswer(
          xml, "GetProfilesResponse",
          [&](const XmlElement& element) {
            if (Below(element, {"Profiles"})) {
              keeping = result.size() < max;
              if (keeping)
                result.push_back(MediaProfile{element.Attribute("token")});
            } else if (keeping &&
                       Below(element, {"Profiles", "PTZConfiguration"})) {
              result.back().ptz = true;
            }
            return true;
          },
          [&](const XmlElement& element) {
            if (!keeping)
              return true;
            MediaProfile& profile = result.back();
            if (Below(element, {"Profiles", "VideoEncoderConfiguration",
                                "Resolution", "Width"})) {
              profile.width = ParseNumber(element.text);
            } else if (Below(element, {"Profiles", "VideoEncoderConfiguration",
                                       "Resolution", "Height"})) {
              profile.height = ParseNumber(element.text);
            } else if (Below(element, {"Profiles", "VideoEncoderConfiguration",
                                       "RateControl", "FrameRateLimit"})) {
              profile.frame_rate = ParseNumber(element.text);
            } else if (Below(element, {"Profiles"})) {
              keeping = false;
            }
            return true;
          })) {
    return false;
  }
  *profiles = std::move(result);
  return true;
}

bool ParseStreamUri(std::string_view xml, std::string* uri) {
  std::string result;
  if (!WalkAnswer(xml, "GetStreamUriResponse", nullptr,
                  [&](const XmlElement& element) {
                    if (Below(element, {"MediaUri", "Uri"}))
                      result = element.text;
                    return true;
                  })) {
    return false;
  }
  *uri = std::move(result);
  return true;
}

bool FindPreset(std::string_view xml,
                const std::string& token,
                const std::string& name,
                std::string* found) {
  std::string by_token, by_name;
  // The token of the preset being read.
  std::string current;
  if (!WalkAnswer(
          xml, "GetPresetsResponse",
          [&](const XmlElement& element) {
            if (Below(element, {"Preset"})) {
              current = element.Attribute("token");
              if (!token.empty() && current == token)
                by_token = current;
            }
            return true;
          },
          [&](const XmlElement& element) {
            if (Below(element, {"Preset", "Name"}) && by_name.empty() &&
                !name.empty() && element.text == name && !current.empty()) {
              by_name = current;
            }
            return true;
          })) {
    return false;
  }
  *found = !by_token.empty() ? by_token : by_name;
  return true;
}

bool ParseEmptyReply(std::string_view xml, std::string_view response) {
  return WalkAnswer(xml, response, nullptr, nullptr);
}

}  // namespace onvif
