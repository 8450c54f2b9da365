/*
 * Builds the descriptions and running cameras that tests start from, and searches a camera's
 * record for text that should not have been sent.
 */
#include "plugins/onvif/tests/support/test_cameras.h"

#include "gtest/gtest.h"

namespace onvif::test {

CameraDescription CameraWithProfiles(int count) {
  CameraDescription description;
  for (int i = 0; i < count; ++i) {
    TestProfile profile;
    profile.token = "profile" + std::to_string(i);
    profile.width = 640 + i;
    profile.height = 480 + i;
    // Falls to 0 at the 26th profile and below it after that, so larger counts give rates no real
    // camera has.
    profile.frame_rate = 25 - i;
    profile.stream_uri = "rtsp://127.0.0.1:8554/stream" + std::to_string(i);
    profile.ptz = i == 1;
    description.profiles.push_back(profile);
  }
  return description;
}

std::unique_ptr<OnvifTestCamera> StartCamera(CameraDescription description) {
  auto camera = std::make_unique<OnvifTestCamera>(std::move(description));
  std::string error;
  if (!camera->Start("127.0.0.1", 0, &error)) {
    // ADD_FAILURE lets the test run on, so callers must check for null.
    ADD_FAILURE() << "the test camera did not start: " << error;
    return nullptr;
  }
  return camera;
}

bool AnyRequestHolds(const OnvifTestCamera& camera, const std::string& secret) {
  for (const RecordedRequest& request : camera.requests()) {
    // Finds only the literal bytes; an escaped or encoded form goes unnoticed.
    if (request.raw.find(secret) != std::string::npos)
      return true;
  }
  return false;
}

}  // namespace onvif::test
