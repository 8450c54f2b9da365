// Where each camera found by a search keeps its device service: the
// address its answer named, under the host and port the search reported.
// Shared by every instance of the plug-in; any thread.
#ifndef PLUGINS_ONVIF_DEVICE_SERVICE_BOOK_H_
#define PLUGINS_ONVIF_DEVICE_SERVICE_BOOK_H_

#include <string>

#include "plugins/onvif/service_address.h"

namespace onvif {

// At most this many cameras are remembered; a new one beyond it pushes out
// another.
constexpr size_t kMaxRememberedCameras = 256;

void RememberDeviceService(const std::string& host,
                           int port,
                           const ServiceAddress& service);

// The service the latest search found for host and port, else the default
// address on them.
ServiceAddress DeviceServiceFor(const std::string& host, int port);

// Forgets every camera (tests).
void ForgetDeviceServicesForTesting();

}  // namespace onvif

#endif  // PLUGINS_ONVIF_DEVICE_SERVICE_BOOK_H_
