// The plug-in's ten operations over a transport: the search, the camera's
// description (name, PTZ support and up to four stream profiles) and PTZ
// connections that move, zoom, stop and keep or recall presets.
//
// The device service of a camera is the one its latest search answer named,
// else "http://host:port/onvif/device_service". Profile block i holds media
// profile i's stream address as its main stream and profile i + 1's as its
// sub stream (empty for the last). Speeds become velocities of
// min(speed, 63) / 63 for pan and tilt and min(speed, 7) / 7 for zoom
// (negative speeds count as 0). Presets are found by their token when the
// camera knows it, else by their name; storing a preset the camera knows by
// neither makes a new one with the name.
//
// Calls block until the camera has answered or timed out. PTZ handles are
// the instance's own: another instance does not know them.
#ifndef PLUGINS_ONVIF_ONVIF_CLIENT_H_
#define PLUGINS_ONVIF_ONVIF_CLIENT_H_

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "core/vv/onvif_plugin_api.h"
#include "plugins/onvif/soap_client.h"
#include "plugins/onvif/transport.h"

namespace onvif {

// At most this many PTZ connections are open on one instance.
constexpr size_t kMaxPtzSessions = 256;

class OnvifClient {
 public:
  // `transport` is not owned.
  explicit OnvifClient(Transport* transport);
  OnvifClient(const OnvifClient&) = delete;
  OnvifClient& operator=(const OnvifClient&) = delete;

  int32_t SearchDevices(const char* target,
                        vv::OnvifSearchEntry* entries,
                        int32_t* count);
  int32_t GetDeviceInfo(vv::OnvifDeviceInfoBlock* block);
  int32_t PtzOpen(const char* host,
                  int32_t port,
                  const char* user,
                  const char* password,
                  int32_t* handle);
  int32_t PtzClose(int32_t handle);
  int32_t PtzMove(int32_t handle,
                  int32_t direction,
                  int32_t pan_speed,
                  int32_t tilt_speed);
  int32_t PtzZoom(int32_t handle, int32_t speed, bool zoom_in);
  int32_t PtzStop(int32_t handle);
  int32_t PtzSetPreset(int32_t handle, const char* token, const char* name);
  int32_t PtzGotoPreset(int32_t handle, const char* token, const char* name);

 private:
  struct PtzSession {
    Login login;
    ServiceAddress service;
    std::string profile_token;
  };

  bool FindSession(int32_t handle, PtzSession* session);
  // Posts one PTZ request; 0 when the camera answered `response`.
  int32_t CallPtz(const PtzSession& session,
                  const std::string& operation,
                  const std::string& body);
  // The token of the preset known by `token` or `name`, or "".
  bool LookUpPreset(const PtzSession& session,
                    const std::string& token,
                    const std::string& name,
                    std::string* found);

  Transport* const transport_;
  std::mutex lock_;
  std::map<int32_t, PtzSession> sessions_;
  int32_t next_handle_ = 1;
};

}  // namespace onvif

#endif  // PLUGINS_ONVIF_ONVIF_CLIENT_H_
