#include "plugins/onvif/onvif_client.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

#include "plugins/onvif/device_service_book.h"
#include "plugins/onvif/discovery.h"
#include "plugins/onvif/reply_parsers.h"
#include "plugins/onvif/xml_walker.h"

namespace onvif {
namespace {

constexpr char kDeviceActions[] = "http://www.onvif.org/ver10/device/wsdl/";
constexpr char kMediaActions[] = "http://www.onvif.org/ver10/media/wsdl/";
constexpr char kPtzActions[] = "http://www.onvif.org/ver20/ptz/wsdl/";

// Profiles read: the four of the blocks and the one whose stream is the
// last block's sub stream.
constexpr size_t kProfilesRead = vv::kOnvifMaxProfiles + 1;

constexpr int kMaxPanTiltSpeed = 63;
constexpr int kMaxZoomSpeed = 7;

// Signs of pan (x) and tilt (y) per vv::PTZDirection.
struct DirectionSigns {
  int x;
  int y;
};
constexpr DirectionSigns kDirections[] = {
    {0, 1},    // up
    {0, -1},   // down
    {-1, 0},   // left
    {1, 0},    // right
    {-1, 1},   // up and left
    {1, 1},    // up and right
    {-1, -1},  // down and left
    {1, -1},   // down and right
};

// `value` in fixed notation with six decimals, whatever the locale.
std::string Decimal(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof(text), value,
                                    std::chars_format::fixed, 6);
  return std::string(text, result.ptr);
}

double Velocity(int32_t speed, int max) {
  return static_cast<double>(std::clamp<int32_t>(speed, 0, max)) / max;
}

std::string Text(const char* text) {
  return text ? std::string(text) : std::string();
}

// The media and PTZ services the camera names; false when it gives no
// media service that can be reached over http.
bool FindServices(SoapClient& soap,
                  const ServiceAddress& device,
                  ServiceAddress* media,
                  ServiceAddress* ptz,
                  bool* has_ptz) {
  std::string xml;
  Capabilities capabilities;
  if (!soap.Call(device, std::string(kDeviceActions) + "GetCapabilities",
                 "<tds:GetCapabilities><tds:Category>All</tds:Category>"
                 "</tds:GetCapabilities>",
                 &xml) ||
      !ParseCapabilities(xml, &capabilities) ||
      !ParseServiceAddress(capabilities.media, media) || media->https) {
    return false;
  }
  *has_ptz = ParseServiceAddress(capabilities.ptz, ptz) && !ptz->https;
  return true;
}

bool GetProfiles(SoapClient& soap,
                 const ServiceAddress& media,
                 std::vector<MediaProfile>* profiles) {
  std::string xml;
  return soap.Call(media, std::string(kMediaActions) + "GetProfiles",
                   "<trt:GetProfiles/>", &xml) &&
         ParseProfiles(xml, kProfilesRead, profiles) && !profiles->empty();
}

// The profile's RTSP address, or "" when the camera gives none.
std::string GetStreamUri(SoapClient& soap,
                         const ServiceAddress& media,
                         const MediaProfile& profile) {
  std::string xml, uri;
  if (!soap.Call(media, std::string(kMediaActions) + "GetStreamUri",
                 "<trt:GetStreamUri><trt:StreamSetup>"
                 "<tt:Stream>RTP-Unicast</tt:Stream><tt:Transport>"
                 "<tt:Protocol>RTSP</tt:Protocol></tt:Transport>"
                 "</trt:StreamSetup><trt:ProfileToken>" +
                     XmlEscape(profile.token) +
                     "</trt:ProfileToken></trt:GetStreamUri>",
                 &xml) ||
      !ParseStreamUri(xml, &uri)) {
    return std::string();
  }
  return uri;
}

std::string CameraName(const DeviceInformation& info) {
  if (info.manufacturer.empty())
    return info.model;
  if (info.model.empty())
    return info.manufacturer;
  return info.manufacturer + " " + info.model;
}

}  // namespace

OnvifClient::OnvifClient(Transport* transport) : transport_(transport) {}

int32_t OnvifClient::SearchDevices(const char* target,
                                   vv::OnvifSearchEntry* entries,
                                   int32_t* count) {
  return onvif::SearchDevices(transport_, target, entries, count);
}

int32_t OnvifClient::GetDeviceInfo(vv::OnvifDeviceInfoBlock* block) {
  if (!block)
    return -1;
  const std::string host = vv::ReadOnvifText(block->host, sizeof(block->host));
  const int port = block->port;
  Login login{vv::ReadOnvifText(block->user, sizeof(block->user)),
              vv::ReadOnvifText(block->password, sizeof(block->password))};
  // Nothing is written unless the whole description was read.
  block->profile_count = 0;
  if (!IsValidHostAndPort(host, port))
    return -1;
  const ServiceAddress device = DeviceServiceFor(host, port);
  SoapClient soap(transport_, std::move(login));
  std::string xml;
  DeviceInformation info;
  ServiceAddress media, ptz;
  bool has_ptz = false;
  std::vector<MediaProfile> profiles;
  if (!soap.Call(device, std::string(kDeviceActions) + "GetDeviceInformation",
                 "<tds:GetDeviceInformation/>", &xml) ||
      !ParseDeviceInformation(xml, &info) ||
      !FindServices(soap, device, &media, &ptz, &has_ptz) ||
      !GetProfiles(soap, media, &profiles)) {
    return -1;
  }
  std::vector<std::string> uris;
  for (const MediaProfile& profile : profiles)
    uris.push_back(GetStreamUri(soap, media, profile));

  const size_t count =
      std::min(profiles.size(), static_cast<size_t>(vv::kOnvifMaxProfiles));
  for (size_t i = 0; i < count; ++i) {
    vv::OnvifProfileBlock& out = block->profiles[i];
    std::memset(&out, 0, sizeof(out));
    vv::CopyOnvifText(out.main_stream_uri, sizeof(out.main_stream_uri),
                      uris[i]);
    out.main_width = profiles[i].width;
    out.main_height = profiles[i].height;
    out.main_frame_rate = profiles[i].frame_rate;
    if (i + 1 < profiles.size()) {
      vv::CopyOnvifText(out.sub_stream_uri, sizeof(out.sub_stream_uri),
                        uris[i + 1]);
      out.sub_width = profiles[i + 1].width;
      out.sub_height = profiles[i + 1].height;
      out.sub_frame_rate = profiles[i + 1].frame_rate;
    }
  }
  vv::CopyOnvifText(block->name, sizeof(block->name), CameraName(info));
  block->ptz_supported = has_ptz ? 1 : 0;
  block->profile_count = static_cast<int32_t>(count);
  return 0;
}

int32_t OnvifClient::PtzOpen(const char* host_text,
                             int32_t port,
                             const char* user,
                             const char* password,
                             int32_t* handle) {
  if (!handle)
    return -1;
  *handle = 0;
  const std::string host = Text(host_text);
  if (!IsValidHostAndPort(host, port))
    return -1;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (sessions_.size() >= kMaxPtzSessions)
      return -1;
  }
  PtzSession session;
  session.login = Login{Text(user), Text(password)};
  SoapClient soap(transport_, session.login);
  ServiceAddress media;
  bool has_ptz = false;
  std::vector<MediaProfile> profiles;
  if (!FindServices(soap, DeviceServiceFor(host, port), &media,
                    &session.service, &has_ptz) ||
      !has_ptz || !GetProfiles(soap, media, &profiles)) {
    return -1;
  }
  // The first profile that has a PTZ configuration steers; else the first.
  auto steering = std::find_if(profiles.begin(), profiles.end(),
                               [](const MediaProfile& p) { return p.ptz; });
  session.profile_token =
      (steering != profiles.end() ? *steering : profiles.front()).token;
  if (session.profile_token.empty())
    return -1;
  std::lock_guard<std::mutex> hold(lock_);
  while (next_handle_ <= 0 || sessions_.count(next_handle_))
    next_handle_ = next_handle_ <= 0 ? 1 : next_handle_ + 1;
  *handle = next_handle_++;
  sessions_.emplace(*handle, std::move(session));
  return 0;
}

int32_t OnvifClient::PtzClose(int32_t handle) {
  std::lock_guard<std::mutex> hold(lock_);
  return sessions_.erase(handle) ? 0 : -1;
}

int32_t OnvifClient::PtzMove(int32_t handle,
                             int32_t direction,
                             int32_t pan_speed,
                             int32_t tilt_speed) {
  PtzSession session;
  if (direction < 0 ||
      direction >= static_cast<int32_t>(std::size(kDirections)) ||
      !FindSession(handle, &session)) {
    return -1;
  }
  const DirectionSigns signs = kDirections[direction];
  const double x = signs.x * Velocity(pan_speed, kMaxPanTiltSpeed);
  const double y = signs.y * Velocity(tilt_speed, kMaxPanTiltSpeed);
  return CallPtz(session, "ContinuousMove",
                 "<tptz:ContinuousMove><tptz:ProfileToken>" +
                     XmlEscape(session.profile_token) +
                     "</tptz:ProfileToken><tptz:Velocity><tt:PanTilt x=\"" +
                     Decimal(x) + "\" y=\"" + Decimal(y) +
                     "\"/></tptz:Velocity></tptz:ContinuousMove>");
}

int32_t OnvifClient::PtzZoom(int32_t handle, int32_t speed, bool zoom_in) {
  PtzSession session;
  if (!FindSession(handle, &session))
    return -1;
  const double x = (zoom_in ? 1 : -1) * Velocity(speed, kMaxZoomSpeed);
  return CallPtz(session, "ContinuousMove",
                 "<tptz:ContinuousMove><tptz:ProfileToken>" +
                     XmlEscape(session.profile_token) +
                     "</tptz:ProfileToken><tptz:Velocity><tt:Zoom x=\"" +
                     Decimal(x) + "\"/></tptz:Velocity></tptz:ContinuousMove>");
}

int32_t OnvifClient::PtzStop(int32_t handle) {
  PtzSession session;
  if (!FindSession(handle, &session))
    return -1;
  return CallPtz(session, "Stop",
                 "<tptz:Stop><tptz:ProfileToken>" +
                     XmlEscape(session.profile_token) +
                     "</tptz:ProfileToken><tptz:PanTilt>true</tptz:PanTilt>"
                     "<tptz:Zoom>true</tptz:Zoom></tptz:Stop>");
}

int32_t OnvifClient::PtzSetPreset(int32_t handle,
                                  const char* token_text,
                                  const char* name_text) {
  PtzSession session;
  const std::string token = Text(token_text), name = Text(name_text);
  std::string known;
  if ((token.empty() && name.empty()) || !FindSession(handle, &session) ||
      !LookUpPreset(session, token, name, &known)) {
    return -1;
  }
  // A preset the camera knows keeps its token; else a new one is named.
  const std::string which =
      known.empty()
          ? "<tptz:PresetName>" + XmlEscape(name) + "</tptz:PresetName>"
          : "<tptz:PresetToken>" + XmlEscape(known) + "</tptz:PresetToken>";
  if (known.empty() && name.empty())
    return -1;
  return CallPtz(session, "SetPreset",
                 "<tptz:SetPreset><tptz:ProfileToken>" +
                     XmlEscape(session.profile_token) + "</tptz:ProfileToken>" +
                     which + "</tptz:SetPreset>");
}

int32_t OnvifClient::PtzGotoPreset(int32_t handle,
                                   const char* token_text,
                                   const char* name_text) {
  PtzSession session;
  std::string known;
  if (!FindSession(handle, &session) ||
      !LookUpPreset(session, Text(token_text), Text(name_text), &known) ||
      known.empty()) {
    return -1;
  }
  return CallPtz(session, "GotoPreset",
                 "<tptz:GotoPreset><tptz:ProfileToken>" +
                     XmlEscape(session.profile_token) +
                     "</tptz:ProfileToken><tptz:PresetToken>" +
                     XmlEscape(known) +
                     "</tptz:PresetToken></tptz:GotoPreset>");
}

bool OnvifClient::FindSession(int32_t handle, PtzSession* session) {
  std::lock_guard<std::mutex> hold(lock_);
  auto it = sessions_.find(handle);
  if (it == sessions_.end())
    return false;
  *session = it->second;
  return true;
}

int32_t OnvifClient::CallPtz(const PtzSession& session,
                             const std::string& operation,
                             const std::string& body) {
  SoapClient soap(transport_, session.login);
  std::string xml;
  return soap.Call(session.service, kPtzActions + operation, body, &xml) &&
                 ParseEmptyReply(xml, operation + "Response")
             ? 0
             : -1;
}

bool OnvifClient::LookUpPreset(const PtzSession& session,
                               const std::string& token,
                               const std::string& name,
                               std::string* found) {
  SoapClient soap(transport_, session.login);
  std::string xml;
  return soap.Call(session.service, std::string(kPtzActions) + "GetPresets",
                   "<tptz:GetPresets><tptz:ProfileToken>" +
                       XmlEscape(session.profile_token) +
                       "</tptz:ProfileToken></tptz:GetPresets>",
                   &xml) &&
         FindPreset(xml, token, name, found);
}

}  // namespace onvif
