// CameraTransport: every connection and probe of the plug-in's client goes
// to one OnvifTestCamera in memory, without sockets; for the fuzz targets'
// round trips. One thread.
#ifndef PLUGINS_ONVIF_TESTS_SUPPORT_CAMERA_TRANSPORT_H_
#define PLUGINS_ONVIF_TESTS_SUPPORT_CAMERA_TRANSPORT_H_

#include <memory>
#include <string>

#include "plugins/onvif/tests/support/onvif_test_camera.h"
#include "plugins/onvif/transport.h"

namespace onvif::test {

class CameraTransport : public Transport {
 public:
  // `camera` is not owned.
  explicit CameraTransport(OnvifTestCamera* camera) : camera_(camera) {}

  std::unique_ptr<StreamConnection> Connect(const std::string& host,
                                            int port,
                                            Deadline deadline) override;
  std::unique_ptr<DatagramSocket> OpenDatagramSocket() override;

 private:
  OnvifTestCamera* const camera_;
};

}  // namespace onvif::test

#endif  // PLUGINS_ONVIF_TESTS_SUPPORT_CAMERA_TRANSPORT_H_
