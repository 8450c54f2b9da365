// The "onvif" plug-in's five exports and its instances: each instance is a
// client of its own over the system's sockets behind the operation table.
#include <cstring>

#include "core/jbase/plugin_interface.h"
#include "core/vv/onvif_plugin_api.h"
#include "plugins/onvif/onvif_client.h"

namespace {

struct Instance {
  vv::OnvifPluginInstance base;
  onvif::OnvifClient client{onvif::SystemTransport()};
};

onvif::OnvifClient& Client(vv::OnvifPluginInstance* self) {
  return reinterpret_cast<Instance*>(self)->client;
}

const vv::OnvifOperations kOperations = {
    [](vv::OnvifPluginInstance* self,
       const char* target,
       vv::OnvifSearchEntry* entries,
       int32_t* count) {
      return Client(self).SearchDevices(target, entries, count);
    },
    [](vv::OnvifPluginInstance* self, vv::OnvifDeviceInfoBlock* block) {
      return Client(self).GetDeviceInfo(block);
    },
    [](vv::OnvifPluginInstance* self,
       const char* host,
       int32_t port,
       const char* user,
       const char* password,
       int32_t* handle) {
      return Client(self).PtzOpen(host, port, user, password, handle);
    },
    [](vv::OnvifPluginInstance* self, int32_t handle) {
      return Client(self).PtzClose(handle);
    },
    [](vv::OnvifPluginInstance* self,
       int32_t handle,
       int32_t direction,
       int32_t pan_speed,
       int32_t tilt_speed) {
      return Client(self).PtzMove(handle, direction, pan_speed, tilt_speed);
    },
    [](vv::OnvifPluginInstance* self, int32_t handle, int32_t speed) {
      return Client(self).PtzZoom(handle, speed, false);
    },
    [](vv::OnvifPluginInstance* self, int32_t handle, int32_t speed) {
      return Client(self).PtzZoom(handle, speed, true);
    },
    [](vv::OnvifPluginInstance* self, int32_t handle) {
      return Client(self).PtzStop(handle);
    },
    [](vv::OnvifPluginInstance* self,
       int32_t handle,
       const char* token,
       const char* name) {
      return Client(self).PtzSetPreset(handle, token, name);
    },
    [](vv::OnvifPluginInstance* self,
       int32_t handle,
       const char* token,
       const char* name) {
      return Client(self).PtzGotoPreset(handle, token, name);
    },
};

}  // namespace

extern "C" {

__attribute__((visibility("default"))) bool mtpInitialize() {
  return true;
}

__attribute__((visibility("default"))) void mtpUninitialize() {}

__attribute__((visibility("default"))) bool mtpGetInterfaceName(int index,
                                                                char* buffer,
                                                                int size) {
  const size_t length = sizeof(vv::kOnvifInterfaceName);
  if (index != 0 || !buffer || size < static_cast<int>(length))
    return false;
  std::memcpy(buffer, vv::kOnvifInterfaceName, length);
  return true;
}

__attribute__((visibility("default"))) void* mtpCreateInstance(
    const char* interface_name) {
  if (!interface_name || std::strcmp(interface_name, vv::kOnvifInterfaceName))
    return nullptr;
  Instance* instance = new Instance;
  instance->base.operations = &kOperations;
  return instance;
}

__attribute__((visibility("default"))) void mtpDestroyInstance(void* opaque) {
  delete static_cast<Instance*>(opaque);
}

}  // extern "C"
