// What the camera search, the IP camera PTZ and the "onvif" plug-in agree
// on: the interface name, the instance's table of ten operations (the
// instance starts with a pointer to it) and the memory blocks the search and
// the information request share with the plug-in. Integers are 32-bit
// little-endian; texts are 8-bit and NUL-terminated within their fields.
//
// Every operation blocks its caller until the camera has answered or timed
// out. One instance is used by one thread at a time; instances may run on
// several threads at once.
#ifndef CORE_VV_ONVIF_PLUGIN_API_H_
#define CORE_VV_ONVIF_PLUGIN_API_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace vv {

constexpr char kOnvifInterfaceName[] = "IOnvifDevice";

// Bounds of the blocks.
constexpr int32_t kOnvifMaxSearchEntries = 64;
constexpr int32_t kOnvifMaxProfiles = 4;

struct OnvifSearchEntry {
  int32_t port;
  char host[256];
};

struct OnvifProfileBlock {
  char main_stream_uri[256];
  char sub_stream_uri[256];
  int32_t main_width;
  int32_t main_height;
  int32_t sub_width;
  int32_t sub_height;
  int32_t main_frame_rate;
  int32_t sub_frame_rate;
};

// Filled with zeros by the caller, who writes port, host, user and
// password; the plug-in writes the rest.
struct OnvifDeviceInfoBlock {
  int32_t profile_count;
  OnvifProfileBlock profiles[kOnvifMaxProfiles];
  char name[128];
  int32_t ptz_supported;
  int32_t port;
  char host[256];
  char user[64];
  char password[64];
};

static_assert(sizeof(OnvifSearchEntry) == 260);
static_assert(sizeof(OnvifProfileBlock) == 536);
static_assert(offsetof(OnvifProfileBlock, main_width) == 512);
static_assert(offsetof(OnvifProfileBlock, sub_frame_rate) == 532);
static_assert(sizeof(OnvifDeviceInfoBlock) == 2668);
static_assert(offsetof(OnvifDeviceInfoBlock, name) == 2148);
static_assert(offsetof(OnvifDeviceInfoBlock, ptz_supported) == 2276);
static_assert(offsetof(OnvifDeviceInfoBlock, port) == 2280);
static_assert(offsetof(OnvifDeviceInfoBlock, host) == 2284);
static_assert(offsetof(OnvifDeviceInfoBlock, user) == 2540);
static_assert(offsetof(OnvifDeviceInfoBlock, password) == 2604);

struct OnvifPluginInstance;

// In slot order. Every operation answers 0 on success and -1 otherwise; a
// call with a PTZ handle the instance did not open does nothing and
// answers -1.
struct OnvifOperations {
  // `target` is "address:port" (an IPv4 address, a multicast group or a
  // camera); `count` holds the entries' number on entry and the entries
  // written on return.
  int32_t (*search_devices)(OnvifPluginInstance* self,
                            const char* target,
                            OnvifSearchEntry* entries,
                            int32_t* count);
  int32_t (*get_device_info)(OnvifPluginInstance* self,
                             OnvifDeviceInfoBlock* block);
  // Writes a non-zero `handle` when the camera took the PTZ connection,
  // and leaves it 0 otherwise.
  int32_t (*ptz_open)(OnvifPluginInstance* self,
                      const char* host,
                      int32_t port,
                      const char* user,
                      const char* password,
                      int32_t* handle);
  int32_t (*ptz_close)(OnvifPluginInstance* self, int32_t handle);
  // A vv::PTZDirection and speeds as vv::PTZSpeed holds them.
  int32_t (*ptz_move)(OnvifPluginInstance* self,
                      int32_t handle,
                      int32_t direction,
                      int32_t pan_speed,
                      int32_t tilt_speed);
  int32_t (*ptz_zoom_out)(OnvifPluginInstance* self,
                          int32_t handle,
                          int32_t speed);
  int32_t (*ptz_zoom_in)(OnvifPluginInstance* self,
                         int32_t handle,
                         int32_t speed);
  int32_t (*ptz_stop)(OnvifPluginInstance* self, int32_t handle);
  int32_t (*ptz_set_preset)(OnvifPluginInstance* self,
                            int32_t handle,
                            const char* token,
                            const char* name);
  int32_t (*ptz_goto_preset)(OnvifPluginInstance* self,
                             int32_t handle,
                             const char* token,
                             const char* name);
};

struct OnvifPluginInstance {
  const OnvifOperations* operations;
};

// Copies `text` into a field of `size` bytes: cut to `size` - 1 bytes and
// always terminated.
inline void CopyOnvifText(char* field, size_t size, const std::string& text) {
  const size_t length = std::min(text.size(), size - 1);
  std::memcpy(field, text.data(), length);
  field[length] = '\0';
}

// A field's text up to its first NUL, never beyond the field.
inline std::string ReadOnvifText(const char* field, size_t size) {
  const void* end = std::memchr(field, '\0', size);
  return std::string(
      field,
      end ? static_cast<size_t>(static_cast<const char*>(end) - field) : size);
}

}  // namespace vv

#endif  // CORE_VV_ONVIF_PLUGIN_API_H_
