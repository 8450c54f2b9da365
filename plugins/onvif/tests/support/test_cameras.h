// Descriptions and helpers the tests of the plug-in, the search and the IP
// camera PTZ share.
#ifndef PLUGINS_ONVIF_TESTS_SUPPORT_TEST_CAMERAS_H_
#define PLUGINS_ONVIF_TESTS_SUPPORT_TEST_CAMERAS_H_

#include <memory>
#include <string>

#include "plugins/onvif/tests/support/onvif_test_camera.h"

namespace onvif::test {

constexpr char kCameraUser[] = "admin";
// A password with characters that need escaping in XML and URLs.
constexpr char kCameraPassword[] = "p@ss:w<o>&rd\"1";

// `count` profiles "profile0"...: profile i is (640 + i) x (480 + i) at
// 25 - i frames a second, streamed at "rtsp://127.0.0.1:8554/stream<i>";
// the second one (when there is one) has the PTZ configuration.
CameraDescription CameraWithProfiles(int count);

// Started on 127.0.0.1 with probes on a free port; a gtest failure and
// null when it could not start.
std::unique_ptr<OnvifTestCamera> StartCamera(CameraDescription description);

// Whether any request the camera recorded holds `secret` as it is.
bool AnyRequestHolds(const OnvifTestCamera& camera, const std::string& secret);

}  // namespace onvif::test

#endif  // PLUGINS_ONVIF_TESTS_SUPPORT_TEST_CAMERAS_H_
